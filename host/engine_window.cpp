/*
 * Turns a data directory into the paths of the application library and its assets. It then loads
 * that library into the window and calls its entry with the window, the entry arguments and the
 * host's service table. The window is shown only when that entry returns 0.
 */
#include "engine_window.h"

#include "quillmere_host_api.h"

#include <QDir>
#include <QtDebug>

namespace quillmere::host {

EngineProject EngineProject::fromDataDirectory(const QString& executableDirectory,
                                               const QString& dataDirectory) {
    const QDir data(QDir(executableDirectory).filePath(dataDirectory));
    // For example, executable directory /opt/q and data directory "data" give /opt/q/data/assets
    // and /opt/q/data/app.so with no entry arguments; main sets the arguments afterwards.
    return {data.filePath(QStringLiteral("assets")), data.filePath(QStringLiteral("app.so")), {}};
}

EngineWindow::EngineWindow(EngineProject project)
    : m_project(std::move(project)) {}

EngineWindow::~EngineWindow() {
    // The application's widgets and objects come from the library: they go before the window does, while
    // their code is still loaded. The library itself stays loaded until the process ends.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

bool EngineWindow::openWindow(const QString& title, QPoint origin, QSize size) {
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    if (!startApplication())
        return false;
    show();
    return true;
}

bool EngineWindow::startApplication() {
    m_application.setFileName(m_project.applicationLibraryPath);
    m_application.setLoadHints(QLibrary::PreventUnloadHint);
    // resolve loads the library itself when it is not yet loaded. So a missing file and a missing
    // entry symbol both end here, with the reason in errorString.
    const auto entry = reinterpret_cast<QuillmereAppEntry>(m_application.resolve(QUILLMERE_APP_ENTRY_SYMBOL));
    if (!entry) {
        qCritical().noquote() << "Cannot start the application library:" << m_application.errorString();
        return false;
    }
    // The bridge is made only once the entry exists, and the window owns it. The library gets the
    // table by address, so the table lives as long as the window.
    m_services = std::make_unique<HostServicesBridge>(*this, QByteArray(QUILLMERE_PRODUCT_VERSION),
                                                      QByteArrayLiteral("quillmere_provider_app"),
                                                      QByteArrayLiteral("quillmere_provider_app"));
    // These pointers point into m_project's strings, which stay unchanged for the whole call.
    std::vector<const char*> argv;
    for (const auto& argument : m_project.entryArguments)
        argv.push_back(argument.c_str());
    return entry(this, int(argv.size()), argv.data(), &m_services->table()) == 0;
}

} // namespace quillmere::host
