// The curricula card list with 1,000 cards against the same list with 10: the time from the records being
// in hand to the first painted list, and the memory the list adds. Each measurement runs in a fresh process
// (this program started again with --cards N), alternating, several times; the medians are compared.
#include "components/common/list_panel.h"
#include "components/common/load_state_view.h"
#include "components/curriculums/curriculum_card_list.h"
#include "components/curriculums/curriculum_list_card.h"
#include "components/curriculums/curriculum_palette.h"
#include "helpers/color_text.h"
#include "models/curriculum_model.h"
#include "resident_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace quillmere;
using quillmere::bench::residentKilobytes;

// The two list sizes whose medians are compared as many over few.
constexpr int fewCards = 10;
constexpr int manyCards = 1000;
constexpr int runs = 7;
// Printed beside both ratios; main never tests against it and always exits 0.
constexpr double limit = 1.5;
// A fixed window gives both list sizes the same visible area, so only the card count differs.
constexpr QSize windowSize{1067, 720};

QString paragraph(const char* topic, int i) {
    return QStringLiteral("%1 for curriculum %2: a paragraph of ordinary length, the way providers write "
                          "them, with a verse or two and a few sentences of explanation around it.")
        .arg(QString::fromLatin1(topic))
        .arg(i);
}

// Curricula with every text filled, as the editor writes them, in the ten palette colours.
std::vector<Curriculum> curricula(int count) {
    std::vector<Curriculum> records;
    records.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Curriculum curriculum;
        // Ids are zero-padded to four digits, e.g. curriculum0042.
        curriculum.id = QStringLiteral("curriculum%1").arg(i, 4, 10, QLatin1Char('0'));
        curriculum.name = QStringLiteral("Curriculum %1").arg(i);
        // `i % 10 + 1` cycles the number from 1 to 10; e.g. i = 12 gives "3th Grade".
        curriculum.grade = QStringLiteral("%1th Grade").arg(i % 10 + 1);
        curriculum.type = QStringLiteral("Sunday School Curriculum");
        for (const char* topic : {"Bible", "Dogma", "Hagiography", "Liturgical", "Moral", "Spiritual"})
            curriculum.objectives.append(paragraph(topic, i));
        curriculum.methods = paragraph("Methods", i);
        for (const char* topic : {"Physical", "Social", "Intellectual"})
            curriculum.characteristics.append(paragraph(topic, i));
        curriculum.memorizations = paragraph("Memorization", i);
        curriculum.lastUpdatedBy = QStringLiteral("provider");
        curriculum.lastUpdatedAt = QStringLiteral("Mon, Dec 14, 2026");
        // The palette colour cycles by index, so every colour appears among the ten-card list.
        curriculum.color = colorText(curriculumPalette[std::size_t(i) % curriculumPalette.size()]);
        records.push_back(std::move(curriculum));
    }
    return records;
}

// Notes the first paint of the list's viewport once the list shows its cards.
class FirstPaint final : public QObject {
public:
    // Holds a reference to the list's load-state view, which must outlive the filter.
    explicit FirstPaint(const LoadStateView& states)
        : m_states(states) {}
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paints made before the state turns Loaded, such as the loading view, do not end the
        // measurement.
        if (event->type() == QEvent::Paint && m_states.state() == LoadStateView::State::Loaded)
            seen = true;
        // The event is only observed, never filtered out.
        return QObject::eventFilter(watched, event);
    }

private:
    const LoadStateView& m_states;
};

