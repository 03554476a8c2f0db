#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "Unit1.h"

#include <QIcon>

namespace {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/vantorex-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt acts on options of its own, some of which load code or read files; the game takes
    // no options, so Qt sees only the program's name.
    static char fallbackName[] = "vantorex";
    char *name = argc > 0 && argv[0] ? argv[0] : fallbackName;
#if defined(Q_OS_WIN)
    // Not DPI-aware: Windows scales the whole window on a high-resolution display.
    static char platformOption[] = "-platform";
    static char platformValue[] = "windows:dpiawareness=0";
    char *qtArgv[] = {name, platformOption, platformValue, nullptr};
    int qtArgc = 3;
#else
    char *qtArgv[] = {name, nullptr};
    int qtArgc = 1;
#endif

    // Every size is in device pixels: the game does no scaling of its own.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#else
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
#endif

    TGameApplication application(qtArgc, qtArgv);
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTOREX_APP_ID));
    application.setWindowIcon(ApplicationIcon());

    TForm1 window;
    PlaceAtDesktopCentre(&window);
    window.show();
    return application.exec();
}
