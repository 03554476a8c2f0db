// What a Windows screen reader finds through UI Automation: starts the game given as its one
// argument, finds its window, checks the frame's name and the 225 cells' names, marks a cell
// with a right press and waits for its name and the announcement to follow, uncovers another
// through the Invoke pattern, then closes the game, which must end with status 0. Where the UI
// Automation at hand lacks the Invoke pattern or notification events (Wine's does), it says so
// in a SKIPPED line. Prints PASS or FAIL lines; the exit status is the number of failures.
// Given a second argument, a file of the words of the language the game was started in (see
// harness/ReaderWords.h), it expects the names in those words.
#include "ReaderWords.h"

#include <windows.h>

#include <ole2.h>
// The one translation unit that uses them defines the UI Automation class and interface ids.
#include <initguid.h>
#include <uiautomationclient.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A Wine process on a loaded machine can take many seconds to map its window or to repaint,
// and an emulated PC says in VANTOREX_TIME_SCALE how many times slower it is.
DWORD DeadlineMs()
{
    char scale[16] = {};
    const DWORD length = GetEnvironmentVariableA("VANTOREX_TIME_SCALE", scale, sizeof scale);
    const int factor = length > 0 && length < sizeof scale ? std::atoi(scale) : 1;
    return 60000 * DWORD(factor > 1 ? factor : 1);
}

int failures = 0;

void Fail(const std::string &what)
{
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

std::string Narrow(const std::wstring &text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? char(c) : '?';
    return narrow;
}

template<typename Condition> bool WaitUntil(Condition condition)
{
    const ULONGLONG start = GetTickCount64();
    while (!condition()) {
        if (GetTickCount64() - start > DeadlineMs())
            return false;
        Sleep(50);
    }
    return true;
}

struct Search
{
    DWORD process;
    HWND window;
};

BOOL CALLBACK MatchGameWindow(HWND window, LPARAM search)
{
    auto *wanted = reinterpret_cast<Search *>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[32];
    if (process == wanted->process && IsWindowVisible(window)
        && GetWindowTextW(window, title, 32) > 0 && std::wstring(title) == L"Vantorex") {
        wanted->window = window;
        return FALSE;
    }
    return TRUE;
}

// The element's name as it is now or, from an element a cached search found, as it was then.
std::wstring NameOf(IUIAutomationElement *element, bool cached = false)
{
    BSTR name = nullptr;
    std::wstring text;
    const HRESULT got = cached ? element->get_CachedName(&name) : element->get_CurrentName(&name);
    if (SUCCEEDED(got) && name)
        text.assign(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

std::wstring CellName(int row, int column, const std::string &state)
{
    const std::string name = ReaderWords::Name(row, column, state);
    std::wstring wide(name.size(), L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, name.data(), int(name.size()), &wide[0],
                                                int(wide.size()))));
    return wide;
}

void RightClick(POINT at)
{
    SetCursorPos(at.x, at.y);
    Sleep(100);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    SendInput(1, &input, sizeof input);
    // Held as long as a person holds a button.
    Sleep(60);
    input.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &input, sizeof input);
}

// Keeps what notification events bring, as a reader would speak it.
class NotificationLog : public IUIAutomationNotificationEventHandler
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (id == IID_IUnknown || id == IID_IUIAutomationNotificationEventHandler) {
            *object = static_cast<IUIAutomationNotificationEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&references); }
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement *, NotificationKind,
                                                      NotificationProcessing, BSTR text,
                                                      BSTR) override
    {
        const std::lock_guard<std::mutex> hold(lock);
        heard.emplace_back(text ? std::wstring(text, SysStringLen(text)) : std::wstring());
        return S_OK;
    }

    bool Heard(const std::wstring &text)
    {
        const std::lock_guard<std::mutex> hold(lock);
        for (const std::wstring &one : heard) {
            if (one == text)
                return true;
        }
        return false;
    }

    std::string All()
    {
        const std::lock_guard<std::mutex> hold(lock);
        std::string all;
        for (const std::wstring &one : heard)
            all += (all.empty() ? "'" : ", '") + Narrow(one) + "'";
        return all.empty() ? "nothing" : all;
    }

private:
    // Lives on the stack of the check, which removes it before it ends.
    LONG references = 1;
    std::mutex lock;
    std::vector<std::wstring> heard;
};

