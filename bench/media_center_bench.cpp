// The media center's documents table with 20,000 documents against 20 (and paging through 200), measured in
// one run: the time from the records being in hand to the first painted screen of rows, the memory the
// table adds beyond the records, and the time to paint each page while paging from top to bottom.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "components/common/list_panel.h"
#include "components/documents/documents_table.h"
#include "inert_host_services.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/navigator.h"
#include "main/shell.h"
#include "platform/preferences_store.h"
#include "singleton/singleton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

using namespace quillmere;

// Each measurement is taken this many times and its median kept; with 7 samples that is the fourth
// smallest.
constexpr int runs = 7;
// Largest allowed ratio of the large case over the small case, for first paint, added memory and
// paging alike; any ratio above it fails the run.
constexpr double limit = 1.5;

// The vector is taken by value, so sorting leaves the caller's samples as they were. Element
// size/2 is the middle one for an odd count and the upper of the two middle ones for an even
// count.
double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Bytes glibc's allocator reports in use through mallinfo2; the difference between two readings is
// what was allocated and not freed in between.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Builds count records with distinct ids, names and links. Names are zero-padded to five digits,
// so 42 gives "Lesson handout 00042" and names sort in index order up to 99999.
std::vector<Document> documents(int count) {
    std::vector<Document> records;
    records.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Document document;
        document.id = QStringLiteral("doc%1").arg(i);
        document.name = QStringLiteral("Lesson handout %1").arg(i, 5, 10, QLatin1Char('0'));
        document.type = QStringLiteral("PDF");
        document.docRefSubType = QStringLiteral("printables");
        document.refType = QStringLiteral("lesson");
        // Three consecutive records share one refId: records 0, 1 and 2 all get "lesson0".
        document.refId = QStringLiteral("lesson%1").arg(i / 3);
        document.link = QStringLiteral("https://files.example.org/%1.pdf").arg(i);
        // A nonzero remainder means active, so records 0, 7, 14, … are inactive.
        document.docStatus = i % 7 ? DocStatus::active : DocStatus::inactive;
        document.lastUpdatedBy = QStringLiteral("provider");
        document.lastUpdatedAt = QStringLiteral("Mon, Dec 14, 2026");
        records.push_back(std::move(document));
    }
    return records;
}

// A loader that hands over records already in hand, once, without copying them.
DocumentsTable::Loader handOver(std::shared_ptr<std::vector<Document>> records) {
    // The lambda holds the shared pointer so the records outlive the caller's copy. The move
    // leaves the vector empty, so a second call would hand over no records.
    return [records]() -> QCoro::Task<std::vector<Document>> {
        co_return std::move(*records);
    };
}

struct Measurement {
    double firstPaintMilliseconds = 0;
    double addedBytes = 0;
};

class Bench {
public:
    // Members are built in declaration order: m_account before m_store, which takes it, and both
    // before m_context. The navigator, message bar and dialog owner are made on m_window before
    // m_shell takes references to them.
    Bench()
        : m_account(m_network, ServiceEndpoints::singleOrigin(QUrl("http://127.0.0.1:9"), "p", "k"))
        , m_store(m_network, ServiceEndpoints::singleOrigin(QUrl("http://127.0.0.1:9"), "p", "k"), m_account)
        , m_context{m_account, m_store, m_host}
        , m_window()
        , m_navigator(new Navigator(&m_window))
        , m_messageBar(new MessageBar(m_window))
        , m_dialogs(new DialogOwner(m_window))
        , m_shell(m_context, *m_navigator, *m_messageBar, *m_dialogs) {
        // The window is shown once, at the start, so every table is laid out at the same size and
        // no timing includes showing the window.
        m_window.resize(1066, 560);
        m_window.show();
    }

    Measurement showTable(int count) {
        // Records are made before the heap reading and the clock start, so neither their creation
        // time nor their memory is counted.
        auto records = std::make_shared<std::vector<Document>>(documents(count));
        const std::size_t before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        auto* table = new DocumentsTable(m_shell, handOver(records), &m_window);
        table->setGeometry(m_window.rect());
        table->show();
        // Completion may come on a later turn of the event loop, so events are processed until the
        // table holds count documents; if it never does, this loop never ends.
        table->load();
        while (table->documents().size() != std::size_t(count))
            QCoreApplication::processEvents();
        // repaint paints at once, so the clock read after it includes the first painted rows
        // rather than a scheduled update.
        table->repaint();
        Measurement measured;
        measured.firstPaintMilliseconds = double(clock.nsecsElapsed()) / 1e6;
        // The records were in hand before and now live, moved, in the table's model: any growth of the heap
        // is what the table adds.
        measured.addedBytes = double(heapInUse()) - double(before);
        // Processing events after the delete lets the table's posted and deferred work finish
        // before the next measurement.
        delete table;
        QCoreApplication::processEvents();
        return measured;
    }

