// The command lines of the desktop host and of the content server tool: information options and refusals.

#include <QProcess>
#include <QTest>

namespace {

struct Finished {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Starts the program and waits at most 30000 ms for it. On a timeout, a crash or any other
// abnormal exit it returns a default Finished. The default exit code of -1 then fails every row's
// exit-code comparison, so a hung or crashed program cannot pass. Both streams are read only after
// the process has ended, and each is decoded as UTF-8.
Finished runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class CommandLineTest final : public QObject {
    Q_OBJECT

private slots:
    // Each row names a program, its arguments, the expected exit code and a fragment expected on
    // each stream. An expected output that ends in a newline must match standard output exactly;
    // any other expected output only has to appear somewhere in it.
    void informationOptionsAndRefusals_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expectedOutput");
        QTest::addColumn<QString>("expectedError");

        // These macros must expand to string literals, because QStringLiteral accepts only a
        // literal.
        const QString host = QStringLiteral(QUILLMERE_HOST_PROGRAM);
        const QString tool = QStringLiteral(QUILLMERE_CONTENT_SERVER_TOOL);
        const QString version = QStringLiteral(QUILLMERE_PRODUCT_VERSION);
        QTest::newRow("host --version")
            << host << QStringList{"--version"} << 0 << "Quillmere Provider " + version + "\n"
            << QString();
        QTest::newRow("host --help") << host << QStringList{"--help"} << 0 << "Usage: quillmere_provider_app"
                                     << QString();
        QTest::newRow("host unknown option")
            << host << QStringList{"--colour=red"} << 2 << QString() << "unknown argument \"--colour=red\"";
        // The toolkit option "-platform" takes "offscreen" as its value and is accepted. The host
        // still checks the argument after it, so "extra" is refused with exit code 2.
        QTest::newRow("host stray argument after a toolkit option")
            << host << QStringList{"-platform", "offscreen", "extra"} << 2 << QString()
            << "unknown argument \"extra\"";
        QTest::newRow("tool --version")
            << tool << QStringList{"--version"} << 0 << "quillmere_content_server " + version + "\n"
            << QString();
        QTest::newRow("tool --help") << tool << QStringList{"--help"} << 0 << "Usage:" << QString();
        QTest::newRow("tool unknown option") << tool << QStringList{"--colour"} << 2 << QString() << "Usage:";
        // The tool refuses "--version" when another word follows it, rather than printing the
        // version.
        QTest::newRow("tool --version with more")
            << tool << QStringList{"--version", "serve"} << 2 << QString() << "Usage:";
    }

    void informationOptionsAndRefusals() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expectedOutput);
        QFETCH(QString, expectedError);
        const Finished run = runProgram(program, arguments);
        QCOMPARE(run.exitCode, exitCode);
        if (expectedOutput.endsWith('\n'))
            QCOMPARE(run.standardOutput, expectedOutput);
        else
            QVERIFY2(run.standardOutput.contains(expectedOutput), qPrintable(run.standardOutput));
        // An empty expected error passes for any standard error, because QString::contains is true
        // for an empty string.
        QVERIFY2(run.standardError.contains(expectedError), qPrintable(run.standardError));
        // A refusal writes nothing to standard output, where a script might take it for the answer.
        if (exitCode != 0)
            QVERIFY(run.standardOutput.isEmpty());
    }
};

// The test runs under a non-GUI application object, so no display is needed to start the programs.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
