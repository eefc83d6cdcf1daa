#pragma once

#include "helpers/pending_load.h"
#include "models/curriculum_model.h"

#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;

namespace quillmere {

class LoadStateView;
class Shell;

// The curriculum chooser of the units area: all curricula in a drop-down ("type > grade > name") and
// "Get Units List", which hands the picked curriculum to the unit list. Nothing is shown while the
// curricula load or when there are none; a failed load shows its error with "reload".
class CurriculumChooser final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumChooser)

public:
    explicit CurriculumChooser(Shell& shell, QWidget* parent = nullptr);

    // Starts a new load of the curricula; the latest load wins.
    void fetchCurriculums();
    bool isLoading() const { return m_curriculumsLoad.isPending(); }

private:
    QWidget* createChooserPage();
    void showCurriculums(std::vector<Curriculum> curriculums);
    void getUnitsList();

    Shell& m_shell;
    QComboBox* m_list;
    LoadStateView* m_states;
    std::vector<Curriculum> m_curriculums;
    // The picked curriculum; none until the provider picks one.
    std::optional<Curriculum> m_choosenCurriculum;
    PendingLoad<std::vector<Curriculum>> m_curriculumsLoad;
};

} // namespace quillmere
