/*
 * Builds the brown navigation drawer: a logo band, one DrawerEntry per row of the entries table,
 * an optional focus-mode marker, then the logout button at the bottom. A click on an entry
 * replaces the current screen through the shell. Logout signs out through signOutToSignIn in a
 * detached task. Both read the lockNavigation state again on each click and do nothing while focus
 * mode is on; whether the marker appears is decided only once, when the drawer is built.
 */
#include "components/general/header_widget.h"

#include "components/common/asset_images.h"
#include "components/general/drawer_entry.h"
#include "components/general/focus_mode_marker.h"
#include "components/general/logout_button.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/sign_out.h"
#include "main/theme.h"
#include "singleton/singleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

namespace quillmere {

namespace {
constexpr int logoSize = 120;
constexpr int headerBandHeight = 160;
constexpr int logoutMargin = 16;
constexpr int markerGap = 16;

// One drawer entry: its label, icon path, target screen and object name.
struct Entry {
    const char* label;
    const char* icon;
    ScreenId screen;
    const char* objectName;
};

// The order here is the order of the buttons, from top to bottom.
constexpr std::array entries{
    Entry{"Dashboard", "icons/dashboard.svg", ScreenId::Dashboard, "drawerDashboard"},
    Entry{"Curriculum", "icons/book.svg", ScreenId::Curriculums, "drawerCurriculum"},
    Entry{"Units", "icons/bookmarks.svg", ScreenId::ChooseCurriculumUnits, "drawerUnits"},
    Entry{"Lessons", "icons/stack_of_books.svg", ScreenId::ChooseUnitLessons, "drawerLessons"},
    Entry{"Media Center", "icons/folder_copy.svg", ScreenId::Documents, "drawerMediaCenter"},
    Entry{"Settings", "icons/settings.svg", ScreenId::Settings, "drawerSettings"},
};

// Start-up always writes the entry, so a missing or malformed one is a fault worth a diagnostic, not a
// reason to lock the provider out of the drawer.
bool focusModeOn() {
    try {
        const auto lock = Singleton::getSingleton(QStringLiteral("lockNavigation"));
        const auto status = lock.find("status");
        // Focus mode counts as on only when the status key holds boolean true; a missing key or
        // any other type counts as off.
        return status != lock.end() && status->is_boolean() && status->get<bool>();
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "Focus mode unknown, taken as off:" << error.what();
        return false;
    }
}

QWidget* createHeaderBand() {
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("drawerHeader"));
    band->setFixedHeight(headerBandHeight);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("drawerLogo"));
    logo->setAccessibleName(QStringLiteral("Quillmere"));
    // The logo is drawn at 120 by 120, and the label is fixed to that size and centred in the
    // 160-high band.
    logo->setPixmap(svgPixmap(QStringLiteral("logo-white.svg"), QSize(logoSize, logoSize)));
    logo->setFixedSize(logoSize, logoSize);
    auto* layout = new QVBoxLayout(band);
    layout->addWidget(logo, 0, Qt::AlignCenter);
    return band;
}
} // namespace

HeaderWidget::HeaderWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("headerWidget"));
    setAccessibleName(tr("Navigation"));
    setAutoFillBackground(true);
    QPalette brown = palette();
    brown.setColor(QPalette::Window, QColor::fromRgba(theme::brown));
    setPalette(brown);

    auto* column = new QVBoxLayout(this);
    // Only a bottom margin is set, which keeps the logout row 16 points above the drawer's lower
    // edge.
    column->setContentsMargins(0, 0, 0, logoutMargin);
    column->setSpacing(0);
    column->addWidget(createHeaderBand());
    for (const Entry& entry : entries) {
        auto* button = new DrawerEntry(QString::fromUtf8(entry.label), QString::fromUtf8(entry.icon));
        button->setObjectName(QString::fromUtf8(entry.objectName));
        connect(button, &DrawerEntry::clicked, this, [this, screen = entry.screen] { openEntry(screen); });
        column->addWidget(button);
    }
    // The stretch pushes the marker and the logout button to the bottom.
    column->addStretch();

    // Read once here, so the marker shows focus mode as it was when the drawer was built.
    if (focusModeOn()) {
        column->addWidget(new FocusModeMarker);
        column->addSpacing(markerGap);
    }

    auto* logoutButton = new LogoutButton;
    connect(logoutButton, &LogoutButton::clicked, this,
            [this] { startDetached(logout(), logAuth(), QStringLiteral("Logout")); });
    auto* logoutRow = new QHBoxLayout;
    logoutRow->setContentsMargins(logoutMargin, 0, logoutMargin, 0);
    logoutRow->addWidget(logoutButton);
    column->addLayout(logoutRow);
}

void HeaderWidget::openEntry(ScreenId screen) {
    // Checked at click time, so an entry does nothing while focus mode is on, even if focus mode
    // turned on after the drawer was built.
    if (focusModeOn())
        return;
    // Hides any message still showing before the screen is replaced.
    m_shell.messageBar().hide();
    m_shell.replace(screen);
}

QCoro::Task<void> HeaderWidget::logout() {
    // Focus mode blocks logout in the same way.
    if (focusModeOn())
        co_return;
    co_await signOutToSignIn(m_shell, this);
}

} // namespace quillmere
