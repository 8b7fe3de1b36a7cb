// A small program for the tests on a real X server: two top-level windows, a caption-less resizable
// main window and a captioned fixed-size dialog owned by it, each with an edit.
//
// It reports on standard output, one line each:
//   ready main=<X id> dialog=<X id>
//   msg <window> <message> <numbers...>       (WM_SIZE, WM_MOVE, WM_ACTIVATE, WM_DISPLAYCHANGE, WM_SETTINGCHANGE)
//   state key=value ...                       (answer to "state")
//   done <command>                            (after any other command)
// and reads commands on standard input: state, hide-dialog, show-dialog, hide-main, show-main, restore-main,
// shot <png path>, quit.
#include "controls/Controls.h"
#include "window/WindowApi.h"
#include "window/WindowSystem.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>

namespace {

constexpr UINT WM_COMMAND_LINE = WM_APP + 1;
constexpr int kEditId = 100;

HWND mainWnd = nullptr;
HWND dialogWnd = nullptr;
std::deque<std::string> commands;
std::string inputBuffer;

const char* nameOf(HWND h)
{
    if (!h) return "none";
    if (h == mainWnd) return "main";
    if (h == dialogWnd) return "dialog";
    if (h == GetDlgItem(mainWnd, kEditId)) return "main-edit";
    if (h == GetDlgItem(dialogWnd, kEditId)) return "dialog-edit";
    return "other";
}

std::string editText(HWND parent)
{
    char buf[256];
    GetWindowText(GetDlgItem(parent, kEditId), buf, sizeof buf);
    return buf;
}

std::string rectText(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void runCommand(const std::string& line)
{
    if (line == "state") {
        say("state active=" + std::string(nameOf(GetActiveWindow())) + " focus=" + nameOf(GetFocus()) +
            " main-iconic=" + std::to_string(IsIconic(mainWnd)) + " main-zoomed=" + std::to_string(IsZoomed(mainWnd)) +
            " main-visible=" + std::to_string(IsWindowVisible(mainWnd)) + " dialog-visible=" +
            std::to_string(IsWindowVisible(dialogWnd)) + " main-rect=" + rectText(mainWnd) + " dialog-rect=" +
            rectText(dialogWnd) + " main-edit=" + editText(mainWnd) + " dialog-edit=" + editText(dialogWnd) + " end");
        return;
    }
    if (line == "hide-dialog") ShowWindow(dialogWnd, SW_HIDE);
    else if (line == "show-dialog") ShowWindow(dialogWnd, SW_SHOW);
    else if (line == "hide-main") ShowWindow(mainWnd, SW_HIDE);
    else if (line == "show-main") ShowWindow(mainWnd, SW_SHOW);
    else if (line == "restore-main") ShowWindow(mainWnd, SW_RESTORE);
    else if (line.rfind("shot ", 0) == 0) QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(line.substr(5)), "PNG");
    else if (line == "quit") PostQuitMessage(0);
    say("done " + line);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::string who = hwnd == mainWnd ? "main" : hwnd == dialogWnd ? "dialog" : "new";
    switch (message) {
    case WM_CREATE: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 20, 20,
                       rc.right - 40, 24, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
        return 0;
    }
    case WM_SIZE:
        say("msg " + who + " WM_SIZE " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + " " +
            std::to_string(HIWORD(lParam)));
        return 0;
    case WM_MOVE:
        say("msg " + who + " WM_MOVE " + std::to_string(static_cast<short>(LOWORD(lParam))) + " " +
            std::to_string(static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_ACTIVATE:
        say("msg " + who + " WM_ACTIVATE " + std::to_string(LOWORD(wParam)));
        // The edit takes the keyboard whenever its window becomes active.
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetDlgItem(hwnd, kEditId));
        return 0;
    case WM_DISPLAYCHANGE:
        say("msg " + who + " WM_DISPLAYCHANGE " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
        return 0;
    case WM_SETTINGCHANGE:
        say("msg " + who + " WM_SETTINGCHANGE " + std::to_string(wParam));
        return 0;
    case WM_COMMAND_LINE:
        while (!commands.empty()) {
            const std::string line = commands.front();
            commands.pop_front();
            runCommand(line);
        }
        return 0;
    case WM_CLOSE:
        if (hwnd == mainWnd) PostQuitMessage(0);
        else ShowWindow(hwnd, SW_HIDE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ui::StartPlatform(argc, argv);
    ui::RegisterStandardControls();
    WNDCLASS wc{};
    wc.lpfnWndProc = windowProc;
    wc.lpszClassName = "XHostWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);

    mainWnd = CreateWindowEx(0, "XHostWindow", "XHost Main",
                             WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 60, 80, 520, 360,
                             nullptr, nullptr, nullptr, nullptr);
    dialogWnd = CreateWindowEx(WS_EX_DLGMODALFRAME, "XHostWindow", "XHost Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               700, 120, 300, 160, mainWnd, nullptr, nullptr, nullptr);
    ShowWindow(mainWnd, SW_SHOW);
    ShowWindow(dialogWnd, SW_SHOW);

    QSocketNotifier stdinReady(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            stdinReady.setEnabled(false);
            commands.push_back("quit");
        } else {
            inputBuffer.append(buf, static_cast<std::size_t>(n));
        }
        for (std::size_t nl; (nl = inputBuffer.find('\n')) != std::string::npos;) {
            commands.push_back(inputBuffer.substr(0, nl));
            inputBuffer.erase(0, nl + 1);
        }
        if (!commands.empty()) PostMessage(mainWnd, WM_COMMAND_LINE, 0, 0);
    });

    say("ready main=" + std::to_string(ui::HostWidgetOf(mainWnd)->winId()) +
        " dialog=" + std::to_string(ui::HostWidgetOf(dialogWnd)->winId()));
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    DestroyWindow(mainWnd);
    return 0;
}
