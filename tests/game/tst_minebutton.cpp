/*
 * Builds small boards of real TMineButton cells from text pictures, plays presses on them and
 * compares colours, captions and spoken names with what is expected. Grid sets each cell's value
 * and its links to its neighbours, press sends letters and positions to MouseDown, and picture
 * reads the result back as text. Two tests take other ways in, Qt's mouse events and the
 * accessibility actions, to show that they reach the same behaviour. The accessibility tests
 * install their support before they ask for a cell's interface, and the contrast test swaps the
 * application's palette and puts it back.
 */
#include "AccessibleBoard.h"
#include "Contrast.h"
#include "ReaderWords.h"
#include "Unit1.h"

#include <QAccessible>

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A small hand-made board: values come straight from a picture ('*' is a mine), and only the
// orthogonal links are set, exactly as board setup sets them.
class Grid
{
public:
    // Cells are made in a first pass and linked in a second, because a cell's right and lower
    // neighbours do not exist yet when it is made. The picture needs at least one row, and its
    // rows must be equally long, since columns() looks at the first row alone.
    explicit Grid(const QStringList &values)
    {
        for (const QString &line : values) {
            std::vector<TMineButton *> row;
            for (QChar value : line) {
                // The owner widget is the parent and deletes the cells; the vectors only point to
                // them.
                auto *cell = new TMineButton(&owner);
                cell->Value = value == QLatin1Char('*') ? -1 : value.digitValue();
                // Cells are 30 pixels wide and high, so a step of 31 leaves a gap of one pixel.
                // The second cell of the first row lands at x = 20 + 31 = 51, y = 20.
                cell->Place(20 + 31 * int(row.size()), 20 + 31 * int(cells.size()));
                row.push_back(cell);
            }
            cells.push_back(row);
        }
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < columns(); ++c)
                at(r, c)->SetNeighbours(at(r - 1, c), at(r, c + 1), at(r + 1, c), at(r, c - 1));
        }
    }

    int rows() const { return int(cells.size()); }
    int columns() const { return int(cells.front().size()); }

    // Gives null outside the board, which is how border cells get their missing links: the top
    // left cell asks for row -1 and column -1 and has no neighbour above or to its left.
    TMineButton *at(int r, int c) const
    {
        if (r < 0 || c < 0 || r >= rows() || c >= columns())
            return nullptr;
        return cells[r][c];
    }

    // Each action is a button letter (l, r, m, x for an extra button) and the cell's row and
    // column, e.g. "r02 l00".
    void press(const QString &actions)
    {
        const QStringList list = actions.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &action : list) {
            Qt::MouseButton button = Qt::NoButton;
            switch (action.at(0).toLatin1()) {
            case 'l':
                button = Qt::LeftButton;
                break;
            case 'r':
                button = Qt::RightButton;
                break;
            case 'm':
                button = Qt::MiddleButton;
                break;
            default:
                button = Qt::XButton1;
                break;
            }
            // Row and column are one digit each, so only the first ten of either can be named, and
            // the position must be on the board, as at() gives null elsewhere. MouseDown is called
            // directly here, without a Qt event.
            at(action.at(1).digitValue(), action.at(2).digitValue())
                    ->MouseDown(button, Qt::NoModifier, 0, 0);
        }
    }

    // What a player sees, one two-letter cell at a time: the colour (Silver, White, Red,
    // Yellow) and the caption, '.' when empty.
    QStringList picture() const
    {
        QStringList lines;
        for (const auto &row : cells) {
            QStringList line;
            for (const TMineButton *cell : row)
                line << ColourLetter(cell->Color())
                                + (cell->Caption().isEmpty() ? QStringLiteral(".")
                                                             : cell->Caption());
            lines << line.join(QLatin1Char(' '));
        }
        return lines;
    }

private:
    static QString ColourLetter(QRgb colour)
    {
        switch (colour) {
        case clSilver:
            return QStringLiteral("S");
        case clWhite:
            return QStringLiteral("W");
        case clRed:
            return QStringLiteral("R");
        case clYellow:
            return QStringLiteral("Y");
        default:
            return QStringLiteral("?");
        }
    }

    QWidget owner;
    std::vector<std::vector<TMineButton *>> cells;
};

QString Words(const std::string &words)
{
    return QString::fromStdString(words);
}

} // namespace

