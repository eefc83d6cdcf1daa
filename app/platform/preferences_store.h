#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace quillmere {

// A key-value store of texts. Every implementation keeps an in-process copy: get() needs no waiting and
// set() changes the copy at the moment of the call; its completion reports the backing store's write.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> get(const QString& key) const = 0;
    virtual QCoro::Task<bool> set(QString key, QString value) = 0;
};

// Lives only as long as the process: used where nothing may outlive a run, and by tests.
class InMemoryPreferencesStore final : public PreferencesStore {
public:
    explicit InMemoryPreferencesStore(QHash<QString, QString> initialValues = {});

    std::optional<QString> get(const QString& key) const override;
    QCoro::Task<bool> set(QString key, QString value) override;

private:
    QHash<QString, QString> m_values;
};

} // namespace quillmere
