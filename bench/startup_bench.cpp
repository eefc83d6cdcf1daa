// Start-up to the first drawn sign-in screen, against a bare Qt Widgets window of the same size showing one
// text label, both started as fresh processes on the same display, alternating, several times. Prints the
// median ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the span from starting the program to the text "First screen drawn" appearing in its
// output. It then kills the process, since neither program ends by itself. If the process ends
// first or 30 s pass, the whole bench exits with status 1.
double millisecondsToFirstDraw(const QString& program, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merged, so the marker is found on either channel; the bare probe writes it to standard
    // error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (!output.contains("First screen drawn")) {
        // A false return while the process still runs only means 30 s passed without output; the
        // elapsed-time check below ends the wait.
        if (!process.waitForReadyRead(30000) && process.state() != QProcess::Running) {
            std::fprintf(stderr, "%s ended before drawing:\n%s\n", qPrintable(program), output.constData());
            std::exit(1);
        }
        output += process.readAll();
        if (timer.elapsed() > 30000) {
            std::fprintf(stderr, "%s drew nothing within 30 s:\n%s\n", qPrintable(program),
                         output.constData());
            std::exit(1);
        }
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    process.kill();
    process.waitForFinished();
    return elapsed;
}

// Sorts a copy and takes element size/2, the middle one of the nine runs.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The application is looked for in ../bin, relative to this bench, and the probe beside the
    // bench itself.
    const QString binDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    const QString appProgram = binDir + QStringLiteral("quillmere_provider_app");
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_window_probe");

    QTemporaryDir scratch;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Offscreen is chosen only when there is no display. The platform name printed later depends
    // only on whether QT_QPA_PLATFORM is set, an inherited value included.
    if (!environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillmere.startup.info=true"));
    // The local store and the configuration go into the scratch folder, so runs never touch the
    // user's own files; the folder goes when scratch does.
    environment.insert(QStringLiteral("QUILLMERE_LOCAL_STORE"),
                       scratch.filePath(QStringLiteral("content.sqlite")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));

    constexpr int runs = 9;
    std::vector<double> appTimes;
    std::vector<double> bareTimes;
    // Warm-up runs, whose times are discarded.
    millisecondsToFirstDraw(appProgram, environment); // warm the file cache for both
    millisecondsToFirstDraw(bareProgram, environment);
    // Runs alternate between the two programs so that changing load on the machine affects both
    // alike.
    for (int i = 0; i < runs; ++i) {
        appTimes.push_back(millisecondsToFirstDraw(appProgram, environment));
        bareTimes.push_back(millisecondsToFirstDraw(bareProgram, environment));
    }
    const double app = median(appTimes);
    const double bare = median(bareTimes);
    std::printf("platform: %s, %d runs each\n",
                environment.contains(QStringLiteral("QT_QPA_PLATFORM")) ? "offscreen" : "xcb", runs);
    std::printf("first drawn sign-in screen: %.1f ms (median)\n", app);
    std::printf("bare window with a label:   %.1f ms (median)\n", bare);
    // The ratio is only printed next to its limit; the exit status stays 0 whatever the ratio.
    std::printf("start-up / bare window: %.2f (limit 1.5)\n", app / bare);
    return 0;
}
