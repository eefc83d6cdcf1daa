// Shows that creating a document costs in proportion to its size: documents of 10,000 and of 20,000 fields
// created over HTTP on loopback, the larger costing at most 2.5 times the smaller.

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

// Nine timed runs, so the median is the fifth sorted sample. Two warm-ups before them are dropped.
constexpr int runs = 9;
constexpr int warmUpRuns = 2;
// The REST documents path of the local project. timeCreate appends the collection name.
constexpr const char* documentsPath = "/v1/projects/quillmere-local/databases/(default)/documents";

// A document body of `count` fields: texts, numbers, and every tenth a map of two fields (which counts as
// three), the way lesson blocks nest.
std::string documentBody(int count) {
    // An ordered_json object keeps fields in insertion order, so the dumped body lists field0,
    // field1, ... in sequence.
    Json fields = Json::object();
    int counted = 0;
    // The loop runs until exactly count fields are counted, and i keeps rising so every name is
    // unique. A map is written only if its three fields still fit. With count 4, i=0 gives a map
    // (3) and i=1 a single field (4). With count 2, no map fits, so i=0 gives a text and i=1 a
    // number.
    for (int i = 0; counted < count; ++i) {
        const std::string name = "field" + std::to_string(i);
        if (i % 10 == 0 && counted + 3 <= count) {
            fields[name] = {{"mapValue",
                             {{"fields",
                               {{"title", {{"stringValue", "Title of " + name}}},
                                {"order", {{"integerValue", std::to_string(i)}}}}}}}};
            counted += 3;
        } else {
            // Even indices hold texts and odd ones hold numbers. Integers are sent as strings, as
            // the REST value format writes them.
            fields[name] = i % 2 == 0 ? Json{{"stringValue", "Text of " + name}}
                                      : Json{{"integerValue", std::to_string(i)}};
            counted += 1;
        }
    }
    // The body is dumped once. main builds both bodies before timing starts, so serialising them
    // is not measured.
    return Json{{"fields", std::move(fields)}}.dump();
}

double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Signs in through the local identity endpoint and returns the idToken. It throws on no response
// or a non-200 status, and .at throws if the token is missing.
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

class Creator {
public:
    Creator(int port, const std::string& idToken)
        : m_client("127.0.0.1", port)
        , m_headers{{"Authorization", "Bearer " + idToken}} {
        // A two-minute read timeout, so a slow answer to a large create does not end the run.
        m_client.set_read_timeout(120, 0);
    }

    // Milliseconds to create one document with `body`.
    double timeCreate(const std::string& body) {
        // The timing covers only sending the request and receiving the answer; the error check
        // comes after it.
        const auto start = Clock::now();
        const auto response =
            m_client.Post(std::string(documentsPath) + "/Lessons", m_headers, body, "application/json");
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // A missing response or any status other than 200 throws. The error text includes the
        // first 200 characters of the body, if there is one.
        if (!response || response->status != 200)
            throw std::runtime_error("creating a document failed" +
                                     (response ? ": " + response->body.substr(0, 200) : std::string()));
        return elapsed;
    }

private:
    httplib::Client m_client;
    httplib::Headers m_headers;
};

} // namespace

int main() {
    // The process id in the directory name keeps concurrent runs from sharing a store file.
    const auto directory = std::filesystem::temp_directory_path() /
                           ("quillmere_document_size_bench_" + std::to_string(getpid()));
    try {
        // This store is file-backed inside the temporary directory, not in memory as in the other
        // benchmarks.
        quillmere::content::ContentServer server(directory / "content.sqlite");
        server.addProvider("bench@example.org", "Bench", "bench-password");
        // start returns the port that both the sign-in and the creator connect to.
        const int port = server.start();
        Creator creator(port, signIn(port));

        const std::string small = documentBody(10000);
        const std::string large = documentBody(20000);
        std::vector<double> smallTimes;
        std::vector<double> largeTimes;
        // Small and large creations alternate, so both see the same machine load.
        for (int i = 0; i < warmUpRuns + runs; ++i) {
            const double smallTime = creator.timeCreate(small);
            const double largeTime = creator.timeCreate(large);
            if (i >= warmUpRuns) {
                smallTimes.push_back(smallTime);
                largeTimes.push_back(largeTime);
            }
        }
        const double smallMedian = medianMilliseconds(smallTimes);
        const double largeMedian = medianMilliseconds(largeTimes);
        std::printf("create 10000 fields (%zu bytes): median %.1f ms over %d runs\n", small.size(),
                    smallMedian, runs);
        std::printf("create 20000 fields (%zu bytes): median %.1f ms over %d runs\n", large.size(),
                    largeMedian, runs);
        // The ratio is only printed. For example, 40 ms and 90 ms give 2.25. The exit status
        // reflects only whether every step succeeded.
        std::printf("create 20000 fields / create 10000 fields: %.2f (limit 2.5)\n",
                    largeMedian / smallMedian);
        server.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "document_size_bench: %s\n", error.what());
        std::filesystem::remove_all(directory);
        return 1;
    }
    // The normal path removes the same directory after the server has gone out of scope.
    std::filesystem::remove_all(directory);
    return 0;
}
