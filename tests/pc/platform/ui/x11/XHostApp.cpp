// A small program for the tests on a real X server: a caption-less resizable main window with an
// edit and a child "view" (with a drop-down list), and a captioned fixed-size dialog owned by it,
// also with an edit. On command it opens, over the view, the windows an application keeps there: a
// modeless caption-less "block" window made with the view as its parent, a modal dialog and a
// message box.
//
// It reports on standard output, one line each:
//   ready main=<X id> dialog=<X id>
//   msg <window> <message> <numbers...>       (WM_SIZE, WM_MOVE, WM_ACTIVATE, WM_DISPLAYCHANGE, WM_SETTINGCHANGE,
//                                              WM_LBUTTONDOWN, WM_LBUTTONUP with client coordinates)
//   state key=value ...                       (answer to "state"; main-presses counts the presses the main
//                                              window's host had, also while it was disabled)
//   done <command>                            (after any other command)
// and reads commands on standard input: state, hide-dialog, show-dialog, hide-main, show-main, restore-main,
// minimize-main, open-block, close-block, modal (opens the modal dialog and answers at once), end-modal,
// message-box (likewise), end-message-box, close-list, content <window> <png path>, shot <png path>, quit.
#include "Resources.h"
#include "controls/Controls.h"
#include "dialogs/DialogManager.h"
#include "dialogs/MessageBox.h"
#include "gdi/Gdi.h"
#include "window/WindowApi.h"
#include "window/WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <utility>

namespace {

constexpr UINT WM_COMMAND_LINE = WM_APP + 1;
constexpr UINT WM_RUN_MODAL = WM_APP + 2;
constexpr UINT WM_RUN_MESSAGE_BOX = WM_APP + 3;
constexpr UINT WM_BLOCK_CLOSED = WM_APP + 4;
constexpr int kEditId = 100;
constexpr int kComboId = 101;
constexpr int kViewId = 102;
constexpr int kCloseId = 103;
constexpr int kPressId = 104;
constexpr int kOpenBlockId = 105;
constexpr int kOpenModalId = 106;
constexpr int kOpenBoxId = 107;

HWND mainWnd = nullptr;
HWND dialogWnd = nullptr;
HWND viewWnd = nullptr;
HWND blockWnd = nullptr;
HWND modalWnd = nullptr;
std::deque<std::string> commands;
std::string inputBuffer;

HWND comboList()
{
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char name[64];
        GetClassName(h, name, sizeof name);
        if (GetWindow(h, GW_OWNER) == mainWnd && std::string(name) == "ComboLBox") return h;
    }
    return nullptr;
}

const char* nameOf(HWND h)
{
    if (!h) return "none";
    if (h == mainWnd) return "main";
    if (h == dialogWnd) return "dialog";
    if (h == viewWnd) return "view";
    if (h == blockWnd) return "block";
    if (h == modalWnd) return "modal";
    if (h == GetDlgItem(mainWnd, kEditId)) return "main-edit";
    if (h == GetDlgItem(dialogWnd, kEditId)) return "dialog-edit";
    if (h == GetDlgItem(viewWnd, kComboId)) return "combo";
    if (h == comboList()) return "list";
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
    RECT r{};
    GetWindowRect(h, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

// Presses the main window's host has had from the X server, also while the window is disabled.
int mainPresses = 0;

class PressCounter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) ++mainPresses;
        return false;
    }
};

