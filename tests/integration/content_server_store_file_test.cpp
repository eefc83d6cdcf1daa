// The local content server's store file and command-line tool under careless hands: file modes, damaged and
// foreign files, read-only stores, repeated ids, a port already taken, and the tool's own rough edges.

#include "content_server_test_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillmere::test;
using quillmere::content::ContentServer;
using quillmere::content::ServerSettings;

namespace {

// Tests the content server and its command-line tool against trouble with the store file, checking
// exit codes, messages and the files left behind. Most tests build a store with the tool's import
// command through demoStore, then damage it, limit access to it or feed bad input. After each run
// they compare the store's bytes or the folder's listing with what was there before. The helpers
// read permission bits, read and write whole files, and swap the process umask for one scope. Each
// test works in its own QTemporaryDir, so no test depends on another's files.
const QString demoContent = QStringLiteral(QUILLMERE_DEMO_CONTENT);

// Permission bits of a file or folder, e.g. 0600.
int modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so a regular file whose st_mode is 0100600 yields 0600.
    return static_cast<int>(status.st_mode & 07777);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Overwrites a stretch in the middle of the file with garbage, as a failing disk or a careless editor would.
bool spoilMiddle(const QString& path) {
    QFile file(path);
    // Files under 16384 bytes are refused, so the 4096-byte stretch written from the midpoint
    // always ends inside the file. For a 20000-byte file it covers bytes 10000 to 14095, which
    // leaves both the size and the start of the file as they were.
    if (!file.open(QIODevice::ReadWrite) || file.size() < 16384)
        return false;
    file.seek(file.size() / 2);
    return file.write(QByteArray(4096, '\x5a')) == 4096;
}

// The umask of this process, replaced for the life of the object.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_saved;
};

// A store with the demo content, made by the tool.
QString demoStore(const QTemporaryDir& directory, const QString& name = "content.sqlite") {
    const QString file = directory.filePath(name);
    const auto run = runTool({"import", "--data", file, demoContent});
    return run.exitCode == 0 ? file : QString();
}

} // namespace

class ContentServerStoreFileTest : public QObject {
    Q_OBJECT

private slots:
    void newStoreAndItsFoldersAreTheOwnersOnly() {
        // A umask of 022 alone would give folders 0777 & ~022 = 0755 and files 0644. Expecting
        // 0700 and 0600 therefore shows that the server sets these modes itself.
        const UmaskScope usualUmask(022);
        QTemporaryDir directory;
        const QString file = directory.filePath("Quillmere/Quillmere Provider/content.sqlite");
        {
            // The inner block destroys the server before the tool runs, so the two parts do not
            // share an open store.
            ContentServer server(file.toStdString());
            server.addProvider("modes@example.org", "Modes", "secret-password");
            ContentServerClient client(server.start());
            // A write while the server runs keeps its -wal and -shm files in place.
            QCOMPARE(client.signIn("modes@example.org", "secret-password").status, 200);
            QCOMPARE(modeOf(directory.filePath("Quillmere")), 0700);
            QCOMPARE(modeOf(directory.filePath("Quillmere/Quillmere Provider")), 0700);
            QCOMPARE(modeOf(file), 0600);
            QCOMPARE(modeOf(file + "-wal"), 0600);
            QCOMPARE(modeOf(file + "-shm"), 0600);
        }

        // The run command prepares its store under another name and moves it into place.
        const QString preparing = directory.filePath("other/content.sqlite.preparing");
        // The other folder does not exist yet, so the import must create it and give it the
        // owner-only mode too.
        QCOMPARE(runTool({"import", "--data", preparing, demoContent}).exitCode, 0);
        QCOMPARE(modeOf(directory.filePath("other")), 0700);
        QCOMPARE(modeOf(preparing), 0600);
    }

    void importRefusesRepeatedIdsAndImportsNothing() {
        QTemporaryDir directory;
        const QString file = demoStore(directory);
        QVERIFY(!file.isEmpty());
        // This export snapshot is the baseline: after the refused import the export must match it
        // byte for byte.
        const QByteArray before = runTool({"export", "--data", file}).standardOutput.toUtf8();
        const QString repeated = directory.filePath("repeated.json");
        // The id new is valid, so its absence afterwards shows the import is all or nothing. Both
        // repeats, in different collections, must be named, not just the first one found.
        QVERIFY(writeFile(repeated, R"({"collections":{
            "Units":[{"id":"new","data":{"n":"1"}},{"id":"twice","data":{"n":"1"}},{"id":"twice","data":{"n":"2"}}],
            "Lessons":[{"id":"l","data":{}},{"id":"l","data":{}}]}})"));

