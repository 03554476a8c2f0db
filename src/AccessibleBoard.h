#pragma once

// Lets screen readers see the window as a frame of cells and the announcement of each press,
// tell what each cell shows and press it.
void InstallAccessibility();
