#include "command_line.h"
#include "engine_window.h"
#include "platform/platform_layer.h"

#include <QApplication>
#include <QThread>
#include <future>

int main(int argc, char** argv) {
    using namespace quillmere::host;
    platform::attachConsole();
    if (const auto exitCode = answerInformationOptions(platform::entryArguments(argc, argv)))
        return *exitCode;
    const platform::ComApartment com;

    // Qt makes the first thread that uses it its main thread: this one, before the work below runs the
    // library's initialisers on another.
    static_cast<void>(QThread::currentThread());
    QString executableDirectory = QString::fromStdString(platform::executableDirectory());
    const QString dataDirectory = QStringLiteral("data");
    // What the first frame needs beyond the toolkit is prepared while the toolkit starts, on other cores:
    // the application library, loaded and relocated, and the system's font configuration.
    std::future<void> libraryLoaded;
    if (!executableDirectory.isEmpty()) {
        libraryLoaded = std::async(std::launch::async, platform::loadAndKeepLibrary,
                                   EngineProject::fromDataDirectory(executableDirectory, dataDirectory)
                                       .applicationLibraryPath.toStdString());
    }
    const std::future<void> fontsLoaded = std::async(std::launch::async, platform::loadFontConfiguration);

    QApplication application(argc, argv);
    if (const auto exitCode = refuseUnknownArguments(QApplication::arguments()))
        return *exitCode;
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere Provider"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_PRODUCT_VERSION));

    if (executableDirectory.isEmpty())
        executableDirectory = QCoreApplication::applicationDirPath();
    auto project = EngineProject::fromDataDirectory(executableDirectory, dataDirectory);
    project.entryArguments = platform::entryArguments(argc, argv);
    if (libraryLoaded.valid())
        libraryLoaded.wait();
    EngineWindow window(std::move(project));
    if (!window.openWindow(QStringLiteral("quillmere_provider_app"), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    return application.exec();
}