class TestMineButton : public QObject
{
    Q_OBJECT

private slots:
    void startsCoveredWithItsLook();
    void placeSetsBoundsAndCursor();
    void countsAdjacentMines_data();
    void countsAdjacentMines();
    void presses_data();
    void presses();
    void pressEventsReachMouseDown();
    void captionReadableUnderAnyScheme_data();
    void captionReadableUnderAnyScheme();
    void screenReadersHearWhatTheCellShows_data();
    void screenReadersHearWhatTheCellShows();
    void screenReadersPressThroughActions_data();
    void screenReadersPressThroughActions();
};

void TestMineButton::startsCoveredWithItsLook()
{
    QWidget owner;
    auto *cell = new TMineButton(&owner);

    QCOMPARE(cell->parent(), &owner);
    QCOMPARE(cell->Color(), clSilver);
    QVERIFY(cell->autoFillBackground());
    QCOMPARE(cell->Caption(), QString());
    QVERIFY(cell->font().bold());
    QCOMPARE(cell->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(cell->font().pointSizeF(), QApplication::font().pointSizeF());
#if defined(Q_OS_WIN)
    // Windows has Tahoma, so the caption is drawn in it and not in a substitute.
    const QFontInfo drawn(cell->font());
    // QFontInfo tells which font was really found, while font() above only repeats what was asked
    // for.
    QCOMPARE(drawn.family(), QStringLiteral("Tahoma"));
    QVERIFY(drawn.bold());
#endif
    QCOMPARE(cell->alignment(), Qt::AlignCenter);
    QCOMPARE(cell->textFormat(), Qt::PlainText);
    QVERIFY(!cell->wordWrap());
    QCOMPARE(cell->Value, 0);
    QVERIFY(!cell->Opened);
    QVERIFY(!cell->CellAbove && !cell->CellRight && !cell->CellBelow && !cell->CellLeft);
}

void TestMineButton::placeSetsBoundsAndCursor()
{
    QWidget owner;
    // The cell lives on the stack although it has a parent, so it must be declared after the
    // owner: it is then destroyed first and leaves the owner's children. The other way round, the
    // owner would try to delete an object that was never on the heap.
    TMineButton cell(&owner);
    cell.Place(51, 20);

    QCOMPARE(cell.geometry(), QRect(51, 20, 30, 30));
    QCOMPARE(cell.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(owner.cursor().shape(), Qt::ArrowCursor);

    cell.SetCaption(QStringLiteral("8"));
    QCOMPARE(cell.size(), QSize(30, 30));
}

void TestMineButton::countsAdjacentMines_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");

    // From the corner, the cells to the right and diagonally below right are mines and the one
    // below is not, so two count. The mines in the last column and row are too far away.
    QTest::newRow("corner sees its three cells") << QStringList{"0**", "0**", "***"} << 0 << 0 << 2;
    QTest::newRow("corner with all three mined") << QStringList{"0*0", "**0", "000"} << 0 << 0 << 3;
    QTest::newRow("opposite corner") << QStringList{"***", "***", "**0"} << 2 << 2 << 3;
    QTest::newRow("edge sees five cells") << QStringList{"*0*", "***", "***"} << 0 << 1 << 5;
    QTest::newRow("left edge") << QStringList{"**0", "0**", "**0"} << 1 << 0 << 5;
    QTest::newRow("eight around") << QStringList{"***", "*0*", "***"} << 1 << 1 << 8;
    // The cell has no link to its diagonal cells, so finding these four takes more than looking
    // through its own four links.
    QTest::newRow("each diagonal") << QStringList{"*0*", "000", "*0*"} << 1 << 1 << 4;
    QTest::newRow("each orthogonal") << QStringList{"0*0", "*0*", "0*0"} << 1 << 1 << 4;
    QTest::newRow("two cells away do not count")
            << QStringList{"*000*", "00000", "00000", "00000", "*000*"} << 2 << 2 << 0;
    // A mine's value is -1 and must survive counting, even with eight mines around it.
    QTest::newRow("a mine stays a mine") << QStringList{"***", "***", "***"} << 1 << 1 << -1;
}

void TestMineButton::countsAdjacentMines()
{
    QFETCH(QStringList, board);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, expected);

    Grid grid(board);
    grid.at(row, column)->CountAdjacentMines();
    QCOMPARE(grid.at(row, column)->Value, expected);
}

