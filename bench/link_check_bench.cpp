// Shows that a link check stops at the status line: checking a 200 MB file costs about as much as checking
// a 1 KB one. Both are served on loopback by a server inside the benchmark.

#include "../tests/support/link_server.h"
#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "models/document_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <algorithm>
#include <cstdio>
#include <qcoro/qcorotask.h>
#include <vector>

namespace {

constexpr int runs = 15;
constexpr int warmUpRuns = 3;
constexpr double limit = 1.5;

double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));

    const test::LinkServer server;
    QNetworkAccessManager network;
    // The link check only borrows the store client's network access; no store is contacted.
    const ServiceEndpoints endpoints =
        ServiceEndpoints::singleOrigin(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("p"), {});
    AccountClient account(network, endpoints);
    FirestoreClient store(network, endpoints, account);

    const auto timeCheck = [&](const QString& path) {
        QElapsedTimer clock;
        clock.start();
        const bool working = QCoro::waitFor(validateDocumentLink(store, server.url(path)));
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!working) {
            std::fprintf(stderr, "link check of %s failed\n", qPrintable(path));
            std::exit(2);
        }
        return elapsed;
    };

    std::vector<double> small;
    std::vector<double> large;
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        // Alternating, so that both see the same conditions.
        const double smallTime = timeCheck(QStringLiteral("/small"));
        const double largeTime = timeCheck(QStringLiteral("/large"));
        if (run >= warmUpRuns) {
            small.push_back(smallTime);
            large.push_back(largeTime);
        }
    }

    const double smallMedian = medianMilliseconds(small);
    const double largeMedian = medianMilliseconds(large);
    const double ratio = largeMedian / smallMedian;
    std::printf("validateDocumentLink, median of %d runs on loopback\n", runs);
    std::printf("  1 KB file:   %8.3f ms\n", smallMedian);
    std::printf("  200 MB file: %8.3f ms (server sent %.1f MB of it in %d checks)\n", largeMedian,
                static_cast<double>(server.largeBytesSent()) / (1024.0 * 1024.0), warmUpRuns + runs);
    std::printf("ratio 200 MB / 1 KB = %.2f (limit %.1f): %s\n", ratio, limit,
                ratio <= limit ? "PASS" : "FAIL");
    return ratio <= limit ? 0 : 1;
}
