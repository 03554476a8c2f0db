#include "DesktopPlacement.h"
#include "Unit1.h"

#include <QScreen>
#include <QtTest>

// Run on an offscreen desktop of two monitors side by side, 1024 x 768 on the left and
// 800 x 600 on the right, with either of them primary; the primary one starts at 0,0. The
// platform makes the monitor whose name sorts first the primary one.
class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    void centredOnTheBoundsOfAllMonitors();
};

void TestMonitors::centredOnTheBoundsOfAllMonitors()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const QScreen *primary = QGuiApplication::primaryScreen();
    QCOMPARE(primary->name(), QStringLiteral("primary"));
    QCOMPARE(primary->geometry().topLeft(), QPoint(0, 0));

    TForm1 form(TForm1::SeededDraws(1));
    PlaceAtDesktopCentre(&form);
    // (1024 + 800 - 505) / 2 and (768 - 505) / 2 from the left monitor's corner.
    const bool primaryOnTheLeft = primary->size() == QSize(1024, 768);
    QCOMPARE(form.pos(), primaryOnTheLeft ? QPoint(659, 131) : QPoint(-1024 + 659, 131));
}

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
