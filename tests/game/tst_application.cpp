#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "StartupEnvironment.h"
#include "TimeScale.h"
#include "Unit1.h"

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <stdexcept>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

// Calls the handler with the error dialog once it shows, from within the dialog's own loop.
// Timers live in the test's scope, so that none is left to fire into the next test.
void WhenDialogShows(QObject *scope, std::function<void(QMessageBox *)> handler)
{
    auto *poll = new QTimer(scope);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handler] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->stop();
            handler(box);
        }
    });
    poll->start(10);
}

// A slot that throws, and what Qt's signal delivery says about the slot running.
class ThrowingReceiver : public QObject
{
public:
    void Throw() { throw std::runtime_error("Boom"); }
    QObject *CurrentSender() const { return sender(); }
};

void ThrowSoon(QObject *scope, const char *message)
{
    QTimer::singleShot(0, scope, [message] { throw std::runtime_error(message); });
}

// Waits until the screen shows the window's client area as Qt painted it, then keeps that part
// of the screen (the frame around it is the window manager's): saved as NAME.png in the folder
// VANTOREX_LOOKS_DIR names, and compared pixel for pixel with NAME.png in the folder
// VANTOREX_REFERENCE_LOOKS names, as saved by a build against another Qt. Returns what went
// wrong, or nothing.
QString CheckLook(QWidget &window, const QString &name)
{
    QImage shot;
    const bool shown = QTest::qWaitFor(
            [&] {
                const QRect client = window.geometry();
                shot = window.screen()
                               ->grabWindow(0, client.x(), client.y(), client.width(),
                                            client.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
                return shot == window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            },
            ScaledMs(60000));
    if (!shown)
        return QStringLiteral("after %1 s the screen did not show %2 as painted")
                .arg(ScaledMs(60000) / 1000)
                .arg(name);

    const QString file = name + QStringLiteral(".png");
    const QString looks = qEnvironmentVariable("VANTOREX_LOOKS_DIR");
    if (!looks.isEmpty() && !shot.save(QDir(looks).filePath(file)))
        return QStringLiteral("%1 could not be saved in %2").arg(file, looks);
    const QString reference = qEnvironmentVariable("VANTOREX_REFERENCE_LOOKS");
    if (reference.isEmpty())
        return QString();
    const QImage expected =
            QImage(QDir(reference).filePath(file)).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return QStringLiteral("%1 has no %2 to compare with").arg(reference, file);
    if (expected.size() != shot.size())
        return QStringLiteral("%1 is %2 x %3 pixels, where the reference is %4 x %5")
                .arg(name)
                .arg(shot.width())
                .arg(shot.height())
                .arg(expected.width())
                .arg(expected.height());
    int differing = 0;
    QRect where;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != expected.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing == 0)
        return QString();
    return QStringLiteral("%1 differs from the reference in %2 pixels, within %3,%4 %5 x %6")
            .arg(name)
            .arg(differing)
            .arg(where.x())
            .arg(where.y())
            .arg(where.width())
            .arg(where.height());
}

#if defined(Q_OS_WIN)
// The window rectangle's corner and the client area's size, as Windows itself reports them: Qt's
// frame geometry leaves out the invisible borders that Windows 10 and later count in the window
// rectangle.
QRect NativePlacement(const QWidget &window)
{
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer, client;
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client))
        return QRect();
    return QRect(outer.left, outer.top, client.right, client.bottom);
}
#endif

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void errorText_data();
    void errorText();
    void okGoesOnWithTheEventLoop();
    void cancelEndsWithFailure();
    void signalDeliveryUndoneByTheException();
    void placedAtTheDesktopCentre();
    void screenShowsTheBoardAsPainted();
    void knownByItsDesktopEntry();
    void startupChoice_data();
    void startupChoice();
    void displayFailure_data();
    void displayFailure();
};

