#include "Contrast.h"
#include "GameUnderTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Less the window, odd both ways, so that centring has a remainder to truncate.
const QSize ScreenSize(1030, 776);
const QPoint CentredCorner((1030 - 505) / 2, (776 - 505) / 2);

std::unique_ptr<XSession> StartSession(QSize size, QString *error,
                                       XSession::Server server = XSession::Server::Xvfb)
{
    auto session = std::make_unique<XSession>();
    *error = session->Start(size, server);
    return session;
}

double CaptionContrast(const Look &look)
{
    return StrongestContrast(look.pixels, look.colour);
}

QPoint FrameCorner(const XSession &session, const Game &game)
{
    return session.Windows().Geometry(session.Windows().Frame(game.window)).topLeft();
}

QString Point(QPoint at)
{
    return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
}

// Waits for the window manager to put the frame at the corner; "" once it has.
QString FrameReaches(const XSession &session, const Game &game, QPoint corner)
{
    if (WaitUntil([&] { return FrameCorner(session, game) == corner; }))
        return QString();
    return QStringLiteral("the frame is at %1, not at %2")
            .arg(Point(FrameCorner(session, game)), Point(corner));
}

// Makes sure the game has handled everything before this, then watches the frame for a
// second; "" if it stayed at the corner all along.
QString FrameStays(XSession &session, Game &game, QPoint corner)
{
    // Presses are handled in order, so the marker's coming and going proves that the game
    // is past whatever the window manager did before.
    for (QRgb colour : {Yellow, Silver}) {
        game.Press(1, 1, RightButton);
        if (!game.WaitFor(1, 1, colour))
            return QStringLiteral("the game did not answer a press");
    }
    QPoint seen = corner;
    WaitUntil(
            [&] {
                seen = FrameCorner(session, game);
                return seen != corner;
            },
            1000);
    if (seen == corner)
        return QString();
    return QStringLiteral("the frame went from %1 to %2").arg(Point(corner), Point(seen));
}

// The first pixel of a maximised client area that is not where it shows a covered board at the
// top-left corner and the background beside and below it; "" when there is none.
QString MaximisedMismatch(const QImage &client, QRgb background)
{
    const QString board = CoveredBoardMismatch(client.copy(0, 0, 505, 505), background);
    if (!board.isEmpty())
        return board;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = y < 505 ? 505 : 0; x < client.width(); ++x) {
            if (client.pixel(x, y) != background)
                return QStringLiteral("pixel %1 is not the background").arg(Point(QPoint(x, y)));
        }
    }
    return QString();
}

// WM_STATE's first item: 1 for a normal window, 3 for a minimised one.
bool WmStateIs(const XSession &session, const Game &game, unsigned long state)
{
    return session.Windows().Cardinals(game.window, "WM_STATE").value(0) == state;
}

} // namespace

class TestDesktops : public QObject
{
    Q_OBJECT

private slots:
    void darkSchemeKeepsCaptionsReadable();
    void placedOnlyOnce();
    void severalMonitors_data();
    void severalMonitors();
    void deviceIndependentOfFontDpi();
    void desktopScaleFactorScalesTheWindow_data();
    void desktopScaleFactorScalesTheWindow();
    void waylandSessionRunsOnX();
    void startupMessagesStillShow();
    void noDisplay_data();
    void noDisplay();
    void gameThatEndsIsToldAtOnce();
};

