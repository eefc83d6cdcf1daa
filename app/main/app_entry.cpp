#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/application.h"
#include "platform/host_services.h"
#include "quillmere_host_api.h"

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
    try {
        auto* application =
            new Application(*static_cast<QWidget*>(window), std::make_unique<HostServicesTable>(*services),
                            std::move(arguments),
                            StartupOptions::forThisPlatform(AppConfiguration::fromBuildAndEnvironment(
                                QProcessEnvironment::systemEnvironment())));
        startDetached(application->main(), logStartup(), QStringLiteral("Start-up"));
    } catch (const std::exception& error) {
        qCCritical(logStartup) << "The application cannot start:" << error.what();
        return 1;
    }
    return 0;
}