QMessageBox* messageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// The X window of a shown top-level window (0 while it has none).
std::string xid(HWND h)
{
    QWidget* host = h ? ui::HostWidgetOf(h) : nullptr;
    return std::to_string(host && host->isVisible() ? host->winId() : 0);
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// "msg <who> WM_LBUTTONDOWN|WM_LBUTTONUP x y", in client coordinates.
void sayButton(const std::string& who, UINT message, LPARAM lParam)
{
    say("msg " + who + (message == WM_LBUTTONDOWN ? " WM_LBUTTONDOWN " : " WM_LBUTTONUP ") +
        std::to_string(GET_X_LPARAM(lParam)) + " " + std::to_string(GET_Y_LPARAM(lParam)));
}

HWND windowNamed(const std::string& name)
{
    for (HWND h : {mainWnd, dialogWnd, viewWnd, blockWnd, modalWnd, comboList()})
        if (h && name == nameOf(h)) return h;
    return nullptr;
}

// What a window shows, as the host is given it: the framebuffer of a window of ours, or what a Qt
// dialog draws.
void saveContent(const std::string& name, const QString& path)
{
    if (name == "box") {
        if (QMessageBox* box = messageBox()) box->grab().save(path, "PNG");
        return;
    }
    if (const QImage* fb = ui::Framebuffer(windowNamed(name))) fb->save(path, "PNG");
}

void openBlock()
{
    if (blockWnd) return;
    // A modeless pop-up made with the child view as its parent, as an application's tool windows
    // are: the view's top-level window owns it. It lies wholly inside the main window.
    RECT r;
    GetWindowRect(mainWnd, &r);
    blockWnd = CreateWindowEx(WS_EX_STATICEDGE, "XHostBlock", "XHost Block", WS_POPUP, r.left + 240, r.top + 150, 220, 120,
                              viewWnd, nullptr, nullptr, nullptr);
    CreateWindowEx(0, WC_BUTTON, "Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 90, 30, blockWnd,
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCloseId)), nullptr, nullptr);
    CreateWindowEx(0, WC_BUTTON, "Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 110, 10, 90, 30, blockWnd,
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPressId)), nullptr, nullptr);
    ShowWindow(blockWnd, SW_SHOW);
}

void runCommand(const std::string& line)
{
    if (line == "state") {
        QMessageBox* box = messageBox();
        say("state active=" + std::string(nameOf(GetActiveWindow())) + " focus=" + nameOf(GetFocus()) +
            " capture=" + nameOf(GetCapture()) +
            " main-iconic=" + std::to_string(IsIconic(mainWnd)) + " main-zoomed=" + std::to_string(IsZoomed(mainWnd)) +
            " main-visible=" + std::to_string(IsWindowVisible(mainWnd)) + " dialog-visible=" +
            std::to_string(IsWindowVisible(dialogWnd)) + " main-rect=" + rectText(mainWnd) + " dialog-rect=" +
            rectText(dialogWnd) + " main-edit=" + editText(mainWnd) + " dialog-edit=" + editText(dialogWnd) +
            " block-visible=" + std::to_string(IsWindowVisible(blockWnd)) + " block-x=" + xid(blockWnd) +
            " modal-visible=" + std::to_string(IsWindowVisible(modalWnd)) + " modal-x=" + xid(modalWnd) +
            " box-x=" + std::to_string(box ? box->winId() : 0) +
            " list-visible=" + std::to_string(IsWindowVisible(comboList())) + " list-x=" + xid(comboList()) +
            " main-enabled=" + std::to_string(IsWindowEnabled(mainWnd)) + " main-presses=" + std::to_string(mainPresses) +
            " end");
        return;
    }
    if (line == "hide-dialog") ShowWindow(dialogWnd, SW_HIDE);
    else if (line == "show-dialog") ShowWindow(dialogWnd, SW_SHOW);
    else if (line == "hide-main") ShowWindow(mainWnd, SW_HIDE);
    else if (line == "show-main") ShowWindow(mainWnd, SW_SHOW);
    else if (line == "restore-main") ShowWindow(mainWnd, SW_RESTORE);
    else if (line == "minimize-main") ShowWindow(mainWnd, SW_MINIMIZE);
    else if (line == "open-block") openBlock();
    else if (line == "shape-main") ui::SetWindowRegion(mainWnd, QRegion(0, 0, 520, 360), TRUE);
    else if (line == "close-block") PostMessage(mainWnd, WM_BLOCK_CLOSED, 0, 0);
    else if (line == "modal") PostMessage(mainWnd, WM_RUN_MODAL, 0, 0);
    else if (line == "end-modal") EndDialog(modalWnd, IDOK);
    else if (line == "close-list") SendMessage(GetDlgItem(viewWnd, kComboId), CB_SHOWDROPDOWN, FALSE, 0);
    else if (line == "message-box") PostMessage(mainWnd, WM_RUN_MESSAGE_BOX, 0, 0);
    else if (line == "end-message-box") {
        if (QMessageBox* box = messageBox()) box->buttons().front()->click();
    } else if (line.rfind("content ", 0) == 0) {
        // content <window> <png path>
        const std::string rest = line.substr(8);
        const auto space = rest.find(' ');
        saveContent(rest.substr(0, space), QString::fromStdString(rest.substr(space + 1)));
    } else if (line.rfind("shot ", 0) == 0) QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(line.substr(5)), "PNG");
    else if (line == "quit") PostQuitMessage(0);
    say("done " + line);
}

