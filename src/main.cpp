#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "Unit1.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstring>

namespace {

// Raw pixels rather than PNG: loading an image decoder would cost start-up time.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QResource pixels(QStringLiteral(":/icons/vantorex-%1.rgba").arg(size));
        QImage image(size, size, QImage::Format_RGBA8888);
        // Copied, as resource data carries no alignment guarantee for 32-bit pixels.
        if (pixels.size() != image.sizeInBytes())
            continue;
        std::memcpy(image.bits(), pixels.data(), size_t(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(image));
    }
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
