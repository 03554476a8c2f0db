#pragma once

// The board's fixed layout in the window's client area, in pixels: where the desktop game
// places its cells, and where the web page draws them, as its build reads them from here.
// Each is written as a plain figure, for the page's build to read.

namespace Geometry {

constexpr int CellSize = 30;
constexpr int CellPitch = 31;
constexpr int BoardMargin = 20;
constexpr int ClientSize = 505;

} // namespace Geometry
