#pragma once

#include "helpers/pending_load.h"

#include <QLabel>
#include <optional>

namespace quillmere {

class Shell;

// "Quillmere Provider App - V" and the installed version ("Unknown" until the host answers). Once both the
// installed and the published version are known, an installed version older than the published one opens
// the upgrade dialog, once per line (so once per opening of the dashboard). Texts that are not versions
// open nothing and leave a diagnostic line.
class VersionLine final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY(VersionLine)

public:
    static inline const QString unknownVersion = QStringLiteral("Unknown");

    explicit VersionLine(Shell& shell, QWidget* parent = nullptr);

    // True once both versions have been answered and compared (an upgrade prompt opens on the next turn).
    bool versionChecked() const { return m_installedAnswered && m_latestAppVersion.has_value(); }

private:
    void _initPackageInfo();
    void fetchLatestAppVersion();
    void compareVersions();

    Shell& m_shell;
    QString m_installedVersion = unknownVersion;
    bool m_installedAnswered = false;
    // Set once the published version has been read (or its read has failed: then it stays empty).
    std::optional<std::optional<QString>> m_latestAppVersion;
    PendingLoad<std::optional<QString>> m_latestLoad;
};

} // namespace quillmere
