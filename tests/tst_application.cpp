/*
 * Checks what TGameApplication does with an exception thrown inside the event loop, and where
 * PlaceAtDesktopCentre puts the form. The dialog tests arm two timers before calling exec():
 * WhenDialogShows polls for the modal box and answers it, ThrowSoon raises the exception. Both
 * need a running loop, so nothing happens until exec(), whose return value then tells how the
 * program went on.
 */
#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "Unit1.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// Calls the handler with the error dialog once it shows, from within the dialog's own loop.
void WhenDialogShows(std::function<void(QMessageBox *)> handler)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handler] {
        // Null until a message box is the active modal widget, so until then the timer goes on
        // polling.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Deletion is deferred because the timer's own slot, which holds the handler, is still
            // running; stop() keeps it from firing again meanwhile.
            poll->deleteLater();
            poll->stop();
            handler(box);
        }
    });
    poll->start(10);
}

void ThrowSoon(const char *message)
{
    // Just the pointer is captured, so the text must live until the timer fires, as a string
    // literal does.
    QTimer::singleShot(0, qApp, [message] { throw std::runtime_error(message); });
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void errorText_data();
    void errorText();
    void okGoesOnWithTheEventLoop();
    void cancelEndsWithFailure();
    void placedAtTheDesktopCentre();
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
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QAbstractButton *defaultButton = nullptr;
    QAbstractButton *okButton = nullptr;
    // The handler gathers and leaves the checks for later: a failed QCOMPARE in here would return
    // from the lambda alone, with the dialog still open and exec() waiting.
    WhenDialogShows([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->defaultButton();
        okButton = box->button(QMessageBox::Ok);
        okButton->click();
        // Reached only if the loop goes on after OK.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(42); });
    });
    ThrowSoon("Boom");

    QCOMPARE(QCoreApplication::exec(), 42);
    QCOMPARE(title, QStringLiteral("tst_application"));
    QCOMPARE(text, TGameApplication::ErrorText(QStringLiteral("Boom")));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Both pointers start as null, and two nulls would compare equal below.
    QVERIFY(okButton);
    QCOMPARE(defaultButton, okButton);
}

void TestApplication::cancelEndsWithFailure()
{
    WhenDialogShows([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    ThrowSoon("Boom");
    QCOMPARE(QCoreApplication::exec(), 1);
}

void TestApplication::placedAtTheDesktopCentre()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    TForm1 form(TForm1::SeededDraws(1));
    PlaceAtDesktopCentre(&form);

    // Centred, with an odd pixel left over on the right or bottom.
    const QPoint leftOver = QPoint(desktop.width(), desktop.height()) - QPoint(505, 505)
                            - 2 * (form.pos() - desktop.topLeft());
    // For a width of 1824 the form stands at 659, and 1824 - 505 - 2 * 659 leaves 1.
    QVERIFY(leftOver.x() == 0 || leftOver.x() == 1);
    QVERIFY(leftOver.y() == 0 || leftOver.y() == 1);
    QCOMPARE(form.size(), QSize(505, 505));
}

// QTEST_MAIN would create a plain QApplication, but the error handling under test belongs to
// TGameApplication, so that is built here, before any test runs.
int main(int argc, char *argv[])
{
    TGameApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
