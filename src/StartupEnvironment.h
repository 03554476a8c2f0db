#pragma once

#include <QByteArray>
#include <QString>

// The environment variables that decide how Qt starts, as the program finds them; a null
// value is one that is not set.
struct TStartupVariables
{
    QByteArray platform; // QT_QPA_PLATFORM
    QByteArray display; // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray glIntegration; // QT_XCB_GL_INTEGRATION

    static TStartupVariables FromEnvironment();
};

// What the program sets before Qt starts; a null value leaves the variable as it is.
struct TStartupChoice
{
    QByteArray platform;
    QByteArray glIntegration;
};

TStartupChoice ChooseStartup(const TStartupVariables &variables);
void ApplyStartup(const TStartupChoice &choice);

// The one line printed when the window system cannot be reached.
QString DisplayFailure(const TStartupVariables &variables);
