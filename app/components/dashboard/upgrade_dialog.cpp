/*
 * Builds the upgrade dialog and the coroutine that shows it. showUpgradeDialog reads the
 * configuration from build values and the environment, picks this system's page with
 * downloadPageForThisSystem, and hands a new UpgradeDialog to the shell's dialog owner, awaiting
 * it. Inside the dialog, "Got it" accepts and closes it. "Download Update" calls openDownloadPage,
 * which checks the URL and asks the host to open it; a failure is only logged and the dialog stays
 * open.
 */
#include "components/dashboard/upgrade_dialog.h"

#include "components/dashboard/styled_label.h"
#include "components/general/text_button.h"
#include "helpers/log_categories.h"
#include "main/dialog_owner.h"
#include "main/shell.h"
#include "main/theme.h"
#include "platform/app_configuration.h"
#include "platform/host_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProcessEnvironment>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int titlePoints = 22;
constexpr int bodyPoints = 14;
constexpr int bodyGap = 20;
constexpr int dialogPadding = 24;
constexpr int dialogWidth = 460;
} // namespace

// The choice is made at compile time by Q_OS_MACOS, so each build reads only one of the two
// configuration fields.
QUrl downloadPageForThisSystem(const AppConfiguration& configuration) {
#ifdef Q_OS_MACOS
    return QUrl(configuration.downloadUrlMacos);
#else
    return QUrl(configuration.downloadUrlOther);
#endif
}

// The host is held by reference, so it must outlive the dialog.
UpgradeDialog::UpgradeDialog(const QString& latestVersion, HostServices& host, QUrl downloadPage,
                             QWidget* parent)
    : QDialog(parent)
    , m_host(host)
    , m_downloadPage(std::move(downloadPage)) {
    const QString title = QStringLiteral("App update needed!");
    const QColor brown = QColor::fromRgba(theme::brown);
    const QColor black = QColor(Qt::black);
    setObjectName(QStringLiteral("upgradeDialog"));
    setWindowTitle(title);
    setAccessibleName(title);
    // The fixed width of 460 is what makes the word-wrapped body break into lines.
    setFixedWidth(dialogWidth);

    auto* column = new QVBoxLayout(this);
    // The bottom padding is half the others (12) below the button row.
    column->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, dialogPadding / 2);
    column->addWidget(
        createStyledLabel(title, titlePoints, QFont::Normal, black, QStringLiteral("upgradeTitle")));
    column->addSpacing(16);
    QLabel* body = createStyledLabel(
        QStringLiteral("You are using an old version of the app, upgrading is strongly adviced."), bodyPoints,
        QFont::Normal, black, QStringLiteral("upgradeBody"));
    // Without word wrap, the sentence would ask for one long line wider than the fixed dialog.
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(bodyGap);

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(0);
    versionRow->addWidget(createStyledLabel(QStringLiteral("latest version: "), bodyPoints, QFont::Normal,
                                            black, QStringLiteral("latestVersionLabel")));
    // The version is prefixed with "V"; for example, "2.4.0" shows as a bold red "V2.4.0".
    versionRow->addWidget(createStyledLabel(QStringLiteral("V") + latestVersion, bodyPoints, QFont::Bold,
                                            QColor::fromRgba(theme::errorRed),
                                            QStringLiteral("latestVersion")));
    versionRow->addStretch();
    column->addLayout(versionRow);
    column->addSpacing(16);

    auto* gotIt = new TextButton(QStringLiteral("Got it"), theme::font(bodyPoints, QFont::Medium), brown);
    gotIt->setObjectName(QStringLiteral("gotIt"));
    auto* download =
        new TextButton(QStringLiteral("Download Update"), theme::font(bodyPoints, QFont::Medium), brown);
    download->setObjectName(QStringLiteral("downloadUpdate"));
    // Only "Got it" closes the dialog; the download button leaves it open.
    connect(gotIt, &TextButton::clicked, this, &QDialog::accept);
    connect(download, &TextButton::clicked, this, &UpgradeDialog::openDownloadPage);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(gotIt);
    actions->addWidget(download);
    column->addLayout(actions);
}

void UpgradeDialog::openDownloadPage() {
    // An empty or invalid URL, as an unset configuration field would give, is logged and never
    // reaches the host.
    if (!m_downloadPage.isValid() || m_downloadPage.isEmpty()) {
        qCWarning(logUi) << "No download page is configured for this system";
        return;
    }
    // The host reports failure by returning false; the dialog stays open either way.
    if (!m_host.openUrl(m_downloadPage))
        qCWarning(logUi) << "The download page could not be opened:" << m_downloadPage.toString();
}

// latestVersion is taken by value because this is a coroutine: a reference parameter could dangle
// after the first suspension.
QCoro::Task<void> showUpgradeDialog(Shell& shell, QString latestVersion) {
    // The download addresses are build values that the environment may override; read them when asked.
    const AppConfiguration configuration =
        AppConfiguration::fromBuildAndEnvironment(QProcessEnvironment::systemEnvironment());
    // The task completes when the dialog owner's awaitable completes.
    co_await shell.dialogs().open(
        new UpgradeDialog(latestVersion, shell.app().host, downloadPageForThisSystem(configuration)));
}

} // namespace quillmere
