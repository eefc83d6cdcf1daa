#include "command_line.h"
#include "engine_window.h"
#include "platform/platform_layer.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace quillmere::host;
    platform::attachConsole();
    if (const auto exitCode = answerInformationOptions(platform::entryArguments(argc, argv)))
        return *exitCode;
    const platform::ComApartment com;

    QApplication application(argc, argv);
    if (const auto exitCode = refuseUnknownArguments(QApplication::arguments()))
        return *exitCode;
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere Provider"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_PRODUCT_VERSION));

    auto project = EngineProject::fromDataDirectory(QStringLiteral("data"));
    project.entryArguments = platform::entryArguments(argc, argv);
    EngineWindow window(std::move(project));
    if (!window.openWindow(QStringLiteral("quillmere_provider_app"), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    return application.exec();
}
