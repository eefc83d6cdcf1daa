// The local content server's administration: import and export, provider accounts, the database file, and
// the command-line tool.

#include "content_server_test_client.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <map>
#include <pty.h>
#include <set>
#include <unistd.h>

using namespace quillmere::test;
using quillmere::content::ContentServer;

namespace {

// Returns the document array that one collection has in an export, or an empty array when the
// export names no such collection; a missing "collections" member throws from at() instead.
Json documentsOf(const Json& exported, const std::string& collection) {
    return exported.at("collections").value(collection, Json::array());
}

// Signs in over HTTP against a database file, as an app would.
int signInStatus(const QString& databaseFile, const std::string& email, const std::string& password) {
    // Each helper builds a new ContentServer on the database file, so its answer reflects what
    // earlier servers or tool runs left in that file, not state held by any object in the test.
    ContentServer server(databaseFile.toStdString());
    ContentServerClient client(server.start());
    return client.signIn(email, password).status;
}

// Signs in over HTTP against a database file and returns the session's refresh token.
std::string refreshTokenOfNewSession(const QString& databaseFile, const std::string& email,
                                     const std::string& password) {
    ContentServer server(databaseFile.toStdString());
    ContentServerClient client(server.start());
    // value() gives an empty string when the answer carries no refreshToken, as with a refused
    // sign-in, which is why the caller checks for emptiness.
    return client.signIn(email, password).body.value("refreshToken", std::string());
}

// Returns the HTTP status of exchanging a refresh token on a new server over the file: 200 while
// the session still holds and 400 once it has been ended, as the tool test expects.
int refreshStatus(const QString& databaseFile, const std::string& refreshToken) {
    ContentServer server(databaseFile.toStdString());
    ContentServerClient client(server.start());
    return client.refresh(refreshToken).status;
}

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies the rows that QtTest feeds,
// one at a time, to the slot of the same name without the suffix.
class ContentServerAdministrationTest : public QObject {
    Q_OBJECT

private slots:
    // Under "data", plain JSON is mapped to typed values: the text "10" stays a stringValue, 3
    // becomes integerValue "3", 0.5 a doubleValue, and arrays and objects become arrayValue and
    // mapValue, with empty ones exported with empty bodies. Under "fields" the values are already
    // typed, and the number 7 given as integerValue is exported as the text "7".
    void importTakesPlainAndTypedValuesAndExportsTyped() {
        SignedInServer s;
        const Json content = Json::parse(R"({"collections":{
            "Units":[{"id":"u1","data":{"number":"10","count":3,"share":0.5,"done":false,"note":null,
                                        "tags":["a","b"],"empty":[],"block":{"song":"s"},"none":{}}}],
            "Lessons":[{"id":"l1","fields":{"title":{"stringValue":"t"},"n":{"integerValue":7}}}]}})");
        // Import goes straight into the server's store with no client request; the signed-in
        // client is used only afterwards, for the query.
        s.server.importJson(content);
        const Json exported = s.server.exportJson();

        const Json units = documentsOf(exported, "Units");
        QCOMPARE(units.size(), std::size_t{1});
        // The comparison is on the whole serialised document, so any extra member, such as a
        // timestamp, would fail it.
        QCOMPARE(qs(units[0]), qs(Json::parse(R"({"id":"u1","fields":{
            "number":{"stringValue":"10"},"count":{"integerValue":"3"},"share":{"doubleValue":0.5},
            "done":{"booleanValue":false},"note":{"nullValue":null},
            "tags":{"arrayValue":{"values":[{"stringValue":"a"},{"stringValue":"b"}]}},"empty":{"arrayValue":{}},
            "block":{"mapValue":{"fields":{"song":{"stringValue":"s"}}}},"none":{"mapValue":{}}}})")));
        QCOMPARE(qs(documentsOf(exported, "Lessons")[0]["fields"]["n"]),
                 QStringLiteral(R"({"integerValue":"7"})"));

        // Imported documents are indexed like written ones.
        const auto answer = s.client.runQuery(Json::parse(
            R"({"from":[{"collectionId":"Units"}],"where":{"fieldFilter":{"field":{"fieldPath":"block.song"},"op":"EQUAL","value":{"stringValue":"s"}}}})"));
        // block.song reaches into the mapValue imported from the plain object, so nested fields of
        // imported documents can be searched by dotted path.
        QCOMPARE(documentIds(answer.body), QStringList{"u1"});

