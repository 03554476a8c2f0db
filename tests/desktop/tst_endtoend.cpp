#include "GameUnderTest.h"

#include <QSettings>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace {

// Less the window, odd both ways, so that centring has a remainder to truncate.
const QSize ScreenSize(1030, 776);

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowIsTitledSizedAndCentred();
    void coveredBoardOnTheBackground();
    void boardUnscaledAtAnyResolution();
    void leftPressesUncoverByTheRules();
    void rightMiddleDoubleAndGapPresses();
    void secondButtonGoesToTheHeldCell();
    void argumentsChangeNothing();
    void keyboardChangesNothing();
    void closingEndsWithStatusZero();

private:
    std::unique_ptr<XSession> session;
};

void TestEndToEnd::initTestCase()
{
    session = std::make_unique<XSession>();
    const QString error = session->Start(ScreenSize);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(session->ScreenSize(), ScreenSize);
}

void TestEndToEnd::windowIsTitledSizedAndCentred()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(session->Windows().Utf8Property(game.window, "_NET_WM_NAME"),
             QStringLiteral("Vantorex"));
    QCOMPARE(session->Windows().Utf8Property(game.window, "WM_NAME"), QStringLiteral("Vantorex"));
    QCOMPARE(session->Windows().Geometry(game.window).size(), QSize(505, 505));

    // The window's outer corner sits where centring a 505 x 505 window puts it.
    const QPoint corner((ScreenSize.width() - 505) / 2, (ScreenSize.height() - 505) / 2);
    const QVector<unsigned long> extents =
            session->Windows().Cardinals(game.window, "_NET_FRAME_EXTENTS");
    QCOMPARE(extents.size(), 4);
    const QPoint frameCorner =
            session->Windows().Geometry(session->Windows().Frame(game.window)).topLeft();
    QCOMPARE(game.Origin() - QPoint(int(extents[0]), int(extents[2])), frameCorner);
    QVERIFY(extents[2] > 0);
    QString unread;
    const QPoint windowCorner = game.WindowCorner(&unread);
    QVERIFY2(unread.isEmpty(), qPrintable(unread));
    QCOMPARE(windowCorner, corner);
    if (!UnderWine()) {
        // Docks pair the window with the desktop entry through the window's class.
        QSettings entry(QStringLiteral(VANTOREX_DESKTOP_FILE), QSettings::IniFormat);
        const QString wmClass =
                entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
        QVERIFY(!wmClass.isEmpty());
        QCOMPARE(session->Windows().WmClass(game.window), QStringLiteral("vantorex ") + wmClass);
    }

    // _NET_WM_ICON holds width, height and the pixels of each image in turn.
    const QVector<unsigned long> icon = session->Windows().Cardinals(game.window, "_NET_WM_ICON");
    std::set<unsigned long> sizes;
    for (int at = 0; at + 2 <= icon.size();) {
        const int size = int(icon[at]);
        QCOMPARE(int(icon[at + 1]), size);
        QVERIFY(at + 2 + size * size <= icon.size());
        sizes.insert(ulong(size));
        // Each image shows the committed drawing of its size.
        const QImage drawn = QImage(QStringLiteral(VANTOREX_ICON_DIR "/vantorex-%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(size, size));
        for (int k = 0; k < size * size; ++k) {
            const QRgb shown = QRgb(icon[at + 2 + k]);
            const QRgb expected = drawn.pixel(k % size, k / size);
            // Compared premultiplied, as the toolkit keeps icons that way.
            const QRgb a = qPremultiply(shown), b = qPremultiply(expected);
            const bool alike = qAbs(qAlpha(a) - qAlpha(b)) <= 1 && qAbs(qRed(a) - qRed(b)) <= 1
                               && qAbs(qGreen(a) - qGreen(b)) <= 1
                               && qAbs(qBlue(a) - qBlue(b)) <= 1;
            if (!alike)
                QFAIL(qPrintable(QStringLiteral("icon %1: pixel %2 is #%3, drawn #%4")
                                         .arg(size)
                                         .arg(k)
                                         .arg(shown, 8, 16, QLatin1Char('0'))
                                         .arg(expected, 8, 16, QLatin1Char('0'))));
        }
        at += 2 + size * size;
    }
    // The sizes a window manager draws; larger ones come from the installed icon theme. Windows
    // takes a small and a large icon from the window, and Wine passes on both.
    if (UnderWine())
        QCOMPARE(sizes, (std::set<unsigned long>{16, 32}));
    else
        QCOMPARE(sizes, (std::set<unsigned long>{16, 32, 48, 64}));

    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::coveredBoardOnTheBackground()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(session->Windows().Geometry(game.window).size(), QSize(505, 505));
    const QImage board = game.Board();
    const QRgb background = board.pixel(0, 0);
    QVERIFY(background != Silver);
    const QString uncovered = FirstCellFailing(board, [](int, int, const Look &look) {
        return look.colour == Silver && !look.caption;
    });
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered));
    // Every pixel outside the cells shows the window's background.
    const QString misplaced = CoveredBoardMismatch(board, background);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::boardUnscaledAtAnyResolution()
{
    Game game(*session);
    QString error = game.WaitForWindow();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The game asks for a 505 x 505 client area and draws it in device pixels. Wine at a high
    // resolution frames it either unscaled, larger by the difference between the frame it draws
    // and the one it tells an unaware program of, or, in some set-ups, scaled as a whole, as
    // Windows scales a program unaware of the resolution: then the screen shows each of the
    // client area's pixels as a square, as much of it as the screen holds. Whichever it does,
    // the game's own pixels are the covered board at the top-left corner, with only the
    // background beyond it.
    const QSize shown = session->Windows().Geometry(game.window).size();
    QSize asked = shown;
    int scale = 1;
    if (UnderWine()) {
        asked = game.Win32ClientSize(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        scale = qMax(1, shown.width() / asked.width());
        QVERIFY2(shown.width() == scale * asked.width() && shown.height() <= scale * asked.height(),
                 qPrintable(QStringLiteral("Windows gives the client area as %1 x %2, and the "
                                           "screen shows it as %3 x %4")
                                    .arg(asked.width())
                                    .arg(asked.height())
                                    .arg(shown.width())
                                    .arg(shown.height())));
    }
    // Windows keeps a scaled window within the screen, so there it may show less than the
    // board's height.
    QVERIFY2(asked.width() >= 505 && (asked.height() >= 505 || scale > 1),
             qPrintable(QStringLiteral("the client area is %1 x %2, shown as %3 x %4")
                                .arg(asked.width())
                                .arg(asked.height())
                                .arg(shown.width())
                                .arg(shown.height())));
    QImage client;
    QString misplaced;
    const bool painted = WaitUntil([&] {
        client = game.Client();
        misplaced = ScaledClientMismatch(client, client.pixel(0, 0), scale);
        return misplaced.isEmpty();
    });
    QVERIFY2(painted,
             qPrintable(QStringLiteral("the %1 x %2 client area, showing the game's pixels at a "
                                       "scale of %3, is not the covered board: %4")
                                .arg(client.width())
                                .arg(client.height())
                                .arg(scale)
                                .arg(misplaced)));
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::leftPressesUncoverByTheRules()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    using Cell = std::pair<int, int>;
    std::map<Cell, std::set<Cell>> regions;
    QImage board = game.Board();
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            if (LookOf(board, i, j).colour != Silver)
                continue;
            // A double click uncovers twice, which shows the same as once.
            if ((i + j) % 3 == 0)
                session->Input().DoubleClick(game.CellCentre(i, j), LeftButton);
            else
                game.Press(i, j, LeftButton);
            QVERIFY2(game.WaitUntilChanged(i, j),
                     qPrintable(QStringLiteral("cell %1,%2 did not react").arg(i).arg(j)));
            const QImage after = game.Board();
            std::set<Cell> opened;
            for (int r = 1; r <= 15; ++r) {
                for (int c = 1; c <= 15; ++c) {
                    if (LookOf(board, r, c).colour == Silver
                        && LookOf(after, r, c).colour != Silver)
                        opened.insert({r, c});
                }
            }
            const Look look = LookOf(after, i, j);
            if (look.colour == White && !look.caption)
                regions[{i, j}] = opened;
            else
                QCOMPARE(opened, (std::set<Cell>{{i, j}}));
            board = after;
        }
    }

    // Every cell is now uncovered: read the mines back and judge every other cell by them.
    std::set<Cell> mines;
    const QString covered = FirstCellFailing(board, [&mines](int i, int j, const Look &look) {
        if (look.colour == Red)
            mines.insert({i, j});
        return look.colour == White || (look.colour == Red && look.caption);
    });
    QVERIFY2(covered.isEmpty(), qPrintable(covered));
    QVERIFY(!mines.empty() && mines.size() <= 15);

    std::map<int, QImage> glyphs;
    std::set<Cell> empty;
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            if (mines.count({i, j}))
                continue;
            int around = 0;
            for (int di = -1; di <= 1; ++di) {
                for (int dj = -1; dj <= 1; ++dj)
                    around += (di || dj) && mines.count({i + di, j + dj});
            }
            const Look look = LookOf(board, i, j);
            QCOMPARE(look.caption, around > 0);
            if (around == 0) {
                empty.insert({i, j});
                continue;
            }
            // Cells with the same count show the same digit, and different counts differ.
            auto known = glyphs.find(around);
            if (known == glyphs.end()) {
                for (const auto &other : glyphs)
                    QVERIFY(other.second != look.pixels);
                glyphs[around] = look.pixels;
            } else {
                QVERIFY(known->second == look.pixels);
            }
        }
    }

    // Each press on an empty cell opened exactly its side-by-side region of empty cells.
    for (const auto &region : regions) {
        std::set<Cell> expected{region.first};
        std::vector<Cell> todo{region.first};
        while (!todo.empty()) {
            const Cell cell = todo.back();
            todo.pop_back();
            for (const Cell &next :
                 {Cell{cell.first - 1, cell.second}, Cell{cell.first, cell.second + 1},
                  Cell{cell.first + 1, cell.second}, Cell{cell.first, cell.second - 1}}) {
                if (empty.count(next) && expected.insert(next).second)
                    todo.push_back(next);
            }
        }
        QCOMPARE(region.second, expected);
    }
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::rightMiddleDoubleAndGapPresses()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    game.Press(3, 3, RightButton);
    QVERIFY(game.WaitFor(3, 3, Yellow));
    game.Press(3, 3, RightButton);
    QVERIFY(game.WaitFor(3, 3, Silver));

    // Each press of a double click toggles once, so the cell ends as it began.
    session->Input().DoubleClick(game.CellCentre(5, 5), RightButton);
    game.Press(5, 7, MiddleButton);
    const QPoint origin = game.Origin();
    for (const QPoint gap :
         {QPoint(50, 115), QPoint(65, 143), QPoint(143, 143), QPoint(10, 10), QPoint(495, 300)}) {
        session->Input().Click(origin + gap, LeftButton);
        session->Input().Click(origin + gap, RightButton);
    }
    // The marker proves that every press before it has been handled.
    game.Press(15, 15, RightButton);
    QVERIFY(game.WaitFor(15, 15, Yellow));
    const QString changed = FirstCellFailing(game.Board(), [](int i, int j, const Look &look) {
        return (i == 15 && j == 15) || (look.colour == Silver && !look.caption);
    });
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    // Marks toggle on an uncovered cell without touching its caption.
    game.Press(10, 10, LeftButton);
    QVERIFY(game.WaitUntilChanged(10, 10));
    const Look uncovered = game.Cell(10, 10);
    game.Press(10, 10, RightButton);
    QVERIFY(game.WaitFor(10, 10, Yellow));
    QCOMPARE(game.Cell(10, 10).caption, uncovered.caption);
    game.Press(10, 10, RightButton);
    QVERIFY(game.WaitFor(10, 10, Silver));
    QCOMPARE(game.Cell(10, 10).caption, uncovered.caption);

    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::secondButtonGoesToTheHeldCell()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    session->Input().MoveTo(game.CellCentre(8, 8));
    session->Input().Press(LeftButton);
    QVERIFY(game.WaitUntilChanged(8, 8));
    const QImage before = game.Board();
    session->Input().MoveTo(game.CellCentre(8, 10));
    session->Input().Press(RightButton);
    session->Input().Release(RightButton);
    session->Input().Release(LeftButton);
    // Nothing has marked a cell yet, so the marker turns yellow whatever the first press opened.
    game.Press(15, 15, RightButton);
    QVERIFY(game.WaitFor(15, 15, Yellow));

    const QImage after = game.Board();
    QCOMPARE(LookOf(after, 8, 8).colour, Yellow);
    QCOMPARE(LookOf(after, 8, 8).caption, LookOf(before, 8, 8).caption);
    const QString changed = FirstCellFailing(after, [&before](int i, int j, const Look &look) {
        return (i == 8 && j == 8) || (i == 15 && j == 15) || look == LookOf(before, i, j);
    });
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::argumentsChangeNothing()
{
    Game plain(*session);
    QString error = plain.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QPoint origin = plain.Origin();
    const QImage board = plain.Board();
    QCOMPARE(plain.Close(), 0);

    Game game(*session,
              {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
               QStringLiteral("windows"), QStringLiteral("-geometry"),
               QStringLiteral("100x100+0+0"), QStringLiteral("-reverse"), QStringLiteral("-title"),
               QStringLiteral("Other")});
    error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(session->Windows().Utf8Property(game.window, "_NET_WM_NAME"),
             QStringLiteral("Vantorex"));
    QCOMPARE(session->Windows().Geometry(game.window).size(), QSize(505, 505));
    QCOMPARE(game.Origin(), origin);
    QCOMPARE(game.Board(), board);
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::keyboardChangesNothing()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    session->Windows().RequestActive(game.window);
    // Some widgets answer keys for what lies under the pointer, so it rests on a cell.
    session->Input().MoveTo(game.CellCentre(8, 8));
    const QImage before = game.Board();

    session->Input().Type(
            {QStringLiteral("Return"),    QStringLiteral("space"),      QStringLiteral("Tab"),
             QStringLiteral("Up"),        QStringLiteral("Down"),       QStringLiteral("Left"),
             QStringLiteral("Right"),     QStringLiteral("Home"),       QStringLiteral("End"),
             QStringLiteral("Menu"),      QStringLiteral("Escape"),     QStringLiteral("F1"),
             QStringLiteral("a"),         QStringLiteral("x"),          QStringLiteral("1"),
             QStringLiteral("KP_Enter"),  QStringLiteral("KP_5"),       QStringLiteral("KP_Add"),
             QStringLiteral("KP_Divide"), QStringLiteral("KP_Multiply")});
    session->Input().Type({QStringLiteral("F10"), QStringLiteral("Return")},
                          {QStringLiteral("Shift_L")});
    session->Input().Type({QStringLiteral("space"), QStringLiteral("Right")},
                          {QStringLiteral("Control_L")});

    // A mark put on and taken off again proves every key before it has been handled, and
    // leaves the board as it was.
    game.Press(15, 15, RightButton);
    QVERIFY(game.WaitFor(15, 15, Yellow));
    game.Press(15, 15, RightButton);
    QVERIFY(game.WaitFor(15, 15, Silver));
    const QImage after = game.Board();
    const QString changed = FirstCellFailing(after, [&before](int i, int j, const Look &look) {
        return look == LookOf(before, i, j);
    });
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(after, before);
    QCOMPARE(game.Close(), 0);
}

void TestEndToEnd::closingEndsWithStatusZero()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    game.Press(1, 1, LeftButton);
    game.Press(2, 2, RightButton);
    QVERIFY(game.WaitFor(2, 2, Yellow));
    QCOMPARE(game.Close(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