void TestMineButton::presses_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QStringList>("expected");

    // Left presses by value, and again on what they uncovered.
    QTest::newRow("count") << QStringList{"3"} << "l00" << QStringList{"W3"};
    QTest::newRow("count twice") << QStringList{"3"} << "l00 l00" << QStringList{"W3"};
    QTest::newRow("eight") << QStringList{"8"} << "l00" << QStringList{"W8"};
    QTest::newRow("mine") << QStringList{"*"} << "l00" << QStringList{"RX"};
    QTest::newRow("mine twice") << QStringList{"*"} << "l00 l00" << QStringList{"RX"};
    QTest::newRow("empty") << QStringList{"0"} << "l00" << QStringList{"W."};
    QTest::newRow("empty twice") << QStringList{"0"} << "l00 l00" << QStringList{"W."};

    // Marking protects nothing, and marks toggle on any state without touching the caption.
    QTest::newRow("mark") << QStringList{"2"} << "r00" << QStringList{"Y."};
    QTest::newRow("mark twice") << QStringList{"2"} << "r00 r00" << QStringList{"S."};
    QTest::newRow("marked count") << QStringList{"2"} << "r00 l00" << QStringList{"W2"};
    QTest::newRow("marked mine") << QStringList{"*"} << "r00 l00" << QStringList{"RX"};
    QTest::newRow("marked empty") << QStringList{"0"} << "r00 l00" << QStringList{"W."};
    QTest::newRow("uncovered count marked") << QStringList{"2"} << "l00 r00" << QStringList{"Y2"};
    // The first right press turns white to yellow, the second yellow to silver, not back to white.
    // The caption stays, which gives a silver cell that still shows its 2.
    QTest::newRow("uncovered count unmarked")
            << QStringList{"2"} << "l00 r00 r00" << QStringList{"S2"};
    QTest::newRow("uncovered mine marked") << QStringList{"*"} << "l00 r00" << QStringList{"YX"};
    QTest::newRow("uncovered mine unmarked")
            << QStringList{"*"} << "l00 r00 r00" << QStringList{"SX"};
    QTest::newRow("re-covered mine uncovered")
            << QStringList{"*"} << "l00 r00 r00 l00" << QStringList{"RX"};
    QTest::newRow("uncovered empty marked") << QStringList{"0"} << "l00 r00" << QStringList{"Y."};

    // Middle and extra buttons do nothing, whatever the cell shows.
    QTest::newRow("middle on covered") << QStringList{"*"} << "m00" << QStringList{"S."};
    QTest::newRow("middle on marked") << QStringList{"1"} << "r00 m00" << QStringList{"Y."};
    QTest::newRow("middle on uncovered") << QStringList{"1"} << "l00 m00" << QStringList{"W1"};
    QTest::newRow("middle on empty") << QStringList{"00"} << "m00" << QStringList{"S. S."};
    QTest::newRow("extra button") << QStringList{"0*"} << "x00 x01" << QStringList{"S. S."};

    QTest::newRow("play goes on after a mine")
            << QStringList{"*1", "10"} << "l00 l01 r10 l11" << QStringList{"RX W1", "Y. W."};

    // The spread: orthogonal only, through empty cells only, borders left as they were.
    QTest::newRow("region from a corner")
            << QStringList{"0010", "0010", "1110", "0000"} << "l00"
            << QStringList{"W. W. S. S.", "W. W. S. S.", "S. S. S. S.", "S. S. S. S."};
    QTest::newRow("region from its middle")
            << QStringList{"1111", "1001", "1001", "1111"} << "l21"
            << QStringList{"S. S. S. S.", "S. W. W. S.", "S. W. W. S.", "S. S. S. S."};
    QTest::newRow("corner contact does not join regions")
            << QStringList{"01", "10"} << "l00" << QStringList{"W. S.", "S. S."};
    QTest::newRow("diagonal line of empty cells")
            << QStringList{"011", "101", "110"} << "l11"
            << QStringList{"S. S. S.", "S. W. S.", "S. S. S."};
    // The spread has to follow turns: down, right, down again and then left, eight cells in all. A
    // spread that kept to straight lines from the pressed cell would stop after two.
    QTest::newRow("winding corridor")
            << QStringList{"0111", "0001", "1101", "0001"} << "l00"
            << QStringList{"W. S. S. S.", "W. W. W. S.", "S. S. W. S.", "W. W. W. S."};
    // The first three presses leave a marked 1, an uncovered 2 and a mine that was hit. The spread
    // then opens the four empty cells in the corner and changes none of the three.
    QTest::newRow("border keeps what it showed")
            << QStringList{"001", "002", "11*"} << "r02 l12 l22 l00"
            << QStringList{"W. W. Y.", "W. W. W2", "S. S. RX"};
    QTest::newRow("marked unopened empty cell turns white")
            << QStringList{"000"} << "r02 l00" << QStringList{"W. W. W."};
    // Here the middle cell was opened before it was marked, and the later press beside it leaves
    // the yellow alone. In the row above, the last cell was marked while unopened, and the spread
    // painted over the mark.
    QTest::newRow("opened then marked stays marked")
            << QStringList{"000"} << "l00 r01 l02" << QStringList{"W. Y. W."};
    QTest::newRow("opened then marked uncovers on its own press")
            << QStringList{"000"} << "l00 r01 l02 l01" << QStringList{"W. W. W."};
    // Being opened holds off only a spread from elsewhere: the pressed cell itself is uncovered
    // again, mark or not.
    QTest::newRow("marked pressed cell opens although opened")
            << QStringList{"00"} << "l00 r00 l00" << QStringList{"W. W."};
}