        // Importing the export into a fresh in-memory server and exporting again must give the
        // same text, so the typed form that export writes is accepted back unchanged.
        ContentServer copy(":memory:");
        copy.importJson(exported);
        QCOMPARE(qs(copy.exportJson()), qs(exported));
    }

    // A second import with the same id replaces the whole document: a and b are gone afterwards
    // and only c is left, so an import never merges fields.
    void importReplacesDocumentsWithTheSameId() {
        ContentServer server(":memory:");
        server.importJson(Json::parse(R"({"collections":{"Units":[{"id":"u1","data":{"a":"1","b":"2"}}]}})"));
        server.importJson(Json::parse(R"({"collections":{"Units":[{"id":"u1","data":{"c":"3"}}]}})"));
        QCOMPARE(qs(documentsOf(server.exportJson(), "Units")),
                 QStringLiteral(R"([{"id":"u1","fields":{"c":{"stringValue":"3"}}}])"));
    }

    // Each row is one malformed document, imported after a valid one in the same batch.
    void importRefusalsStoreNothing_data() {
        QTest::addColumn<QString>("badDocument");
        QTest::newRow("no id") << R"({"data":{}})";
        QTest::newRow("id not a text") << R"({"id":5,"data":{}})";
        // A slash would split the id into a path, so an id must be a single segment.
        QTest::newRow("id with a slash") << R"({"id":"a/b","data":{}})";
        // A document must give exactly one of "fields" (typed values) or "data" (plain values);
        // giving both or neither is refused.
        QTest::newRow("both fields and data") << R"({"id":"x","data":{},"fields":{}})";
        QTest::newRow("neither fields nor data") << R"({"id":"x"})";
        QTest::newRow("unknown member") << R"({"id":"x","data":{},"createTime":"2026-01-01T00:00:00Z"})";
        QTest::newRow("list in a list") << R"({"id":"x","data":{"a":[[1]]}})";
        // Under "fields" each value must be in typed form, so a bare string is refused even though
        // it would be fine under "data".
        QTest::newRow("plain value in fields") << R"({"id":"x","fields":{"a":"text"}})";
        QTest::newRow("data not an object") << R"({"id":"x","data":[1]})";
    }

    // Because the good document comes before the bad one, an empty export after the throw shows
    // that import is all-or-nothing: nothing from a refused batch is stored.
    void importRefusalsStoreNothing() {
        QFETCH(QString, badDocument);
        ContentServer server(":memory:");
        const Json content{{"collections",
                            {{"Units", Json::array({Json::parse(R"({"id":"good","data":{"a":"1"}})"),
                                                    Json::parse(badDocument.toStdString())})}}}};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, server.importJson(content));
        // An empty store exports as a "collections" object with no members.
        QCOMPARE(qs(server.exportJson()), QStringLiteral(R"({"collections":{}})"));
    }

    // The content must be an object whose "collections" member holds the collections: a top-level
    // array, an object without "collections" and a reserved name such as __x__ are all refused.
    void importRefusesContentOfAnotherShape() {
        ContentServer server(":memory:");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, server.importJson(Json::array()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, server.importJson(Json{{"Units", Json::array()}}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 server.importJson(Json{{"collections", {{"__x__", Json::array()}}}}));
    }

    // addProvider returns the new account id and writes a Users document under that id, holding
    // the name and the e-mail in lower case; the exact text comparison shows the record holds
    // nothing else, no password among it.
    void addProviderCreatesAccountAndUserRecord() {
        ContentServer server(":memory:");
        const auto id = server.addProvider("Mariam@Example.org", "Mariam Haddad", "secret-password");
        QCOMPARE(qs(server.exportJson().dump()),
                 qs(Json{{"collections",
                          {{"Users", Json::array({Json{{"id", id},
                                                       {"fields",
                                                        {{"name", stringValue("Mariam Haddad")},
                                                         {"email", stringValue("mariam@example.org")}}}}})}}}}
                        .dump()));
        ContentServerClient client(server.start());
        // Sign-in with the lower-case address succeeds and returns as localId the same id that
        // addProvider gave, which ties the account to its Users record.
        const auto signIn = client.signIn("mariam@example.org", "secret-password");
        QCOMPARE(signIn.status, 200);
        QCOMPARE(qs(signIn.body["localId"].get<std::string>()), qs(id));
    }

    void addProviderRefusals_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // This address differs from the existing one only in letter case, so addresses are
        // compared without regard to case.
        QTest::newRow("e-mail taken, other letter case") << "FIRST@example.org"
                                                         << "Other"
                                                         << "secret-password";
        QTest::newRow("not an e-mail") << "first"
                                       << "Other"
                                       << "secret-password";
        // Five characters are refused; the tool's message asks for at least 6.
        QTest::newRow("password too short") << "second@example.org"
                                            << "Other"
                                            << "12345";
        QTest::newRow("no name") << "second@example.org"
                                 << ""
                                 << "secret-password";
    }

    // Comparing the exports before and after shows that a refused addProvider leaves no partial
    // account or Users record behind.
    void addProviderRefusals() {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, password);
        ContentServer server(":memory:");
        server.addProvider("first@example.org", "First", "secret-password");
        const auto before = server.exportJson();
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            server.addProvider(email.toStdString(), name.toStdString(), password.toStdString()));
        QCOMPARE(qs(server.exportJson()), qs(before));
    }

    // setPassword creates no account: an address with no account throws invalid_argument.
    void setPasswordOfAnUnknownAccountIsRefused() {
        ContentServer server(":memory:");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 server.setPassword("nobody@example.org", "secret-password"));
    }

    // Checks both that a file database survives a restart and that the password and tokens are
    // never stored verbatim.
    void fileDatabaseKeepsContentAndNoSecretInTheClear() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        const std::string password = "unmistakable-password-2026";
        std::string idToken;
        std::string refreshToken;
        {
            ContentServer server(file.toStdString());
            server.addProvider("keeper@example.org", "Keeper", password);
            ContentServerClient client(server.start());
            const auto signIn = client.signIn("keeper@example.org", password);
            idToken = signIn.body["idToken"];
            refreshToken = signIn.body["refreshToken"];
            client.setIdToken(idToken);
            QCOMPARE(client.createDocument("Units", Json{{"name", stringValue("kept")}}, "u1").status, 200);

            QByteArray stored;
            // Every regular file in the directory is read, so files the database keeps beside
            // content.sqlite are searched too, not just the main file.
            for (const auto& name : QDir(directory.path()).entryList(QDir::Files)) {
                QFile part(directory.filePath(name));
                QVERIFY(part.open(QIODevice::ReadOnly));
                stored += part.readAll();
            }
            // Finding "kept" shows that the bytes read are the stored content, which gives the
            // three absence checks their meaning.
            QVERIFY(stored.contains("kept"));
            QVERIFY(!stored.contains(QByteArray::fromStdString(password)));
            QVERIFY(!stored.contains(QByteArray::fromStdString(idToken)));
            QVERIFY(!stored.contains(QByteArray::fromStdString(refreshToken)));
        }
        // A new server on the same file still accepts the old id token and refresh token, so
        // sessions outlive a restart even though the tokens themselves are not stored in the
        // clear.
        ContentServer reopened(file.toStdString());
        ContentServerClient client(reopened.start());
        client.setIdToken(idToken);
        QCOMPARE(client.getDocument("/Units/u1").body["fields"]["name"], stringValue("kept"));
        QCOMPARE(client.refresh(refreshToken).status, 200);
    }

    // Loads the demo content named by QUILLMERE_DEMO_CONTENT and checks that every reference in it
    // points to a document that exists, and that stamps, counts and formats are as expected.
    void demoContentIsConsistent() {
        QFile file(QStringLiteral(QUILLMERE_DEMO_CONTENT));
        QVERIFY(file.open(QIODevice::ReadOnly));
        ContentServer server(":memory:");
        server.importJson(Json::parse(file.readAll().toStdString()));
        const Json exported = server.exportJson();

        // Maps each collection name to the set of its document ids; the checks below use it for
        // references between collections.
        std::map<std::string, std::set<std::string>> ids;
        for (const auto& [collection, documents] : exported.at("collections").items())
            for (const auto& document : documents)
                ids[collection].insert(document.at("id").get<std::string>());
        // Reads a text field of an exported document; at() throws when the field is missing or is
        // not a stringValue, which fails the test.
        const auto text = [](const Json& document, const char* key) {
            return document.at("fields").at(key).at("stringValue").get<std::string>();
        };
        // lastUpdatedBy must be the id of a Users document, and lastUpdatedAt a date written as a
        // three-letter weekday, a comma, a three-letter month, a day of one or two digits, a comma
        // and a four-digit year.
        const auto stampedByAnEditor = [&](const Json& document) {
            return ids["Users"].contains(text(document, "lastUpdatedBy")) &&
                   QRegularExpression(R"(^[A-Z][a-z]{2}, [A-Z][a-z]{2} \d{1,2}, \d{4}$)")
                       .match(qs(text(document, "lastUpdatedAt")))
                       .hasMatch();
        };

        QCOMPARE(qs(text(documentsOf(exported, "AppVersion").at(0), "version")), QStringLiteral("1.2.15"));
        QCOMPARE(documentsOf(exported, "Curricula").size(), std::size_t{4});
        std::set<std::string> grades;
        for (const auto& curriculum : documentsOf(exported, "Curricula")) {
            const Json& fields = curriculum.at("fields");
            // Every curriculum must have exactly 6 objectives, 3 characteristics and an empty
            // units array.
            QCOMPARE(fields.at("objectives").at("arrayValue").at("values").size(), std::size_t{6});
            QCOMPARE(fields.at("characteristics").at("arrayValue").at("values").size(), std::size_t{3});
            QCOMPARE(qs(fields.at("units")), QStringLiteral(R"({"arrayValue":{}})"));
            // A colour is # followed by exactly eight lower-case hexadecimal digits.
            QVERIFY(QRegularExpression("^#[0-9a-f]{8}$").match(qs(text(curriculum, "color"))).hasMatch());
            QVERIFY(stampedByAnEditor(curriculum));
            grades.insert(text(curriculum, "grade"));
        }
        // The four curricula must cover exactly these four grades; a set of four built from four
        // documents also means no grade repeats.
        QCOMPARE(grades, (std::set<std::string>{"Kindergarten", "1st Grade", "3rd Grade", "10th Grade"}));
        for (const auto& unit : documentsOf(exported, "Units")) {
            // Each unit must name an existing curriculum, and below, each lesson an existing unit.
            QVERIFY(ids["Curricula"].contains(text(unit, "curriculumId")));
            QVERIFY(stampedByAnEditor(unit));
        }
        for (const auto& lesson : documentsOf(exported, "Lessons")) {
            QVERIFY(ids["Units"].contains(text(lesson, "unitId")));
            // The two preparation maps of a lesson must have 4 and 8 fields respectively.
            QCOMPARE(lesson.at("fields").at("servantPreparation").at("mapValue").at("fields").size(),
                     std::size_t{4});
            QCOMPARE(lesson.at("fields").at("lessonPreparation").at("mapValue").at("fields").size(),
                     std::size_t{8});
            QVERIFY(stampedByAnEditor(lesson));
        }
        // A document's refType picks the collection in which its refId must be found; at() throws
        // on any other refType, failing the test.
        const std::map<std::string, std::string> collectionOfRefType{
            {"curriculum", "Curricula"}, {"unit", "Units"}, {"lesson", "Lessons"}};
        for (const auto& document : documentsOf(exported, "Documents")) {
            QVERIFY(ids[collectionOfRefType.at(text(document, "refType"))].contains(text(document, "refId")));
            QVERIFY(text(document, "link").starts_with("https://example.org/"));
            QVERIFY(stampedByAnEditor(document));
        }
    }

    // runTool's second argument is fed to the tool's standard input; the trailing newline ends the
    // line and is not part of the password, since sign-in later succeeds with the text alone.
    void toolAddsProviderWithPasswordFromStandardInput() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        const auto added =
            runTool({"add-provider", "--data", file, "--email", "cli@example.org", "--name", "Cli"},
                    "from-standard-input\n");
        QCOMPARE(added.exitCode, 0);
        // On failure the tool's output is printed to help find the cause.
        QVERIFY2(added.standardOutput.contains("cli@example.org"), qPrintable(added.standardOutput));
        // Sign-in and refresh each run on their own server after the tool has exited, so the
        // account must have been written to the file.
        const std::string refreshToken =
            refreshTokenOfNewSession(file, "cli@example.org", "from-standard-input");
        QVERIFY(!refreshToken.empty());
        QCOMPARE(refreshStatus(file, refreshToken), 200);

        // set-password also reads the new password from standard input.
        const auto changed =
            runTool({"set-password", "--data", file, "--email", "cli@example.org"}, "another-password\n");
        QCOMPARE(changed.exitCode, 0);
        // A new password ends every session of the account, as the cloud account service does.
        QCOMPARE(refreshStatus(file, refreshToken), 400);
        // Once set-password has succeeded, the old password no longer signs in.
        QCOMPARE(signInStatus(file, "cli@example.org", "from-standard-input"), 400);
        QCOMPARE(signInStatus(file, "cli@example.org", "another-password"), 200);

        // A 5-character password is refused with exit code 1, and sign-in with the previous
        // password still works, so nothing was changed.
        const auto tooShort =
            runTool({"set-password", "--data", file, "--email", "cli@example.org"}, "short\n");
        QCOMPARE(tooShort.exitCode, 1);
        QVERIFY(tooShort.standardError.contains("at least 6 characters"));
        QCOMPARE(signInStatus(file, "cli@example.org", "another-password"), 200);
    }

    // The rows give the text typed the second time and the expected exit code: a match creates the
    // account, a difference ends with 1.
    void toolAsksForThePasswordTwiceOnATerminalWithoutEcho_data() {
        QTest::addColumn<QByteArray>("repeated");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("same password") << QByteArray("typed-on-a-terminal") << 0;
        QTest::newRow("passwords differ") << QByteArray("typed-differently") << 1;
    }

    // openpty gives a pair of sides: terminal is the side the test writes to and reads from, and
    // childSide the side the tool gets as standard input, so the tool sees a terminal rather than
    // a pipe.
    void toolAsksForThePasswordTwiceOnATerminalWithoutEcho() {
        QFETCH(QByteArray, repeated);
        QFETCH(int, exitCode);
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        int terminal = -1;
        int childSide = -1;
        QVERIFY(openpty(&terminal, &childSide, nullptr, nullptr, nullptr) == 0);
        QProcess process;
        // The modifier runs in the child after fork and before exec and replaces the child's
        // standard input with the terminal side; standard output and standard error stay QProcess
        // pipes.
        process.setChildProcessModifier([childSide] { dup2(childSide, STDIN_FILENO); });
        process.start(tool, {"add-provider", "--data", file, "--email", "tty@example.org", "--name", "T"});
        QVERIFY(process.waitForStarted());
        // Once the process has started, the parent needs only its own side; the child holds its
        // own copy of childSide.
        close(childSide);
        // The prompts are written to standard error, which is the channel read below.
        process.setReadChannel(QProcess::StandardError);

        QByteArray prompts;
        // Gathers standard error until the prompt appears or 10 seconds pass with no new output,
        // then reports whether the prompt was seen; output is accumulated, so a prompt split over
        // two reads is still found.
        const auto waitForPrompt = [&](const QByteArray& prompt) {
            while (!prompts.contains(prompt) && process.waitForReadyRead(10000))
                prompts += process.readAllStandardError();
            return prompts.contains(prompt);
        };
        QVERIFY(waitForPrompt("Password: "));
        // 20 is the length of "typed-on-a-terminal" (19) plus the newline; writing to the test's
        // side of the terminal acts like typing on a keyboard.
        QVERIFY(write(terminal, "typed-on-a-terminal\n", 20) == 20);
        QVERIFY(waitForPrompt("Repeat password: "));
        // The same for the repeat: the size of repeated plus one for the newline.
        QVERIFY(write(terminal, repeated + "\n", repeated.size() + 1) == repeated.size() + 1);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);

        QByteArray echoed;
        // A non-blocking read lets the loop stop when no more bytes are waiting, instead of
        // blocking on the terminal.
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        char buffer[256];
        // Collects whatever the terminal echoed back to the test's side; with echo turned off,
        // neither password may appear in it.
        for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0;)
            echoed.append(buffer, count);
        close(terminal);
        // Both row passwords start with "typed", so one check covers the first entry and the
        // repeated one.
        QVERIFY2(!echoed.contains("typed"), echoed.constData());
        // The account exists only when the two entries matched: sign-in then gives 200, and it
        // gives 400 when the tool ended with 1.
        QCOMPARE(signInStatus(file, "tty@example.org", "typed-on-a-terminal"), exitCode == 0 ? 200 : 400);
    }

    void toolUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        // start is not a command; the server is run with serve.
        QTest::newRow("unknown command") << QStringList{"start", "--data", "x.sqlite"};
        QTest::newRow("missing --data") << QStringList{"export"};
        QTest::newRow("missing --email") << QStringList{"add-provider", "--data", "x.sqlite", "--name", "N"};
        // --password is refused: the password is read only from standard input or the terminal.
        QTest::newRow("password on the command line")
            << QStringList{"add-provider", "--data", "x.sqlite",   "--email",        "e@example.org",
                           "--name",       "N",      "--password", "secret-password"};
        QTest::newRow("import without a file") << QStringList{"import", "--data", "x.sqlite"};
        // --data is the last argument here, so it has no value.
        QTest::newRow("option without value") << QStringList{"serve", "--data"};
        QTest::newRow("port not a number") << QStringList{"serve", "--data", "x.sqlite", "--port", "http"};
    }

    // A usage error exits with 2, apart from the 1 of refused content, prints the usage text, and
    // must not create the relative x.sqlite in the directory given to runTool.
    void toolUsageErrors() {
        QFETCH(QStringList, arguments);
        QTemporaryDir directory;
        const auto run = runTool(arguments, {}, directory.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.standardError.contains("Usage:"));
        QVERIFY(!QFile::exists(directory.filePath("x.sqlite")));
    }

    void toolImportsExportsAndShowsTheOutbox() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        // Exporting a database file that does not exist yet fails with 1 and not the usage code 2,
        // since the arguments are well formed.
        QCOMPARE(runTool({"export", "--data", file}).exitCode, 1);

        // import takes the content file as a positional argument after the options.
        const auto imported = runTool({"import", "--data", file, QStringLiteral(QUILLMERE_DEMO_CONTENT)});
        QCOMPARE(imported.exitCode, 0);
        const auto exported = runTool({"export", "--data", file});
        QCOMPARE(exported.exitCode, 0);
        const Json content = Json::parse(exported.standardOutput.toStdString());
        QCOMPARE(documentsOf(content, "Curricula").size(), std::size_t{4});

        QVERIFY(runTool({"add-provider", "--data", file, "--email", "reset@example.org", "--name", "R"},
                        "secret-password\n")
                    .exitCode == 0);
        {
            // The reset request goes over HTTP; the server is destroyed at the end of the block,
            // before the tool reads the outbox from the file.
            ContentServer server(file.toStdString());
            ContentServerClient client(server.start());
            QCOMPARE(client
                         .account("sendOobCode",
                                  Json{{"requestType", "PASSWORD_RESET"}, {"email", "reset@example.org"}})
                         .status,
                     200);
        }
        // The outbox lists each queued mail on one line as a UTC timestamp, a tab, the request
        // type, a tab and the address; the anchored pattern demands exactly one such line.
        const auto outbox = runTool({"outbox", "--data", file});
        QCOMPARE(outbox.exitCode, 0);
        QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT[^\t]+Z\tPASSWORD_RESET\treset@example\.org\n$)")
                     .match(outbox.standardOutput)
                     .hasMatch(),
                 qPrintable(outbox.standardOutput));
    }

    // With --port 0 the tool picks a free port and announces it on the first line of standard
    // output; the test connects there, then stops the tool with terminate, which must end in a
    // normal exit with code 0.
    void toolServesUntilTerminated() {
        QTemporaryDir directory;
        const QString file = directory.filePath("content.sqlite");
        QCOMPARE(runTool({"add-provider", "--data", file, "--email", "serve@example.org", "--name", "S"},
                         "secret-password\n")
                     .exitCode,
                 0);
        QProcess process;
        process.start(tool, {"serve", "--data", file, "--port", "0"});
        QVERIFY(process.waitForReadyRead(10000));
        // readLine takes only the first line; the pattern requires the closing newline, so an
        // announcement that arrived in pieces fails the match and the line is shown.
        const QString line = QString::fromUtf8(process.readLine());
        const auto match = QRegularExpression(R"(^Listening on http://127\.0\.0\.1:(\d+)\n$)").match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));

        ContentServerClient client(match.captured(1).toInt());
        QCOMPARE(client.signIn("serve@example.org", "secret-password").status, 200);

        // On Unix terminate sends SIGTERM, so the tool must handle that signal to exit normally
        // with 0.
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ContentServerAdministrationTest)
#include "content_server_administration_test.moc"