INT_PTR CALLBACK modalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        modalWnd = hwnd;
        return TRUE;
    case WM_COMMAND:
        say("msg modal BN_CLICKED " + std::to_string(LOWORD(wParam)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void runModal()
{
    res::DialogTemplate t;
    t.cx = 160;
    t.cy = 80;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "XHost Modal";
    t.fontFace = "Arial";
    t.fontPoints = 8;
    res::DialogControl ok;
    ok.id = IDOK;
    ok.className = "Button";
    ok.text = "OK";
    ok.x = 20;
    ok.y = 50;
    ok.cx = 50;
    ok.cy = 14;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    t.controls.push_back(ok);
    // The dialog's parent is the view, a child window: its top-level window owns it.
    DialogBoxIndirectParam(nullptr, &t, viewWnd, modalProc, 0);
    modalWnd = nullptr;
    say("msg modal ended");
}

void runMessageBox()
{
    MessageBox(viewWnd, "Over the view", "XHost Box", MB_OK);
    say("msg box ended");
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::string who = nameOf(hwnd);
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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        sayButton(who, message, lParam);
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
    case WM_RUN_MODAL:
        runModal();
        return 0;
    case WM_RUN_MESSAGE_BOX:
        runMessageBox();
        return 0;
    case WM_BLOCK_CLOSED:
        // As an application's view does when its tool window reports its closing.
        if (blockWnd) DestroyWindow(blockWnd);
        blockWnd = nullptr;
        say("msg block closed");
        return 0;
    case WM_CLOSE:
        if (hwnd == mainWnd) PostQuitMessage(0);
        else ShowWindow(hwnd, SW_HIDE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK viewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                                          20, 20, 160, 150, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)),
                                          nullptr, nullptr);
        for (const char* item : {"First", "Second", "Third", "Fourth", "Fifth"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        // Buttons that open the windows, as an application's form has them.
        int x = 20;
        for (auto [id, text] : {std::pair{kOpenBlockId, "Block"}, std::pair{kOpenModalId, "Modal"}, std::pair{kOpenBoxId, "Box"}}) {
            CreateWindowEx(0, WC_BUTTON, text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 60, 80, 26, hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            x += 90;
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        sayButton("view", message, lParam);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOpenBlockId) openBlock();
        if (LOWORD(wParam) == kOpenModalId) runModal();
        if (LOWORD(wParam) == kOpenBoxId) runMessageBox();
        if (HIWORD(wParam) == CBN_SELCHANGE)
            say("msg combo CBN_SELCHANGE " + std::to_string(SendMessage(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0)));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK blockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        say("msg block BN_CLICKED " + std::to_string(LOWORD(wParam)));
        // The tool window reports its closing; its owner's view destroys it.
        if (LOWORD(wParam) == kCloseId) PostMessage(mainWnd, WM_BLOCK_CLOSED, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        sayButton("block", message, lParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerClass(const char* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = background;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
}

}  // namespace

int main(int argc, char** argv)
{
    ui::StartPlatform(argc, argv);
    ui::RegisterStandardControls();
    registerClass("XHostWindow", windowProc, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // Plain colours that tell the windows apart on the screen.
    const HBRUSH viewBrush = CreateSolidBrush(RGB(70, 130, 180));
    const HBRUSH blockBrush = CreateSolidBrush(RGB(190, 60, 50));
    registerClass("XHostView", viewProc, viewBrush);
    registerClass("XHostBlock", blockProc, blockBrush);

    mainWnd = CreateWindowEx(0, "XHostWindow", "XHost Main",
                             WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 60, 80, 520, 360,
                             nullptr, nullptr, nullptr, nullptr);
    RECT rc;
    GetClientRect(mainWnd, &rc);
    viewWnd = CreateWindowEx(0, "XHostView", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 60, rc.right, rc.bottom - 60,
                             mainWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)), nullptr, nullptr);
    dialogWnd = CreateWindowEx(WS_EX_DLGMODALFRAME, "XHostWindow", "XHost Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               700, 120, 300, 160, mainWnd, nullptr, nullptr, nullptr);
    PressCounter presses;
    ui::HostWidgetOf(mainWnd)->installEventFilter(&presses);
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
    DeleteObject(viewBrush);
    DeleteObject(blockBrush);
    return 0;
}
