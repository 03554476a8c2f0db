/*
 * Runs the game as a child process, directly or through a Wine loader, and judges it from outside
 * by the pixels on the X screen. The constructor starts the process; WaitForWindow then records
 * the process id and the window that nearly every later call needs, and WaitForBoard adds a wait
 * for the first paint. From then on presses go in through the session's input, and each look at a
 * cell comes from a new grab of the screen. Waiting is done by polling through WaitUntil, and
 * failures are returned as text, where an empty string means success.
 */
#include "GameUnderTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so it runs at least once and a condition that
    // already holds costs no sleep. A slow condition is not interrupted and can overrun the
    // timeout.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QRect CellRect(int row, int column)
{
    // Rows and columns count from 1. A 30-pixel cell and a 1-pixel gap make the step of 31, so
    // cell 15 starts at 20 + 31 * 14 = 454 and its last pixel is 483.
    return QRect(20 + 31 * (column - 1), 20 + 31 * (row - 1), 30, 30);
}

QString GameProgram()
{
    // The default applies only where the variable is unset; one set to an empty string gives an
    // empty program name.
    return qEnvironmentVariable("VANTOREX_PROGRAM", QStringLiteral(VANTOREX_EXECUTABLE));
}

bool UnderWine()
{
    return !qEnvironmentVariableIsEmpty("VANTOREX_WINE");
}

Look LookOf(const QImage &board, int row, int column)
{
    const QRect rect = CellRect(row, column);
    Look look;
    look.pixels = board.copy(rect);
    // The colour is sampled two pixels in from the corner, and the search below leaves out the
    // cell's outermost ring of pixels. One inner pixel of another colour is enough to count as a
    // caption.
    look.colour = board.pixel(rect.topLeft() + QPoint(2, 2));
    for (int y = 1; y < 29 && !look.caption; ++y) {
        for (int x = 1; x < 29 && !look.caption; ++x)
            look.caption = look.pixels.pixel(x, y) != look.colour;
    }
    return look;
}

QString Describe(const Look &look)
{
    // The mask drops the alpha byte and the padding keeps six digits, so Silver reads #c0c0c0.
    return QStringLiteral("#%1%2")
            .arg(look.colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .arg(look.caption ? QStringLiteral(" with caption") : QString());
}

QString FirstCellFailing(const QImage &board,
                         const std::function<bool(int row, int column, const Look &)> &check)
{
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const Look look = LookOf(board, i, j);
            if (!check(i, j, look))
                return QStringLiteral("cell %1,%2 shows %3").arg(i).arg(j).arg(Describe(look));
        }
    }
    return QString();
}

namespace {

// What a covered board shows at a pixel of its 505 x 505 pixels.
QRgb CoveredPixel(int x, int y, QRgb background)
{
    // The lower bounds must be tested too, since a negative remainder would pass as below 30: x =
    // 19 gives -1. Inside the board, x = 50 gives 30, which is the gap, and x = 51 gives 0, the
    // first pixel of the second column.
    const bool inCell =
            x >= 20 && y >= 20 && x < 484 && y < 484 && (x - 20) % 31 < 30 && (y - 20) % 31 < 30;
    return inCell ? Silver : background;
}

QString PixelSays(const QImage &image, int x, int y)
{
    return QStringLiteral("pixel %1,%2 is #%3")
            .arg(x)
            .arg(y)
            .arg(image.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

QString CoveredBoardMismatch(const QImage &board, QRgb background)
{
    for (int y = 0; y < 505; ++y) {
        for (int x = 0; x < 505; ++x) {
            if (board.pixel(x, y) != CoveredPixel(x, y, background))
                return PixelSays(board, x, y);
        }
    }
    return QString();
}

QString ScaledClientMismatch(const QImage &client, QRgb background, int scale)
{
    const auto expected = [&](int x, int y) {
        const int gameX = x / scale;
        const int gameY = y / scale;
        return gameX < 505 && gameY < 505 ? CoveredPixel(gameX, gameY, background) : background;
    };
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            // A scaled window is smoothed, so where it is, a pixel next to another colour, or
            // to the edge, is a blend of the two.
            if (scale > 1) {
                if (x == 0 || y == 0 || x + 1 == client.width() || y + 1 == client.height())
                    continue;
                // Comparing the four diagonal neighbours finds straight edges as well as corners.
                // At scale 2 the first cell covers x = 40 onwards: 40 is skipped because 39 is
                // background, and 41 is compared. The gap at game pixel 50 becomes 100 and 101,
                // both beside a cell, so gaps are compared only from scale 3 up.
                const QRgb here = expected(x, y);
                if (expected(x - 1, y - 1) != here || expected(x + 1, y + 1) != here
                    || expected(x - 1, y + 1) != here || expected(x + 1, y - 1) != here)
                    continue;
            }
            if (client.pixel(x, y) != expected(x, y))
                return PixelSays(client, x, y);
        }
    }
    return QString();
}

Game::Game(XSession &session, const QStringList &arguments, QProcess::ProcessChannelMode channels)
    : session(session)
{
    // The environment and the channel mode take effect at launch, and Start reads the mode to
    // decide where stderr goes, so both are set first.
    process.setProcessEnvironment(session.Environment());
    process.setProcessChannelMode(channels);
    Start(arguments);
}

Game::Game(XSession &session, const QProcessEnvironment &environment,
           QProcess::ProcessChannelMode channels)
    : session(session)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    Start(QStringList());
}

