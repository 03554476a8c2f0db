// Start-up time to the first frame of the covered board, minor page faults until then and peak
// resident memory, of the game against the toolkit's floor, alternating them on one private X
// server. The game runs as shipped; with the OpenGL integration that Qt's X11 platform would
// choose for itself, which shows what skipping it is worth with this Qt; and in German and in
// English by LANG, which shows what the player's language costs.
// Given --wine LOADER GAME BASELINE NAME after the number of runs, it times a Windows build of
// the game and a baseline built with the same Qt under that Wine instead, in the prefix that
// WINEPREFIX names, and prints them as NAME; given FULL PLAIN after those, it also times the
// game built with the full Qt and a plain Win32 program of the same board, alternated with the
// others, against the full-Qt game.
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
    const QPoint origin = session.Windows().ClientOrigin(window);
    for (const QPoint cell : {QPoint(21, 21), QPoint(482, 482)}) {
        if (session.Grab(QRect(origin + cell, QSize(1, 1))).pixel(0, 0) != Silver)
            return false;
    }
    return true;
}

struct Program
{
    QList<QByteArray> command;
    QString glIntegration;
    // LANG, where the program is to speak a language of the player's; else as the session is.
    QString language;
};

// Runs the program until its board shows, then closes it through the window manager.
bool Measure(XSession &session, const Program &program, Sample *sample)
{
    QProcessEnvironment variables = session.Environment();
    variables.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (!program.glIntegration.isEmpty())
        variables.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), program.glIntegration);
    if (!program.language.isEmpty()) {
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            variables.remove(QString::fromLatin1(name));
        variables.insert(QStringLiteral("LANG"), program.language);
    }
    QList<QByteArray> environment;
    for (const QString &entry : variables.toStringList())
        environment << entry.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QList<QByteArray> command = program.command;
    std::vector<char *> argv;
    for (QByteArray &word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;

    XSession::Window window = 0;
    while (clock.elapsed() < DeadlineMs()) {
        for (XSession::Window candidate : session.Windows().ClientList()) {
            if (session.Windows().Cardinals(candidate, "_NET_WM_PID").value(0)
                == (unsigned long)pid)
                window = candidate;
        }
        if (window && Covered(session, window))
            break;
        QThread::usleep(1000);
    }
    sample->milliseconds = double(clock.nsecsElapsed()) / 1e6;
    sample->minorFaults = MinorFaults(pid);
    if (window)
        session.Windows().RequestClose(window);
    else
        kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    sample->peakKiB = usage.ru_maxrss;
    return window && sample->minorFaults >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs each program in turn, as many times, and keeps what each run measured; false, having
// said which run failed, if one did.
bool MeasureAll(XSession &session, const std::vector<Program> &programs, int runs,
                std::vector<std::vector<Sample>> *samples)
{
    samples->assign(programs.size(), {});
    for (int run = 0; run < runs; ++run) {
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (size_t(run) + k) % programs.size();
            Sample sample;
            if (!Measure(session, programs[which], &sample)) {
                std::fprintf(stderr, "run %d of %s failed\n", run,
                             programs[which].command.join(' ').constData());
                return false;
            }
            (*samples)[which].push_back(sample);
        }
    }
    return true;
}

std::vector<double> Field(const std::vector<Sample> &samples, double (*field)(const Sample &))
{
    std::vector<double> values;
    for (const Sample &sample : samples)
        values.push_back(field(sample));
    return values;
}

double Milliseconds(const Sample &sample)
{
    return sample.milliseconds;
}

double Faults(const Sample &sample)
{
    return double(sample.minorFaults);
}

double PeakKiB(const Sample &sample)
{
    return double(sample.peakKiB);
}