void TestApplication::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    const QString tail = QStringLiteral(
            "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
    QTest::newRow("stop added") << "Access violation"
                                << "Access violation." + tail;
    QTest::newRow("stop kept") << "Out of memory."
                               << "Out of memory." + tail;
    QTest::newRow("empty") << ""
                           << "." + tail;
}

void TestApplication::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(TGameApplication::ErrorText(message), expected);
}

void TestApplication::okGoesOnWithTheEventLoop()
{
    QString title, text, look;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QObject scope;
    WhenDialogShows(&scope, [&](QMessageBox *box) {
        look = CheckLook(*box, QStringLiteral("dialog"));
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // Return presses the default button, which must be OK.
        QTest::keyClick(box, Qt::Key_Return);
        // Reached only if the loop goes on after the dialog.
        QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(42); });
    });
    ThrowSoon(&scope, "Boom");

    QCOMPARE(QCoreApplication::exec(), 42);
    QCOMPARE(title, QStringLiteral("tst_application"));
    QCOMPARE(text, TGameApplication::ErrorText(QStringLiteral("Boom")));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY2(look.isEmpty(), qPrintable(look));
}

void TestApplication::cancelEndsWithFailure()
{
    QObject scope;
    WhenDialogShows(&scope, [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    ThrowSoon(&scope, "Boom");
    QCOMPARE(QCoreApplication::exec(), 1);
}

void TestApplication::signalDeliveryUndoneByTheException()
{
    // On its way to the dialog the exception leaves Qt's delivery of the timer's signal, which
    // must restore what it set up for the slot; a Qt built without the cleanups leaves the
    // receiver pointing into the stack the exception left.
    QObject scope;
    ThrowingReceiver receiver;
    auto *timer = new QTimer(&scope);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &receiver, &ThrowingReceiver::Throw);
    WhenDialogShows(&scope, [&](QMessageBox *box) {
        box->button(QMessageBox::Ok)->click();
        QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(42); });
    });
    timer->start(0);

    QCOMPARE(QCoreApplication::exec(), 42);
    QCOMPARE(receiver.CurrentSender(), nullptr);
}

void TestApplication::placedAtTheDesktopCentre()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The window's outer corner, where the platform draws a frame, at the truncated centre.
    const QPoint corner =
            desktop.topLeft() + QPoint((desktop.width() - 505) / 2, (desktop.height() - 505) / 2);
    TForm1 form(TForm1::SeededDraws(1));
    PlaceAtDesktopCentre(&form);
#if defined(Q_OS_WIN)
    // Read before show() as well, which gives the window Qt's size again and so would hide a
    // placement that resized it.
    QCOMPARE(NativePlacement(form), QRect(corner, QSize(505, 505)));
#endif
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, ScaledMs(5000)));

#if defined(Q_OS_WIN)
    QCOMPARE(NativePlacement(form), QRect(corner, QSize(505, 505)));
#else
    QCOMPARE(form.frameGeometry().topLeft(), corner);
#endif
    QCOMPARE(form.size(), QSize(505, 505));
}

void TestApplication::screenShowsTheBoardAsPainted()
{
    TForm1 form(TForm1::SeededDraws(1));
    PlaceAtDesktopCentre(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, ScaledMs(5000)));
    QString look = CheckLook(form, QStringLiteral("board"));
    QVERIFY2(look.isEmpty(), qPrintable(look));

    // Every caption and colour a cell can show: one marked, then all uncovered.
    Cells[1][1]->MouseDown(Qt::RightButton, Qt::NoModifier, 0, 0);
    for (int row = 1; row <= 15; ++row) {
        for (int column = 1; column <= 15; ++column) {
            if (row != 1 || column != 1)
                Cells[row][column]->MouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
        }
    }
    look = CheckLook(form, QStringLiteral("played"));
    QVERIFY2(look.isEmpty(), qPrintable(look));
}