    // Milliseconds per page, paging from the top to the bottom of `count` rows.
    double pageThrough(int count) {
        // Set up like showTable, but the loading and first paint are not timed.
        auto records = std::make_shared<std::vector<Document>>(documents(count));
        auto* table = new DocumentsTable(m_shell, handOver(records), &m_window);
        table->setGeometry(m_window.rect());
        table->show();
        table->load();
        while (table->documents().size() != std::size_t(count))
            QCoreApplication::processEvents();
        table->repaint();
        QScrollBar* bar = table->panel().view().verticalScrollBar();
        // Pages are the scroll range over the page step, e.g. a range of 0 to 9000 with a step of
        // 450 gives 20. The result is at least 1, so a list that fits on one screen still takes
        // one step.
        const int pages = std::max(1, (bar->maximum() - bar->minimum()) / bar->pageStep());
        // At most 60 steps, spread over the whole list so the bottom is reached.
        const int steps = std::min(pages, 60);
        QElapsedTimer clock;
        clock.start();
        for (int step = 1; step <= steps; ++step) {
            // Positions are spread evenly and the last step lands exactly on the maximum.
            // Multiplying before dividing keeps the integer steps exact, e.g. step 10 of 20 over
            // 9000 gives 4500.
            bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * step / steps);
            QCoreApplication::processEvents();
            // Processing events applies the scroll, and repaint then paints the viewport at once,
            // so each step's time includes its paint.
            table->panel().view().viewport()->repaint();
        }
        const double perPage = double(clock.nsecsElapsed()) / 1e6 / steps;
        delete table;
        QCoreApplication::processEvents();
        return perPage;
    }

private:
    QNetworkAccessManager m_network;
    AccountClient m_account;
    FirestoreClient m_store;
    test::InertHostServices m_host;
    AppContext m_context;
    QWidget m_window;
    Navigator* m_navigator;
    MessageBar* m_messageBar;
    DialogOwner* m_dialogs;
    Shell m_shell;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Debug output of the application's categories is turned off so that logging stays out of the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));
    // Both calls block until their coroutines finish, so preferences and an empty "users" object
    // are in place before any widget is built.
    QCoro::waitFor(Singleton::init(std::make_unique<InMemoryPreferencesStore>()));
    QCoro::waitFor(Singleton::setSingleton(QStringLiteral("users"), nlohmann::ordered_json::object()));

    Bench bench;
    bench.showTable(20); // warms fonts, styles and the picture caches up

    std::vector<double> smallPaint, largePaint, smallBytes, largeBytes, smallPage, largePage;
    // Small and large cases alternate within each run, so a slow drift of the machine affects both
    // alike.
    for (int run = 0; run < runs; ++run) {
        const Measurement small = bench.showTable(20);
        const Measurement large = bench.showTable(20000);
        smallPaint.push_back(small.firstPaintMilliseconds);
        largePaint.push_back(large.firstPaintMilliseconds);
        smallBytes.push_back(small.addedBytes);
        largeBytes.push_back(large.addedBytes);
        // The small paging case uses 200 rows rather than 20, so it still has pages to scroll
        // through.
        smallPage.push_back(bench.pageThrough(200));
        largePage.push_back(bench.pageThrough(20000));
    }

    // Ratios of medians, e.g. medians of 3.0 ms and 4.2 ms give 1.4, which is within the limit.
    const double paintRatio = median(largePaint) / median(smallPaint);
    const double memoryRatio = median(largeBytes) / median(smallBytes);
    const double pageRatio = median(largePage) / median(smallPage);
    std::printf("media center, median of %d runs\n", runs);
    std::printf("  records in hand to first painted rows:  20 docs %8.3f ms   20,000 docs %8.3f ms\n",
                median(smallPaint), median(largePaint));
    std::printf("  memory the table adds beyond records:   20 docs %8.1f KiB  20,000 docs %8.1f KiB\n",
                median(smallBytes) / 1024, median(largeBytes) / 1024);
    std::printf("  paint per page, paging top to bottom:  200 docs %8.3f ms   20,000 docs %8.3f ms\n",
                median(smallPage), median(largePage));
    const bool pass = paintRatio <= limit && memoryRatio <= limit && pageRatio <= limit;
    std::printf(
        "ratios 20,000 / 20: first paint %.2f, memory %.2f; paging 20,000 / 200: %.2f (limit %.1f): %s\n",
        paintRatio, memoryRatio, pageRatio, limit, pass ? "PASS" : "FAIL");
    // The exit status is 0 only when all three ratios are within the limit.
    return pass ? 0 : 1;
}
