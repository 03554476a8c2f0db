#include "AccessibleBoard.h"
#include "ReaderNotices.h"
#include "ReaderWords.h"
#include "Telling.h"
#include "TimeScale.h"
#include "Unit1.h"

#include <QAccessible>
#include <QScopeGuard>

#include <QtTest>

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <time.h>
#endif

using Position = std::pair<int, int>;
using Positions = std::set<Position>;
Q_DECLARE_METATYPE(Positions)

namespace {

// The smallest generator word that a draw below 15 maps to the given index.
quint32 WordFor(int index)
{
    return quint32(((quint64(index) << 32) + 14) / 15);
}

// Draws that put the mines on the given 1-based cells, in order, and count how often the
// board asked for one. A board that asks for more than these throws, so that a placement
// that keeps drawing fails at once instead of running on.
TForm1::MineDraws DrawsFor(const std::vector<Position> &mines, int *calls)
{
    std::vector<quint32> words;
    for (const Position &mine : mines) {
        words.push_back(WordFor(mine.first - 1));
        words.push_back(WordFor(mine.second - 1));
    }
    return [words, calls]() {
        if (size_t(*calls) >= words.size())
            throw std::length_error("the board drew more words than it was given");
        return words[size_t((*calls)++)];
    };
}

// The same clock the program seeds from, read the same way.
quint32 TickCount()
{
#if defined(Q_OS_WIN)
    return GetTickCount();
#else
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
#endif
}

Positions MinesOf(const TForm1 &form)
{
    Positions mines;
    for (const auto *cell : form.findChildren<TMineButton *>()) {
        if (cell->Value == -1)
            mines.insert({cell->y() / 31 + 1, cell->x() / 31 + 1});
    }
    return mines;
}

// The form's cell values in reading order.
QVector<qint32> ValuesOf(const TForm1 &form)
{
    QVector<qint32> values(225);
    for (const auto *cell : form.findChildren<TMineButton *>())
        values[cell->y() / 31 * 15 + cell->x() / 31] = cell->Value;
    return values;
}

// What a screen reader and the screen are told, in the order they are told it: "paint" for the
// pressed cell painted, "name" for its name change, "announce" for the announcement shown.
QStringList &Told()
{
    static QStringList told;
    return told;
}

void TellReader(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged && qobject_cast<TMineButton *>(event->object()))
        Told().append(QStringLiteral("name"));
    else if (event->type() == QAccessible::ObjectShow)
        Told().append(QStringLiteral("announce"));
}

class PaintLog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Told().append(QStringLiteral("paint"));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestBoardSetup : public QObject
{
    Q_OBJECT

private slots:
    void generatorIsMt19937_data();
    void generatorIsMt19937();
    void drawBelow_data();
    void drawBelow();
    void minePlacement_data();
    void minePlacement();
    void seedDecidesTheBoard();
    void seededFromTheGivenTick_data();
    void seededFromTheGivenTick();
    void systemTickCountIsTheSystemClock();
    void seededFromTheTickCount();
    void countsMatchTheMinesAround();
    void linksFollowTheGrid();
    void geometry();
    void windowEventsReachTheCellUnderThePointer();
    void screenReadersSeeAFrameOfCells();
    void aPressIsToldWithWhatItUncovered_data();
    void aPressIsToldWithWhatItUncovered();
    void readersHearOfAPressOnceItIsPainted_data();
    void readersHearOfAPressOnceItIsPainted();
};

void TestBoardSetup::generatorIsMt19937_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("expected");

    // Published outputs of the reference generator.
    QTest::newRow("5489 first") << 5489u << 1 << 3499211612u;
    QTest::newRow("5489 second") << 5489u << 2 << 581869302u;
    QTest::newRow("5489 third") << 5489u << 3 << 3890346734u;
    QTest::newRow("5489 fourth") << 5489u << 4 << 3586334585u;
    QTest::newRow("5489 ten-thousandth") << 5489u << 10000 << 4123659995u;
}

