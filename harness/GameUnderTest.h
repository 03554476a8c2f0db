#pragma once

#include "XSession.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr int LeftButton = 1;
constexpr int MiddleButton = 2;
constexpr int RightButton = 3;

// Polls the condition until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = DeadlineMs());
QRect CellRect(int row, int column);
// The program under test: the build's own, or VANTOREX_PROGRAM where that is set.
QString GameProgram();
// A Windows build of the game runs through the loader VANTOREX_WINE names.
bool UnderWine();

// What a cell shows: its colour, read away from the caption, and whether it has a caption.
struct Look
{
    QRgb colour = 0;
    bool caption = false;
    QImage pixels;

    bool operator==(const Look &other) const
    {
        return colour == other.colour && caption == other.caption;
    }
};

Look LookOf(const QImage &board, int row, int column);
QString Describe(const Look &look);
// Describes the first cell, in reading order, for which the check fails; "" when none does.
QString FirstCellFailing(const QImage &board,
                         const std::function<bool(int row, int column, const Look &)> &check);

// The first pixel of a 505 x 505 board that is not where a covered board has it: silver cells,
// the given background everywhere else; "" when there is none.
QString CoveredBoardMismatch(const QImage &board, QRgb background);
// The same for a whole client area, with only the background beyond the board, where the system
// shows every pixel of the game as a square of SCALE x SCALE pixels; when it does, only the
// pixels away from an edge between two colours are compared, as a scaled window is smoothed.
QString ScaledClientMismatch(const QImage &client, QRgb background, int scale);

// One run of the real program on the session's screen; killed if still running at the end.
class Game
{
public:
    // With its output forwarded, what the game writes to stderr is kept, to tell why it failed
    // where it does, and passed on at the end.
    explicit Game(XSession &session, const QStringList &arguments = {},
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedOutputChannel);
    // The same, in an environment of the test's own instead of the session's.
    Game(XSession &session, const QProcessEnvironment &environment,
         QProcess::ProcessChannelMode channels = QProcess::ForwardedOutputChannel);
    ~Game();

    // Waits for the window to be mapped and framed; returns an error or "".
    QString WaitForWindow();
    // The same, and for the covered board to be painted.
    QString WaitForBoard();

    QPoint Origin() const;
    // The corner of the window as the game places it: the window manager's frame, or under
    // Wine the Win32 window rectangle, as Windows reports it. Sets the error where it cannot
    // be read.
    QPoint WindowCorner(QString *error = nullptr) const;
    // Under Wine, the client area's size as Windows reports it to the game; sets the error where
    // it cannot be read.
    QSize Win32ClientSize(QString *error) const;
    QImage Board() const;
    // The whole client area, whatever its size.
    QImage Client() const;
    Look Cell(int row, int column) const;
    QPoint CellCentre(int row, int column) const;
    void Press(int row, int column, int button);

    // Presses are handled in order, so seeing the effect of one proves that every earlier
    // press has been handled.
    bool WaitFor(int row, int column, QRgb colour);
    bool WaitUntilChanged(int row, int column);

    // Closes the window through the window manager; the exit code, or -1 if it did not end
    // and -2 if it crashed.
    int Close();
    qint64 ResidentKiB() const;

    XSession &session;
    QProcess process;
    XSession::Window window = 0;

private:
    void Start(const QStringList &arguments);
    QString StderrWritten();
    // Whether the process still runs or how it ended, what it wrote to stderr, and its X windows.
    QString Situation();
    // The numbers window_rect.exe prints, run with the arguments, once it prints COUNT of them;
    // none, and the error set to what it said, where it never does.
    QList<int> AskWindows(const QStringList &arguments, int count, QString *error) const;

    unsigned long pid = 0;
    QTemporaryDir stderrDirectory;
};
