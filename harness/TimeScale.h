#pragma once

#include <QtGlobal>

// A wait's bound on this machine: an emulated PC runs the checks an order of magnitude slower,
// and says by how much in VANTOREX_TIME_SCALE.
inline int ScaledMs(int milliseconds)
{
    return milliseconds * qMax(1, qEnvironmentVariableIntValue("VANTOREX_TIME_SCALE"));
}