        const auto run = runTool({"import", "--data", file, repeated});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardError.contains("Units/twice") && run.standardError.contains("Lessons/l"),
                 qPrintable(run.standardError));
        QVERIFY(!run.standardOutput.contains("Imported"));
        QCOMPARE(runTool({"export", "--data", file}).standardOutput.toUtf8(), before);
    }

    void importRefusesANameGivenTwiceInOneObject() {
        QTemporaryDir directory;
        const QString twice = directory.filePath("twice.json");
        // The key Units appears twice in one object, which a lenient JSON reader could accept by
        // keeping one copy. The tool must refuse it and create no store file.
        QVERIFY(writeFile(
            twice, R"({"collections":{"Units":[{"id":"a","data":{}}],"Units":[{"id":"b","data":{}}]}})"));
        const QString file = directory.filePath("content.sqlite");
        const auto run = runTool({"import", "--data", file, twice});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardError.contains("\"Units\""), qPrintable(run.standardError));
        QVERIFY(!QFile::exists(file));
    }

    void exportReadsAStoreTheUserMayOnlyRead() {
        QTemporaryDir directory;
        const QString file = demoStore(directory);
        QVERIFY(!file.isEmpty());
        const QByteArray stored = contentsOf(file);
        // Root may write anything: the tool runs as an unprivileged user then, who may read the file only.
        QStringList asReader;
        // A process with effective uid 0 ignores read-only modes. It therefore opens the folder to
        // others for read and search and runs the tool through setpriv as another user and group.
        // Other users keep it from writing, other processes get a folder without write permission.
        if (::geteuid() == 0) {
            QVERIFY(QFile::setPermissions(
                directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
            asReader = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        } else {
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(directory.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther));

        // Permissions are restored right after the run and before any check. A failing QVERIFY
        // returns early, and the temporary folder must still be writable to be removed.
        const auto run = runTool({"export", "--data", file}, {}, {}, asReader);
        QVERIFY(QFile::setPermissions(directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
        const Json exported = Json::parse(run.standardOutput.toStdString());
        QCOMPARE(exported.at("collections").at("Curricula").size(), std::size_t{4});
        // Identical bytes and no -wal file show that reading the store left nothing behind, not
        // even a journal.
        QCOMPARE(contentsOf(file), stored);
        QVERIFY(!QFile::exists(file + "-wal"));
    }

    void filesThatAreNotContentStoresAreRefusedUnchanged_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("command");
        const QStringList export_{"export"};
        const QStringList outbox{"outbox"};
        // set-password carries an extra option. The test pipes a password on standard input, which
        // the other commands do not need.
        const QStringList setPassword{"set-password", "--email", "e@example.org"};
        QTest::newRow("empty file, export") << QByteArray() << export_;
        QTest::newRow("empty file, outbox") << QByteArray() << outbox;
        QTest::newRow("empty file, set-password") << QByteArray() << setPassword;
        QTest::newRow("text file, export") << QByteArray("{\"collections\":{}}\n") << export_;
        QTest::newRow("text file, serve") << QByteArray("{\"collections\":{}}\n") << QStringList{"serve"};
    }

    void filesThatAreNotContentStoresAreRefusedUnchanged() {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, command);
        QTemporaryDir directory;
        const QString file = directory.filePath("not-a-store.sqlite");
        QVERIFY(writeFile(file, contents));
        const auto run =
            runTool(QStringList{command.front(), "--data", file} + command.mid(1), "secret-password\n");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardError.contains(file + " is not a content store"), qPrintable(run.standardError));
        QCOMPARE(contentsOf(file), contents);
        // Only the original file may remain, so opening the file must not have created a -wal,
        // -shm or any other companion.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList{"not-a-store.sqlite"});
    }

    void damagedStoreIsNamedAsSuch_data() {
        QTest::addColumn<QStringList>("command");
        // Port 0 means no fixed port, so the serve row cannot clash with other tests if the
        // damaged store were wrongly accepted.
        QTest::newRow("serve") << QStringList{"serve", "--port", "0"};
        QTest::newRow("export") << QStringList{"export"};
        QTest::newRow("import") << QStringList{"import", demoContent};
    }

    void damagedStoreIsNamedAsSuch() {
        QFETCH(QStringList, command);
        QTemporaryDir directory;
        const QString file = demoStore(directory);
        QVERIFY(!file.isEmpty());
        QVERIFY(spoilMiddle(file));
        const auto run = runTool(QStringList{command.front(), "--data", file} + command.mid(1));
        QCOMPARE(run.exitCode, 1);
        // The message must begin with the program name and the store path, so it identifies the
        // file first, before any lower-level detail that follows the colon.
        QVERIFY2(run.standardError.startsWith("quillmere_content_server: the content store " + file +
                                              " is damaged: "),
                 qPrintable(run.standardError));
        QVERIFY(!run.standardOutput.contains("Listening"));
    }

    void damagedStoreIsRefusedInProcess() {
        // As the app opens its store.
        QTemporaryDir directory;
        const QString file = demoStore(directory);
        QVERIFY(!file.isEmpty());
        QVERIFY(spoilMiddle(file));
        // The constructor must throw std::runtime_error; QFAIL is reached only if it returns
        // normally.
        try {
            ContentServer server(file.toStdString());
            QFAIL("a damaged store was opened");
        } catch (const std::runtime_error& error) {
            QVERIFY2(QString(error.what()).startsWith("the content store " + file + " is damaged: "),
                     error.what());
        }
    }

    void storesOfTheFormerVersionAnswerTimestampsWithTheFewestDigits() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        {
            // The store is first written in the current format, then edited by hand below to look
            // like the former one.
            ContentServer server(file.toStdString());
            server.importJson(Json::parse(R"({"collections":{"Units":[{"id":"u","fields":{
                "when":{"timestampValue":"2026-12-14T10:30:56.789Z"},"name":{"stringValue":"kept"}}}]}})"));
        }
        // As the former version wrote them: six digits whatever was stored, and no kept counts.
        sqlite3* database = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &database), SQLITE_OK);
        // The edit widens the fraction from three digits to six and removes the count triggers and
        // tables. It also sets user_version to 1, the marks of a store written by the former
        // version.
        const int rewritten = sqlite3_exec(
            database,
            R"sql(UPDATE documents SET fields = '{"when":{"timestampValue":"2026-12-14T10:30:56.789000Z"},"name":{"stringValue":"kept"}}';
                  DROP TRIGGER count_document; DROP TRIGGER uncount_document;
                  DROP TRIGGER count_value; DROP TRIGGER uncount_value;
                  DROP TABLE collection_counts; DROP TABLE value_counts;
                  PRAGMA user_version = 1;)sql",
            nullptr, nullptr, nullptr);
        // The handle is closed before the result is checked, so a failed statement still leaves
        // the file free for the server to open.
        sqlite3_close(database);
        QCOMPARE(rewritten, SQLITE_OK);

        ContentServer server(file.toStdString());
        // Reopening must turn .789000Z back into .789Z, the fewest digits that keep the value, and
        // leave the string field as it was.
        QCOMPARE(
            qs(server.exportJson().at("collections").at("Units").at(0).at("fields")),
            QStringLiteral(
                R"({"when":{"timestampValue":"2026-12-14T10:30:56.789Z"},"name":{"stringValue":"kept"}})"));
    }

    void secondServerOnAPortInUseIsRefused() {
        // The first server's in-memory store keeps no file, and start returns the port it took.
        ContentServer first(":memory:");
        const int port = first.start();
        QTemporaryDir directory;
        const auto run = runTool(
            {"serve", "--data", directory.filePath("second.sqlite"), "--port", QString::number(port)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.standardError.contains("already in use"), qPrintable(run.standardError));
        QVERIFY(!run.standardOutput.contains("Listening"));
        // No second.sqlite means the taken port is found before the store file is created.
        QVERIFY(!QFile::exists(directory.filePath("second.sqlite")));

        // The same port in-process: start throws, the second server is not running, and the first
        // keeps running.
        ContentServer second(":memory:", ServerSettings{.port = port});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, second.start());
        QVERIFY(!second.isRunning());
        QVERIFY(first.isRunning());
    }

    void helpWorksForEveryCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"help"};
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("help export") << QStringList{"help", "export"};
        for (const char* command : {"serve", "add-provider", "set-password", "disable-provider",
                                    "enable-provider", "import", "export", "outbox"})
            QTest::newRow(qPrintable(QString(command) + " --help")) << QStringList{command, "--help"};
        // --help wins even after other options, and the named store x.sqlite must not be created.
        QTest::newRow("help among other options") << QStringList{"export", "--data", "x.sqlite", "--help"};
    }

    void helpWorksForEveryCommand() {
        QFETCH(QStringList, arguments);
        QTemporaryDir directory;
        // The tool runs in the empty temporary folder, and the final check requires the folder to
        // be empty still. Help therefore must not create any file there.
        const auto run = runTool(arguments, {}, directory.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.standardOutput.startsWith("Usage:"));
        QVERIFY(run.standardError.isEmpty());
        QVERIFY(QDir(directory.path()).isEmpty());
    }

    void repeatedOptionsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--data twice") << QStringList{"export", "--data", "a.sqlite", "--data", "b.sqlite"};
        // The same value given twice is refused too, so the rule is about repetition and not about
        // conflicting values.
        QTest::newRow("--data twice, with =") << QStringList{"export", "--data=a.sqlite", "--data=a.sqlite"};
        QTest::newRow("--port twice")
            << QStringList{"serve", "--data", "a.sqlite", "--port", "0", "--port", "0"};
        // An unknown command after help is a usage error like the repeats, with exit code 2 and
        // the usage text on standard error.
        QTest::newRow("help of an unknown command") << QStringList{"help", "start"};
    }

    void repeatedOptionsAreRefused() {
        QFETCH(QStringList, arguments);
        QTemporaryDir directory;
        // a.sqlite exists so that a command wrongly accepted would have a real store to change,
        // and its bytes are kept for comparison.
        QVERIFY(!demoStore(directory, "a.sqlite").isEmpty());
        const QByteArray before = contentsOf(directory.filePath("a.sqlite"));
        const auto run = runTool(arguments, {}, directory.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.standardError.contains("Usage:"));
        QVERIFY(run.standardOutput.isEmpty());
        QCOMPARE(contentsOf(directory.filePath("a.sqlite")), before);
        QVERIFY(!QFile::exists(directory.filePath("b.sqlite")));
    }

    void refusedNewProviderInANewPathLeavesNoFile() {
        QTemporaryDir directory;
        const auto run = runTool({"add-provider", "--data", directory.filePath("new/content.sqlite"),
                                  "--email", "short@example.org", "--name", "Short"},
                                 "short\n");
        QCOMPARE(run.exitCode, 1);
        QVERIFY(QDir(directory.path()).isEmpty());
    }

    void failedImportIntoANewPathLeavesNoFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{\"collections\":");
        // An id containing a slash is the bad document case.
        QTest::newRow("bad document") << QByteArray(R"({"collections":{"Units":[{"id":"a/b","data":{}}]}})");
        QTest::newRow("repeated id") << QByteArray(
            R"({"collections":{"Units":[{"id":"a","data":{}},{"id":"a","data":{}}]}})");
        QTest::newRow("too many fields") << [] {
            QByteArray fields;
            // The loop runs for i from 0 to 20000 inclusive, so the object holds 20001 fields:
            // "f0":1,"f1":1 and so on. Only the first field has no leading comma.
            for (int i = 0; i <= 20000; ++i)
                fields += (i ? ",\"f" : "\"f") + QByteArray::number(i) + "\":1";
            return R"({"collections":{"Units":[{"id":"a","data":{)" + fields + "}}]}}";
        }();
    }

    void failedImportIntoANewPathLeavesNoFile() {
        QFETCH(QByteArray, contents);
        QTemporaryDir directory;
        const QString source = directory.filePath("content.json");
        QVERIFY(writeFile(source, contents));
        const auto run =
            runTool({"import", "--data", directory.filePath("new/store/content.sqlite"), source});
        QCOMPARE(run.exitCode, 1);
        // Only the source file may remain, so the failed import must not leave even the new folder
        // behind.
        QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"content.json"});
    }
};

// The generated main runs the slots with a QCoreApplication and no GUI. The .moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(ContentServerStoreFileTest)
#include "content_server_store_file_test.moc"
