#include "TimeScale.h"

#include <QtTest>

// Every wait of the checks grows on a slow machine by the factor it gives; an emulated PC gives
// 20, and a wait that missed it would fail there only.
class TestTimeScale : public QObject
{
    Q_OBJECT

private slots:
    void waitsGrowByTheFactor_data()
    {
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<int>("bound");
        QTest::newRow("unset") << QByteArray() << 5000;
        QTest::newRow("an emulated PC's 20") << QByteArrayLiteral("20") << 100000;
        QTest::newRow("3") << QByteArrayLiteral("3") << 15000;
        QTest::newRow("0 shrinks nothing") << QByteArrayLiteral("0") << 5000;
        QTest::newRow("not a number") << QByteArrayLiteral("slow") << 5000;
    }

    void waitsGrowByTheFactor()
    {
        QFETCH(QByteArray, scale);
        QFETCH(int, bound);
        if (scale.isNull())
            qunsetenv("VANTOREX_TIME_SCALE");
        else
            qputenv("VANTOREX_TIME_SCALE", scale);
        QCOMPARE(ScaledMs(5000), bound);
    }
};

QTEST_GUILESS_MAIN(TestTimeScale)
#include "tst_timescale.moc"