void TestBoardSetup::generatorIsMt19937()
{
    QFETCH(quint32, seed);
    QFETCH(int, index);
    QFETCH(quint32, expected);

    TForm1::MineDraws draws = TForm1::SeededDraws(seed);
    quint32 word = 0;
    for (int i = 0; i < index; ++i)
        word = draws();
    QCOMPARE(word, expected);
}

void TestBoardSetup::drawBelow_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << 0u << 15 << 0;
    QTest::newRow("largest word") << 0xFFFFFFFFu << 15 << 14;
    QTest::newRow("sixteen is not taken modulo") << 16u << 15 << 0;
    QTest::newRow("last word of the first fifteenth") << 0x11111111u << 15 << 0;
    QTest::newRow("first word of the second fifteenth") << 0x11111112u << 15 << 1;
    QTest::newRow("half") << 0x80000000u << 15 << 7;
    QTest::newRow("below one") << 0xFFFFFFFFu << 1 << 0;
    QTest::newRow("below two") << 0x80000000u << 2 << 1;
}

void TestBoardSetup::drawBelow()
{
    QFETCH(quint32, word);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(TForm1::DrawBelow(word, n), expected);
}

void TestBoardSetup::minePlacement_data()
{
    QTest::addColumn<std::vector<Position>>("draws");
    QTest::addColumn<Positions>("expected");

    std::vector<Position> distinct;
    Positions distinctSet;
    for (int k = 1; k <= 15; ++k) {
        distinct.push_back({k, 16 - k});
        distinctSet.insert({k, 16 - k});
    }
    QTest::newRow("fifteen different cells") << distinct << distinctSet;

    std::vector<Position> repeated(14, Position{5, 5});
    repeated.push_back({9, 12});
    QTest::newRow("repeats are not redrawn") << repeated << Positions{{5, 5}, {9, 12}};
    QTest::newRow("one cell drawn fifteen times")
            << std::vector<Position>(15, Position{15, 15}) << Positions{{15, 15}};
    QTest::newRow("row is drawn before column")
            << std::vector<Position>(15, Position{1, 15}) << Positions{{1, 15}};
}

void TestBoardSetup::minePlacement()
{
    QFETCH(std::vector<Position>, draws);
    QFETCH(Positions, expected);

    int calls = 0;
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(DrawsFor(draws, &calls));
    } catch (const std::length_error &error) {
        QFAIL(error.what());
    }
    QCOMPARE(calls, 2 * MineCount);
    QCOMPARE(MinesOf(*form), expected);
    for (const Position &mine : expected)
        QCOMPARE(Cells[mine.first][mine.second]->Value, -1);
}

void TestBoardSetup::seedDecidesTheBoard()
{
    TForm1 first(TForm1::SeededDraws(5489));
    const QVector<qint32> firstValues = ValuesOf(first);
    // floor(3499211612 * 15 / 2^32) + 1 = 13 and floor(581869302 * 15 / 2^32) + 1 = 3
    QCOMPARE(Cells[13][3]->Value, -1);

    TForm1 second(TForm1::SeededDraws(5489));
    QCOMPARE(ValuesOf(second), firstValues);

    TForm1 other(TForm1::SeededDraws(5490));
    QVERIFY(ValuesOf(other) != firstValues);
}

void TestBoardSetup::seededFromTheGivenTick_data()
{
    QTest::addColumn<quint32>("tick");
    QTest::newRow("zero") << 0u;
    QTest::newRow("the generator's default seed") << 5489u;
    QTest::newRow("about to wrap") << 0xFFFFFFFFu;
}

void TestBoardSetup::seededFromTheGivenTick()
{
    QFETCH(quint32, tick);
    int reads = 0;
    const TForm1 form(TForm1::TickSeededDraws([&reads, tick] {
        ++reads;
        return tick;
    }));
    QCOMPARE(reads, 1);
    QCOMPARE(ValuesOf(form), ValuesOf(TForm1(TForm1::SeededDraws(tick))));
}