void TestDesktops::darkSchemeKeepsCaptionsReadable()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The colour scheme as a desktop's settings tool writes it.
    QTemporaryDir config;
    const QString tool = QStringLiteral("qt%1ct").arg(QT_VERSION_MAJOR);
    const QString scheme = QStringLiteral("/usr/share/%1/colors/darker.conf").arg(tool);
    QVERIFY2(QFile::exists(scheme), qPrintable(scheme + QStringLiteral(" is missing")));
    QDir(config.path()).mkpath(tool);
    QFile settings(config.filePath(tool + QLatin1Char('/') + tool + QStringLiteral(".conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Appearance]\ncustom_palette=true\ncolor_scheme_path=" + scheme.toUtf8()
                   + "\n");
    settings.close();
    QProcessEnvironment environment = session->Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), tool);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());

    Game game(*session, environment);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The scheme's dark button face shows in the margins, so the scheme is in force.
    QCOMPARE(game.Board().pixel(5, 5), qRgb(0x42, 0x42, 0x45));

    bool sawCount = false, sawMine = false;
    for (int i = 1; i <= 15 && !(sawCount && sawMine); ++i) {
        for (int j = 1; j <= 15 && !(sawCount && sawMine); ++j) {
            if (game.Cell(i, j).colour != Silver)
                continue;
            game.Press(i, j, LeftButton);
            QVERIFY(game.WaitUntilChanged(i, j));
            const Look look = game.Cell(i, j);
            if (!look.caption)
                continue;
            sawCount = sawCount || look.colour == White;
            sawMine = sawMine || look.colour == Red;
            QVERIFY2(CaptionContrast(look) >= 4.5,
                     qPrintable(QStringLiteral("cell %1,%2: %3 has contrast %4:1")
                                        .arg(i)
                                        .arg(j)
                                        .arg(Describe(look))
                                        .arg(CaptionContrast(look))));
            if (look.colour == Red) {
                // The mine marked: its "X" on yellow.
                game.Press(i, j, RightButton);
                QVERIFY(game.WaitFor(i, j, Yellow));
                QVERIFY(CaptionContrast(game.Cell(i, j)) >= 4.5);
            }
        }
    }
    QVERIFY(sawCount);
    QVERIFY(sawMine);
    QCOMPARE(game.Close(), 0);
}

