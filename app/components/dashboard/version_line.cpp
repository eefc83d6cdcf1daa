/*
 * Shows the installed version and decides whether to prompt an upgrade. Two answers arrive
 * independently: the installed version from the host's package info on a later event-loop turn,
 * and the published version from the store through m_latestLoad. Each handler records its answer
 * and calls compareVersions. compareVersions waits until both are present, then schedules the
 * upgrade dialog only when the installed version is older.
 */
#include "components/dashboard/version_line.h"

#include "components/dashboard/upgrade_dialog.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/version_number.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/app_version_model.h"
#include "platform/host_services.h"

#include <QTimer>

namespace quillmere {

namespace {
constexpr int lineMargin = 10;
constexpr int linePoints = 14;
const QString linePrefix = QStringLiteral("Quillmere Provider App - V");
} // namespace

VersionLine::VersionLine(Shell& shell, QWidget* parent)
    : QLabel(parent)
    , m_shell(shell)
    , m_latestLoad(
          [this](std::optional<QString> version) {
              // The outer optional means the store has answered. An empty inner optional means no
              // version is published; the error path stores that same empty value.
              m_latestAppVersion = std::move(version);
              compareVersions();
          },
          [this](const QString& error) {
              qCWarning(logStore).noquote() << "The published version could not be read:" << error;
              m_latestAppVersion = std::optional<QString>();
              compareVersions();
          }) {
    setObjectName(QStringLiteral("versionLine"));
    setTextFormat(Qt::PlainText);
    setFont(theme::font(linePoints));
    setMargin(lineMargin);
    // The initial m_installedVersion is shown until the host answers.
    setText(linePrefix + m_installedVersion);
    _initPackageInfo();
    fetchLatestAppVersion();
}

void VersionLine::_initPackageInfo() {
    // The host answers on a later turn of the event loop, like a platform channel would.
    QTimer::singleShot(0, this, [this] {
        const QString version = m_shell.app().host.packageInfo().version;
        // An empty version from the host keeps the initial value rather than showing a bare
        // prefix.
        if (!version.isEmpty())
            m_installedVersion = version;
        m_installedAnswered = true;
        setText(linePrefix + m_installedVersion);
        compareVersions();
    });
}

void VersionLine::fetchLatestAppVersion() {
    m_latestLoad.start(getAppVersion(m_shell.app().store));
}

void VersionLine::compareVersions() {
    if (!m_installedAnswered || !m_latestAppVersion)
        return;
    // Each of the two answers arrives once, so the comparison runs once per line.
    const std::optional<QString>& published = *m_latestAppVersion;
    if (!published) {
        qCWarning(logUi) << "No published version to compare with; no upgrade prompt";
        return;
    }
    // isOlderVersion returns no value when the two texts cannot be compared; that case is logged
    // and no prompt is shown.
    const std::optional<bool> older = isOlderVersion(m_installedVersion, *published);
    if (!older) {
        qCWarning(logUi) << "Version texts are not comparable: installed" << m_installedVersion << "published"
                         << *published;
        return;
    }
    if (*older) {
        // On the next turn, after this update has been drawn.
        QTimer::singleShot(0, this, [this, version = *published] {
            // startDetached runs the dialog coroutine without awaiting it. The published version
            // is copied into the lambda, so it does not depend on m_latestAppVersion later.
            startDetached(showUpgradeDialog(m_shell, version), logUi(), QStringLiteral("Upgrade dialog"));
        });
    }
}

} // namespace quillmere
