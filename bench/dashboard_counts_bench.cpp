// The dashboard's six counts over a local store of 100,000 documents against one of 100, measured in one
// run: the time from starting the counts to the last of the six tiles showing its number. A count is one
// aggregation request answered from the store's index, so its cost should not follow the store's size.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "components/dashboard/analytics_panel.h"
#include "components/dashboard/analytics_tile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <quillmere/content_server.h>
#include <string>
#include <vector>

namespace {

using namespace quillmere;
using Json = nlohmann::ordered_json;

// Timed runs kept after the warm-up. With 21 samples, median returns the eleventh sorted value.
constexpr int runs = 21;
// These runs are measured but dropped, so first-request costs such as connection setup do not
// enter the median.
constexpr int warmUpRuns = 3;
// The largest allowed ratio of the large store's median to the small store's. At 1.5, the six
// counts over 100,000 documents may take at most half again as long as over 100.
constexpr double limit = 1.5;
// Each store registers this pair with addProvider and then signs in with it, so both stores use
// the same account.
const char* const email = "bench.provider@example.org";
const char* const password = "bench password for this run";

// `total` records spread as a real store holds them: few curricula, more units, many lessons, and most of
// all documents, a third for each kind of record.
Json contentOf(int total) {
    // For total 100,000 this gives 1,000 curricula, 4,000 units and 25,000 lessons, leaving 70,000
    // documents. For total 100 it gives 1, 4, 25 and 70. The max(1, ...) keeps at least one
    // curriculum and one unit when total is small.
    const int curricula = std::max(1, total / 100);
    const int units = std::max(1, total / 25);
    const int lessons = total / 4;
    // Documents take the remainder, so for the two totals used here the four kinds add up to total
    // exactly.
    const int documents = total - curricula - units - lessons;
    // Builds one collection as a list of {id, data} entries. Ids are the prefix plus the index
    // (c0, c1, ...), and dataOf builds each record's fields from its index.
    const auto records = [](const char* prefix, int count, const auto& dataOf) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"id", prefix + std::to_string(i)}, {"data", dataOf(i)}});
        return list;
    };
    // Documents cycle through these kinds by index modulo 3, so each kind gets a third of them,
    // give or take one.
    const char* const refTypes[] = {"curriculum", "unit", "lesson"};
    return {{"collections",
             {{"Curricula", records("c", curricula,
                                    [](int) {
                                        return Json{{"grade", "1st Grade"}};
                                    })},
              {"Units", records("u", units,
                                [](int i) {
                                    return Json{{"number", std::to_string(i)}};
                                })},
              {"Lessons", records("l", lessons,
                                  [](int i) {
                                      return Json{{"number", std::to_string(i)}};
                                  })},
              {"Documents", records("d", documents, [&](int i) {
                   return Json{{"name", "Handout " + std::to_string(i)},
                               {"refType", refTypes[i % 3]},
                               {"refId", "r" + std::to_string(i / 3)},
                               {"link", "https://files.example.org/" + std::to_string(i) + ".pdf"}};
               })}}}};
}

