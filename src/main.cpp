#include "DesktopPlacement.h"
#include "GameApplication.h"
#include "Language.h"
#include "PlayerLanguage.h"
#include "StartupEnvironment.h"
#include "Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Qt tells of a window system it cannot reach in several lines, then aborts. While the
// application object is being made its messages are held back, and a fatal one ends the
// program with one line of its own instead.
struct StartupLog
{
    struct Message
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    QString failureLine;
    QtMessageHandler passOn = nullptr;
    std::vector<Message> held;
};
StartupLog *startupLog = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(startupLog->failureLine));
        std::fflush(stderr);
        std::_Exit(1);
    }
    startupLog->held.push_back({type, context.category, text});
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

    // Every size is in device pixels: the game does no scaling of its own. Unlike Qt 5's
    // AA_DisableHighDpiScaling, the variable leaves the desktop's own scale factors in force.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    const TStartupVariables variables = TStartupVariables::FromEnvironment();
    ApplyStartup(ChooseStartup(variables));

    StartupLog log;
    log.failureLine = DisplayFailure(variables);
    startupLog = &log;
    log.passOn = qInstallMessageHandler(HoldMessage);
    TGameApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(log.passOn);
    startupLog = nullptr;
    for (const StartupLog::Message &message : log.held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }

    application.SetUp();

    Language::Choose(PlayersLanguages());
    TForm1 window;
    PlaceAtDesktopCentre(&window);
    window.show();
    return application.exec();
}
