/*
 * Runs the real game inside an X session of its own and checks that it survives long use. One
 * session is started before the tests and shared by both, while each game lives only as long as
 * the scope that made it. The first test sends random mouse input to a single game, checking at
 * intervals that it still answers and at the end how much its memory grew. The second starts and
 * closes a fresh game fifty times.
 */
#include "GameUnderTest.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <random>

namespace {

constexpr int PressCount = 2000;
constexpr qint64 AllowedGrowthKiB = 1024;

} // namespace

class TestSoakEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thousandsOfRandomPresses();
    void manyStartsAndCloses();

private:
    // Filled by initTestCase, which Qt Test runs first; if that fails, the tests that dereference
    // it are not run.
    std::unique_ptr<XSession> session;
};

void TestSoakEndToEnd::initTestCase()
{
    session = std::make_unique<XSession>();
    const QString error = session->Start(QSize(800, 600));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestSoakEndToEnd::thousandsOfRandomPresses()
{
    Game game(*session);
    const QString error = game.WaitForBoard();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // VANTOREX_SOAK_SEED replays a run.
    bool seeded = false;
    const quint32 seed =
            qEnvironmentVariableIsSet("VANTOREX_SOAK_SEED")
                    ? quint32(qEnvironmentVariableIntValue("VANTOREX_SOAK_SEED", &seeded))
                    : QRandomGenerator::global()->generate();
    qInfo("soak seed %u", seed);
    std::mt19937 random(seed);
    const auto below = [&random](int n) {
        return int(random() % unsigned(n));
    };
    const QPoint origin = game.Origin();
    const auto anywhere = [&] {
        return origin + QPoint(below(505), below(505));
    };
    // Repeated entries are weights: left and right come up two times in five each, middle once.
    const int buttons[] = {LeftButton, LeftButton, RightButton, RightButton, MiddleButton};

    qint64 settledKiB = -1;
    int presses = 0;
    // Some steps add two presses and can jump over a multiple of 100, so the check uses >=: 99 + 2
    // = 101 passes, and the next is due at 200.
    int nextCheck = 100;
    while (presses < PressCount) {
        const int button = buttons[below(5)];
        switch (below(8)) {
        case 0:
            session->Input().DoubleClick(anywhere(), button);
            presses += 2;
            break;
        case 1:
            // A second button while the left one is held goes to the cell under the grab.
            session->Input().MoveTo(anywhere());
            session->Input().Press(LeftButton);
            session->Input().MoveTo(anywhere());
            // Left is already down here, so a drawn left becomes right.
            session->Input().Click(anywhere(), button == LeftButton ? RightButton : button);
            session->Input().Release(LeftButton);
            presses += 2;
            break;
        default:
            session->Input().Click(anywhere(), button);
            ++presses;
            break;
        }
        if (presses >= nextCheck) {
            nextCheck += 100;
            QVERIFY2(session->Windows().Ping(game.window, DeadlineMs()),
                     qPrintable(QStringLiteral("no answer after %1 presses, seed %2")
                                        .arg(presses)
                                        .arg(seed)));
            // The first check sets the baseline, so memory taken while starting up is not counted
            // as growth.
            if (settledKiB < 0)
                settledKiB = game.ResidentKiB();
        }
    }
    QVERIFY(session->Windows().Ping(game.window, DeadlineMs()));
    const qint64 finalKiB = game.ResidentKiB();
    qInfo("resident memory after 100 presses %lld KiB, after %d presses %lld KiB", settledKiB,
          presses, finalKiB);
    // Without two real readings the difference below would mean nothing.
    QVERIFY(settledKiB > 0 && finalKiB > 0);
    QVERIFY2(finalKiB - settledKiB <= AllowedGrowthKiB,
             qPrintable(QStringLiteral("grew by %1 KiB, seed %2")
                                .arg(finalKiB - settledKiB)
                                .arg(seed)));
    QCOMPARE(game.Close(), 0);
}

void TestSoakEndToEnd::manyStartsAndCloses()
{
    for (int run = 1; run <= 50; ++run) {
        // Separate channels keep ordinary output out of the error text, which must be empty.
        Game game(*session, QStringList(), QProcess::SeparateChannels);
        const QString error = game.WaitForBoard();
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("run %1: %2").arg(run).arg(error)));
        QCOMPARE(game.Close(), 0);
        // Read after Close, so that complaints made while shutting down count too.
        const QString errors = QString::fromLocal8Bit(game.process.readAllStandardError());
        QVERIFY2(errors.isEmpty(),
                 qPrintable(QStringLiteral("run %1 said: %2").arg(run).arg(errors)));
    }
}

QTEST_GUILESS_MAIN(TestSoakEndToEnd)
#include "tst_soak_endtoend.moc"