void Game::Start(const QStringList &arguments)
{
    // A file rather than a pipe, which nobody reads while the test polls the screen.
    if (process.processChannelMode() == QProcess::ForwardedOutputChannel)
        process.setStandardErrorFile(stderrDirectory.filePath(QStringLiteral("stderr")));
    // Under Wine the child process is the loader, with the game's path as its first argument, so
    // the process id used later is the loader's.
    if (UnderWine())
        process.start(qEnvironmentVariable("VANTOREX_WINE"),
                      QStringList(GameProgram()) + arguments);
    else
        process.start(GameProgram(), arguments);
}

Game::~Game()
{
    // The process is ended before its stderr is read, so that the file holds all it wrote. The
    // temporary directory is a member and still exists here, as members are destroyed after this
    // body.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
    }
    if (process.processChannelMode() == QProcess::ForwardedOutputChannel)
        std::fputs(StderrWritten().toLocal8Bit().constData(), stderr);
}

QString Game::StderrWritten()
{
    switch (process.processChannelMode()) {
    case QProcess::ForwardedOutputChannel: {
        // The file is read from its start each time, so repeated calls return the whole text. With
        // separate channels, a call takes what has arrived and the next one returns only what came
        // later.
        QFile written(stderrDirectory.filePath(QStringLiteral("stderr")));
        return written.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(written.readAll())
                                                 : QString();
    }
    case QProcess::SeparateChannels:
        return QString::fromLocal8Bit(process.readAllStandardError());
    default:
        return QString();
    }
}

QString Game::WaitForWindow()
{
    if (!process.waitForStarted(DeadlineMs()))
        return QStringLiteral("vantorex did not start: ") + process.errorString();
    // The id is known only once the process has started. A window without _NET_WM_PID reads as 0
    // below, which must not match.
    pid = static_cast<unsigned long>(process.processId());
    const bool found = WaitUntil([&] {
        for (XSession::Window candidate : session.Windows().ClientList()) {
            // The frame extents are four numbers that the window manager sets, so having them
            // shows that it has taken charge of the window.
            if (session.Windows().Cardinals(candidate, "_NET_WM_PID").value(0) == pid
                && session.Windows().Cardinals(candidate, "_NET_FRAME_EXTENTS").size() == 4) {
                window = candidate;
                return true;
            }
        }
        // A game that has ended shows no window, however long the wait.
        return process.waitForFinished(0);
    });
    // The wait also succeeds when the process ends, so the window has to be checked as well.
    if (!found || window == 0)
        return QStringLiteral("no managed window of the game's process appeared: ") + Situation();
    return QString();
}

QString Game::Situation()
{
    QString situation;
    // The exit status and code mean something only after the process has ended, so the state is
    // asked first.
    if (process.state() != QProcess::NotRunning)
        situation = QStringLiteral("it is still running");
    else if (process.exitStatus() == QProcess::CrashExit)
        situation = QStringLiteral("it crashed");
    else
        situation = QStringLiteral("it ended with status %1").arg(process.exitCode());
    const QStringList windows = session.Windows().WindowsOf(pid);
    situation += windows.isEmpty()
                         ? QStringLiteral("; it has no X window")
                         : QStringLiteral("; its X windows: ") + windows.join(QStringLiteral("; "));
    const QString written = StderrWritten().trimmed();
    if (process.processChannelMode() == QProcess::ForwardedOutputChannel
        || process.processChannelMode() == QProcess::SeparateChannels)
        situation += written.isEmpty() ? QStringLiteral("; it wrote nothing to stderr")
                                       : QStringLiteral("; it wrote to stderr: ") + written;
    return situation;
}

