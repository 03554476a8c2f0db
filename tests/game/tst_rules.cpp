/*
 * Plays one script of presses on two boards at once and stops at the first cell that tells them
 * apart. Each seed row deals a PlainBoard and a TForm1; one lambda sends the same action to both,
 * another walks them with Difference. The widgets are reached through Cells, not through the form,
 * so the form must be built before either lambda runs.
 */
#include "AccessibleBoard.h"
#include "PlainBoard.h"
#include "Unit1.h"

#include <QAccessible>

#include <QtTest>

namespace {

// Puts every mismatch of the cell into one text, so a failure shows them together; an empty string
// means the two agree.
QString Difference(const PlainBoard &board, int row, int column, const TMineButton &widget)
{
    const PlainCell &plain = *board.At(row, column);
    QStringList differences;
    if (plain.Value != widget.Value)
        differences << QStringLiteral("value %1 against %2").arg(plain.Value).arg(widget.Value);
    if (plain.Opened != widget.Opened)
        differences << QStringLiteral("opened %1 against %2").arg(plain.Opened).arg(widget.Opened);
    if (plain.color != widget.Color())
        differences << QStringLiteral("colour %1 against %2")
                               .arg(plain.color, 8, 16)
                               .arg(widget.Color(), 8, 16);
    // Both texts go into one arg call, so a percent sign and digit inside a caption would not be
    // taken for the next placeholder.
    if (QString::fromStdString(plain.caption) != widget.Caption())
        differences << QStringLiteral("caption '%1' against '%2'")
                               .arg(QString::fromStdString(plain.caption), widget.Caption());
    const QString name = QString::fromStdString(board.Name(row, column));
    // The cast is there because Qt's query takes a non-const object. The interface must exist by
    // now, as it is dereferenced at once.
    const QString heard = QAccessible::queryAccessibleInterface(const_cast<TMineButton *>(&widget))
                                  ->text(QAccessible::Name);
    if (name != heard)
        differences << QStringLiteral("named '%1' against '%2'").arg(name, heard);
    return differences.join(QStringLiteral(", "));
}

} // namespace

// The rules and the reader's words are written once, for any cell type: a board of plain cells
// and the game's board of widgets, dealt from the same seed and pressed alike, must agree cell for
// cell after each press, named alike.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallAccessibility(); }
    void plainBoardPlaysAsTheGame_data();
    void plainBoardPlaysAsTheGame();
};

void TestRules::plainBoardPlaysAsTheGame_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("the generator's default seed") << 5489u;
    QTest::newRow("one") << 1u;
    QTest::newRow("a prime") << 7919u * 37u;
    QTest::newRow("the largest tick") << 0xFFFFFFFFu;
}

void TestRules::plainBoardPlaysAsTheGame()
{
    QFETCH(quint32, seed);
    PlainBoard plain;
    plain.Deal(seed);
    TForm1 form(TForm1::SeededDraws(seed));

    // The first cell where the two boards differ, or nothing.
    auto difference = [&](const QString &after) {
        for (int i = 1; i <= BoardSize; ++i) {
            for (int j = 1; j <= BoardSize; ++j) {
                const QString found = Difference(plain, i, j, *Cells[i][j]);
                if (!found.isEmpty())
                    return QStringLiteral("%1: cell %2,%3: %4").arg(after).arg(i).arg(j).arg(found);
            }
        }
        return QString();
    };
    auto press = [&](int i, int j, Rules::Action action) {
        plain.Press(i, j, action);
        Cells[i][j]->MouseDown(action == Rules::Action::Mark ? Qt::RightButton : Qt::LeftButton,
                               Qt::NoModifier, 1, 1);
    };

    QString found = difference(QStringLiteral("dealt"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    // Marks on every seventh cell, half of them taken back, then every cell uncovered in turn.
    for (int k = 0; k < BoardSize * BoardSize; k += 7)
        press(k / BoardSize + 1, k % BoardSize + 1, Rules::Action::Mark);
    // A second mark on every other marked cell. With 15 cells a row, k = 28 is row 2, column 14
    // and is taken back, while k = 21, row 2, column 7, stays marked for the uncovering below.
    for (int k = 0; k < BoardSize * BoardSize; k += 14)
        press(k / BoardSize + 1, k % BoardSize + 1, Rules::Action::Mark);
    found = difference(QStringLiteral("marked"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    // No cell is skipped, so presses also land on cells still marked. One press can open many
    // cells, which is why the whole board is compared each time.
    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j) {
            press(i, j, Rules::Action::Uncover);
            found = difference(QStringLiteral("uncovering %1,%2").arg(i).arg(j));
            QVERIFY2(found.isEmpty(), qPrintable(found));
        }
    }
}

QTEST_MAIN(TestRules)
#include "tst_rules.moc"