void TestBoardSetup::systemTickCountIsTheSystemClock()
{
    // Readings inside one millisecond of the test's own clock pin the game's reading exactly.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const quint32 before = TickCount();
        const quint32 read = TForm1::SystemTickCount();
        const quint32 after = TickCount();
        if (before == after) {
            QCOMPARE(read, before);
            return;
        }
    }
    QFAIL("the clock never held still for three readings");
}

void TestBoardSetup::seededFromTheTickCount()
{
    const quint32 before = TickCount();
    TForm1 form;
    const quint32 after = TickCount();
    const QVector<qint32> values = ValuesOf(form);

    bool found = false;
    for (quint32 tick = before; tick != after + 1 && !found; ++tick)
        found = ValuesOf(TForm1(TForm1::SeededDraws(tick))) == values;
    QVERIFY2(found, qPrintable(QStringLiteral("no tick from %1 to %2 gives this board")
                                       .arg(before)
                                       .arg(after)));
}

void TestBoardSetup::countsMatchTheMinesAround()
{
    for (quint32 seed = 1; seed <= 200; ++seed) {
        TForm1 form(TForm1::SeededDraws(seed * 7919));
        const Positions mines = MinesOf(form);
        QVERIFY(!mines.empty() && mines.size() <= 15);
        for (int i = 1; i <= 15; ++i) {
            for (int j = 1; j <= 15; ++j) {
                int expected = 0;
                for (int di = -1; di <= 1; ++di) {
                    for (int dj = -1; dj <= 1; ++dj) {
                        if ((di || dj) && mines.count({i + di, j + dj}))
                            ++expected;
                    }
                }
                if (mines.count({i, j}))
                    expected = -1;
                QVERIFY2(Cells[i][j]->Value == expected,
                         qPrintable(QStringLiteral("seed %1, cell %2,%3: %4, expected %5")
                                            .arg(seed * 7919)
                                            .arg(i)
                                            .arg(j)
                                            .arg(Cells[i][j]->Value)
                                            .arg(expected)));
            }
        }
    }
}

void TestBoardSetup::linksFollowTheGrid()
{
    TForm1 form(TForm1::SeededDraws(1));
    QCOMPARE(Form1, &form);

    for (int k = 0; k <= 16; ++k) {
        QVERIFY(!Cells[0][k] && !Cells[16][k] && !Cells[k][0] && !Cells[k][16]);
    }
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const TMineButton *cell = Cells[i][j];
            QVERIFY(cell);
            QCOMPARE(cell->parent(), &form);
            QCOMPARE(cell->CellAbove, i > 1 ? Cells[i - 1][j] : nullptr);
            QCOMPARE(cell->CellRight, j < 15 ? Cells[i][j + 1] : nullptr);
            QCOMPARE(cell->CellBelow, i < 15 ? Cells[i + 1][j] : nullptr);
            QCOMPARE(cell->CellLeft, j > 1 ? Cells[i][j - 1] : nullptr);
        }
    }
    QCOMPARE(form.findChildren<TMineButton *>().size(), 225);
}

void TestBoardSetup::geometry()
{
    TForm1 form(TForm1::SeededDraws(1));

    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vantorex"));
    QCOMPARE(form.size(), QSize(505, 505));
    QCOMPARE(Cells[1][1]->geometry(), QRect(20, 20, 30, 30));
    QCOMPARE(Cells[1][2]->pos(), QPoint(51, 20));
    QCOMPARE(Cells[2][1]->pos(), QPoint(20, 51));
    QCOMPARE(Cells[15][15]->geometry(), QRect(454, 454, 30, 30));
    QCOMPARE(Cells[15][15]->geometry().right() + 1, 484);
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j)
            QCOMPARE(Cells[i][j]->geometry(), QRect(20 + 31 * (j - 1), 20 + 31 * (i - 1), 30, 30));
    }
}

