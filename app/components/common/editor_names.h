#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace quillmere {

// The users directory of the state store (`users`) as user id → display name: what turns a record's
// `lastUpdatedBy` into the name its card or row shows. Read once per list load.
class EditorNames final {
public:
    // Reads the directory now; a missing or malformed directory gives no names (a diagnostic says why).
    static EditorNames fromStateStore();

    // The name of the user with `id`, or the empty text when the directory has none.
    QString nameOf(const std::optional<QString>& id) const;

private:
    QHash<QString, QString> m_names;
};

} // namespace quillmere
