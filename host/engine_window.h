#pragma once

#include "host_services_bridge.h"

#include <QLibrary>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::host {

// Where the application library and its assets are found, relative to the executable's directory.
struct EngineProject {
    QString assetsPath;
    QString applicationLibraryPath;
    std::vector<std::string> entryArguments;

    static EngineProject fromDataDirectory(const QString& executableDirectory, const QString& dataDirectory);
};

// The one top-level window. It loads the application library and hands it the window to draw in, the
// entry arguments and the host's services.
class EngineWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(EngineWindow)

public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Origin and size in logical (96-DPI) points; Qt scales them by the screen's device pixel ratio.
    // False when the application library cannot be loaded or started; nothing is shown then.
    bool openWindow(const QString& title, QPoint origin, QSize size);

private:
    bool startApplication();

    EngineProject m_project;
    std::unique_ptr<HostServicesBridge> m_services;
    QLibrary m_application;
};

} // namespace quillmere::host
