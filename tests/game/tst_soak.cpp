/*
 * Sends random mouse input to a shown TForm1 and holds the colour and caption of its cells to a
 * second statement of the rules. For each board one seed deals both sides and also fixes the
 * presses. A step goes out as window events through QTest and, where a cell takes it, as Press
 * calls on ReferenceBoard; CellAt turns a clicked pixel into a cell. The two are compared over the
 * whole board after each step, so the first wrong step is the one reported.
 */
#include "TimeScale.h"
#include "Unit1.h"

#include <QRandomGenerator>
#include <QtTest>

#include <random>
#include <vector>

namespace {

constexpr int BoardCount = 100;
constexpr int PressesPerBoard = 2500;

// The rules restated from scratch: a board drawn from the same seed, and what each press does.
class ReferenceBoard
{
public:
    explicit ReferenceBoard(quint32 seed)
    {
        std::mt19937 generator(seed);
        for (int draw = 0; draw < 15; ++draw) {
            // The product with 15, shifted right by 32, maps a 32-bit draw to 0..14: 0x80000000
            // gives 7, so row 8, and 0xFFFFFFFF gives 14, so row 15. The row is drawn before the
            // column; swapping them would deal another board.
            const int row = int((quint64(quint32(generator())) * 15) >> 32) + 1;
            const int column = int((quint64(quint32(generator())) * 15) >> 32) + 1;
            // Two draws may hit the same cell, so a board can hold fewer than 15 mines.
            value[row][column] = -1;
        }
        for (int i = 1; i <= 15; ++i) {
            for (int j = 1; j <= 15; ++j) {
                if (value[i][j] == -1)
                    continue;
                // The border of zeros lets edge cells look at all nine places without a bounds
                // test. The cell itself is among them but is not -1, so it adds nothing.
                for (int di = -1; di <= 1; ++di) {
                    for (int dj = -1; dj <= 1; ++dj)
                        value[i][j] += value[i + di][j + dj] == -1 ? 1 : 0;
                }
            }
        }
        for (auto &row : colour) {
            for (QRgb &c : row)
                c = clSilver;
        }
    }

    void Press(int i, int j, Qt::MouseButton button)
    {
        if (button == Qt::RightButton) {
            // Taking a mark back gives silver whatever the colour was before it: a white cell
            // marked twice ends silver, with its caption kept.
            colour[i][j] = colour[i][j] == clYellow ? clSilver : clYellow;
        } else if (button == Qt::LeftButton) {
            if (value[i][j] == -1) {
                caption[i][j] = QStringLiteral("X");
                colour[i][j] = clRed;
            } else if (value[i][j] > 0) {
                caption[i][j] = QString::number(value[i][j]);
                colour[i][j] = clWhite;
            } else {
                Open(i, j);
            }
        }
    }

    int value[17][17] = {};
    QRgb colour[17][17] = {};
    QString caption[17][17];

private:
    // Spreads from a cell of value 0 through its four side neighbours, and into zeros only, so the
    // numbers around stay closed. Cells opened by an earlier call are not entered again: if one
    // was marked since, it stays yellow unless the press is on that cell itself.
    void Open(int i, int j)
    {
        std::vector<std::pair<int, int>> pending{{i, j}};
        opened[i][j] = true;
        while (!pending.empty()) {
            const auto cell = pending.back();
            pending.pop_back();
            colour[cell.first][cell.second] = clWhite;
            const std::pair<int, int> around[] = {{cell.first - 1, cell.second},
                                                  {cell.first, cell.second + 1},
                                                  {cell.first + 1, cell.second},
                                                  {cell.first, cell.second - 1}};
            for (const auto &next : around) {
                // The border holds zeros too, so without this test the spread would run off the
                // board and then out of the arrays.
                const bool onBoard = next.first >= 1 && next.first <= 15 && next.second >= 1
                                     && next.second <= 15;
                if (onBoard && value[next.first][next.second] == 0
                    && !opened[next.first][next.second]) {
                    // Set when pushed, not when popped, so a cell reached from two sides is queued
                    // once.
                    opened[next.first][next.second] = true;
                    pending.push_back(next);
                }
            }
        }
    }

