/*
 * Maps each ScreenId to a newly built screen widget and hands that construction to the navigator
 * as a deferred factory, so replace and push only say which screen is wanted. Every screen is
 * constructed with this Shell and reaches the services, navigator, message bar and dialog owner
 * through it. The Shell holds those four as references.
 */
#include "main/shell.h"

#include "main/navigator.h"
#include "screens/add_curriculum_screen.h"
#include "screens/add_lesson_screen.h"
#include "screens/add_unit_screen.h"
#include "screens/choose_curriculum_units_screen.h"
#include "screens/choose_unit_lessons_screen.h"
#include "screens/curriculums_screen.h"
#include "screens/dashboard_screen.h"
#include "screens/documents_screen.h"
#include "screens/lessons_listing_screen.h"
#include "screens/login_screen.h"
#include "screens/reset_password_screen.h"
#include "screens/settings_screen.h"
#include "screens/units_listing_screen.h"

namespace quillmere {

// Only references are stored, so the four objects must outlive the Shell. The timings keep
// ScreenTimings' defaults (400 and 1000 ms) until setTimings is called.
Shell::Shell(AppContext& app, Navigator& navigator, MessageBar& messageBar, DialogOwner& dialogs)
    : m_app(app)
    , m_navigator(navigator)
    , m_messageBar(messageBar)
    , m_dialogs(dialogs) {}

void Shell::replace(ScreenId screen) {
    // The lambda captures this and the id, not a widget. A screen is built only when the navigator
    // invokes the factory, and each invocation builds a new one.
    m_navigator.replace([this, screen] { return createScreen(screen); });
}

void Shell::push(ScreenId screen) {
    // The factory is the same as in replace; only the navigator call differs.
    m_navigator.push([this, screen] { return createScreen(screen); });
}

// Each case passes *this, so the new screen navigates and reaches services through this same
// Shell.
QWidget* Shell::createScreen(ScreenId screen) {
    switch (screen) {
    case ScreenId::Login:
        return new LoginScreen(*this);
    case ScreenId::ResetPassword:
        return new ResetPasswordScreen(*this);
    case ScreenId::Dashboard:
        return new DashboardScreen(*this);
    case ScreenId::Curriculums:
        return new CurriculumsScreen(*this);
    case ScreenId::AddCurriculum:
        return new AddCurriculumScreen(*this);
    case ScreenId::ChooseCurriculumUnits:
        return new ChooseCurriculumUnitsScreen(*this);
    case ScreenId::UnitsListing:
        return new UnitsListingScreen(*this);
    case ScreenId::AddUnit:
        return new AddUnitScreen(*this);
    case ScreenId::ChooseUnitLessons:
        return new ChooseUnitLessonsScreen(*this);
    case ScreenId::LessonsListing:
        return new LessonsListingScreen(*this);
    case ScreenId::AddLesson:
        return new AddLessonScreen(*this);
    case ScreenId::Documents:
        return new DocumentsScreen(*this);
    case ScreenId::Settings:
        return new SettingsScreen(*this);
    }
    // Every enumerator has a case above, so control gets here only for a value outside the
    // enumeration. Q_UNREACHABLE marks that as impossible instead of returning a null widget.
    Q_UNREACHABLE();
}

} // namespace quillmere
