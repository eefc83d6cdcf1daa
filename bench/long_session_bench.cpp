// A long working session: 300 cycles of "open the editor from a card's Edit, change the title, save, back to
// the list", alternating the curriculum and the lesson editors, against the in-process content server.
// Prints the resident size at cycles 50 and 300 and the growth between them against its limit of 10 MB,
// measured in one run.
#include "components/common/form_field.h"
#include "components/common/options_list_view.h"
#include "components/lessons/lesson_form_widget.h"
#include "resident_memory.h"
#include "sample_records.h"
#include "shell_harness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace quillmere;
using quillmere::bench::residentKilobytes;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

// Odd cycles edit the curriculum and even cycles the lesson, so each editor runs 150 times.
constexpr int cycles = 300;
// The resident size at this cycle is the baseline, so allocations made while starting up do not
// count as growth.
constexpr int settledCycle = 50;
// Used only in the printed growth ratio; main returns 0 in every case.
constexpr double limitMegabytes = 10.0;
// The same id is used by the seeded unit, the curriculum's units list, the lesson and the
// chosen-unit entry.
const char* const unitId = "unit1";

// Prints the cycle and what was missing, then ends the process with status 1.
[[noreturn]] void fail(const char* what, int cycle) {
    std::fprintf(stderr, "cycle %d: %s\n", cycle, what);
    std::exit(1);
}

json curriculum() {
    return {{"name", "Walking with God"},
            {"grade", "3rd Grade"},
            {"type", "Sunday School Curriculum"},
            {"objectives", {"Bible", "Dogma", "Saints", "Liturgy", "Moral", "Spirit"}},
            {"methods", "Stories"},
            {"characteristics", {"Physical", "Social", "Intellectual"}},
            {"memorizations", "Psalm 23"},
            {"units", {unitId}},
            {"lastUpdatedBy", "u1"},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"},
            {"color", "#ff6e9dd0"}};
}

class Session {
public:
    Session()
        : m_h(true) {
        // Exactly one record per collection. waitForList waits for a single row and edit opens row
        // 0.
        m_h.seed({{"Curricula", {{{"id", "c1"}, {"data", curriculum()}}}},
                  {"Units",
                   {{{"id", unitId},
                     {"data",
                      {{"number", "1"},
                       {"name", "A unit"},
                       {"type", "Normal Unit"},
                       {"curriculumId", "c1"},
                       {"description", ""},
                       {"lastUpdatedBy", "u1"},
                       {"lastUpdatedAt", "Mon, Dec 14, 2026"}}}}}},
                  {"Lessons", {{{"id", "l1"}, {"data", filledLesson(unitId, "1")}}}}});
        // The chosen-curriculum entry is the id followed by the same fields that were seeded.
        json chosenCurriculum = {{"id", "c1"}};
        chosenCurriculum.update(curriculum());
        setEntry("choosenCurriculum", chosenCurriculum);
        setEntry("choosenUnit", {{"id", unitId}, {"name", "A unit"}, {"number", "1"}});
    }

    // Curricula list → Edit → new title → save → the list again, loaded.
    void curriculumCycle(int cycle) {
        // Each cycle starts by replacing the shown screen with the list, whatever the previous
        // cycle left open.
        m_h.shell().replace(ScreenId::Curriculums);
        edit("curriculumsScreen", "curriculumList", "addCurriculumScreen", cycle);
        // The cycle number in the title makes every save a real change.
        m_h.find<FormField>("curriculumTitle")
            ->setText(QStringLiteral("Walking with God, edit %1").arg(cycle));
        QTest::mouseClick(m_h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        waitForList("curriculumsScreen", "curriculumList", cycle);
    }

    // Lessons list → Edit → new title → overview step → save → the list again, loaded.
    void lessonCycle(int cycle) {
        m_h.shell().replace(ScreenId::LessonsListing);
        edit("lessonsListingScreen", "lessonCards", "addLessonScreen", cycle);
        m_h.find<FormField>("lessonTitle")->setText(QStringLiteral("Creation, edit %1").arg(cycle));
        // The main button is clicked only after the form has been moved to the overview step.
        m_h.find<LessonFormWidget>("lessonForm")->setCurrentStep(LessonFormWidget::overviewStep);
        QTest::mouseClick(m_h.find<QPushButton>("lessonMainButton"), Qt::LeftButton);
        waitForList("lessonsListingScreen", "lessonCards", cycle);
    }

private:
    // Waits, with QTest's default timeout, until the top screen has the given name and its list
    // shows exactly one row. One row means a save replaced the record and did not add one. On
    // timeout the process exits.
    void waitForList(const char* screen, const char* list, int cycle) {
        const bool loaded = QTest::qWaitFor([&] {
            if (m_h.top()->objectName() != QLatin1String(screen))
                return false;
            auto* view = m_h.top()->findChild<OptionsListView*>(QString::fromLatin1(list));
            return view && view->model() && view->model()->rowCount() == 1;
        });
        if (!loaded)
            fail(screen, cycle);
    }

    void edit(const char* screen, const char* list, const char* editor, int cycle) {
        waitForList(screen, list, cycle);
        // Opens the options of the only row and then waits for its menu to become the active
        // popup.
        m_h.find<OptionsListView>(list)->openOptions(0);
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
            fail("no options menu", cycle);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* chosen = nullptr;
        // Looks for an action whose text is "Edit"; if several match, the last one is used.
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Edit"))
                chosen = action;
        }
        if (!chosen)
            fail("no Edit entry", cycle);
        // The menu is closed before the action is triggered. The method then waits for the editor
        // screen to be on top.
        menu->close();
        chosen->trigger();
        if (!QTest::qWaitFor([&] { return m_h.top()->objectName() == QLatin1String(editor); }))
            fail(editor, cycle);
    }

    ShellHarness m_h;
};

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, so the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Also silences default-category warnings, so that the output is only the benchmark's lines.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false\nquillmere.*.info=false\n"
                                                    "default.warning=false"));
    Session session;
    QElapsedTimer timer;
    timer.start();
    long settled = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (cycle % 2)
            session.curriculumCycle(cycle);
        else
            session.lessonCycle(cycle);
        // Deferred deletions and the lists' late answers run before the reading.
        QTest::qWait(1);
        // Read after cycle 50's one-millisecond wait, like every later cycle.
        if (cycle == settledCycle)
            settled = residentKilobytes();
    }
    const long last = residentKilobytes();
    // Converts kilobytes to megabytes. For example, 200,000 KB at cycle 50 and 204,096 KB at cycle
    // 300 give 4.0 MB, which is 0.40 of the limit.
    const double growth = double(last - settled) / 1024.0;
    std::printf("%d cycles (curriculum and lesson editors alternating) in %.1f s\n", cycles,
                double(timer.elapsed()) / 1000.0);
    std::printf("resident size: cycle %d %.1f MB, cycle %d %.1f MB\n", settledCycle, double(settled) / 1024.0,
                cycles, double(last) / 1024.0);
    std::printf("growth between cycle %d and %d: %.2f MB / limit %.1f MB = %.2f\n", settledCycle, cycles,
                growth, limitMegabytes, growth / limitMegabytes);
    // The growth is only reported; the exit status is 0 unless a cycle failed.
    return 0;
}