QString Game::WaitForBoard()
{
    const QString error = WaitForWindow();
    if (!error.isEmpty())
        return error;
    // Each Cell call makes its own grab, so the two corners are seen at slightly different
    // moments, the last cell first.
    if (WaitUntil([&] { return Cell(15, 15).colour == Silver && Cell(1, 1).colour == Silver; }))
        return QString();
    const QSize size = session.Windows().Geometry(window).size();
    return QStringLiteral("the covered board was never painted: the client area is %1 x %2, "
                          "cell 1,1 shows %3 and cell 15,15 shows %4; %5")
            .arg(size.width())
            .arg(size.height())
            .arg(Describe(Cell(1, 1)), Describe(Cell(15, 15)), Situation());
}

QPoint Game::Origin() const
{
    return session.Windows().ClientOrigin(window);
}

QPoint Game::WindowCorner(QString *error) const
{
    if (!UnderWine())
        return session.Windows().Geometry(session.Windows().Frame(window)).topLeft();
    // The X window holds only the client area, and the Win32 frame around it differs between
    // Wine's versions and the Windows version it identifies as, so Windows itself is asked.
    const QList<int> numbers = AskWindows({}, 4, error);
    if (numbers.isEmpty()) {
        if (error)
            error->prepend(QStringLiteral("Windows could not say where the window is: "));
        return QPoint(-1, -1);
    }
    return QPoint(numbers[0], numbers[1]);
}

QSize Game::Win32ClientSize(QString *error) const
{
    // The error must not be null here, whereas WindowCorner accepts null.
    const QList<int> numbers = AskWindows({QStringLiteral("client")}, 2, error);
    if (numbers.isEmpty()) {
        error->prepend(QStringLiteral("Windows could not say how large the client area is: "));
        return QSize();
    }
    return QSize(numbers[0], numbers[1]);
}

QList<int> Game::AskWindows(const QStringList &arguments, int count, QString *error) const
{
    QProcess helper;
    helper.setProcessEnvironment(session.Environment());
    QByteArray said;
    QList<int> numbers;
    // The helper is run anew on each poll until it exits with 0 and prints exactly the wanted
    // count of words. Its stderr is joined to its output, so a message there changes the count and
    // is also what the caller gets as the error. No output still splits into one empty word, which
    // neither count in use, 4 or 2, accepts. An attempt begun just before the deadline may wait as
    // long again.
    const bool answered = WaitUntil([&] {
        helper.start(qEnvironmentVariable("VANTOREX_WINE"),
                     QStringList(qEnvironmentVariable("VANTOREX_WINDOW_RECT")) + arguments);
        helper.waitForFinished(DeadlineMs());
        said = helper.readAllStandardOutput() + helper.readAllStandardError();
        const QList<QByteArray> words = said.simplified().split(' ');
        if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0
            || words.size() != count)
            return false;
        numbers.clear();
        for (const QByteArray &word : words)
            numbers.append(word.toInt());
        return true;
    });
    if (!answered) {
        if (error)
            *error = QString::fromLocal8Bit(said.trimmed());
        return {};
    }
    return numbers;
}

QImage Game::Board() const
{
    return session.Grab(QRect(Origin(), QSize(505, 505)));
}

QImage Game::Client() const
{
    return session.Grab(QRect(Origin(), session.Windows().Geometry(window).size()));
}

Look Game::Cell(int row, int column) const
{
    return LookOf(Board(), row, column);
}

QPoint Game::CellCentre(int row, int column) const
{
    // The centre is rounded down: cell 1,1 spans 20 to 49, so the point is 34,34 from the client
    // area's origin.
    return Origin() + CellRect(row, column).center();
}

void Game::Press(int row, int column, int button)
{
    session.Input().Click(CellCentre(row, column), button);
}

bool Game::WaitFor(int row, int column, QRgb colour)
{
    return WaitUntil([&] { return Cell(row, column).colour == colour; });
}

bool Game::WaitUntilChanged(int row, int column)
{
    // Only the colour counts, so a caption appearing on a silver cell is not a change, and a cell
    // that is already another colour returns at once.
    return WaitUntil([&] { return Cell(row, column).colour != Silver; });
}

int Game::Close()
{
    session.Windows().RequestClose(window);
    // After -1 the process may still be running, and the destructor then kills it.
    if (!process.waitForFinished(DeadlineMs()))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

qint64 Game::ResidentKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The prefix is six characters long; a line with 51234 kB after it leaves 51234 once
        // trimmed and split.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
