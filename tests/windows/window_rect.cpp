// Prints the window rectangle of the shown top-level window titled "Vantorex" as Windows
// reports it, "left top right bottom", or with the argument "client" the size of its client
// area, "width height"; exits with 1 when there is no such window. The end-to-end checks ask it
// where the game's window is, as no frame size can be assumed, and how large Windows takes its
// client area to be, which the screen shows larger where Windows scales the window.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

BOOL CALLBACK Match(HWND window, LPARAM found)
{
    wchar_t title[32];
    if (IsWindowVisible(window) && GetWindowTextW(window, title, 32) > 0
        && std::wcscmp(title, L"Vantorex") == 0) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char **argv)
{
    const bool client = argc == 2 && std::strcmp(argv[1], "client") == 0;
    HWND window = nullptr;
    EnumWindows(Match, reinterpret_cast<LPARAM>(&window));
    RECT rect;
    if (!window || !(client ? GetClientRect(window, &rect) : GetWindowRect(window, &rect))) {
        std::fprintf(stderr, "no shown window titled Vantorex\n");
        return 1;
    }
    if (client)
        std::printf("%ld %ld\n", rect.right - rect.left, rect.bottom - rect.top);
    else
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}
