// Fetching the 20,000 documents of one category from the local content server, from request to records in
// hand, against the client's own work on that same answer text alone (JSON parse, stored documents,
// records). What the request adds (server, HTTP, transfer) should stay within a small multiple of it.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "models/document_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <quillmere/content_server.h>
#include <string>
#include <vector>

namespace {

// 20,000 documents reference lessons. The other 2,000 reference units, and the query's filter must
// leave them out.
constexpr int documentCount = 20000;
constexpr int otherCategoryCount = 2000;
// The loop makes runs + 1 passes and drops the first, so five samples are kept and the median is
// the third.
constexpr int runs = 5;
// The full fetch may take at most three times the client's own work. For example, a 60 ms fetch
// against a 25 ms parse gives 2.4 and passes.
constexpr double limit = 3.0;

double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

nlohmann::json documents() {
    nlohmann::json entries = nlohmann::json::array();
    // Documents with i below documentCount are marked "lesson", the rest "unit". Each refId covers
    // three consecutive documents.
    for (int i = 0; i < documentCount + otherCategoryCount; ++i) {
        const std::string number = std::to_string(i);
        entries.push_back({{"id", "doc" + number},
                           {"data",
                            {{"name", "Lesson handout " + number},
                             {"type", "PDF"},
                             {"docRefSubType", "printables"},
                             {"refType", i < documentCount ? "lesson" : "unit"},
                             {"refId", "lesson" + std::to_string(i / 3)},
                             {"link", "https://files.example.org/handouts/" + number + ".pdf"},
                             {"docStatus", "active"},
                             {"lastUpdatedBy", "provider"},
                             {"lastUpdatedAt", "Mon, Dec 14, 2026"}}}});
    }
    return {{"collections", {{"Documents", entries}}}};
}

// Repeats the client's side of the fetch on a stored text: JSON parse, then decodeQueryAnswer,
// then Document::fromSnapshot for each document. It involves no server or network.
std::vector<quillmere::Document> recordsOf(const std::string& answerText) {
    const auto answer = nlohmann::ordered_json::parse(answerText);
    const std::vector<quillmere::StoredDocument> stored = quillmere::decodeQueryAnswer(answer);
    std::vector<quillmere::Document> records;
    records.reserve(stored.size());
    for (const auto& snapshot : stored)
        records.push_back(quillmere::Document::fromSnapshot(snapshot));
    return records;
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));

    content::ContentServer server(":memory:");
    server.start();
    server.addProvider("bench@example.org", "Bench", "bench password");
    auto content = documents();
    // Converted to ordered_json for importJson; content is left as it was.
    server.importJson(nlohmann::ordered_json(content));

    QNetworkAccessManager network;
    const ServiceEndpoints endpoints =
        ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                       QStringLiteral("quillmere-local"), QStringLiteral("key"));
    AccountClient account(network, endpoints);
    FirestoreClient store(network, endpoints, account);
    QCoro::waitFor(
        account.signInWithPassword(QStringLiteral("bench@example.org"), QStringLiteral("bench password")));

    // The same request the client makes, its answer kept as text.
    const std::string token = QCoro::waitFor(account.idToken(false)).toStdString();
    // A plain HTTP client at the same origin, used once to capture the query answer as text.
    httplib::Client raw(server.origin());
    // Filters on refType equal to "lesson" and orders by name, ascending.
    const nlohmann::json query = {
        {"structuredQuery",
         {{"from", {{{"collectionId", "Documents"}}}},
          {"where",
           {{"fieldFilter",
             {{"field", {{"fieldPath", "refType"}}},
              {"op", "EQUAL"},
              {"value", {{"stringValue", "lesson"}}}}}}},
          {"orderBy", {{{"field", {{"fieldPath", "name"}}}, {"direction", "ASCENDING"}}}}}}};
    // Sent once, before timing starts. Its body is parsed again in every run.
    const auto answer =
        raw.Post(endpoints.firestoreDocuments.path().toStdString() + ":runQuery",
                 httplib::Headers{{"Authorization", "Bearer " + token}}, query.dump(), "application/json");
    if (!answer || answer->status != 200) {
        std::fprintf(stderr, "the raw query failed\n");
        return 1;
    }

    std::vector<double> fetches;
    std::vector<double> parses;
    std::size_t fetched = 0;
    std::size_t parsed = 0;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        // The measured path: request, answer, decoding and records, all through the client.
        const auto records = QCoro::waitFor(getAllDocumentsOfRefType(store, QStringLiteral("lesson")));
        const double fetch = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const auto fromText = recordsOf(answer->body);
        const double parse = double(clock.nsecsElapsed()) / 1e6;
        // Taken from the last run and printed, so the output shows whether both sides produced the
        // same number of records.
        fetched = records.size();
        parsed = fromText.size();
        // The first run warms caches up.
        if (run > 0) {
            fetches.push_back(fetch);
            parses.push_back(parse);
        }
    }
    // Stopped before the results are computed; nothing after this point uses the server.
    server.stop();

    const double fetch = medianMilliseconds(fetches);
    const double parse = medianMilliseconds(parses);
    const double ratio = fetch / parse;
    std::printf("documents of one category: %zu fetched, %zu parsed; median of %d runs\n", fetched, parsed,
                runs);
    std::printf("  request to records in hand:        %9.3f ms\n", fetch);
    std::printf("  parsing the same answer text alone: %9.3f ms\n", parse);
    std::printf("ratio fetch / parse = %.2f (limit %.1f): %s\n", ratio, limit,
                ratio <= limit ? "PASS" : "FAIL");
    return ratio <= limit ? 0 : 1;
}