std::string Hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Presses the cell through its Invoke pattern, as a reader's default action does.
void CheckInvoke(IUIAutomationElement *cell, int row, int column)
{
    IUnknown *pattern = nullptr;
    const HRESULT found = cell->GetCurrentPattern(UIA_InvokePatternId, &pattern);
    if (found == E_NOTIMPL) {
        std::printf("SKIPPED: this UI Automation client gets no control patterns "
                    "(GetCurrentPattern is not implemented), so Invoke is not tried\n");
        return;
    }
    IUIAutomationInvokePattern *invoke = nullptr;
    if (FAILED(found) || !pattern
        || FAILED(pattern->QueryInterface(IID_IUIAutomationInvokePattern,
                                          reinterpret_cast<void **>(&invoke)))) {
        Fail("the cell offers no Invoke pattern (" + Hex(found) + ")");
        if (pattern)
            pattern->Release();
        return;
    }
    pattern->Release();
    const HRESULT invoked = invoke->Invoke();
    invoke->Release();
    const std::wstring uncovered = CellName(row, column, ReaderWords::Uncovered(""));
    const std::wstring mine = CellName(row, column, ReaderWords::Mine);
    if (FAILED(invoked)) {
        Fail("Invoke on the cell failed (" + Hex(invoked) + ")");
    } else if (WaitUntil([&] {
                   const std::wstring name = NameOf(cell);
                   return name.compare(0, uncovered.size(), uncovered) == 0 || name == mine;
               })) {
        std::printf("PASS: Invoke made the cell '%s'\n", Narrow(NameOf(cell)).c_str());
    } else {
        Fail("after Invoke the cell is named '" + Narrow(NameOf(cell)) + "'");
    }
}

