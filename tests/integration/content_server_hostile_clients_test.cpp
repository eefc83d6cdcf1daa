// The local content server against clients that try to exhaust it: bodies larger than the limit (chunked or
// not, with or without a token), slow connections, and documents of very many fields. Loopback only; every
// load is bounded in size and time.

#include "content_server_test_client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quillmere::test;
using quillmere::content::ServerSettings;

namespace {

// One MiB, 1,048,576 bytes; every size and memory bound below is a multiple of it, so 256 *
// megabyte is 268,435,456 bytes.
constexpr std::int64_t megabyte = 1024 * 1024;

// A raw loopback connection, for requests no well-behaved client would send.
class RawConnection {
public:
    // Connects at once to the loopback port. When connect fails, the descriptor is closed and set
    // to -1, so isOpen reports false and the destructor closes nothing. Callers check isOpen
    // before relying on the connection.
    explicit RawConnection(int port)
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    // Closing the socket ends the connection from the client side, so a server still reading sees
    // the end of the stream.
    ~RawConnection() {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // Copies are deleted because the object owns the descriptor: two copies would both close it in
    // their destructors.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_socket >= 0; }

    // False once the server has closed the connection.
    bool send(const std::string& data) {
        // MSG_NOSIGNAL makes a write to a connection the server has closed return an error instead
        // of raising SIGPIPE, which would end the test process. A partial write also gives false,
        // since only the full byte count returns true.
        return ::send(m_socket, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    }

    // Whether an answer (or the end of the connection) is waiting to be read.
    bool hasSomethingToRead(int waitMilliseconds = 0) const {
        // Only POLLIN is asked for, yet poll also reports an end of stream, a reset or an error as
        // ready, so true can mean an answer or a closed connection. A wait of 0 makes this a check
        // that never blocks.
        pollfd descriptor{m_socket, POLLIN, 0};
        return ::poll(&descriptor, 1, waitMilliseconds) > 0;
    }

    // The status of the answer read until the server closes; 0 when none came in `waitMilliseconds`.
    int answerStatus(int waitMilliseconds = 5000) {
        std::string answer;
        char buffer[4096];
        // Reads until no data arrives within the wait, or until recv reports end or error. The
        // wait starts again for each read, so a server that keeps sending can hold this longer
        // than `waitMilliseconds`.
        while (hasSomethingToRead(waitMilliseconds)) {
            const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (received <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(received));
        }
        // The pattern is anchored at the start of everything read, so only a status line that
        // opens the answer counts: "HTTP/1.1 400 Bad Request" gives 400, while an empty or cut
        // answer gives 0.
        const auto match =
            QRegularExpression(R"(^HTTP/1\.[01] (\d{3}) )").match(QString::fromStdString(answer));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // True when the server has closed the connection (end of stream or reset) within the wait.
    bool closedByServer(int waitMilliseconds) {
        char buffer[4096];
        // Data still arriving, such as an error answer, is read and dropped. Only recv returning 0
        // (end of stream) or -1 (reset) counts as closed, and a whole wait with nothing to read
        // gives false.
        while (hasSomethingToRead(waitMilliseconds)) {
            const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (received <= 0)
                return true;
        }
        return false;
    }

private:
    int m_socket;
};

// What flood observed: how much body it got out before stopping, and the status it read
// afterwards.
struct FloodResult {
    // Counts body bytes only, in whole 64 KiB pieces, leaving out the request head and the chunk
    // framing.
    std::int64_t bytesSent = 0;
    // The answer's status; 0 when the server closed the connection without one.
    int status = 0;
};

// Sends a request whose body is `bodyBytes` long, chunked or with its length declared, in 64 KiB pieces,
// stopping as soon as the server answers or closes the connection.
FloodResult flood(int port, const std::string& method, const std::string& path, const std::string& headers,
                  std::int64_t bodyBytes, bool chunked) {
    // A failed connection returns bytesSent 0 and status 0, which fails every case's status check.
    RawConnection connection(port);
    FloodResult result;
    if (!connection.isOpen())
        return result;
    // `headers` is spliced in as it is, so it must be empty or end in "\r\n"; the framing header
    // and the blank line that ends the head come after it.
    std::string head =
        method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + headers;
    // The declared length is the full `bodyBytes` even when the loop stops early, so the server
    // may see a body that never completes.
    head += chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                    : "Content-Length: " + std::to_string(bodyBytes) + "\r\n\r\n";
    if (!connection.send(head))
        return result;
    // 65,536 spaces per send; a 256 MiB body takes at most 4,096 sends.
    const std::string piece(64 * 1024, ' ');
    std::string chunk = piece;
    if (chunked) {
        // Chunk framing for a fixed piece: "%zx" of 65,536 is "10000", so every chunk is
        // "10000\r\n", the spaces, then "\r\n". It is built once and sent repeatedly.
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        chunk = size + piece + "\r\n";
    }
    // A JSON body that stays valid however far it gets: spaces.
    while (result.bytesSent < bodyBytes && !connection.hasSomethingToRead()) {
        // The loop ends at the first of three events: the whole body is out, the server has
        // answered or closed (checked before each send without waiting), or a send fails because
        // the connection is gone.
        if (!connection.send(chunk))
            break;
        result.bytesSent += static_cast<std::int64_t>(piece.size());
    }
    // The closing zero-length chunk is sent only after a complete chunked body. A body cut short
    // stays unterminated, so the status read next must come from the server's early answer.
    if (chunked && result.bytesSent >= bodyBytes)
        connection.send("0\r\n\r\n");
    // answerStatus waits up to 5 s between reads. A server that neither answers nor closes costs
    // the case at least that long and yields 0.
    result.status = connection.answerStatus();
    return result;
}

// One flood: the request's method and path, extra header lines, the body length, its framing and
// the expected status.
struct FloodCase {
    const char* name;
    std::string method;
    std::string path;
    std::string headers;
    std::int64_t bytes;
    bool chunked;
    // The answer expected.
    int status;
};

// Peak resident memory of a process so far, from /proc.
std::int64_t peakResidentBytes(qint64 pid) {
    // VmHWM is the highest resident size the kernel has recorded for the process, in kB; "VmHWM:
    // 51200 kB" gives 52,428,800 bytes. An unreadable file or a missing line gives -1.
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match =
        QRegularExpression(R"(VmHWM:\s+(\d+) kB)").match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

// The command-line tool serving a fresh store with one provider, in its own process so that its memory can
// be measured alone.
class ServingTool {
public:
    // The provider's sign-in, registered by the constructor and used by the tests to ask for a
    // token.
    static constexpr const char* email = "flood@example.org";
    static constexpr const char* password = "secret-password";

    // Two steps in order. First, add-provider writes the provider into a fresh store file, with
    // the password and a newline passed to runTool. Then serve opens that same file with --port 0.
    // A failing step returns early and leaves port() at 0, which the tests check first.
    ServingTool() {
        m_file = m_directory.filePath("content.sqlite");
        if (runTool({"add-provider", "--data", m_file, "--email", email, "--name", "Flood"},
                    "secret-password\n")
                .exitCode != 0)
            return;
        m_process.start(tool, {"serve", "--data", m_file, "--port", "0"});
        // The first output line must arrive within 10 s and end in ":<port>\n"; the port is taken
        // from it, and any other line leaves 0.
        if (!m_process.waitForReadyRead(10000))
            return;
        const auto match = QRegularExpression(R"(:(\d+)\n$)").match(QString::fromUtf8(m_process.readLine()));
        m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    // terminate asks the process to stop, and the wait gives it up to 10 s before the members are
    // destroyed.
    ~ServingTool() {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    ServingTool(const ServingTool&) = delete;
    ServingTool& operator=(const ServingTool&) = delete;

    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }

private:
    // Declared first so it is destroyed last: the folder holding the store file outlives the
    // process that had the file open.
    QTemporaryDir m_directory;
    QString m_file;
    QProcess m_process;
    int m_port = 0;
};

// A document body of `count` top-level fields.
std::string manyFields(int count) {
    // Each field is "fN":{"integerValue":"N"}, with a comma before all but the first. For count 2
    // the result is {"fields":{"f0":{"integerValue":"0"},"f1":{"integerValue":"1"}}}. The 32 bytes
    // reserved per field only size the buffer ahead of time.
    std::string fields;
    fields.reserve(static_cast<std::size_t>(count) * 32);
    for (int i = 0; i < count; ++i)
        fields +=
            (i ? ",\"f" : "\"f") + std::to_string(i) + R"(":{"integerValue":")" + std::to_string(i) + "\"}";
    return "{\"fields\":{" + fields + "}}";
}

// A map value nested `depth` levels deep (1: a plain value).
Json nestedValue(int depth) {
    // Depth 1 is the string value itself. Each further level wraps the value so far as the only
    // field "m" of a map, so depth 3 gives two mapValue layers around it.
    Json value = stringValue("deep");
    for (int level = 1; level < depth; ++level)
        value = Json{{"mapValue", {{"fields", {{"m", value}}}}}};
    return value;
}

} // namespace

// Each slot starts its own server, so no stored documents carry over from one slot to the next.
class ContentServerHostileClientsTest : public QObject {
    Q_OBJECT

private slots:
    // Each case floods a fresh connection and must be refused early: it must get the expected
    // status with under 32 MiB of its body sent. Afterwards the server's memory growth, the absent
    // document and a normal read show that the floods left no trace.
    void oversizedBodiesAreRefusedWhileTheyArrive() {
        ServingTool server;
        QVERIFY(server.port() > 0);
        ContentServerClient client(server.port());
        const auto signIn = client.signIn(ServingTool::email, ServingTool::password);
        QCOMPARE(signIn.status, 200);
        client.setIdToken(signIn.body.at("idToken").get<std::string>());
        QCOMPARE(client.createDocument("Units", Json{{"name", stringValue("at rest")}}, "u0").status, 200);
        // Taken after one ordinary write, so the baseline includes normal working memory. Because
        // VmHWM is a high-water mark, the later reading holds the peak reached during all the
        // floods.
        const std::int64_t atRest = peakResidentBytes(server.pid());
        QVERIFY(atRest > 0);

        const std::string documents = std::string(ContentServerClient::documentsPath) + "/Units";
        const std::string signInPath =
            std::string("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=") +
            ContentServerClient::apiKey;
        // Ends in "\r\n", as flood requires of its extra headers.
        const std::string token =
            "Authorization: Bearer " + signIn.body.at("idToken").get<std::string>() + "\r\n";
        // Without a token the expected answer is 401 whatever the framing. The sign-in route
        // expects 400 and an unknown path 404. Only the two token cases target documents, and they
        // send 64 MiB rather than 256 MiB.
        const std::vector<FloodCase> cases{
            {"chunked, no token", "POST", documents, "", 256 * megabyte, true, 401},
            {"plain, no token", "POST", documents, "", 256 * megabyte, false, 401},
            {"chunked, account route", "POST", signInPath, "", 256 * megabyte, true, 400},
            {"chunked, unknown path", "POST", "/upload", "", 256 * megabyte, true, 404},
            {"chunked, with a token", "POST", documents + "?documentId=huge", token, 64 * megabyte, true,
             400},
            {"plain, with a token", "PATCH", documents + "/huge", token, 64 * megabyte, false, 400},
        };
        for (const auto& request : cases) {
            const auto result = flood(server.port(), request.method, request.path, request.headers,
                                      request.bytes, request.chunked);
            // The answer comes before the body is through (the server reads no more than its limit).
            QVERIFY2(result.status == request.status,
                     qPrintable(QString("%1: status %2").arg(request.name).arg(result.status)));
            // 32 MiB is 512 pieces of 64 KiB, so passing means at most 511 pieces went out before
            // the server answered or closed.
            QVERIFY2(result.bytesSent < 32 * megabyte, request.name);
        }

        const std::int64_t peak = peakResidentBytes(server.pid());
        // The bound is on growth since the baseline, so it holds regardless of how much memory the
        // server needs at rest.
        QVERIFY2(
            peak - atRest < 64 * megabyte,
            qPrintable(QString("peak %1 MB, at rest %2 MB").arg(peak / megabyte).arg(atRest / megabyte)));
        // Both token cases aimed at the id "huge", one by POST with documentId and one by PATCH;
        // neither may have stored it.
        QCOMPARE(client.getDocument("/Units/huge").status, 404);
        // The server still serves.
        QCOMPARE(client.getDocument("/Units/u0").status, 200);
    }

    // The body is 10 MiB of 'x' plus 35 bytes of wrapper, 10,485,795 bytes in all, handed to the
    // client through a content provider.
    void bodyOverTheLimitIsRefusedEvenWithinTheConnectionAllowance() {
        // Just over the limit, chunked and with a token: refused by the body's own limit.
        SignedInServer s;
        const std::string body =
            "{\"fields\":{\"a\":{\"stringValue\":\"" + std::string(10 * megabyte, 'x') + "\"}}}";
        httplib::Client client("127.0.0.1", s.server.port());
        const auto result = client.Post(
            std::string(ContentServerClient::documentsPath) + "/Units?documentId=big",
            {{"Authorization", "Bearer " + s.signInAnswer.at("idToken").get<std::string>()}},
            [&](std::size_t offset, httplib::DataSink& sink) {
                // Each call writes at most 1 MiB starting at `offset`. With offsets advancing by
                // each write, the eleventh call, at offset 10,485,760, writes the last 35 bytes;
                // since offset plus 1 MiB then reaches the size, it also ends the body with done.
                sink.write(body.data() + offset, std::min<std::size_t>(body.size() - offset, 1024 * 1024));
                if (offset + 1024 * 1024 >= body.size())
                    sink.done();
                return true;
            },
            "application/json");
        // The answer may be lost when the server closes before the client has sent everything.
        if (result)
            QCOMPARE(result->status, 400);
        // Whether or not an answer arrived, the document must not exist.
        QCOMPARE(s.client.getDocument("/Units/big").status, 404);
    }

    // With a 2 s request time, sixteen connections that never finish their request must neither
    // slow a normal read nor outlast that time.
    void slowConnectionsDoNotBlockOthers() {
        ServerSettings settings;
        settings.requestTime = std::chrono::milliseconds(2000);
        SignedInServer s(settings);
        const int port = s.server.port();
        const std::string token = s.signInAnswer.at("idToken").get<std::string>();

        // Twice as many as the server once had workers: half dribble their head, half their body.
        std::vector<std::unique_ptr<RawConnection>> slow;
        // Even-numbered connections send nothing at first, so the dribbled "G"s form a head that
        // never ends. Odd ones send a full head declaring 1,000 body bytes, far more than the
        // dribble delivers within the request time.
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<RawConnection>(port));
            QVERIFY(slow.back()->isOpen());
            if (i % 2 == 1)
                QVERIFY(slow.back()->send("POST " + std::string(ContentServerClient::documentsPath) +
                                          "/Units HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                                          "\r\nContent-Length: 1000\r\n\r\n"));
        }
        // Atomic because the test thread writes it while the dribbler thread reads it.
        std::atomic<bool> stop{false};
        // Sends one "G" to every connection about every 500 ms, checking stop every 100 ms so the
        // join below is quick. Failed sends to connections the server has already closed are
        // ignored.
        std::thread dribbler([&] {
            while (!stop) {
                for (auto& connection : slow)
                    connection->send("G");
                for (int i = 0; i < 5 && !stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // Gives the slow connections time to be accepted and start sending before the timed read.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        QElapsedTimer timer;
        timer.start();
        const auto answer = s.client.getDocument("/Units");
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(answer.status, 200);
        // 1000 ms is half the request time, so the read cannot have waited for a slow connection
        // to be cut off.
        QVERIFY2(elapsed < 1000, qPrintable(QString("%1 ms").arg(elapsed)));

        // The slow ones are cut off once their time to send a request is up.
        int closed = 0;
        // Each connection gets up to 4 s of quiet, twice the request time; any data received from
        // the server restarts the wait.
        for (auto& connection : slow)
            closed += connection->closedByServer(4000) ? 1 : 0;
        // Stopped and joined only after the checks, while `slow` still exists, because the thread
        // sends on those connections.
        stop = true;
        dribbler.join();
        QCOMPARE(closed, 16);
    }

    // One hundred connections each send a single byte of a request head and then nothing. With a
    // 1.5 s request time, a normal read must still succeed within 4 s.
    void moreSlowConnectionsThanWorkersOnlyDelayOthersUntilTheirTimeIsUp() {
        ServerSettings settings;
        settings.requestTime = std::chrono::milliseconds(1500);
        SignedInServer s(settings);
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 100; ++i) {
            slow.push_back(std::make_unique<RawConnection>(s.server.port()));
            // A failed connect leaves the descriptor at -1 and sending on it fails, so this check
            // also covers the connection itself.
            QVERIFY(slow.back()->send("G"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(s.client.getDocument("/Units").status, 200);
        // 4 s leaves room for the 1.5 s request time to run out before the read is served.
        QVERIFY2(timer.elapsed() < 4000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
    }

    // 200,000 fields, over 5 MiB of text, must be refused with INVALID_ARGUMENT within 5 s, and
    // nothing may be stored under "wide".
    void documentOfTooManyFieldsIsRefusedQuickly() {
        SignedInServer s;
        const std::string body = manyFields(200000);
        QVERIFY(body.size() > 5 * megabyte);
        QElapsedTimer timer;
        timer.start();
        const auto answer =
            s.client.post(std::string(ContentServerClient::documentsPath) + "/Lessons?documentId=wide", body);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(answer.status, 400);
        QCOMPARE(qs(answer.body.at("error").at("status").get<std::string>()),
                 QStringLiteral("INVALID_ARGUMENT"));
        QVERIFY2(elapsed < 5000, qPrintable(QString("%1 ms").arg(elapsed)));
        QCOMPARE(s.client.getDocument("/Lessons/wide").status, 404);
    }

    // 15,000 fields must be written within 5 s and read back within 5 s; the timer restarts
    // between the two steps.
    void documentOfManyFieldsIsCreatedAndListedQuickly() {
        SignedInServer s;
        QElapsedTimer timer;
        timer.start();
        const auto created = s.client.post(
            std::string(ContentServerClient::documentsPath) + "/Lessons?documentId=wide", manyFields(15000));
        QCOMPARE(created.status, 200);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        timer.restart();
        const auto listed = s.client.getDocument("/Lessons");
        QCOMPARE(listed.status, 200);
        // Lessons holds only this document, so the first listed entry is the one just created.
        QCOMPARE(listed.body.at("documents").at(0).at("fields").size(), std::size_t{15000});
        // Field order is kept.
        QCOMPARE(listed.body.at("documents").at(0).at("fields").begin().key(), std::string("f0"));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
    }

    // The rows sit on both sides of each limit. 20,000 fields pass and 20,001 fail. A map's own
    // fields add to the count, so one map field holding 20,000 fields fails. 20 nesting levels
    // pass and 21 fail. A string just under 1 MiB passes, while 1,200,000 bytes spread over two
    // fields fails.
    void documentLimits_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("status");
        // Keeps only the inner fields object of manyFields, which is the shape createDocument
        // takes.
        const auto wide = [](int count) {
            return QString::fromStdString(Json::parse(manyFields(count)).at("fields").dump());
        };
        QTest::newRow("20000 fields") << wide(20000) << 200;
        QTest::newRow("20001 fields") << wide(20001) << 400;
        QTest::newRow("fields of maps count")
            << QString::fromStdString(
                   Json{{"m", {{"mapValue", {{"fields", Json::parse(manyFields(20000)).at("fields")}}}}}}
                       .dump())
            << 400;
        QTest::newRow("20 levels") << QString::fromStdString(Json{{"deep", nestedValue(20)}}.dump()) << 200;
        QTest::newRow("21 levels") << QString::fromStdString(Json{{"deep", nestedValue(21)}}.dump()) << 400;
        QTest::newRow("just under 1 MiB")
            << QString::fromStdString(Json{{"text", stringValue(std::string(1024 * 1024 - 200, 'x'))}}.dump())
            << 200;
        QTest::newRow("over 1 MiB") << QString::fromStdString(
                                           Json{{"a", stringValue(std::string(600000, 'x'))},
                                                {"b", stringValue(std::string(600000, 'y'))}}
                                               .dump())
                                    << 400;
    }

    // Reading back gives 200 only for a created document and 404 otherwise, so a refused create
    // must leave nothing behind.
    void documentLimits() {
        QFETCH(QString, fields);
        QFETCH(int, status);
        SignedInServer s;
        const auto answer = s.client.createDocument("Lessons", Json::parse(fields.toStdString()), "limit");
        QCOMPARE(answer.status, status);
        QCOMPARE(s.client.getDocument("/Lessons/limit").status, status == 200 ? 200 : 404);
    }

    // 19,999 fields plus two masked additions would make 20,001, one over the count the limits
    // test accepts. The refused patch must leave all 19,999 fields in place and add neither new
    // field.
    void updateOverTheLimitsChangesNothing() {
        SignedInServer s;
        QCOMPARE(s.client.createDocument("Lessons", Json::parse(manyFields(19999)).at("fields"), "l").status,
                 200);
        const auto answer =
            s.client.patch(std::string(ContentServerClient::documentsPath) +
                               "/Lessons/l?updateMask.fieldPaths=extra1&updateMask.fieldPaths=extra2",
                           Json{{"fields", {{"extra1", stringValue("a")}, {"extra2", stringValue("b")}}}});
        QCOMPARE(answer.status, 400);
        QCOMPARE(s.client.getDocument("/Lessons/l").body.at("fields").size(), std::size_t{19999});
    }
};

QTEST_GUILESS_MAIN(ContentServerHostileClientsTest)
#include "content_server_hostile_clients_test.moc"