void TestBoardSetup::windowEventsReachTheCellUnderThePointer()
{
    // A corner mine leaves (1,2) counting one and (8,8) empty inside a region of the board.
    int calls = 0;
    TForm1 form(DrawsFor(std::vector<Position>(15, Position{1, 1}), &calls));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, ScaledMs(5000)));
    QWindow *window = form.windowHandle();
    const auto centre = [](int i, int j) {
        return Cells[i][j]->geometry().center();
    };

    // The 1-pixel gaps between cells and the margins reach no cell.
    for (const QPoint gap :
         {QPoint(50, 25), QPoint(25, 50), QPoint(50, 50), QPoint(10, 10), QPoint(490, 490)}) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, gap);
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, gap);
    }
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j)
            QCOMPARE(Cells[i][j]->Color(), clSilver);
    }

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(1, 2));
    QCOMPARE(Cells[1][2]->Caption(), QStringLiteral("1"));
    QCOMPARE(Cells[1][2]->Color(), clWhite);

    // Each press of a double click toggles once.
    QTest::mouseDClick(window, Qt::RightButton, Qt::NoModifier, centre(5, 5));
    QCOMPARE(Cells[5][5]->Color(), clSilver);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre(5, 5));
    QCOMPARE(Cells[5][5]->Color(), clYellow);

    QTest::mouseClick(window, Qt::MiddleButton, Qt::NoModifier, centre(6, 6));
    QCOMPARE(Cells[6][6]->Color(), clSilver);

    // One press opens the whole empty region, marked cells in it included; only the cells
    // around the mine are not empty.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(8, 8));
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            const bool nearMine = i <= 2 && j <= 2;
            if (i == 1 && j == 2)
                continue;
            QCOMPARE(Cells[i][j]->Color(), nearMine ? clSilver : clWhite);
            QCOMPARE(Cells[i][j]->Caption(), QString());
        }
    }
}

void TestBoardSetup::screenReadersSeeAFrameOfCells()
{
    InstallAccessibility();
    TForm1 form(TForm1::SeededDraws(1));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vantorex"));
    // The cells, then the announcement of presses, silent until the first.
    QCOMPARE(window->childCount(), 226);
    using namespace ReaderWords;
    const auto covered = [](int row, int column) {
        return QString::fromStdString(Name(row, column, Covered));
    };
    QCOMPARE(window->child(0)->text(QAccessible::Name), covered(1, 1));
    QCOMPARE(QAccessible::queryAccessibleInterface(Cells[7][12])->text(QAccessible::Name),
             covered(7, 12));
    QCOMPARE(window->child(224)->text(QAccessible::Name), covered(15, 15));

    QAccessibleInterface *announcement = window->child(225);
    QVERIFY(announcement);
    QCOMPARE(announcement->role(), QAccessible::Notification);
    QVERIFY(announcement->state().invisible);
    QCOMPARE(announcement->parent()->object(), &form);
    QCOMPARE(window->indexOfChild(announcement), 225);
    QVERIFY(announcement->rect().isEmpty());

    // The frame's last child is the one announcement, and it says what it was last given.
    TAnnouncement *said = TAnnouncement::Of(&form);
    QCOMPARE(announcement->object(), said);
    said->Announce(QString::fromStdString(Announcement(Name(2, 3, Empty), 12)));
    QCOMPARE(window->child(225), announcement);
    QCOMPARE(announcement->text(QAccessible::Name),
             QString::fromStdString(Announcement(Name(2, 3, Empty), 12)));
    QVERIFY(!announcement->state().invisible);
    said->Announce(covered(1, 1));
    QCOMPARE(announcement->text(QAccessible::Name), covered(1, 1));
    QCOMPARE(window->childCount(), 226);
}

