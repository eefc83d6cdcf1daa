#pragma once

#include "main/app_context.h"

class QWidget;

namespace quillmere {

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

// What every screen may reach: the long-lived services, the navigator and the transient message bar.
// Owned by the root application; screens hold a reference and are destroyed before it.
class Shell final {
public:
    Shell(AppContext& app, Navigator& navigator, MessageBar& messageBar);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    AppContext& app() const { return m_app; }
    Navigator& navigator() const { return m_navigator; }
    MessageBar& messageBar() const { return m_messageBar; }

    // A fresh screen in place of the current one.
    void replace(ScreenId screen);
    // A fresh screen on top of the current one.
    void push(ScreenId screen);

private:
    QWidget* createScreen(ScreenId screen);

    AppContext& m_app;
    Navigator& m_navigator;
    MessageBar& m_messageBar;
};

} // namespace quillmere
