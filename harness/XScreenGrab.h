#pragma once

#include <QImage>
#include <QRect>

typedef struct _XDisplay Display;

// The pixels of an area of the root window, as the X server shows them; a null image where the
// server gives none.
QImage GrabRoot(Display *display, const QRect &rootArea);