void TestApplication::knownByItsDesktopEntry()
{
    static_cast<TGameApplication *>(qApp)->SetUp();
    // A Wayland compositor and a task bar find the entry, and its icon, by this name.
    QCOMPARE(QGuiApplication::desktopFileName(),
             QFileInfo(QStringLiteral(VANTOREX_DESKTOP_FILE)).completeBaseName());
}

void TestApplication::startupChoice_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("gl");
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<QByteArray>("chosenGl");

    const QByteArray unset;
#if defined(Q_OS_WIN)
    QTest::newRow("Windows keeps its own platform")
            << unset << QByteArray(":0") << unset << unset << unset << unset;
#else
    QTest::newRow("X11 session") << unset << QByteArray(":0") << unset << unset << QByteArray("xcb")
                                 << QByteArray("none");
    QTest::newRow("Wayland session with Xwayland")
            << unset << QByteArray(":1") << QByteArray("wayland-0") << unset << QByteArray("xcb")
            << QByteArray("none");
    QTest::newRow("Wayland session without X") << unset << unset << QByteArray("wayland-0") << unset
                                               << QByteArray("wayland") << QByteArray("none");
    QTest::newRow("empty DISPLAY is no X display")
            << unset << QByteArray("") << QByteArray("wayland-0") << unset << QByteArray("wayland")
            << QByteArray("none");
    QTest::newRow("no display at all: Qt's default")
            << unset << unset << unset << unset << unset << QByteArray("none");
    QTest::newRow("empty platform counts as unset")
            << QByteArray("") << QByteArray(":0") << unset << unset << QByteArray("xcb")
            << QByteArray("none");
    QTest::newRow("chosen platform kept")
            << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << unset
            << unset << QByteArray("none");
    QTest::newRow("chosen GL integration kept")
            << unset << QByteArray(":0") << unset << QByteArray("xcb_glx") << QByteArray("xcb")
            << unset;
    QTest::newRow("GL integration set empty is a choice too")
            << unset << QByteArray(":0") << unset << QByteArray("") << QByteArray("xcb") << unset;
#endif
}

void TestApplication::startupChoice()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, gl);
    QFETCH(QByteArray, chosenPlatform);
    QFETCH(QByteArray, chosenGl);

    const TStartupChoice choice = ChooseStartup({platform, display, wayland, gl});
    QCOMPARE(choice.platform, chosenPlatform);
    QCOMPARE(choice.platform.isNull(), chosenPlatform.isNull());
    QCOMPARE(choice.glIntegration, chosenGl);
    QCOMPARE(choice.glIntegration.isNull(), chosenGl.isNull());
}

void TestApplication::displayFailure_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QString>("expected");

    const QByteArray unset;
    QTest::newRow("DISPLAY not set")
            << unset << unset << unset
            << "vantorex: no display to show the game on (DISPLAY is not set)";
    QTest::newRow("DISPLAY empty")
            << unset << QByteArray("") << unset << "vantorex: cannot open the X display \"\"";
    QTest::newRow("no server there")
            << unset << QByteArray(":99") << unset << "vantorex: cannot open the X display \":99\"";
    QTest::newRow("X chosen") << QByteArray("xcb") << QByteArray("garbage") << unset
                              << "vantorex: cannot open the X display \"garbage\"";
    QTest::newRow("Wayland") << unset << unset << QByteArray("wayland-7")
                             << "vantorex: cannot connect to the Wayland display \"wayland-7\"";
    QTest::newRow("Wayland chosen, default socket")
            << QByteArray("wayland") << unset << unset
            << "vantorex: cannot connect to the Wayland display \"wayland-0\"";
    QTest::newRow("other platform") << QByteArray("vnc") << QByteArray(":0") << unset
                                    << "vantorex: cannot start the window system \"vnc\"";
}

void TestApplication::displayFailure()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFailure({platform, display, wayland, QByteArray()}), expected);
}

int main(int argc, char *argv[])
{
    TGameApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