void TestDesktops::placedOnlyOnce()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Game game(*session);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage board = game.Board();
    const QRgb background = board.pixel(0, 0);
    const QVector<unsigned long> extents =
            session->Windows().Cardinals(game.window, "_NET_FRAME_EXTENTS");
    QCOMPARE(extents.size(), 4);
    const QPoint frameOffset = QPoint(int(extents[0]), int(extents[2]));
    QCOMPARE(game.WindowCorner(), CentredCorner);

    // Moved: the window stays where it was put, its cells with it.
    const QPoint moved(40, 30);
    session->Windows().RequestMoveResize(game.window, QRect(moved, QSize(505, 505)));
    error = FrameReaches(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(game.Origin(), moved + frameOffset);
    QVERIFY(WaitUntil([&] { return game.Board() == board; }));
    error = FrameStays(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Minimised and restored: back where it was, not centred again.
    session->Windows().RequestMinimized(game.window);
    QVERIFY2(WaitUntil([&] {
                 return WmStateIs(*session, game, 3) && !session->Windows().IsShown(game.window);
             }),
             "the window manager did not minimise the window");
    session->Windows().RequestActive(game.window);
    QVERIFY2(WaitUntil([&] {
                 return WmStateIs(*session, game, 1) && session->Windows().IsShown(game.window);
             }),
             "the window manager did not restore the window");
    QVERIFY(WaitUntil([&] { return game.Board() == board; }));
    error = FrameStays(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Maximised: the board keeps the top-left corner and the rest shows the background.
    session->Windows().RequestMaximized(game.window, true);
    QVERIFY(WaitUntil([&] { return session->Windows().Geometry(game.window).width() > 505; }));
    QString shown;
    WaitUntil([&] {
        shown = MaximisedMismatch(game.Client(), background);
        return shown.isEmpty();
    });
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("maximised, with the frame at %1: %2")
                                                 .arg(Point(FrameCorner(*session, game)), shown)));
    session->Windows().RequestMaximized(game.window, false);
    QVERIFY(WaitUntil(
            [&] { return session->Windows().Geometry(game.window).size() == QSize(505, 505); }));
    error = FrameReaches(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = FrameStays(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Made smaller: the board is clipped, with no scroll bars.
    session->Windows().RequestMoveResize(game.window, QRect(moved, QSize(300, 200)));
    QVERIFY(WaitUntil(
            [&] { return session->Windows().Geometry(game.window).size() == QSize(300, 200); }));
    QVERIFY(WaitUntil([&] { return game.Client() == board.copy(0, 0, 300, 200); }));
    error = FrameStays(*session, game, moved);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // And the cells still answer where they are shown.
    game.Press(2, 2, RightButton);
    QVERIFY(game.WaitFor(2, 2, Yellow));
    QCOMPARE(game.Close(), 0);
}

void TestDesktops::severalMonitors_data()
{
    QTest::addColumn<QString>("primary");

    QTest::newRow("primary on the left") << "left";
    QTest::newRow("primary on the right") << "right";
}

// One 1824 x 768 screen as two monitors, 1024 x 768 at 0,0 and 800 x 600 at 1024,0. Centring on
// the primary monitor alone would put the frame at 259,131 or at 1171,47. Qt 5.15 reads the
// server's outputs rather than its monitors, and so sees one screen with the same bounds.
void TestDesktops::severalMonitors()
{
    QFETCH(QString, primary);

    QString error;
    const std::unique_ptr<XSession> session =
            StartSession(QSize(1824, 768), &error, XSession::Server::XorgDummy);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The dummy driver's one output, which is the primary output, joins the primary monitor;
    // the other monitor has none.
    const QString xrandr = QStringLiteral("xrandr");
    const auto setMonitor = [&](const char *monitor, const char *geometry) {
        const bool isPrimary = primary == QLatin1String(monitor);
        return session->Run(xrandr,
                            {QStringLiteral("--setmonitor"),
                             (isPrimary ? QStringLiteral("*") : QString()) + QLatin1String(monitor),
                             QLatin1String(geometry),
                             isPrimary ? QStringLiteral("DUMMY0") : QStringLiteral("none")});
    };
    QVERIFY(setMonitor("left", "1024/270x768/203+0+0"));
    QVERIFY(setMonitor("right", "800/211x600/159+1024+0"));
    QByteArray listed;
    QVERIFY(session->Run(xrandr, {QStringLiteral("--listmonitors")}, &listed));
    const QString monitors = QString::fromLatin1(listed);
    QVERIFY2(monitors.startsWith(QLatin1String("Monitors: 2\n")), qPrintable(monitors));
    QVERIFY2(monitors.contains(QLatin1String(" *") + primary + QLatin1Char(' ')),
             qPrintable(monitors));

    Game game(*session);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(FrameCorner(*session, game), QPoint(659, 131));
    QCOMPARE(game.Close(), 0);
}

void TestDesktops::deviceIndependentOfFontDpi()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    session->SetResources("Xft.dpi:\t192\n");
    // Qt 6 scales by the font DPI unless told not to; Qt 5 only when asked, as some desktops do.
    QProcessEnvironment environment = session->Environment();
    environment.insert(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"), QStringLiteral("1"));
    Game game(*session, environment);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(session->Windows().Geometry(game.window).size(), QSize(505, 505));
    const QImage board = game.Board();
    const QString misplaced = CoveredBoardMismatch(board, board.pixel(0, 0));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    QCOMPARE(game.Close(), 0);
}

void TestDesktops::desktopScaleFactorScalesTheWindow_data()
{
    QTest::addColumn<QString>("variable");

    QTest::newRow("QT_SCALE_FACTOR") << "QT_SCALE_FACTOR";
    // A bare factor applies to the first screen, the only one here.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS") << "QT_SCREEN_SCALE_FACTORS";
}

void TestDesktops::desktopScaleFactorScalesTheWindow()
{
    QFETCH(QString, variable);

    QString error;
    const std::unique_ptr<XSession> session = StartSession(QSize(1280, 1100), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QProcessEnvironment environment = session->Environment();
    environment.insert(variable, QStringLiteral("2"));
    Game game(*session, environment);
    error = game.WaitForWindow();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(session->Windows().Geometry(game.window).size(), QSize(1010, 1010));
    // The first cell covers 40..99 and its neighbour starts at 102.
    QVERIFY(WaitUntil([&] { return game.Client().pixel(99, 99) == Silver; }));
    const QImage client = game.Client();
    QVERIFY(client.pixel(39, 39) != Silver);
    QCOMPARE(client.pixel(40, 40), Silver);
    QCOMPARE(client.pixel(99, 99), Silver);
    QVERIFY(client.pixel(100, 99) != Silver);
    QCOMPARE(client.pixel(102, 40), Silver);
    QCOMPARE(game.Close(), 0);
}

void TestDesktops::waylandSessionRunsOnX()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A Wayland compositor beside the X server, as in a Wayland session with Xwayland.
    QProcess compositor;
    QProcessEnvironment environment = session->Environment();
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    compositor.setStandardOutputFile(QProcess::nullDevice());
    const QString socket = QStringLiteral("wayland-vantorex");
    compositor.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0")});
    QVERIFY2(compositor.waitForStarted(DeadlineMs()), qPrintable(compositor.errorString()));
    const QString socketPath = session->RuntimeDirectory() + QLatin1Char('/') + socket;
    QVERIFY2(WaitUntil([&] { return QFile::exists(socketPath); }),
             "weston did not open its socket");

    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    Game game(*session, environment);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(FrameCorner(*session, game), CentredCorner);
    QCOMPARE(game.Close(), 0);
    compositor.terminate();
    compositor.waitForFinished(5000);
}

void TestDesktops::startupMessagesStillShow()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Qt warns of this while the application object is made, when its messages are held back.
    QProcessEnvironment environment = session->Environment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    Game game(*session, environment, QProcess::SeparateChannels);
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(game.Close(), 0);
    const QString shown = QString::fromLocal8Bit(game.process.readAllStandardError());
    QVERIFY2(shown.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")),
             qPrintable(QStringLiteral("the game printed \"%1\"").arg(shown)));
}

void TestDesktops::noDisplay_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");

    QTest::newRow("not set") << false << QString()
                             << "vantorex: no display to show the game on (DISPLAY is not set)";
    QTest::newRow("empty") << true << QString() << "vantorex: cannot open the X display \"\"";
    QTest::newRow("no server there") << true << ":987"
                                     << "vantorex: cannot open the X display \":987\"";
    QTest::newRow("garbage") << true << "garbage"
                             << "vantorex: cannot open the X display \"garbage\"";
}

void TestDesktops::noDisplay()
{
    QFETCH(bool, set);
    QFETCH(QString, display);
    QFETCH(QString, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without XDG_RUNTIME_DIR Qt has a warning of its own to print, which the line replaces.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    if (set)
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(GameProgram(), QStringList());
    QVERIFY(game.waitForFinished(DeadlineMs()));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(game.readAllStandardError()), expected + QLatin1Char('\n'));
    QCOMPARE(game.readAllStandardOutput(), QByteArray());
}

// The checks' wait for the window stops when the game ends, and says how it ended, rather than
// waiting out the deadline for a window that can no longer come.
void TestDesktops::gameThatEndsIsToldAtOnce()
{
    QString error;
    const std::unique_ptr<XSession> session = StartSession(ScreenSize, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QProcessEnvironment environment = session->Environment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
    Game game(*session, environment, QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    error = game.WaitForWindow();
    QVERIFY2(error.contains(QStringLiteral("it ended with status 1;")), qPrintable(error));
    QVERIFY2(clock.elapsed() < DeadlineMs() / 2,
             qPrintable(QStringLiteral("the wait went on for %1 ms after the game had ended")
                                .arg(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestDesktops)
#include "tst_desktops.moc"