void TestBoardSetup::aPressIsToldWithWhatItUncovered_data()
{
    using namespace ReaderWords;
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<int>("uncovered");
    QTest::addColumn<QString>("told");

    // Mines at 1,1, 13,2 and 15,3: the corner at 15,1 is an empty cell on its own, and every
    // other empty cell is in one region of 207.
    QTest::newRow("a spread") << 8 << 8 << false << 207
                              << QString::fromStdString(Announcement(Name(8, 8, Empty), 207));
    QTest::newRow("one empty cell")
            << 15 << 1 << false << 1 << QString::fromStdString(Announcement(Name(15, 1, Empty), 1));
    QTest::newRow("a count") << 1 << 2 << false << 0
                             << QString::fromStdString(Name(1, 2, Uncovered("1")));
    QTest::newRow("a mine") << 13 << 2 << false << 0 << QString::fromStdString(Name(13, 2, Mine));
    QTest::newRow("a mark") << 1 << 1 << true << 0 << QString::fromStdString(Name(1, 1, Marked));
}

// What a reader is told of a press, as the desktop's cells and the web page's board both tell it:
// the pressed cell's name as the press left it and the number of cells it uncovered.
void TestBoardSetup::aPressIsToldWithWhatItUncovered()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, mark);
    QFETCH(int, uncovered);
    QFETCH(QString, told);

    std::vector<Position> mines(15, Position{1, 1});
    mines[1] = {13, 2};
    mines[2] = {15, 3};
    int calls = 0;
    TForm1 form(DrawsFor(mines, &calls));
    const auto opened = [] {
        int count = 0;
        for (int i = 1; i <= 15; ++i) {
            for (int j = 1; j <= 15; ++j)
                count += Cells[i][j]->Opened;
        }
        return count;
    };
    const Telling::Told press = Telling::Press(
            *Cells[row][column], mark ? Rules::Action::Mark : Rules::Action::Uncover, opened);
    QCOMPARE(press.uncovered, uncovered);
    QCOMPARE(QString::fromStdString(press.announcement), told);
}

void TestBoardSetup::readersHearOfAPressOnceItIsPainted_data()
{
    // Qt 5 has no meta-type for a mouse button, so the rows hold it as a number.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("told");
    // The mines in the corner make cell 1,2 a 1, so that uncovering it changes its caption.
    QTest::newRow("right, marking") << int(Qt::RightButton) << true;
    QTest::newRow("left, uncovering") << int(Qt::LeftButton) << true;
    QTest::newRow("middle, nothing") << int(Qt::MiddleButton) << false;
}

void TestBoardSetup::readersHearOfAPressOnceItIsPainted()
{
    QFETCH(int, button);
    QFETCH(bool, told);
    InstallAccessibility();
    // The ctest entry reader_order runs this where a reader listens, and Qt's bridge to it
    // comes up once it has found the reader's bus.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QSKIP("no screen reader listens here");
    QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, ScaledMs(5000)));
    QAccessible::installUpdateHandler(TellReader);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });

    int calls = 0;
    TForm1 form(DrawsFor(std::vector<Position>(15, Position{1, 1}), &calls));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, ScaledMs(5000)));
    TMineButton *cell = Cells[1][2];
    PaintLog paints;
    QTest::qWait(100);
    cell->installEventFilter(&paints);
    Told().clear();
    QTest::mouseClick(form.windowHandle(), Qt::MouseButton(button), Qt::NoModifier,
                      cell->geometry().center());
    // Whatever there is to tell is told within a few turns of the event loop.
    const bool announced = QTest::qWaitFor(
            [&] { return Told().contains(QStringLiteral("announce")); }, ScaledMs(2000));
    const QString order = Told().join(QStringLiteral(", "));
    QVERIFY2(announced == told, qPrintable(order));
    if (!told) {
        QVERIFY2(Told().isEmpty(), qPrintable(order));
        return;
    }
    // The cell's last name change, which the game sends, and the announcement come once the
    // cell is painted, and the announcement once.
    const int painted = Told().lastIndexOf(QStringLiteral("paint"));
    QVERIFY2(painted >= 0 && Told().lastIndexOf(QStringLiteral("name")) > painted
                     && Told().indexOf(QStringLiteral("announce")) > painted
                     && Told().count(QStringLiteral("announce")) == 1,
             qPrintable(order));
}

QTEST_MAIN(TestBoardSetup)
#include "tst_boardsetup.moc"