void TestMineButton::presses()
{
    QFETCH(QStringList, board);
    QFETCH(QString, actions);
    QFETCH(QStringList, expected);

    Grid grid(board);
    grid.press(actions);
    QCOMPARE(grid.picture(), expected);
}

void TestMineButton::pressEventsReachMouseDown()
{
    Grid grid({"2*"});
    TMineButton *count = grid.at(0, 0);
    TMineButton *mine = grid.at(0, 1);

    // These presses go through Qt's event delivery to the widget, unlike Grid::press, so they show
    // that the event handlers pass on the button.
    QTest::mousePress(count, Qt::LeftButton);
    QCOMPARE(grid.picture(), QStringList{"W2 S."});

    // The second press of a double click arrives as a double-click event.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                            Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(mine, &doubleClick);
    QCOMPARE(grid.picture(), QStringList{"W2 Y."});

    QTest::mousePress(mine, Qt::MiddleButton);
    QCOMPARE(grid.picture(), QStringList{"W2 Y."});
    QTest::mousePress(mine, Qt::LeftButton);
    QCOMPARE(grid.picture(), QStringList{"W2 RX"});
}

namespace {

QPalette DarkScheme()
{
    QPalette dark(QColor(53, 53, 53));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        dark.setColor(role, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    return dark;
}

} // namespace

void TestMineButton::captionReadableUnderAnyScheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QRgb>("background");

    // Each scheme gets the same four cells, one for each background colour and all with a caption:
    // 3 on white, X on red, 3 on yellow and 3 on silver.
    for (bool dark : {false, true}) {
        const char *scheme = dark ? "dark" : "light";
        QTest::addRow("%s, count on white", scheme) << dark << "3"
                                                    << "l00" << clWhite;
        QTest::addRow("%s, mine on red", scheme) << dark << "*"
                                                 << "l00" << clRed;
        QTest::addRow("%s, marked count", scheme) << dark << "3"
                                                  << "l00 r00" << clYellow;
        QTest::addRow("%s, covered again", scheme) << dark << "3"
                                                   << "l00 r00 r00" << clSilver;
    }
}

void TestMineButton::captionReadableUnderAnyScheme()
{
    QFETCH(bool, dark);
    QFETCH(QString, board);
    QFETCH(QString, actions);
    QFETCH(QRgb, background);

    // The palette belongs to the whole application. It has to be put back before the checks,
    // because a failing QCOMPARE or QVERIFY2 returns from the function at once and would leave the
    // dark palette to later tests.
    const QPalette before = QApplication::palette();
    if (dark)
        QApplication::setPalette(DarkScheme());
    Grid grid({board});
    grid.press(actions);
    // grab() draws the cell into an image without showing a window, and it must happen while the
    // test palette is still in force.
    const QImage shown = grid.at(0, 0)->grab().toImage();
    QApplication::setPalette(before);

    // The caption is centred, so a pixel near the corner shows the plain background.
    QCOMPARE(shown.pixel(1, 1), background);
    // The caption's boldest stroke, measured against the cell's own colour.
    const double best = StrongestContrast(shown, background);
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("contrast only %1:1").arg(best)));
}

void TestMineButton::screenReadersHearWhatTheCellShows_data()
{
    using namespace ReaderWords;
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("state");

    QTest::newRow("covered") << "0"
                             << "" << 0 << 0 << Words(Covered);
    QTest::newRow("marked") << "0"
                            << "r00" << 0 << 0 << Words(Marked);
    QTest::newRow("count") << "02"
                           << "l01" << 0 << 1 << Words(Uncovered("2"));
    QTest::newRow("empty") << "0"
                           << "l00" << 0 << 0 << Words(Empty);
    QTest::newRow("mine") << "0*"
                          << "l01" << 0 << 1 << Words(Mine);
    QTest::newRow("marked count") << "2"
                                  << "l00 r00" << 0 << 0 << Words(With(Marked, "2"));
    QTest::newRow("marked mine") << "*"
                                 << "l00 r00" << 0 << 0 << Words(With(Marked, Mine));
    // A cell covered again keeps its caption, so its number is still spoken along with the covered
    // state. A screen reader thus gets what a sighted player sees.
    QTest::newRow("covered count") << "2"
                                   << "l00 r00 r00" << 0 << 0 << Words(With(Covered, "2"));
    QTest::newRow("covered mine") << "*"
                                  << "l00 r00 r00" << 0 << 0 << Words(With(Covered, Mine));
    // The press is at column 0 but the state is read at column 2, so a cell opened by the spread
    // must answer like one pressed directly.
    QTest::newRow("opened by a spread") << "000"
                                        << "l00" << 0 << 2 << Words(Empty);
}