// Takes the samples by value, so sorting leaves the caller's vector as it was. With an odd count
// it returns the middle value; with an even count, the upper of the two middle values. An empty
// vector must not be passed.
double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// One local store with its clients, signed in, and the dashboard's analytics panel over it.
class Store {
public:
    // The order matters: the server is started and filled before the clients exist, and the
    // account is signed in before the panel is built. The panel's first counts therefore run
    // against a full store with a signed-in client.
    explicit Store(int total)
        : m_server(":memory:") {
        m_server.start();
        m_server.importJson(contentOf(total));
        m_server.addProvider(email, "Bench Provider", password);
        const auto endpoints =
            ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(m_server.origin())),
                                           QStringLiteral("quillmere-local"), QStringLiteral("local"));
        // Both clients share m_network, and the store client holds the account client. The members
        // are destroyed in reverse declaration order, so m_store goes before m_account, and both
        // go before m_network.
        m_account = std::make_unique<AccountClient>(m_network, endpoints);
        m_store = std::make_unique<FirestoreClient>(m_network, endpoints, *m_account);
        QCoro::waitFor(
            m_account->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        // The tiles are found once as the panel's children. m_tiles holds non-owning pointers that
        // stay valid only while m_panel lives.
        m_panel = std::make_unique<AnalyticsPanel>(*m_store);
        m_tiles = m_panel->findChildren<AnalyticsTile*>();
        // Waits out the panel's first load so that the timed runs start with every tile idle.
        waitForCounts();
    }
    // Drops the panel, and with it every tile m_tiles points at, while the server is still
    // running. The server is stopped only after that.
    ~Store() {
        m_panel.reset();
        m_server.stop();
    }

    // Milliseconds from starting the six counts to the last of them showing.
    double countAll() {
        QElapsedTimer clock;
        clock.start();
        // reload restarts all tiles at once. waitForCounts returns only when none is still
        // counting, so the time ends at the slowest tile.
        m_panel->reload();
        waitForCounts();
        // Converts nanoseconds to milliseconds, e.g. 2,500,000 ns becomes 2.5 ms.
        return double(clock.nsecsElapsed()) / 1e6;
    }

    // Milliseconds for each tile's count alone, median of `repeats`.
    QStringList eachCountAlone(int repeats) {
        QStringList texts;
        for (AnalyticsTile* tile : m_tiles) {
            std::vector<double> times;
            for (int repeat = 0; repeat < repeats; ++repeat) {
                QElapsedTimer clock;
                clock.start();
                // Only this tile restarts, so waitForCounts ends as soon as its own count
                // finishes.
                tile->reload();
                waitForCounts();
                times.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
            // One entry per tile, e.g. "<objectName> 1.23 ms", with the median of its repeats to
            // two decimals.
            texts << QStringLiteral("%1 %2 ms").arg(tile->objectName()).arg(median(times), 0, 'f', 2);
        }
        return texts;
    }

    // One "objectName=countText" entry per tile. main prints these once after setup to show what
    // each store counted.
    QStringList counts() const {
        QStringList texts;
        for (const AnalyticsTile* tile : m_tiles)
            texts << tile->objectName() + QLatin1Char('=') + tile->countText();
        return texts;
    }

private:
    // Runs the event loop, sleeping until new events arrive, for as long as any tile reports
    // isCounting. With no tiles it returns at once. There is no timeout.
    void waitForCounts() {
        while (std::any_of(m_tiles.cbegin(), m_tiles.cend(),
                           [](const AnalyticsTile* tile) { return tile->isCounting(); }))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Declared first, so it is destroyed last, after every client that talks to it.
    content::ContentServer m_server;
    QNetworkAccessManager m_network;
    std::unique_ptr<AccountClient> m_account;
    std::unique_ptr<FirestoreClient> m_store;
    std::unique_ptr<AnalyticsPanel> m_panel;
    QList<AnalyticsTile*> m_tiles;
};

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, so that widgets can be built without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Turns off debug and info output of the quillmere categories so that only the benchmark's
    // lines are printed.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false\nquillmere.*.info=false"));

    QElapsedTimer setUp;
    setUp.start();
    // Both stores live for the whole run. Filling the large one accounts for most of the setup
    // time printed below.
    Store small(100);
    Store large(100000);
    std::printf("stores filled in %.1f s\n", double(setUp.elapsed()) / 1000);
    std::printf("100 documents:     %s\n", qPrintable(small.counts().join(QLatin1Char(' '))));
    std::printf("100,000 documents: %s\n", qPrintable(large.counts().join(QLatin1Char(' '))));

    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    // 24 iterations in total; the first 3 are dropped.
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        // Alternated, so that both stores see the same machine load.
        const double smallTime = small.countAll();
        const double largeTime = large.countAll();
        if (run >= warmUpRuns) {
            smallTimes.push_back(smallTime);
            largeTimes.push_back(largeTime);
        }
    }
    const double smallMedian = median(smallTimes);
    const double largeMedian = median(largeTimes);
    // For example, a 3.0 ms small median and a 4.2 ms large median give a ratio of 1.4, which
    // passes against 1.5.
    const double ratio = largeMedian / smallMedian;
    std::printf("six counts, median of %d runs: 100 documents %.2f ms, 100,000 documents %.2f ms\n", runs,
                smallMedian, largeMedian);
    std::printf("ratio 100,000 / 100: %.2f (limit %.1f) %s\n", ratio, limit,
                ratio <= limit ? "PASS" : "FAIL");
    // The per-tile times are only printed. The exit status depends on the ratio alone.
    std::printf("each count alone, 100 documents:     %s\n",
                qPrintable(small.eachCountAlone(runs).join(", ")));
    std::printf("each count alone, 100,000 documents: %s\n",
                qPrintable(large.eachCountAlone(runs).join(", ")));
    return ratio <= limit ? 0 : 1;
}
