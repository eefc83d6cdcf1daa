#pragma once

#include <QDialog>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace quillmere {

class HostServices;
class Shell;
struct AppConfiguration;

// The download page of this operating system: the macOS store listing on macOS, the release list
// elsewhere.
QUrl downloadPageForThisSystem(const AppConfiguration& configuration);

// "App update needed!": names the published version; "Got it" closes it, "Download Update" opens the
// download page with the host's URL opener and leaves the dialog open.
class UpgradeDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(UpgradeDialog)

public:
    UpgradeDialog(const QString& latestVersion, HostServices& host, QUrl downloadPage,
                  QWidget* parent = nullptr);

private:
    void openDownloadPage();

    HostServices& m_host;
    QUrl m_downloadPage;
};

// Opens the upgrade dialog through the shell's dialog owner and completes when it closes.
QCoro::Task<void> showUpgradeDialog(Shell& shell, QString latestVersion);

} // namespace quillmere
