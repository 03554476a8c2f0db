/*
 * Runs a script in Node on the built module and replays what it prints on a native TForm1.
 * Transcript starts the process and hands back its lines; a press line is repeated on the widgets
 * in the order printed, and a cell line is compared with the widget as it stands at that moment. A
 * second test compares the module's error texts with TGameApplication::ErrorText. NameOf reads
 * accessible names, so InstallAccessibility runs first.
 */
#include "AccessibleBoard.h"
#include "GameApplication.h"
#include "ReaderWords.h"
#include "Unit1.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <QtTest>

namespace {

QString NameOf(TMineButton *cell)
{
    return QAccessible::queryAccessibleInterface(cell)->text(QAccessible::Name);
}

int OpenedCells()
{
    int opened = 0;
    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j)
            opened += Cells[i][j]->Opened;
    }
    return opened;
}

// What node printed running the transcript with the arguments given, or a failure.
QStringList Transcript(const QStringList &arguments, QString *failure)
{
    QProcess node;
    // Arguments go as a list with no shell between, so a message with spaces, or an empty one,
    // arrives as one argument.
    node.start(QStringLiteral("/usr/bin/node"),
               QStringList{QStringLiteral(VANTOREX_TRANSCRIPT), QStringLiteral(VANTOREX_MODULE)}
                       + arguments);
    // False both when node cannot be started and when it is not done in two minutes; errorString()
    // tells which.
    if (!node.waitForFinished(120000)) {
        *failure = node.errorString();
        return {};
    }
    // The exit code means something only after a normal exit, so the status is looked at first.
    if (node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        *failure = QStringLiteral("node ended with %1: %2")
                           .arg(node.exitCode())
                           .arg(QString::fromUtf8(node.readAllStandardError()));
        return {};
    }
    // Skips the empty piece after the last newline, which would otherwise count as a line and fail
    // both tests.
    return QString::fromUtf8(node.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The module a page runs is the game's own code built as WebAssembly: played through its
// exports in Node, it must deal, press, uncover and name every cell as the game's own board
// does from the same seed.
class TestModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallAccessibility(); }
    void moduleSaysWhatTheGameShows_data();
    void moduleSaysWhatTheGameShows();
    void moduleGivesTheErrorText_data();
    void moduleGivesTheErrorText();
};

void TestModule::moduleSaysWhatTheGameShows_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("the generator's default seed") << 5489u;
    QTest::newRow("a prime") << 7919u * 37u;
    QTest::newRow("the largest seed, as the page's clock gives it past 32 bits") << 0xFFFFFFFFu;
}

void TestModule::moduleSaysWhatTheGameShows()
{
    QFETCH(quint32, seed);
    QString failure;
    const QStringList lines = Transcript({QString::number(seed)}, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(lines.value(0), QStringLiteral("seed %1").arg(seed));

    TForm1 form(TForm1::SeededDraws(seed));
    // In "press 3 4 0: 12: words" the parts are row, column, 1 for a mark or 0 for uncovering,
    // cells opened, and the announcement.
    const QRegularExpression press(QStringLiteral("^press (\\d+) (\\d+) ([01]): (\\d+): (.*)$"));
    const QRegularExpression shown(QStringLiteral("^cell (\\d+) (\\d+): ([0-9a-f]+) '(.*)' (.*)$"));
    int presses = 0, cells = 0;
    for (const QString &line : lines.mid(1)) {
        if (const QRegularExpressionMatch pressed = press.match(line); pressed.hasMatch()) {
            TMineButton *cell = Cells[pressed.captured(1).toInt()][pressed.captured(2).toInt()];
            const int before = OpenedCells();
            cell->MouseDown(pressed.captured(3) == QLatin1String("1") ? Qt::RightButton
                                                                      : Qt::LeftButton,
                            Qt::NoModifier, 1, 1);
            // The difference counts what this press opened: 40 cells open before and 47 after give
            // 7, and a press that opens none gives 0.
            const int uncovered = OpenedCells() - before;
            const QString said = QString::fromStdString(
                    ReaderWords::Announcement(NameOf(cell).toStdString(), uncovered));
            QCOMPARE(QStringLiteral("%1: %2").arg(pressed.captured(4), pressed.captured(5)),
                     QStringLiteral("%1: %2").arg(uncovered).arg(said));
            ++presses;
        } else if (const QRegularExpressionMatch cell = shown.match(line); cell.hasMatch()) {
            TMineButton *widget = Cells[cell.captured(1).toInt()][cell.captured(2).toInt()];
            QCOMPARE(cell.captured(3), QString::number(widget->Color(), 16));
            QCOMPARE(cell.captured(4), widget->Caption());
            QCOMPARE(cell.captured(5), NameOf(widget));
            ++cells;
        } else {
            // Unknown lines fail rather than being passed over, so a changed format cannot empty
            // the test unnoticed.
            QFAIL(qPrintable(QStringLiteral("the module's transcript has a line of no kind: ")
                             + line));
        }
    }
    // A transcript cut short would pass the loop, so some presses must be present and the cell
    // lines must number the whole board.
    QVERIFY2(presses > 0 && cells == BoardSize * BoardSize,
             qPrintable(QStringLiteral("%1 presses and %2 cells heard").arg(presses).arg(cells)));
}

// The page's error dialog asks the module for its text, handing it the message through the
// module's memory.
void TestModule::moduleGivesTheErrorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("no stop") << QStringLiteral("RuntimeError: unreachable");
    QTest::newRow("stop kept") << QStringLiteral("Out of memory.");
    QTest::newRow("empty") << QString();
    // This is 20 characters but 23 bytes in UTF-8, so a length counted in characters would cut the
    // text.
    QTest::newRow("beyond ASCII") << QStringLiteral("Die Zelle \u00fcberlief \u2717");
}

void TestModule::moduleGivesTheErrorText()
{
    QFETCH(QString, message);
    QString failure;
    const QStringList lines = Transcript({QStringLiteral("--errors"), message}, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(lines.size(), 1);
    // The line is a JSON string, which keeps the text's line breaks inside one line. The brackets
    // make it an array, since QJsonDocument holds an array or an object, not a bare string.
    const QJsonDocument said =
            QJsonDocument::fromJson(QStringLiteral("[%1]").arg(lines[0]).toUtf8());
    QCOMPARE(said.array().at(0).toString(), TGameApplication::ErrorText(message));
}

QTEST_MAIN(TestModule)
#include "tst_module.moc"
