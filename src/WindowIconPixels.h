#pragma once

#include <QtGlobal>

#include <cstddef>

// One image of the window icon: its side in pixels and its pixels as 0xAARRGGBB words.
struct TIconPixels
{
    int size;
    const quint32 *argb;
    std::size_t count;
};

// Built from the icon's bitmaps, smallest first.
extern const TIconPixels WindowIconPixels[];
extern const int WindowIconPixelsCount;
