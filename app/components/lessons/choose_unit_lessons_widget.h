#pragma once

#include "helpers/pending_load.h"
#include "models/curriculum_model.h"
#include "models/unit_model.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace quillmere {

class ChooserDropDown;
class Shell;

// The unit chooser of the lessons area: a curriculum drop-down ("type > grade > name"), a unit drop-down
// ("type > Unit number") offering every unit until a curriculum is picked and that curriculum's units
// afterwards, and "Get Lessons List", which hands both picks to the lessons screen.
class ChooseUnitLessonsWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ChooseUnitLessonsWidget)

public:
    explicit ChooseUnitLessonsWidget(Shell& shell, QWidget* parent = nullptr);

    // Start a new load of the curricula or of the units offered; the latest load of each wins.
    void fetchCurriculums();
    void fetchUnits();

private:
    void showCurriculums(std::vector<Curriculum> curriculums);
    void showUnits(std::vector<Unit> units);
    void pickCurriculum(int index);
    void pickUnit(int index);
    void getLessonsList();

    Shell& m_shell;
    ChooserDropDown* m_curriculumDropDown;
    ChooserDropDown* m_unitDropDown;
    std::vector<Curriculum> m_curriculums;
    std::vector<Unit> m_units;
    // The picks; none until the provider picks one.
    std::optional<Curriculum> m_choosenCurriculum;
    std::optional<Unit> m_choosenUnit;
    PendingLoad<std::vector<Curriculum>> m_curriculumsLoad;
    PendingLoad<std::vector<Unit>> m_unitsLoad;
};

} // namespace quillmere
