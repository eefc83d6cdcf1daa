#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/application.h"
#include "main/start_failure_page.h"
#include "platform/host_services.h"
#include "quillmere_host_api.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QWidget>

// The one symbol the host looks up in data/app.so.
extern "C" Q_DECL_EXPORT int quillmere_app_main(void* window, int argc, const char* const* argv,
                                                const QuillmereHostServices* services) {
    using namespace quillmere;
    if (!window || !services || services->apiVersion != QUILLMERE_HOST_API_VERSION) {
        qCCritical(logStartup) << "The host handed no window or an unknown service table";
        return 1;
    }
    // Request-level detail stays out of the diagnostic output unless QT_LOGGING_RULES asks for it.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const AppConfiguration configuration =
        AppConfiguration::fromBuildAndEnvironment(QProcessEnvironment::systemEnvironment());
    auto& hostWindow = *static_cast<QWidget*>(window);
    try {
        auto* application =
            new Application(hostWindow, std::make_unique<HostServicesTable>(*services), std::move(arguments),
                            StartupOptions::forThisPlatform(configuration));
        startDetached(application->main(), logStartup(), QStringLiteral("Start-up"));
    } catch (const std::exception& error) {
        qCCritical(logStartup) << "The application cannot start:" << error.what();
        // The host window is already on screen: it tells why before the app ends with code 1.
        showStartFailure(hostWindow, QString::fromStdString(error.what()),
                         configuration.usesLocalContentServer() ? configuration.localStoreFile : QString(),
                         [] { QCoreApplication::exit(1); });
    }
    return 0;
}
