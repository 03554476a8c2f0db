/*
 * Copies a rectangle of the root window, pixel by pixel, from an XImage into a QImage.
 */
#include "XScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

QImage GrabRoot(Display *display, const QRect &rootArea)
{
    XImage *image =
            XGetImage(display, DefaultRootWindow(display), rootArea.x(), rootArea.y(),
                      unsigned(rootArea.width()), unsigned(rootArea.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage grabbed(rootArea.size(), QImage::Format_RGB32);
    for (int y = 0; y < rootArea.height(); ++y) {
        // Keeping the low 24 bits as red, green and blue presumes a visual laid out as 0xRRGGBB.
        for (int x = 0; x < rootArea.width(); ++x)
            grabbed.setPixel(x, y, QRgb(XGetPixel(image, x, y) & 0xFFFFFF));
    }
    XDestroyImage(image);
    return grabbed;
}
