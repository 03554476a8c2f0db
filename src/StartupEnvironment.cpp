#include "StartupEnvironment.h"

#include <QtGlobal>

namespace {

QByteArray Variable(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
}

// The platform Qt is to start, as ChooseStartup leaves it; empty for Qt's own default.
QByteArray EffectivePlatform(const TStartupVariables &variables)
{
    if (!variables.platform.isEmpty())
        return variables.platform;
    if (!variables.display.isEmpty())
        return QByteArrayLiteral("xcb");
    if (!variables.waylandDisplay.isEmpty())
        return QByteArrayLiteral("wayland");
    return QByteArray();
}

} // namespace

TStartupVariables TStartupVariables::FromEnvironment()
{
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("QT_XCB_GL_INTEGRATION")};
}

TStartupChoice ChooseStartup(const TStartupVariables &variables)
{
    TStartupChoice choice;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Only X11 lets a window place itself, so a Wayland session with Xwayland runs the game
    // there, and one without runs natively; a platform the person chose is kept.
    if (variables.platform.isEmpty())
        choice.platform = EffectivePlatform(variables);
    // The game draws no OpenGL; Qt 5 would load the GL integration, and the system's OpenGL
    // driver with it, for every window.
    if (variables.glIntegration.isNull())
        choice.glIntegration = QByteArrayLiteral("none");
#else
    Q_UNUSED(variables);
#endif
    return choice;
}

void ApplyStartup(const TStartupChoice &choice)
{
    if (!choice.platform.isNull())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    if (!choice.glIntegration.isNull())
        qputenv("QT_XCB_GL_INTEGRATION", choice.glIntegration);
}

QString DisplayFailure(const TStartupVariables &variables)
{
    const QByteArray platform = EffectivePlatform(variables);
    if (platform.startsWith("wayland")) {
        const QByteArray name =
                variables.waylandDisplay.isEmpty() ? "wayland-0" : variables.waylandDisplay;
        return QStringLiteral("vantorex: cannot connect to the Wayland display \"%1\"")
                .arg(QString::fromLocal8Bit(name));
    }
    if (platform.isEmpty() || platform.startsWith("xcb")) {
        if (variables.display.isNull())
            return QStringLiteral("vantorex: no display to show the game on (DISPLAY is not set)");
        return QStringLiteral("vantorex: cannot open the X display \"%1\"")
                .arg(QString::fromLocal8Bit(variables.display));
    }
    return QStringLiteral("vantorex: cannot start the window system \"%1\"")
            .arg(QString::fromLocal8Bit(platform));
}
