// Start-up time to the first frame of the covered board, and peak resident memory, of the game
// against the toolkit's floor, alternating the two on one private X server.
#include "GameUnderTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    long peakKiB = 0;
};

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

// Runs the program until its board shows, then closes it through the window manager.
bool Measure(XSession &session, const QByteArray &program, Sample *sample)
{
    QList<QByteArray> environment;
    for (const QString &entry : session.Environment().toStringList())
        environment << entry.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = program;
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
    if (window)
        session.RequestClose(window);
    else
        kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    sample->peakKiB = usage.ru_maxrss;
    return window && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

    const QByteArray programs[] = {VANTOREX_EXECUTABLE, BASELINE_EXECUTABLE};
    std::vector<double> times[2], peaks[2];
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2;
            Sample sample;
            if (!Measure(session, programs[which], &sample)) {
                std::fprintf(stderr, "run %d of %s failed\n", run, programs[which].constData());
                return 1;
            }
            times[which].push_back(sample.milliseconds);
            peaks[which].push_back(double(sample.peakKiB));
        }
    }

    const double gameTime = Median(times[0]), baseTime = Median(times[1]);
    const double gamePeak = Median(peaks[0]), basePeak = Median(peaks[1]);
    std::printf("| %-38s | %12s | %12s | %6s | %6s |\n", "start-up, median of runs", "game",
                "baseline", "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------", "--------------",
                "--------------", "--------", "--------");
    std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6.2f |\n",
                qPrintable(QStringLiteral("launch to covered board (%1 runs)").arg(runs)), gameTime,
                baseTime, gameTime / baseTime, 0.90);
    std::printf("| %-38s | %8.0f KiB | %8.0f KiB | %6.3f | %6.2f |\n", "peak resident memory",
                gamePeak, basePeak, gamePeak / basePeak, 1.00);
    return 0;
}
