// Shows that a query's cost follows its result, not its collection: the same query, matching 100
// documents, on a collection of 1,000 and on one of 100,000 documents, over HTTP on loopback.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <quillmere/content_server.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Both collections are built to hold exactly this many "target" documents, and timeQuery rejects
// any reply with another count.
constexpr int matchingDocuments = 100;
// An odd run count gives a single middle sample for the median. The warm-up runs are timed but
// their samples are dropped.
constexpr int runs = 51;
constexpr int warmUpRuns = 3;

// `size` documents of which `matchingDocuments` have group "target"; the rest are spread over 50 groups.
Json collectionOf(int size) {
    Json documents = Json::array();
    // For 1000 documents the stride is 10, so indices 0, 10, …, 990 match. For 100000 documents
    // the stride is 1000. Both give 100 matches. `size` must be at least 100 or the stride is
    // zero.
    const int stride = size / matchingDocuments;
    for (int i = 0; i < size; ++i) {
        // Non-matching documents fall into `group-0` to `group-49` by `i % 50`.
        const bool matches = i % stride == 0;
        char id[16];
        // Ids are padded to seven digits, e.g. doc0000042, which fits the 16-byte buffer with room
        // to spare.
        std::snprintf(id, sizeof id, "doc%07d", i);
        documents.push_back({{"id", id},
                             {"data",
                              {{"group", matches ? std::string("target") : "group-" + std::to_string(i % 50)},
                               {"number", std::to_string(size - i)},
                               {"title", "Document number " + std::to_string(i)}}}});
    }
    return documents;
}

Json queryBody(const std::string& collection) {
    // A single equality filter on `group` plus an ascending order on `number`, so the server must
    // both select and sort the 100 matches.
    return {{"structuredQuery",
             {{"from", {{{"collectionId", collection}}}},
              {"where",
               {{"fieldFilter",
                 {{"field", {{"fieldPath", "group"}}},
                  {"op", "EQUAL"},
                  {"value", {{"stringValue", "target"}}}}}}},
              {"orderBy", {{{"field", {{"fieldPath", "number"}}}, {"direction", "ASCENDING"}}}}}}};
}

double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    // With 51 sorted samples, index 25 is the 26th smallest, the true middle.
    return samples[samples.size() / 2];
}

class QueryRunner {
public:
    QueryRunner(int port, std::string idToken)
        : m_client("127.0.0.1", port)
        , m_headers{{"Authorization", "Bearer " + std::move(idToken)}} {}

    // Milliseconds for one query; checks that it found what it should.
    double timeQuery(const std::string& collection) {
        const std::string body = queryBody(collection).dump();
        // The timed span covers sending the request and receiving the whole reply. It excludes
        // building the body and parsing the reply.
        const auto start = Clock::now();
        const auto response =
            m_client.Post("/v1/projects/quillmere-local/databases/(default)/documents:runQuery", m_headers,
                          body, "application/json");
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!response || response->status != 200)
            throw std::runtime_error("the query failed");
        // The reply's top-level element count must equal the 100 matches built into each
        // collection.
        if (Json::parse(response->body).size() != matchingDocuments)
            throw std::runtime_error("the query found the wrong number of documents");
        return elapsed;
    }

private:
    httplib::Client m_client;
    httplib::Headers m_headers;
};

// Signs in as the provider that main adds, with the same credentials, and returns the `idToken`
// that QueryRunner sends as a bearer token. `at` throws if the reply lacks it.
std::string signIn(int port) {
    httplib::Client client("127.0.0.1", port);
    const Json body{
        {"email", "bench@example.org"}, {"password", "bench-password"}, {"returnSecureToken", true}};
    const auto response =
        client.Post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=bench", body.dump(),
                    "application/json");
    if (!response || response->status != 200)
        throw std::runtime_error("sign-in failed");
    return Json::parse(response->body).at("idToken").get<std::string>();
}

} // namespace

int main() {
    // The process id in the name keeps concurrent runs from sharing a database directory.
    const auto directory = std::filesystem::temp_directory_path() /
                           ("quillmere_content_query_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    try {
        quillmere::content::ContentServer server(directory / "content.sqlite");
        // Both collections go in one import of 1000 + 100000 = 101000 documents, the figure
        // printed below.
        const Json content{{"collections", {{"Small", collectionOf(1000)}, {"Large", collectionOf(100000)}}}};
        const auto importStart = Clock::now();
        server.importJson(content);
        std::printf("imported 101000 documents in %.1f s\n",
                    std::chrono::duration<double>(Clock::now() - importStart).count());
        // The provider must exist before signIn, which uses the same email and password.
        server.addProvider("bench@example.org", "Bench", "bench-password");
        const int port = server.start();

        QueryRunner runner(port, signIn(port));
        std::vector<double> small;
        std::vector<double> large;
        // Each iteration queries Small then Large, so slow drift over the run affects both series
        // alike.
        for (int i = 0; i < warmUpRuns + runs; ++i) {
            const double smallTime = runner.timeQuery("Small");
            const double largeTime = runner.timeQuery("Large");
            if (i >= warmUpRuns) {
                small.push_back(smallTime);
                large.push_back(largeTime);
            }
        }
        const double smallMedian = medianMilliseconds(small);
        const double largeMedian = medianMilliseconds(large);
        std::printf("query %d of 1000: median %.3f ms over %d runs\n", matchingDocuments, smallMedian, runs);
        std::printf("query %d of 100000: median %.3f ms over %d runs\n", matchingDocuments, largeMedian,
                    runs);
        // The ratio is printed beside a limit of 2.0 but not checked, e.g. 1.4 ms over 1.0 ms
        // prints 1.40. The exit code does not depend on it.
        std::printf("query %d of 100000 / query %d of 1000: %.2f (limit 2.0)\n", matchingDocuments,
                    matchingDocuments, largeMedian / smallMedian);
        server.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "content_query_bench: %s\n", error.what());
        // By the time the catch runs, the server has left scope, so its database file is closed
        // before the directory is removed.
        std::filesystem::remove_all(directory);
        return 1;
    }
    std::filesystem::remove_all(directory);
    return 0;
}