void CheckGame(IUIAutomation *automation, HWND window)
{
    IUIAutomationElement *frame = nullptr;
    if (FAILED(automation->ElementFromHandle(window, &frame)) || !frame) {
        Fail("ElementFromHandle found no element for the game's window");
        return;
    }
    if (NameOf(frame) != L"Vantorex")
        Fail("the frame is named '" + Narrow(NameOf(frame)) + "'");

    IUIAutomationCondition *all = nullptr;
    automation->CreateTrueCondition(&all);
    // Every element's name and type come back with the search, in one call to the game rather
    // than two for each of its 226 elements.
    IUIAutomationCacheRequest *request = nullptr;
    if (FAILED(automation->CreateCacheRequest(&request)) || !request
        || FAILED(request->AddProperty(UIA_NamePropertyId))
        || FAILED(request->AddProperty(UIA_ControlTypePropertyId))) {
        Fail("UI Automation made no cache request for names and control types");
        if (request)
            request->Release();
        all->Release();
        frame->Release();
        return;
    }
    // The cells appear as the accessibility bridge gets to them, so the count is polled.
    std::map<std::wstring, IUIAutomationElement *> cells;
    std::wstring stray;
    std::wstring announced;
    const auto readCells = [&] {
        for (auto &cell : cells)
            cell.second->Release();
        cells.clear();
        stray.clear();
        announced.clear();
        IUIAutomationElementArray *found = nullptr;
        if (FAILED(frame->FindAllBuildCache(TreeScope_Descendants, all, request, &found)) || !found)
            return false;
        int length = 0;
        found->get_Length(&length);
        for (int k = 0; k < length; ++k) {
            IUIAutomationElement *element = nullptr;
            if (FAILED(found->GetElement(k, &element)) || !element)
                continue;
            CONTROLTYPEID type = 0;
            element->get_CachedControlType(&type);
            const std::wstring name = NameOf(element, true);
            if (type == UIA_TextControlTypeId && !cells.count(name)) {
                cells[name] = element;
            } else if (type == UIA_CustomControlTypeId) {
                // Qt gives a notification no control type of its own, and shows it only once
                // it has something to say.
                announced = name;
                element->Release();
            } else {
                stray = name;
                element->Release();
            }
        }
        found->Release();
        return cells.size() == 225;
    };
    WaitUntil(readCells);
    std::string missing;
    for (int row = 1; row <= 15 && missing.empty(); ++row) {
        for (int column = 1; column <= 15 && missing.empty(); ++column) {
            if (!cells.count(CellName(row, column, ReaderWords::Covered)))
                missing = Narrow(CellName(row, column, ReaderWords::Covered));
        }
    }
    if (cells.size() != 225 || !missing.empty())
        Fail(std::to_string(cells.size()) + " distinct text elements; no '" + missing
             + "'; another element is named '" + Narrow(stray) + "'");
    else if (!announced.empty())
        Fail("before any press the frame announces '" + Narrow(announced) + "'");
    else
        std::printf("PASS: frame 'Vantorex' with 225 cells named '%s' and so on\n",
                    ReaderWords::Name(1, 1, ReaderWords::Covered).c_str());

    // A reader hears presses through notification events, where the client has them.
    NotificationLog notifications;
    IUIAutomation5 *automation5 = nullptr;
    HRESULT listening = E_NOINTERFACE;
    if (SUCCEEDED(automation->QueryInterface(IID_IUIAutomation5,
                                             reinterpret_cast<void **>(&automation5)))) {
        listening = automation5->AddNotificationEventHandler(frame, TreeScope_Subtree, nullptr,
                                                             &notifications);
    }
    if (FAILED(listening))
        std::printf("SKIPPED: this UI Automation client takes no notification event handler "
                    "(%s), so the announcement is read only as the element's name\n",
                    Hex(listening).c_str());

    const auto target = cells.find(CellName(8, 5, ReaderWords::Covered));
    if (target != cells.end()) {
        RECT bounds = {};
        target->second->get_CurrentBoundingRectangle(&bounds);
        RightClick({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
        const std::wstring marked = CellName(8, 5, ReaderWords::Marked);
        if (WaitUntil([&] { return NameOf(target->second) == marked; }))
            std::printf("PASS: after a right press the cell is named '%s'\n",
                        Narrow(marked).c_str());
        else
            Fail("after a right press the cell is named '" + Narrow(NameOf(target->second)) + "'");
        if (WaitUntil([&] { return readCells() && announced == marked; }))
            std::printf("PASS: the frame's announcement element is named '%s'\n",
                        Narrow(marked).c_str());
        else
            Fail("after a right press the frame announces '" + Narrow(announced) + "'");
        if (SUCCEEDED(listening)) {
            if (WaitUntil([&] { return notifications.Heard(marked); }))
                std::printf("PASS: a notification event said '%s'\n", Narrow(marked).c_str());
            else
                Fail("notification events said " + notifications.All());
        }
    }
    const auto other = cells.find(CellName(8, 6, ReaderWords::Covered));
    if (other != cells.end())
        CheckInvoke(other->second, 8, 6);

    if (SUCCEEDED(listening))
        automation5->RemoveNotificationEventHandler(frame, &notifications);
    if (automation5)
        automation5->Release();
    for (auto &cell : cells)
        cell.second->Release();
    request->Release();
    all->Release();
    frame->Release();
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: uia_check GAME.EXE [WORDS]\n");
        return 2;
    }
    if (argc == 3) {
        FILE *file = _wfopen(argv[2], L"rb");
        if (!file) {
            Fail("the words could not be read");
            return failures;
        }
        std::string words;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            words.append(chunk, got);
        std::fclose(file);
        ReaderWords::UseTranslations(words);
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION game = {};
    if (!CreateProcessW(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &game)) {
        Fail("the game did not start (error " + std::to_string(GetLastError()) + ")");
        return failures;
    }

    Search search = {game.dwProcessId, nullptr};
    if (!WaitUntil([&] {
            EnumWindows(MatchGameWindow, reinterpret_cast<LPARAM>(&search));
            return search.window != nullptr;
        })) {
        Fail("no shown window titled Vantorex of the game's process");
        TerminateProcess(game.hProcess, 3);
        return failures;
    }

    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IUIAutomation *automation = nullptr;
    // The newer class has the later interfaces, notification events among them; older Windows
    // has only the first.
    const HRESULT newer =
            CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                             reinterpret_cast<void **>(&automation));
    const HRESULT older = FAILED(newer) ? CoCreateInstance(CLSID_CUIAutomation, nullptr,
                                                           CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                                           reinterpret_cast<void **>(&automation))
                                        : newer;
    if (FAILED(older)) {
        Fail("no UI Automation client could be made (COM initialised with " + Hex(initialised)
             + ", the newer class " + Hex(newer) + ", the older " + Hex(older) + ")");
    } else {
        CheckGame(automation, search.window);
        automation->Release();
    }
    CoUninitialize();

    PostMessageW(search.window, WM_CLOSE, 0, 0);
    DWORD status = 1;
    if (WaitForSingleObject(game.hProcess, DeadlineMs()) != WAIT_OBJECT_0) {
        Fail("the game did not end when its window was closed");
        TerminateProcess(game.hProcess, 3);
    } else if (GetExitCodeProcess(game.hProcess, &status) && status != 0) {
        Fail("the game ended with status " + std::to_string(status));
    }
    CloseHandle(game.hThread);
    CloseHandle(game.hProcess);
    return failures;
}
