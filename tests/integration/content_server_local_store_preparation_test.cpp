/*
 * Runs the prepare-local-store script against a store in each of three starting states and checks
 * what it leaves behind. The script receives the server tool, the store path and the demo content,
 * and must exit 0, leave exactly one provider and print a password. A store that already holds
 * content keeps it, while one without content ends up with the demo documents. A second run on the
 * same store must print nothing and leave the provider count at one. Each store is read back
 * through a read-only ContentServer, counting documents in its JSON export.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <quillmere/content_server.h>

using namespace quillmere;

namespace {

// exitCode stays -1 and output stays empty when the script does not finish in time, so a timeout
// fails the exit-code check.
struct Run {
    int exitCode = -1;
    QString output;
};

// scripts/prepare-local-store, found from the demo content's place in the source tree.
Run prepare(const QString& store) {
    // The source root is two folders above the folder holding the demo content; both that path and
    // the tool's path come from compile-time macros.
    const QString sourceDir =
        QFileInfo(QStringLiteral(QUILLMERE_DEMO_CONTENT)).dir().filePath(QStringLiteral("../.."));
    QProcess process;
    process.start(
        QDir(sourceDir).filePath(QStringLiteral("scripts/prepare-local-store")),
        {QStringLiteral(QUILLMERE_CONTENT_SERVER_TOOL), store, QStringLiteral(QUILLMERE_DEMO_CONTENT)});
    // Waits up to 60 s. Only standard output is kept, and the password check reads it.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

std::size_t documentCount(const content::ContentServer& server) {
    // Adds up the document lists of every collection in the export; a store with no collections
    // gives 0.
    std::size_t count = 0;
    const nlohmann::ordered_json exported = server.exportJson();
    for (const auto& [collection, documents] : exported["collections"].items())
        count += documents.size();
    return count;
}

} // namespace

class LocalStorePreparationTest final : public QObject {
    Q_OBJECT

private slots:
    void aStoreWithoutProviderIsPrepared_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("holdsContent");
        QTest::newRow("no file yet") << false << false;
        // What a start of the app alone leaves behind.
        QTest::newRow("empty store") << true << false;
        QTest::newRow("content but no provider") << true << true;
    }
    void aStoreWithoutProviderIsPrepared() {
        QFETCH(bool, fileExists);
        QFETCH(bool, holdsContent);
        const QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("data/content.sqlite"));
        // Constructing a ContentServer on the path creates the store. The block ends before the
        // script runs, so this server no longer holds the file.
        if (fileExists) {
            content::ContentServer server(store.toStdString());
            if (holdsContent)
                server.importJson(
                    {{"collections", {{"Curricula", {{{"id", "mine"}, {"data", {{"name", "Mine"}}}}}}}}});
        }

        const Run first = prepare(store);
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.output.contains(QStringLiteral("Password: ")), qPrintable(first.output));
        {
            // Read-only, so the checks cannot change what the script left.
            const content::ContentServer server(store.toStdString(),
                                                {.storeAccess = content::StoreAccess::ReadOnly});
            QCOMPARE(server.providerCount(), std::size_t{1});
            const auto exported = server.exportJson();
            if (holdsContent) {
                // The store's own content is kept, and no demo content is mixed into it.
                QCOMPARE(documentCount(server), std::size_t{2});
                QCOMPARE(exported["collections"]["Curricula"][0]["id"], "mine");
            } else {
                // Without content of its own, the store receives the demo content, which holds
                // more than two documents.
                QVERIFY(documentCount(server) > 2);
            }
        }

        // A store with a provider is left alone: no second provider, no password printed.
        const Run second = prepare(store);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.output, QString());
        const content::ContentServer server(store.toStdString(),
                                            {.storeAccess = content::StoreAccess::ReadOnly});
        QCOMPARE(server.providerCount(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(LocalStorePreparationTest)
#include "content_server_local_store_preparation_test.moc"
