/*
 * Captures the dashboard counts, the upgrade prompt and the settings screen with its validation
 * message. The prompt is provoked by writing a higher version into the AppVersion/current
 * document. The version is set back to 1.2.15 afterwards, so later openings of the dashboard do
 * not prompt again.
 */
#include "captures.h"
#include "components/common/form_field.h"
#include "components/dashboard/analytics_tile.h"
#include "session.h"

#include <algorithm>
#include <qcoro/qcorotask.h>

namespace quillmere::screenshots {

namespace {

void publishVersion(Session& session, const char* version) {
    // QCoro::waitFor blocks on the store's coroutine, so the document is written before the next
    // step presses anything.
    QCoro::waitFor(session.shell().app().store.updateDocument(
        QStringLiteral("AppVersion"), QStringLiteral("current"), {{"version", version}}));
}

} // namespace

void captureDashboard(Session& session) {
    session.press("drawerDashboard");
    session.waitForScreen("dashboardScreen");
    // Waits until all six tiles exist and none is still counting, so the capture shows final
    // numbers rather than counting ones.
    session.waitFor(
        [&] {
            const auto tiles = session.top()->findChildren<AnalyticsTile*>();
            return tiles.size() == 6 &&
                   std::none_of(tiles.cbegin(), tiles.cend(),
                                [](const AnalyticsTile* tile) { return tile->isCounting(); });
        },
        "the six counts");
    session.capture("dashboard-counts.png");

    // A newer published version prompts on the next opening of the dashboard.
    publishVersion(session, "1.3.0");
    // Pressing the drawer entry again reopens the dashboard, which then shows the upgrade dialog.
    session.press("drawerDashboard");
    session.waitForDialog(true);
    session.capture("dashboard-upgrade-dialog.png");
    QTest::mouseClick(&session.findInDialog<QAbstractButton>("gotIt"), Qt::LeftButton);
    session.waitForDialog(false);
    publishVersion(session, "1.2.15");

    session.press("drawerSettings");
    session.waitForScreen("settingsScreen");
    session.capture("settings.png");
    auto& name = session.find<FormField>("settingsName");
    // Clearing the name and submitting triggers the settings name check. The wait ends once the
    // field shows its error text.
    name.setText(QString());
    session.press("updateAccountInfo");
    session.waitFor([&] { return !name.errorText().isEmpty(); }, "the validation message");
    session.capture("settings-validation.png");
}

} // namespace quillmere::screenshots