    bool opened[17][17] = {};
};

// The cell under a point of the window, or {0, 0} on a gap or a margin.
std::pair<int, int> CellAt(QPoint at)
{
    // Cells are 30 pixels wide at a pitch of 31, after a margin of 20: x = 49 is column 1, 50 the
    // gap, 51 column 2. Negative values are turned away first, since -5 / 31 is 0 and would pass
    // for column 1.
    const int x = at.x() - 20, y = at.y() - 20;
    if (x < 0 || y < 0 || x % 31 == 30 || y % 31 == 30 || x / 31 >= 15 || y / 31 >= 15)
        return {0, 0};
    return {y / 31 + 1, x / 31 + 1};
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void randomPressesFollowTheRules();
};

void TestSoak::randomPressesFollowTheRules()
{
    // VANTOREX_SOAK_SEED replays one board and its presses.
    const bool replay = qEnvironmentVariableIsSet("VANTOREX_SOAK_SEED");
    const int boards = replay ? 1 : BoardCount;
    for (int board = 0; board < boards; ++board) {
        const quint32 seed = replay ? quint32(qEnvironmentVariableIntValue("VANTOREX_SOAK_SEED"))
                                    : QRandomGenerator::global()->generate();
        TForm1 form(TForm1::SeededDraws(seed));
        ReferenceBoard reference(seed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, ScaledMs(5000)));
        // Events go to the window, not to a cell, so Qt itself picks the widget that gets them.
        QWindow *window = form.windowHandle();

        std::mt19937 random(seed ^ 0x5eed5eedu);
        const auto below = [&random](int n) {
            return int(random() % unsigned(n));
        };
        // QTest reads a null point as the window's centre, so the corner pixel is left out.
        const auto anywhere = [&below] {
            const QPoint at(below(505), below(505));
            return at.isNull() ? QPoint(0, 1) : at;
        };
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                           Qt::RightButton, Qt::MiddleButton};
        for (int press = 0; press < PressesPerBoard; ++press) {
            const QPoint at = anywhere();
            const auto cell = CellAt(at);
            const Qt::MouseButton button = buttons[below(5)];
            switch (below(8)) {
            case 0:
                QTest::mouseDClick(window, button, Qt::NoModifier, at);
                if (cell.first) {
                    reference.Press(cell.first, cell.second, button);
                    reference.Press(cell.first, cell.second, button);
                }
                break;
            case 1: {
                // While the left button is held, the cell that took it receives the next press.
                const int row = below(15) + 1, column = below(15) + 1;
                const QPoint held(20 + 31 * (column - 1) + below(30),
                                  20 + 31 * (row - 1) + below(30));
                const QPoint elsewhere = anywhere();
                // The left button is already down, so a drawn left becomes right for the second
                // press.
                const Qt::MouseButton second = button == Qt::LeftButton ? Qt::RightButton : button;
                QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, held);
                QTest::mouseClick(window, second, Qt::NoModifier, elsewhere);
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, elsewhere);
                // The order counts: a numbered cell uncovered and then marked ends yellow, the
                // other way round white.
                reference.Press(row, column, Qt::LeftButton);
                reference.Press(row, column, second);
                break;
            }
            default:
                QTest::mouseClick(window, button, Qt::NoModifier, at);
                if (cell.first)
                    reference.Press(cell.first, cell.second, button);
                break;
            }

            for (int i = 1; i <= 15; ++i) {
                for (int j = 1; j <= 15; ++j) {
                    if (Cells[i][j]->Color() == reference.colour[i][j]
                        && Cells[i][j]->Caption() == reference.caption[i][j])
                        continue;
                    QFAIL(qPrintable(QStringLiteral("seed %1, press %2 at %3,%4: cell %5,%6 "
                                                    "shows #%7 \"%8\", expected #%9 \"%10\"")
                                             .arg(seed)
                                             .arg(press)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(i)
                                             .arg(j)
                                             .arg(Cells[i][j]->Color() & 0xFFFFFF, 0, 16)
                                             .arg(Cells[i][j]->Caption())
                                             .arg(reference.colour[i][j] & 0xFFFFFF, 0, 16)
                                             .arg(reference.caption[i][j])));
                }
            }
        }
    }
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
