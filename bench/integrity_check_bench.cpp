// The whole-store link check over 200 documents whose links answer after 100 ms (two loopback web servers,
// as links spread over several hosts), against the walk that checks one link after the other, measured in
// one run.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "link_server.h"
#include "models/document_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <quillmere/content_server.h>

namespace {

using namespace quillmere;

// Links alternate between two link servers by index parity, 100 documents on each.
constexpr int documentCount = 200;
// The concurrent check may take at most a fifth of the one-at-a-time walk. For example, 20,000 ms
// for the walk and 2,000 ms for the check give 0.1 and pass.
constexpr double limit = 0.2;

nlohmann::json documents(const test::LinkServer& first, const test::LinkServer& second) {
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < documentCount; ++i) {
        // Odd indices go to the second server and even indices to the first.
        const test::LinkServer& host = i % 2 ? second : first;
        entries.push_back({{"id", "doc" + std::to_string(i)},
                           {"data",
                            {{"name", "Handout " + std::to_string(i)},
                             {"type", "PDF"},
                             {"docRefSubType", "printables"},
                             {"refType", "lesson"},
                             {"refId", "lesson1"},
                             {"link", host.url(QStringLiteral("/delay/100")).toStdString()},
                             {"docStatus", "inactive"},
                             {"lastUpdatedBy", "provider"},
                             {"lastUpdatedAt", "Mon, Dec 14, 2026"}}}});
    }
    return {{"collections", {{"Documents", entries}}}};
}

// The walk the check replaced: one link check after the other, each status write started behind it.
QCoro::Task<void> checkOneAtATime(FirestoreClient& store) {
    // Every co_await in the loop waits for its link before the next check starts. The walk
    // therefore takes at least 200 × 100 ms, about 20 s.
    const std::vector<Document> all = co_await getAllDocuments(store);
    for (const Document& document : all) {
        Document checked = document;
        // A missing link is checked as an empty string, and a missing id is written as one.
        checked.docStatus = co_await validateDocumentLink(store, document.link.value_or(QString()))
                                ? DocStatus::active
                                : DocStatus::inactive;
        // The write is started without being awaited, so the walk's time covers only the link
        // checks and the first fetch.
        startDetached(updateDocument(store, document.id.value_or(QString()), std::move(checked)), logStore(),
                      QStringLiteral("status write"));
    }
}

// Reads the server's export directly, not through the client. It counts documents whose stored
// docStatus string is "active".
int activeCount(const content::ContentServer& server) {
    int active = 0;
    const nlohmann::ordered_json exported = server.exportJson();
    for (const auto& document : exported["collections"]["Documents"]) {
        if (document["fields"]["docStatus"]["stringValue"] == "active")
            ++active;
    }
    return active;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));

    const test::LinkServer first;
    const test::LinkServer second;
    content::ContentServer server(":memory:");
    server.start();
    server.addProvider("bench@example.org", "Bench", "bench password");
    server.importJson(nlohmann::ordered_json(documents(first, second)));

    QNetworkAccessManager network;
    const ServiceEndpoints endpoints =
        ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                       QStringLiteral("quillmere-local"), QStringLiteral("key"));
    AccountClient account(network, endpoints);
    FirestoreClient store(network, endpoints, account);
    QCoro::waitFor(
        account.signInWithPassword(QStringLiteral("bench@example.org"), QStringLiteral("bench password")));

    // The walk runs first. Some of its detached writes may still be running when the concurrent
    // check begins.
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(checkOneAtATime(store));
    const double walk = double(clock.nsecsElapsed()) / 1e6;

    clock.restart();
    // Waits for the whole check, which runs up to integrityCheckConcurrency link checks at once.
    QCoro::waitFor(checkAllDocumentsIntegrity(store));
    const double concurrent = double(clock.nsecsElapsed()) / 1e6;
    // Let the last status writes land before reading the outcome.
    while (activeCount(server) < documentCount && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Read after the wait loop, which gives up after 30 s and polls every 50 ms.
    const int marked = activeCount(server);
    server.stop();

    const double ratio = concurrent / walk;
    std::printf("integrity check of %d documents, links answering after 100 ms\n", documentCount);
    std::printf("  one link after the other:       %9.1f ms\n", walk);
    // Prints integrityCheckConcurrency with %zu, matching its size type.
    std::printf("  up to %zu link checks at once:   %9.1f ms (%d marked active)\n", integrityCheckConcurrency,
                concurrent, marked);
    std::printf("ratio at once / one after the other = %.3f (limit %.1f): %s\n", ratio, limit,
                ratio <= limit ? "PASS" : "FAIL");
    return ratio <= limit ? 0 : 1;
}