// One measurement in this process: prints "milliseconds kilobytes".
int measure(int count) {
    // The toolkit's own first-use costs (platform, fonts) are paid before the measurement.
    {
        // Showing and grabbing a label forces platform and font set-up, so these costs fall
        // outside the timed span.
        QLabel warmUp(QStringLiteral("Warm up"));
        warmUp.show();
        warmUp.grab();
    }
    QApplication::processEvents();

    // Shared, so every copy of the loader lambda reaches the same vector. The first call moves the
    // records out, and any later call gets an empty vector.
    auto records = std::make_shared<std::vector<Curriculum>>(curricula(count));
    QWidget window;
    window.resize(windowSize);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);

    // The baseline is taken after the records are built. Moving them into the list keeps their
    // allocations, so the figure covers what the list itself adds.
    const long before = residentKilobytes();
    QElapsedTimer timer;
    timer.start();
    auto* list = new CurriculumCardList(
        [records]() -> QCoro::Task<std::vector<Curriculum>> { co_return std::move(*records); },
        std::chrono::milliseconds(1000));
    layout->addWidget(list);
    FirstPaint firstPaint(list->panel().states());
    // The filter sits on the viewport, the widget whose paint shows the cards.
    list->panel().view().viewport()->installEventFilter(&firstPaint);
    list->reload();
    window.show();
    // Spins the event loop in 5 ms slices until a Loaded paint. If none ever comes, runChild's
    // 120-second wait is what ends the run.
    while (!firstPaint.seen)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    const long after = residentKilobytes();

    // A short list would make the timing meaningless, so the child fails and runChild aborts the
    // whole benchmark.
    if (list->curricula().size() != std::size_t(count)) {
        std::fprintf(stderr, "the list shows %zu cards, not %d\n", list->curricula().size(), count);
        return 1;
    }
    // Prints milliseconds, kilobytes and tinted count on one line, space-separated, the format
    // runChild splits.
    std::printf("%.3f %ld %d\n", milliseconds, after - before, list->card().backgrounds().tintedCount());
    return 0;
}

struct Sample {
    double milliseconds;
    double kilobytes;
    int tinted;
};

// Runs this program again with `--cards N`. A timeout, a nonzero exit or a crash prints the
// child's error output and ends the benchmark. A missing output field reads as 0.
Sample runChild(const QString& program, int count) {
    QProcess child;
    child.start(program, {QStringLiteral("--cards"), QString::number(count)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "measuring %d cards failed:\n%s\n", count,
                     child.readAllStandardError().constData());
        std::exit(1);
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble(), fields.value(2).toInt()};
}

// Upper middle for even counts; with 7 runs it is the 4th smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // With no X or Wayland display, the offscreen platform lets it run headless. Children inherit
    // the variable because it is set before any QProcess starts.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Turns off debug output of the quillmere categories for the parent and for each child.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));
    const QStringList arguments = QApplication::arguments();
    // Child mode takes exactly one measurement and returns its exit code.
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--cards"))
        return measure(arguments[2].toInt());

    const QString program = QApplication::applicationFilePath();
    // This first run's result is discarded.
    runChild(program, fewCards); // warm the file cache
    std::vector<double> fewTimes, manyTimes, fewMemory, manyMemory;
    int fewTinted = 0;
    int manyTinted = 0;
    // Few and many alternate within each iteration, so drift over the session touches both alike.
    for (int i = 0; i < runs; ++i) {
        const Sample few = runChild(program, fewCards);
        const Sample many = runChild(program, manyCards);
        fewTimes.push_back(few.milliseconds);
        manyTimes.push_back(many.milliseconds);
        fewMemory.push_back(few.kilobytes);
        manyMemory.push_back(many.kilobytes);
        // The tinted counts come from the last run, not from a median.
        fewTinted = few.tinted;
        manyTinted = many.tinted;
    }
    const double fewTime = median(fewTimes);
    const double manyTime = median(manyTimes);
    const double fewKb = median(fewMemory);
    const double manyKb = median(manyMemory);
    std::printf("platform: %s, %d runs each, medians\n", qPrintable(QApplication::platformName()), runs);
    std::printf("records in hand to first painted list: %d cards %.1f ms, %d cards %.1f ms\n", fewCards,
                fewTime, manyCards, manyTime);
    std::printf("memory the list adds:                  %d cards %.0f kB, %d cards %.0f kB\n", fewCards,
                fewKb, manyCards, manyKb);
    std::printf("tinted pictures made for the first screen: %d cards %d, %d cards %d\n", fewCards, fewTinted,
                manyCards, manyTinted);
    // E.g. 30 ms over 20 ms prints 1.50, right at the limit. The ratios are printed, not enforced.
    std::printf("time   %d / %d cards: %.2f (limit %.1f)\n", manyCards, fewCards, manyTime / fewTime, limit);
    std::printf("memory %d / %d cards: %.2f (limit %.1f)\n", manyCards, fewCards, manyKb / fewKb, limit);
    return 0;
}
