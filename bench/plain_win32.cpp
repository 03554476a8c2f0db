// The floor for the Windows game's size and start-up: plain Win32, no Qt, showing what the game
// shows at start. A window titled "Vantorex" with a 505 x 505 client area, its window rectangle
// centred on the virtual desktop as the game places it, and 225 empty static controls of
// 30 x 30 at 20 + 31 k, filled silver, in bold Tahoma of the system's message-font size, on the
// default button-face background. Closing the window ends the program with status 0.
#include <windows.h>

namespace {

constexpr int ClientSize = 505;
constexpr int BoardSize = 15;
constexpr int CellSize = 30;
constexpr int CellPitch = 31;
constexpr int BoardMargin = 20;

HBRUSH silver;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(192, 192, 192));
        return reinterpret_cast<LRESULT>(silver);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    silver = CreateSolidBrush(RGB(192, 192, 192));

    // The system's message font, which Qt takes its default font from, made bold Tahoma.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face = {};
    face.lfHeight = -11;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        face = metrics.lfMessageFont;
    face.lfWeight = FW_BOLD;
    lstrcpynW(face.lfFaceName, L"Tahoma", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&face);

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VantorexPlain";
    if (!RegisterClassW(&windowClass))
        return 1;

    constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame = {0, 0, ClientSize, ClientSize};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN)
                     + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - ClientSize) / 2;
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN)
                    + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - ClientSize) / 2;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Vantorex", style, left, top,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        return 1;
    for (int row = 0; row < BoardSize; ++row) {
        for (int column = 0; column < BoardSize; ++column) {
            HWND cell =
                    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                    BoardMargin + CellPitch * column, BoardMargin + CellPitch * row,
                                    CellSize, CellSize, window, nullptr, instance, nullptr);
            SendMessageW(cell, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    DeleteObject(silver);
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}
