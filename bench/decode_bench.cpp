// Shows that turning a fetched listing into records is cheap next to fetching it: 1024 lessons listed from
// the in-process content server over HTTP, against Lesson::fromSnapshot for each of the fetched documents.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "models/lesson_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <quillmere/content_server.h>
#include <vector>

namespace {

// The listing call below asks for the same number, 1024, so one listing covers every imported
// lesson.
constexpr int lessonCount = 1024;
// 15 timed runs, so the median is the eighth sorted sample.
constexpr int runs = 15;
constexpr int warmUpRuns = 3;
// Decoding may take at most half the round trip. For example, 2 ms of decoding against 8 ms of
// fetching gives 0.25 and passes.
constexpr double limit = 0.5;

// Sorts its own copy and takes the middle element, or the upper middle one for an even count. It
// needs at least one sample.
double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The topic and lesson number make every paragraph different from the others, while all paragraphs
// keep about the same length.
QString paragraph(const QString& topic, int i) {
    return QStringLiteral("%1 for lesson %2: a paragraph of ordinary length, the way providers write them, "
                          "with a verse or two and a few sentences of explanation around it.")
        .arg(topic)
        .arg(i);
}

// Lessons with every text filled, as the lesson editor writes them.
nlohmann::json lessons() {
    nlohmann::json documents = nlohmann::json::array();
    for (int i = 0; i < lessonCount; ++i) {
        quillmere::Lesson lesson;
        lesson.title = QStringLiteral("Lesson %1").arg(i);
        lesson.type = QStringLiteral("Normal Lesson");
        // Numbers run from 1 to 60 and then repeat. i / 60 groups the lessons by sixty: lessons 0
        // to 59 go to unit0, and lesson 1023 to unit17, so there are 18 units.
        lesson.number = QString::number(i % 60 + 1);
        lesson.unitId = QStringLiteral("unit%1").arg(i / 60);
        // Four servant-preparation texts and eight lesson-preparation texts, so every list field
        // is filled.
        lesson.servantPreparation = {paragraph("Verses", i), paragraph("Fathers", i),
                                     paragraph("Reflection", i), paragraph("Prayer", i)};
        lesson.lessonPreparation = {paragraph("Objectives", i),   paragraph("Song", i),
                                    paragraph("Introduction", i), paragraph("Vocabulary", i),
                                    paragraph("Plan", i),         paragraph("Body", i),
                                    paragraph("Conclusion", i),   paragraph("Verse", i)};
        lesson.homeActivities = paragraph("Home", i);
        lesson.lastUpdatedBy = QStringLiteral("provider");
        lesson.lastUpdatedAt = QStringLiteral("Mon, Dec 14, 2026");
        // Ids are padded to four digits (lesson0000 to lesson1023), so their text order matches
        // their index order.
        documents.push_back({{"id", QStringLiteral("lesson%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
                             {"data", nlohmann::json(lesson.toJson())}});
    }
    return {{"collections", {{"Lessons", documents}}}};
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*.debug=false"));

    content::ContentServer server(":memory:");
    server.start();
    server.addProvider("bench@example.org", "Bench", "bench password");
    server.importJson(lessons());

    QNetworkAccessManager network;
    const ServiceEndpoints endpoints =
        ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                       QStringLiteral("quillmere-local"), QStringLiteral("key"));
    AccountClient account(network, endpoints);
    FirestoreClient store(network, endpoints, account);
    // Blocks until sign-in completes, so every listing below is authenticated.
    QCoro::waitFor(
        account.signInWithPassword(QStringLiteral("bench@example.org"), QStringLiteral("bench password")));

    std::vector<double> roundTrips;
    std::vector<double> decodings;
    std::size_t decoded = 0;
    // Each run times two phases in turn with one clock: the listing over HTTP, then turning the
    // listing into records.
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<StoredDocument> listed =
            QCoro::waitFor(store.listDocuments(QStringLiteral("Lessons"), 1024));
        const double roundTrip = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        // Restarting the clock keeps the fetch out of the decoding time.
        clock.restart();
        std::vector<Lesson> records;
        // Reserving space keeps vector growth out of the decoding time.
        records.reserve(listed.size());
        for (const StoredDocument& snapshot : listed) {
            records.push_back(Lesson::fromSnapshot(snapshot));
        }
        const double decoding = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        // Overwritten on each run; the count from the last run is printed.
        decoded = records.size();
        if (run >= warmUpRuns) {
            roundTrips.push_back(roundTrip);
            decodings.push_back(decoding);
        }
    }
    // Stopped once all runs are done; the results are printed afterwards.
    server.stop();

    const double roundTrip = medianMilliseconds(roundTrips);
    const double decoding = medianMilliseconds(decodings);
    const double ratio = decoding / roundTrip;
    std::printf("listing %zu lessons, median of %d runs\n", decoded, runs);
    std::printf("  HTTP round trip (request, answer, JSON): %8.3f ms\n", roundTrip);
    std::printf("  records from the fetched listing:        %8.3f ms\n", decoding);
    std::printf("ratio decoding / round trip = %.2f (limit %.1f): %s\n", ratio, limit,
                ratio <= limit ? "PASS" : "FAIL");
    // The exit status is 0 only when the ratio is within the limit.
    return ratio <= limit ? 0 : 1;
}