void PrintHeader(const QString &title)
{
    std::printf("| %-38s | %12s | %12s | %6s | %6s |\n", qPrintable(title), "game", "baseline",
                "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------", "--------------",
                "--------------", "--------", "--------");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 31;
    const bool underWine = (argc == 7 || argc == 9) && qstrcmp(argv[2], "--wine") == 0;
    XSession session;
    const QString error = session.Start(QSize(1024, 768));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    std::vector<std::vector<Sample>> samples;
    const QString launch = QStringLiteral("launch to covered board (median of %1)").arg(runs);
    if (underWine) {
        // Under Wine a program's page faults and memory are mostly Wine's own, so only the time
        // to the board is compared, against the same Qt's bare window under the same Wine.
        std::vector<Program> programs = {{{argv[3], argv[4]}, QString(), QString()},
                                         {{argv[3], argv[5]}, QString(), QString()}};
        if (argc == 9) {
            programs.push_back({{argv[3], argv[7]}, QString(), QString()});
            programs.push_back({{argv[3], argv[8]}, QString(), QString()});
        }
        if (!MeasureAll(session, programs, runs, &samples))
            return 1;
        const QString name = QString::fromLocal8Bit(argv[6]);
        PrintHeader(QStringLiteral("start-up under Wine, %1").arg(name));
        const double time = Median(Field(samples[0], Milliseconds));
        const double baseTime = Median(Field(samples[1], Milliseconds));
        std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6s |\n", qPrintable(launch), time,
                    baseTime, time / baseTime, "");
        if (argc == 9) {
            const double fullTime = Median(Field(samples[2], Milliseconds));
            const double plainTime = Median(Field(samples[3], Milliseconds));
            std::printf("\n| %-38s | %12s | %12s | %6s | %6s |\n",
                        qPrintable(QStringLiteral("against the full Qt, %1").arg(name)), "program",
                        "full Qt game", "ratio", "target");
            std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------",
                        "--------------", "--------------", "--------", "--------");
            std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6s |\n", "the game, trimmed Qt",
                        time, fullTime, time / fullTime, "1.00");
            std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6s |\n",
                        "plain Win32 program, the floor", plainTime, fullTime, plainTime / fullTime,
                        "");
        }
        return 0;
    }

    // Qt's X11 platform tries GLX first when left to choose.
    if (!MeasureAll(session,
                    {{{VANTOREX_EXECUTABLE}, QString(), QString()},
                     {{VANTOREX_EXECUTABLE}, QStringLiteral("xcb_glx"), QString()},
                     {{BASELINE_EXECUTABLE}, QString(), QString()},
                     {{VANTOREX_EXECUTABLE}, QString(), QStringLiteral("de_DE.UTF-8")},
                     {{VANTOREX_EXECUTABLE}, QString(), QStringLiteral("C")}},
                    runs, &samples))
        return 1;

    const double baseTime = Median(Field(samples[2], Milliseconds)),
                 baseFaults = Median(Field(samples[2], Faults)),
                 basePeak = Median(Field(samples[2], PeakKiB));
    PrintHeader(QStringLiteral("start-up with Qt %1").arg(QString::fromLatin1(qVersion())));
    const char *withGl = "  the same, GL integration left to Qt";
    const auto timeRow = [&](const char *label, int which, const char *target) {
        const double time = Median(Field(samples[which], Milliseconds));
        std::printf("| %-38s | %9.1f ms | %9.1f ms | %6.3f | %6s |\n", label, time, baseTime,
                    time / baseTime, target);
    };
    const auto faultRow = [&](const char *label, int which, const char *target) {
        const double count = Median(Field(samples[which], Faults));
        std::printf("| %-38s | %12.0f | %12.0f | %6.3f | %6s |\n", label, count, baseFaults,
                    count / baseFaults, target);
    };
    const auto peakRow = [&](const char *label, int which, const char *target) {
        const double peak = Median(Field(samples[which], PeakKiB));
        std::printf("| %-38s | %8.0f KiB | %8.0f KiB | %6.3f | %6s |\n", label, peak, basePeak,
                    peak / basePeak, target);
    };
    // What the game's own work may add to the bare window's.
    timeRow(qPrintable(launch), 0, "1.03");
    timeRow(withGl, 1, "");
    // The player's language costs a lookup in the compiled catalogues, and no file.
    timeRow("  the same in German, LANG=de_DE.UTF-8", 3, "1.03");
    timeRow("  the same in English, LANG=C", 4, "1.03");
    faultRow("minor page faults at start (median)", 0, "1.03");
    faultRow(withGl, 1, "");
    peakRow("peak resident memory (median)", 0, "1.02");
    peakRow(withGl, 1, "");
    return 0;
}