void TestMineButton::screenReadersHearWhatTheCellShows()
{
    QFETCH(QString, board);
    QFETCH(QString, actions);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, state);
    // Board positions count from 0, spoken ones from 1: row 0, column 1 is named as row 1, column
    // 2.
    const QString expected = Words(ReaderWords::Name(row + 1, column + 1, state.toStdString()));
    // Spaces at the ends are ignored on both sides of the comparison, which leaves room for
    // padding a short glance to the fixed length.
    const QString glance = Words(ReaderWords::Glance(state.toStdString())).trimmed();

    // Comes before the first query, because Qt keeps the interface it makes for an object and
    // would go on giving out an earlier one.
    InstallAccessibility();
    Grid grid({board});
    // A review reads the text at the length it first found, so the first length must hold
    // every later glance.
    QAccessibleTextInterface *text =
            QAccessible::queryAccessibleInterface(grid.at(row, column))->textInterface();
    QVERIFY(text);
    const int firstLength = text->characterCount();

    grid.press(actions);
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(grid.at(row, column));
    QCOMPARE(cell->role(), QAccessible::StaticText);
    QCOMPARE(cell->text(QAccessible::Name), expected);
    QCOMPARE(text->characterCount(), firstLength);
    QCOMPARE(text->text(0, firstLength).trimmed(), glance);
    // The first and the last character both give the whole cell's rectangle, so a highlight around
    // the text frames the cell and not a letter.
    QCOMPARE(text->characterRect(0), cell->rect());
    QCOMPARE(text->characterRect(firstLength - 1), cell->rect());
}

void TestMineButton::screenReadersPressThroughActions_data()
{
    using namespace ReaderWords;
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    const QString press = QAccessibleActionInterface::pressAction();
    const QString menu = QAccessibleActionInterface::showMenuAction();
    // The press action stands for a left press and the menu action for a right one, so the results
    // match those of Grid::press.
    QTest::newRow("count") << "2" << QStringList{press} << 0 << Words(Name(1, 1, Uncovered("2")));
    QTest::newRow("mine") << "*" << QStringList{press} << 0 << Words(Name(1, 1, Mine));
    // A spread from the pressed cell reaches the row's last empty cell.
    QTest::newRow("spread") << "0001" << QStringList{press} << 2 << Words(Name(1, 3, Empty));
    QTest::newRow("mark") << "0" << QStringList{menu} << 0 << Words(Name(1, 1, Marked));
    QTest::newRow("mark twice") << "0" << QStringList{menu, menu} << 0
                                << Words(Name(1, 1, Covered));
    QTest::newRow("mark uncovered")
            << "2" << QStringList{press, menu} << 0 << Words(Name(1, 1, With(Marked, "2")));
    QTest::newRow("unknown action")
            << "0" << QStringList{QAccessibleActionInterface::toggleAction()} << 0
            << Words(Name(1, 1, Covered));
}

void TestMineButton::screenReadersPressThroughActions()
{
    QFETCH(QString, board);
    QFETCH(QStringList, actions);
    QFETCH(int, column);
    QFETCH(QString, expected);

    InstallAccessibility();
    Grid grid({board});
    // Actions go to the row's first cell; the result is read where it shows.
    QAccessibleActionInterface *cell =
            QAccessible::queryAccessibleInterface(grid.at(0, 0))->actionInterface();
    QVERIFY(cell);
    QCOMPARE(cell->actionNames(), QStringList({QAccessibleActionInterface::pressAction(),
                                               QAccessibleActionInterface::showMenuAction()}));
    // Repeated actions go through the same interface, so a second menu action takes back the first
    // one's mark.
    for (const QString &action : actions)
        cell->doAction(action);
    QCOMPARE(QAccessible::queryAccessibleInterface(grid.at(0, column))->text(QAccessible::Name),
             expected);
}

QTEST_MAIN(TestMineButton)
#include "tst_minebutton.moc"
