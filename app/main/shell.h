#pragma once

#include "main/app_context.h"

#include <chrono>

class QWidget;

namespace quillmere {

class DialogOwner;
class MessageBar;
class Navigator;

enum class ScreenId {
    Login,
    ResetPassword,
    Dashboard,
    Curriculums,
    AddCurriculum,
    ChooseCurriculumUnits,
    UnitsListing,
    AddUnit,
    ChooseUnitLessons,
    LessonsListing,
    AddLesson,
    Documents,
    Settings,
};

// The fixed delays of the screens, in one place so that tests can shorten them and wait on conditions.
struct ScreenTimings {
    // From a delete or exit dialog's action to the screen that replaces it.
    std::chrono::milliseconds replaceDelay{400};
    // From a pull past the top of a list to its reload.
    std::chrono::milliseconds pullToRefreshWait{1000};
};

// What every screen may reach: the long-lived services, the navigator, the transient message bar and the
// owner of modal dialogs. Owned by the root application; screens hold a reference and are destroyed
// before it.
class Shell final {
public:
    Shell(AppContext& app, Navigator& navigator, MessageBar& messageBar, DialogOwner& dialogs);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    AppContext& app() const { return m_app; }
    Navigator& navigator() const { return m_navigator; }
    MessageBar& messageBar() const { return m_messageBar; }
    DialogOwner& dialogs() const { return m_dialogs; }
    const ScreenTimings& timings() const { return m_timings; }
    void setTimings(const ScreenTimings& timings) { m_timings = timings; }

    // A fresh screen in place of the current one.
    void replace(ScreenId screen);
    // A fresh screen on top of the current one.
    void push(ScreenId screen);

private:
    QWidget* createScreen(ScreenId screen);

    AppContext& m_app;
    Navigator& m_navigator;
    MessageBar& m_messageBar;
    DialogOwner& m_dialogs;
    ScreenTimings m_timings;
};

} // namespace quillmere
