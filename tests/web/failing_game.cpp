// The game's page with a fault put in: its first press on a cell fails as a fault of the game
// would, so that the browser check can answer the error dialog. The dialog's title, where its
// buttons are on the page, and when it closes, it writes to the console, where the check reads
// them.
#include "BoardMirror.h"
#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

class FirstPressFails : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && !failed
            && qobject_cast<TMineButton *>(watched)) {
            failed = true;
            throw std::runtime_error("Boom");
        }
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            if (event->type() == QEvent::Show)
                QTimer::singleShot(0, box, [box] { TellButtons(box); });
            else if (event->type() == QEvent::Hide)
                Tell("dialog closed");
        }
        return false;
    }

private:
    static void TellButtons(QMessageBox *box)
    {
        Tell(QStringLiteral("title ") + box->windowTitle());
        for (QAbstractButton *button : box->buttons()) {
            const QPoint centre = button->mapToGlobal(button->rect().center());
            Tell(QStringLiteral("button %1 %2 %3")
                         .arg(button->text().remove(QLatin1Char('&')))
                         .arg(centre.x())
                         .arg(centre.y()));
        }
    }

    static void Tell(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

    bool failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    TGameApplication application(argc, argv);
    application.SetUp();
    FirstPressFails fault;
    application.installEventFilter(&fault);
    TForm1 window;
    PlaceAtDesktopCentre(&window);
    new TBoardMirror(&window);
    window.show();
    return application.exec();
}
