// Start-up time to the first frame of the covered board, minor page faults until then and peak
// resident memory, of the game against the toolkit's floor, alternating them on one private X
// server. The game runs twice:
// as shipped, and with the OpenGL integration that Qt's X11 platform would choose for itself,
// which shows what skipping it is worth with this Qt.
#include "GameUnderTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

struct Sample
{
    double milliseconds = 0;
    long minorFaults = 0;
    long peakKiB = 0;
};

// The process's minor page faults so far: the tenth field of /proc/<pid>/stat, counted after
// the parenthesised command name, which may hold spaces.
long MinorFaults(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 7 ? fields[7].toLong() : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool Covered(const XSession &session, XSession::Window window)
{
    const QPoint origin = session.ClientOrigin(window);
    for (const QPoint cell : {QPoint(21, 21), QPoint(482, 482)}) {
        if (session.Grab(QRect(origin + cell, QSize(1, 1))).pixel(0, 0) != Silver)
            return false;
    }
    return true;
}

struct Program
{
    QByteArray path;
    QString glIntegration;
};

// Runs the program until its board shows, then closes it through the window manager.
bool Measure(XSession &session, const Program &program, Sample *sample)
{
    QProcessEnvironment variables = session.Environment();
    variables.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (!program.glIntegration.isEmpty())
        variables.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), program.glIntegration);
    QList<QByteArray> environment;
    for (const QString &entry : variables.toStringList())
        environment << entry.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = program.path;
    char *argv[] = {path.data(), nullptr};

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return false;

    XSession::Window window = 0;
    while (clock.elapsed() < 20000) {
        for (XSession::Window candidate : session.ClientList()) {
            if (session.Cardinals(candidate, "_NET_WM_PID").value(0) == (unsigned long)pid)
                window = candidate;
        }
        if (window && Covered(session, window))
            break;
        QThread::usleep(1000);
    }
    sample->milliseconds = double(clock.nsecsElapsed()) / 1e6;
    sample->minorFaults = MinorFaults(pid);
    if (window)
        session.RequestClose(window);
    else
        kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    sample->peakKiB = usage.ru_maxrss;
    return window && sample->minorFaults >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 31;
    XSession session;
    const QString error = session.Start(QSize(1024, 768));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Qt's X11 platform tries GLX first when left to choose.
    const Program programs[] = {{VANTOREX_EXECUTABLE, QString()},
                                {VANTOREX_EXECUTABLE, QStringLiteral("xcb_glx")},
                                {BASELINE_EXECUTABLE, QString()}};
    constexpr int count = 3;
    std::vector<double> times[count], faults[count], peaks[count];
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < count; ++k) {
            const int which = (run + k) % count;
            Sample sample;
            if (!Measure(session, programs[which], &sample)) {
                std::fprintf(stderr, "run %d of %s failed\n", run,
                             programs[which].path.constData());
                return 1;
            }
            times[which].push_back(sample.milliseconds);
            faults[which].push_back(double(sample.minorFaults));
            peaks[which].push_back(double(sample.peakKiB));
        }
    }

    const double baseTime = Median(times[2]), baseFaults = Median(faults[2]),
                 basePeak = Median(peaks[2]);
    std::printf(
            "| %-38s | %12s | %12s | %6s | %6s |\n",
            qPrintable(QStringLiteral("start-up with Qt %1").arg(QString::fromLatin1(qVersion()))),
            "game", "baseline", "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------", "--------------",
                "--------------", "--------", "--------");
    const QString launch = QStringLiteral("launch to covered board (median of %1)").arg(runs);
    const char *withGl = "  the same, GL integration left to Qt";
    const auto timeRow = [&](const char *label, int which, const char *target) {
        const double time = Median(times[which]);
        std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6s |\n", label, time, baseTime,
                    time / baseTime, target);
    };
    const auto faultRow = [&](const char *label, int which, const char *target) {
        const double count = Median(faults[which]);
        std::printf("| %-38s | %12.0f | %12.0f | %6.3f | %6s |\n", label, count, baseFaults,
                    count / baseFaults, target);
    };
    const auto peakRow = [&](const char *label, int which, const char *target) {
        const double peak = Median(peaks[which]);
        std::printf("| %-38s | %8.0f KiB | %8.0f KiB | %6.3f | %6s |\n", label, peak, basePeak,
                    peak / basePeak, target);
    };
    // What the game's own work may add to the bare window's.
    timeRow(qPrintable(launch), 0, "1.03");
    timeRow(withGl, 1, "");
    faultRow("minor page faults at start (median)", 0, "1.03");
    faultRow(withGl, 1, "");
    peakRow("peak resident memory (median)", 0, "1.02");
    peakRow(withGl, 1, "");
    return 0;
}
