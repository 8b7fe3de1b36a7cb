/*
 * Creates dialogs from resource templates, runs them modally or modelessly, and supplies their
 * default procedure, keyboard handling and item helpers. CreateDialogFromTemplate builds the
 * window and its controls, then sends WM_INITDIALOG; DefDlgProc offers messages to the
 * application's procedure first and then applies the defaults. IsDialogMessage turns Tab, arrows,
 * Enter and Escape into messages to the dialog, so that procedure can intercept them. The state of
 * a dialog lives in its window's extra bytes: EndDialog stores the result and a flag there, and
 * the modal loop in DialogBoxIndirectParam runs until it sees the flag, then destroys the window.
 */
#include "dialogs/DialogManager.h"

#include "controls/Controls.h"
#include "dialogs/ModalDrivers.h"
#include "gdi/Gdi.h"
#include "Resources.h"
#include "window/WindowSystem.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the dialog manager keeps in a dialog's window bytes, after the public ones.
constexpr int kDefId = DLGWINDOWEXTRA;
// Slots are 8 bytes apart so each can hold a pointer. kDialogExtra is the total that the window
// class reserves, so a new slot has to go in before it.
constexpr int kSavedFocus = kDefId + 8;
constexpr int kResult = kSavedFocus + 8;
constexpr int kFlags = kResult + 8;
// Holds the base units, width in the low 16 bits and height in the next 16. Zero means not set
// yet.
constexpr int kUnits = kFlags + 8;
constexpr int kFont = kUnits + 8;
constexpr int kDialogExtra = kFont + 8;

constexpr LONG_PTR kEnded = 1;

LONG_PTR extra(HWND h, int index) { return GetWindowLongPtr(h, index); }
void setExtra(HWND h, int index, LONG_PTR v) { SetWindowLongPtr(h, index, v); }

// Compares the class name, because the extra slots exist only in windows of the dialog class.
bool isDialog(HWND h)
{
    char name[16] = {};
    return h && GetClassName(h, name, sizeof name) > 0 && std::string(name) == WC_DIALOG;
}

void registerDialogClass()
{
    WNDCLASS wc;
    // Creation calls this each time; the class is registered only if it is not there yet.
    if (GetClassInfo(nullptr, WC_DIALOG, &wc)) return;
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DefDlgProc;
    wc.cbWndExtra = kDialogExtra;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

const res::DialogTemplate* findTemplate(LPCTSTR name)
{
    // Templates are found by number only. A string name gives null, which makes creation return
    // null and DialogBoxParam return -1.
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    return res::FindDialog(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
}

DWORD styleOf(HWND c) { return static_cast<DWORD>(GetWindowLongPtr(c, GWL_STYLE)); }
// By the control's own style bits: a dialog that is not shown yet still has its tab stops.
bool canTakeFocus(HWND c) { return (styleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// Controls in tab order: children in Z order, with the controls of WS_EX_CONTROLPARENT children
// (child dialogs) in place of the child itself.
void collectControls(HWND parent, std::vector<HWND>& out)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const auto ex = static_cast<DWORD>(GetWindowLongPtr(c, GWL_EXSTYLE));
        // A container that is hidden or disabled is listed itself instead of being entered, which
        // keeps its controls out of the tab order.
        if ((ex & WS_EX_CONTROLPARENT) && canTakeFocus(c)) collectControls(c, out);
        else out.push_back(c);
    }
}


// Passing the message lets a control decide key by key whether it wants the input; without one,
// the question is about the control in general.
LRESULT dlgCode(HWND c, const MSG* msg = nullptr)
{
    return SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool isPushButton(HWND c) { return (dlgCode(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The control of hDlg that holds the focus, or null.
HWND focusInside(HWND hDlg)
{
    // IsChild is false for the dialog itself, so a focus on the bare dialog window counts as none.
    const HWND f = GetFocus();
    return f && IsChild(hDlg, f) ? f : nullptr;
}


void showDefaultLook(HWND hDlg, HWND focus);

void setDialogFocus(HWND hDlg, HWND control)
{
    if (!control) return;
    SetFocus(control);
    // Controls that support it, such as edits, get their whole text selected, so typing replaces
    // it.
    if (dlgCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    setExtra(hDlg, kSavedFocus, reinterpret_cast<LONG_PTR>(control));
    showDefaultLook(hDlg, control);
}

void restoreFocus(HWND hDlg)
{
    auto saved = reinterpret_cast<HWND>(extra(hDlg, kSavedFocus));
    // The saved control may have been destroyed, moved elsewhere, hidden or disabled since. Then
    // the first tab stop takes its place.
    if (!saved || !IsWindow(saved) || !IsChild(hDlg, saved) || !canTakeFocus(saved)) saved = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (saved) setDialogFocus(hDlg, saved);
}

void setButtonType(HWND button, DWORD type)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
    // Swaps only the type bits and keeps the rest of the low word: a left aligned button with
    // style 0x0100 becomes 0x0101 as the default button. TRUE asks for a redraw.
    SendMessage(button, BM_SETSTYLE, ((style & 0xFFFF) & ~BS_TYPEMASK) | type, TRUE);
}

// The default look goes to the focused push button, else to the default button.
void showDefaultLook(HWND hDlg, HWND focus)
{
    HWND target = focus && isPushButton(focus) ? focus : GetDlgItem(hDlg, static_cast<int>(extra(hDlg, kDefId)));
    // The default id may name a control that is not a push button. In that case no button gets the
    // look.
    if (target && !isPushButton(target)) target = nullptr;
    std::vector<HWND> all;
    collectControls(hDlg, all);
    // Removes the look from the others before giving it to the target, so one button at most
    // carries it. Asking for the current code first avoids needless redraws.
    for (HWND c : all)
        if (c != target && (dlgCode(c) & DLGC_DEFPUSHBUTTON)) setButtonType(c, BS_PUSHBUTTON);
    if (target && (dlgCode(target) & DLGC_UNDEFPUSHBUTTON)) setButtonType(target, BS_DEFPUSHBUTTON);
}

// Makes `id` the default button and gives the buttons the matching look.
void setDefaultId(HWND hDlg, UINT id)
{
    // Only the stored id changes for good. While another push button has the focus it keeps the
    // look, and the new default shows once the focus leaves it.
    setExtra(hDlg, kDefId, static_cast<LONG_PTR>(id));
    showDefaultLook(hDlg, focusInside(hDlg));
}

// The first control of the WS_GROUP group that holds c.
HWND groupStart(HWND hDlg, HWND c)
{
    // If no control before c starts a group, the walk ends at the first control of the dialog.
    std::vector<HWND> all;
    collectControls(hDlg, all);
    auto it = std::find(all.begin(), all.end(), c);
    if (it == all.end()) return nullptr;
    while (it != all.begin() && !(styleOf(*it) & WS_GROUP)) --it;
    return *it;
}

// Tabbing into a group of radio buttons lands on the checked one.
HWND checkedRadioOfGroup(HWND hDlg, HWND target)
{
    if (!(dlgCode(target) & DLGC_RADIOBUTTON) || SendMessage(target, BM_GETCHECK, 0, 0) == BST_CHECKED) return target;
    // The group order is circular, so the search ends when it comes back to target. With nothing
    // checked, target itself gets the focus.
    for (HWND c = GetNextDlgGroupItem(hDlg, target, FALSE); c && c != target; c = GetNextDlgGroupItem(hDlg, c, FALSE))
        if ((dlgCode(c) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) return c;
    return target;
}

// Sends the same command as a real click. button may be null, for Enter or Escape in a dialog that
// has no such button.
void pressButton(HWND hDlg, int id, HWND button)
{
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Results of these messages come straight from the dialog procedure, not from DWLP_MSGRESULT.
bool returnsDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG: case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM:
        return true;
    default:
        // This range is the colour messages, whose result is a brush. It must reach the sender as
        // the return value.
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// A bitmap static of a template shows its picture; the dialog owns it and deletes it at its end.
constexpr const char* kTemplateImage = "ui.dialog.templateImage";

void showTemplateBitmap(HWND control, unsigned id)
{
    const HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(id));
    if (!bitmap) return;
    // The property records that the dialog owns this bitmap, so releaseTemplateBitmaps deletes
    // just the pictures loaded here.
    SetProp(control, kTemplateImage, bitmap);
    SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

// Runs on WM_DESTROY, while the children still exist. RemoveProp hands back the handle and clears
// it, so a second pass could not delete the bitmap twice.
void releaseTemplateBitmaps(HWND hDlg)
{
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (HANDLE bitmap = RemoveProp(c, kTemplateImage)) DeleteObject(static_cast<HGDIOBJ>(bitmap));
}

// Carries the arguments of CreateDialogFromTemplate to the creation hook, which is given only a
// window handle.
struct PendingAttach {
    ui::DialogAttach attach = nullptr;
    void* context = nullptr;
    DLGPROC proc = nullptr;
    ui::CreationHook previous = nullptr;
    bool active = false;
};

PendingAttach& pending()
{
    // One per thread, so dialogs being created on two threads do not mix their data.
    thread_local PendingAttach p;
    return p;
}

void dialogCreated(HWND hwnd)
{
    PendingAttach& p = pending();
    if (!p.active) {
        if (p.previous) p.previous(hwnd);
        return;
    }
    // The first window created after the hook is set is the dialog. Clearing the flag before
    // attach runs sends windows created later to the previous hook.
    p.active = false;
    SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(p.proc));
    if (p.attach) p.attach(hwnd, p.context);
}

} // namespace

namespace ui {

DialogUnits BaseUnitsOf(const std::string& face, int points)
{
    // The system font (also what "System" names in a template) has one size with these units.
    if (points <= 0 || face == "System") return {8, 16};
    // The templates were laid out for Arial 8 with these units; they must not follow the fonts
    // installed here.
    if (points == 8 && face == "Arial") return {6, 14};
    if (points == 8 && (face == "MS Shell Dlg" || face == "MS Sans Serif")) return {6, 13};
    QFont font(face.empty() ? QString("Arial") : QString::fromStdString(face));
    // Converts points to pixels at 96 per inch: 8 points give 11 pixels after rounding.
    font.setPixelSize(MulDiv(points, 96, 72));
    const QFontMetrics m(font);
    const int width = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Averages the 52 letters and rounds to the nearest pixel. A width of 338 gives 338 / 26 = 13,
    // and (13 + 1) / 2 = 7 for the true average of 6.5.
    return {(width / 26 + 1) / 2, m.height()};
}

DialogUnits DialogBaseUnitsOf(HWND hDlg)
{
    const LONG_PTR v = isDialog(hDlg) ? extra(hDlg, kUnits) : 0;
    // Windows that are not dialogs, and dialogs whose units are not stored yet, use the system
    // font's units.
    if (!v) return {8, 16};
    return {static_cast<int>(v & 0xFFFF), static_cast<int>((v >> 16) & 0xFFFF)};
}

HWND ModalOwnerOf(HWND parent)
{
    HWND owner = parent ? parent : GetActiveWindow();
    // Goes up to the top-level window, because a modal dialog must block the whole window and not
    // just one child.
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

HWND CreateDialogFromTemplate(const res::DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM initParam,
                              DialogAttach attach, void* context)
{
    registerDialogClass();
    RegisterStandardControls();
    const DialogUnits units = BaseUnitsOf(tmpl.fontFace, tmpl.fontPoints);
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // its height. With units 6 by 13, a width of 50 is 75 pixels and a height of 14 is 23 after
    // rounding.
    const auto toX = [&](int du) { return MulDiv(du, units.cx, 4); };
    const auto toY = [&](int du) { return MulDiv(du, units.cy, 8); };

    // The window is created hidden, even if the template says visible, so it does not appear half
    // built. tmpl.style is looked at again at the end.
    DWORD style = tmpl.style & ~WS_VISIBLE;
    DWORD exStyle = tmpl.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        // Lets collectControls step into an embedded dialog, so Tab passes through its controls as
        // if they were the outer dialog's own.
        exStyle |= WS_EX_CONTROLPARENT;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) return nullptr;

    RECT r{0, 0, toX(tmpl.cx), toY(tmpl.cy)};
    // The template gives the size of the client area; the frame and caption are added around it.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int x = 0;
    int y = 0;
    if (!child) {
        // Templates carry no position: a dialog opens centred over its owner (or the work area).
        RECT area{};
        const HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        if (owner) GetWindowRect(owner, &area);
        else SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        x = area.left + ((area.right - area.left) - width) / 2;
        y = area.top + ((area.bottom - area.top) - height) / 2;
        // A dialog larger than its owner could start at a negative position. This keeps its top
        // left corner, and so the caption, within reach.
        x = std::max(x, 0);
        y = std::max(y, 0);
    }

    PendingAttach& p = pending();
    p.attach = attach;
    p.context = context;
    p.proc = proc;
    p.previous = ws().creationHook;
    p.active = true;
    SetCreationHook(&dialogCreated);
    const HWND hDlg = CreateWindowEx(exStyle, WC_DIALOG, tmpl.caption.c_str(), style, x, y, width, height, parent,
                                     nullptr, nullptr, reinterpret_cast<LPVOID>(initParam));
    // The previous hook goes back and the flag is cleared even if creation failed before
    // dialogCreated ran, so a later window is not mistaken for this dialog.
    SetCreationHook(p.previous);
    p.active = false;
    if (!hDlg) return nullptr;

    setExtra(hDlg, kUnits, static_cast<LONG_PTR>(units.cx | (units.cy << 16)));
    // IDOK is the default until a control in the template proves to be a default push button.
    setExtra(hDlg, kDefId, IDOK);
    HFONT font = nullptr;
    if (!tmpl.fontFace.empty() && tmpl.fontPoints > 0) {
        // A negative height asks for the character height without the extra line spacing. The
        // dialog owns the font and deletes it in WM_NCDESTROY.
        font = CreateFont(-MulDiv(tmpl.fontPoints, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                          tmpl.fontFace.c_str());
        setExtra(hDlg, kFont, reinterpret_cast<LONG_PTR>(font));
    }
    for (const res::DialogControl& c : tmpl.controls) {
        const LPCTSTR text = c.image ? MAKEINTRESOURCE(c.image) : c.text.c_str();
        const HWND h = CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className.c_str(), text, c.style, toX(c.x),
                                      toY(c.y), toX(c.cx), toY(c.cy), hDlg,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), nullptr, nullptr);
        // Creating a control can run handlers that destroy the dialog, so its handle is checked
        // before any further use.
        if (!IsWindow(hDlg)) return nullptr;
        if (!h) {
            // As the system does: a control that cannot be made fails the whole dialog.
            DestroyWindow(hDlg);
            return nullptr;
        }
        if (font) SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.image && (c.style & SS_TYPEMASK) == SS_BITMAP) showTemplateBitmap(h, c.image);
        // Asks the control itself rather than its style bits. If several are default buttons, the
        // last one in the template wins.
        if (dlgCode(h) & DLGC_DEFPUSHBUTTON) setExtra(hDlg, kDefId, static_cast<LONG_PTR>(c.id));
    }

    const HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    // A nonzero answer accepts the proposed first tab stop. Zero means the procedure has dealt
    // with the focus itself, so it is left alone.
    if (SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && IsWindow(hDlg) && first &&
        IsWindow(first)) {
        // A dialog not shown yet takes the focus when it is activated.
        if (IsWindowVisible(hDlg)) setDialogFocus(hDlg, first);
        else setExtra(hDlg, kSavedFocus, reinterpret_cast<LONG_PTR>(first));
    }
    if (!IsWindow(hDlg)) return nullptr;
    // A procedure that calls EndDialog during WM_INITDIALOG never shows its window.
    if ((tmpl.style & WS_VISIBLE) && !DialogEnded(hDlg)) ShowWindow(hDlg, SW_SHOWNORMAL);
    return hDlg;
}

// A destroyed dialog counts as ended; otherwise a modal loop would wait for it for ever.
bool DialogEnded(HWND hDlg) { return !IsWindow(hDlg) || (extra(hDlg, kFlags) & kEnded) != 0; }

INT_PTR DialogResult(HWND hDlg) { return IsWindow(hDlg) ? extra(hDlg, kResult) : -1; }

} // namespace ui

using namespace ui;

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam)
{
    return CreateDialogIndirectParam(instance, findTemplate(templateName), parent, proc, initParam);
}

HWND CreateDialogIndirectParam(HINSTANCE, const res::DialogTemplate* tmpl, HWND parent, DLGPROC proc, LPARAM initParam)
{
    return tmpl ? CreateDialogFromTemplate(*tmpl, parent, proc, initParam) : nullptr;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam)
{
    return DialogBoxIndirectParam(instance, findTemplate(templateName), parent, proc, initParam);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE, const res::DialogTemplate* tmpl, HWND parent, DLGPROC proc, LPARAM initParam)
{
    if (!tmpl) return -1;
    const HWND owner = ModalOwnerOf(parent);
    // Remembers whether this call disabled the owner. With nested dialogs an owner that was
    // already disabled stays so until the outer dialog ends.
    const bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    const HWND hDlg = CreateDialogFromTemplate(*tmpl, owner, proc, initParam);
    INT_PTR result = -1;
    if (hDlg) {
        // A dialog ended during its creation skips the loop but still returns the result given to
        // EndDialog.
        if (!DialogEnded(hDlg)) {
            ShowWindow(hDlg, SW_SHOWNORMAL);
            ui::RunModalLoop([hDlg] { return !DialogEnded(hDlg); });
        }
        // Read before DestroyWindow, because the result is stored in the window's own bytes. If
        // the dialog was destroyed during the loop, the result is -1.
        result = DialogResult(hDlg);
    }
    // Comes before the dialog is destroyed, because a disabled window cannot become active.
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (hDlg && IsWindow(hDlg)) {
        // The owner is active again before the dialog goes, so the focus returns to it.
        if (owner && IsWindow(owner)) SetActiveWindow(owner);
        DestroyWindow(hDlg);
    }
    return result;
}

BOOL EndDialog(HWND hDlg, INT_PTR result)
{
    if (!isDialog(hDlg)) return FALSE;
    // Only records the result and marks the dialog as ended. Destroying the window is left to
    // DialogBoxIndirectParam, or to the caller for a modeless dialog.
    setExtra(hDlg, kResult, result);
    setExtra(hDlg, kFlags, extra(hDlg, kFlags) | kEnded);
    // As on the system, an ended dialog is hidden at once (a modeless one stays so until destroyed).
    SetWindowPos(hDlg, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Wakes a modal loop that is waiting for input.
    PostMessage(hDlg, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hDlg, DWLP_DLGPROC))) {
        // Cleared for each message, so a procedure that sets no result does not return the one
        // from an earlier message.
        setExtra(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR r = proc(hDlg, message, wParam, lParam);
        // Nonzero means handled, and the defaults below are skipped. The real result then comes
        // from DWLP_MSGRESULT, except for the messages that return directly.
        if (r) return returnsDirectly(message) ? r : GetWindowLongPtr(hDlg, DWLP_MSGRESULT);
        // The procedure may have destroyed the dialog and still answered zero, so no default may
        // touch the window.
        if (!IsWindow(hDlg)) return 0;
    }
    switch (message) {
    case WM_ERASEBKGND: {
        // The question goes to the dialog itself, so its procedure can choose the background by
        // returning a brush.
        const auto brush = reinterpret_cast<HBRUSH>(SendMessage(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (!brush) return 0;
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_CLOSE: {
        // The close box acts as the Cancel button (unless that button is disabled).
        const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        // Losing activation saves the focused control. On activation the focus is restored only if
        // no control in the dialog has it, so a control just clicked keeps it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND f = focusInside(hDlg)) setExtra(hDlg, kSavedFocus, reinterpret_cast<LONG_PTR>(f));
        } else if (!focusInside(hDlg)) {
            restoreFocus(hDlg);
        }
        return 0;
    case WM_SETFOCUS:
        restoreFocus(hDlg);
        return 0;
    case WM_NEXTDLGCTL: {
        const HWND focus = GetFocus();
        // Two forms: with a nonzero low word in lParam, wParam is the control to go to; otherwise
        // wParam is the direction, nonzero for backwards.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hDlg, focus, wParam != 0);
        // Shift+Tab from a radio button leaves its group rather than landing on the group's stop.
        if (!LOWORD(lParam) && wParam && target && focus && target != focus && (dlgCode(focus) & DLGC_RADIOBUTTON) &&
            groupStart(hDlg, target) == groupStart(hDlg, focus))
            target = GetNextDlgTabItem(hDlg, target, TRUE);
        if (!LOWORD(lParam) && target) target = checkedRadioOfGroup(hDlg, target);
        if (target && IsChild(hDlg, target)) setDialogFocus(hDlg, target);
        return 0;
    }
    case DM_GETDEFID: {
        // The high word marks the answer as valid, so a caller can tell a stored id from none.
        const auto id = static_cast<WORD>(extra(hDlg, kDefId));
        return id ? static_cast<LRESULT>(MAKELONG(id, DC_HASDEFID)) : 0;
    }
    case WM_DESTROY:
        releaseTemplateBitmaps(hDlg);
        return DefWindowProc(hDlg, message, wParam, lParam);
    case WM_GETFONT:
        return extra(hDlg, kFont);
    case WM_NCDESTROY:
        // The controls are gone by now; the template's font goes with the dialog.
        if (const auto font = reinterpret_cast<HFONT>(extra(hDlg, kFont))) {
            setExtra(hDlg, kFont, 0);
            DeleteObject(font);
        }
        return DefWindowProc(hDlg, message, wParam, lParam);
    case DM_SETDEFID:
        setDefaultId(hDlg, static_cast<UINT>(wParam));
        return TRUE;
    default:
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
}

HWND GetNextDlgTabItem(HWND hDlg, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    collectControls(hDlg, all);
    std::vector<HWND> stops;
    for (HWND c : all)
        if ((styleOf(c) & WS_TABSTOP) && canTakeFocus(c)) stops.push_back(c);
    if (stops.empty()) return nullptr;
    std::size_t at = stops.size();
    // The control may be a non-stop (or inside one): start from its place in the full order.
    HWND from = control;
    while (from && std::find(all.begin(), all.end(), from) == all.end()) from = GetParent(from) == hDlg ? nullptr : GetParent(from);
    if (from) {
        // Finds the first tab stop at or after the starting place. With stops at 0 and 2 and a
        // label at 1, at points to stop 2: forward returns that stop, backward the one at 0.
        const auto pos = std::find(all.begin(), all.end(), from) - all.begin();
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const auto sp = std::find(all.begin(), all.end(), stops[i]) - all.begin();
            if (sp == pos) { at = i; break; }
            if (sp > pos && at == stops.size()) { at = i; break; }
        }
        // Nothing follows the last stop, so the search wraps: forward gives the first stop,
        // backward the last.
        if (at == stops.size()) at = 0;
        const bool exact = stops[at] == from;
        // Adding the size before subtracting keeps the unsigned index from dropping below zero.
        if (previous) return stops[(at + stops.size() - 1) % stops.size()];
        return exact ? stops[(at + 1) % stops.size()] : stops[at];
    }
    // Without a starting control, forward gives the first stop; this is how creation and
    // restoreFocus find theirs.
    return previous ? stops.back() : stops.front();
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    collectControls(hDlg, all);
    const auto it = std::find(all.begin(), all.end(), control);
    if (it == all.end()) return nullptr;
    // The group runs from the WS_GROUP control at or before this one to the next WS_GROUP control.
    std::size_t first = static_cast<std::size_t>(it - all.begin());
    while (first > 0 && !(styleOf(all[first]) & WS_GROUP)) --first;
    // Starts one past the control, so its own WS_GROUP style does not end the group at once. last
    // is one beyond the group's end.
    std::size_t last = static_cast<std::size_t>(it - all.begin()) + 1;
    while (last < all.size() && !(styleOf(all[last]) & WS_GROUP)) ++last;
    const std::size_t n = last - first;
    const std::size_t at = static_cast<std::size_t>(it - all.begin()) - first;
    for (std::size_t step = 1; step < n; ++step) {
        // Walks in a circle inside the group. With a group at 3 to 5 and the control at 5, at is
        // 2: forward gives (2 + 1) % 3 = 0, control 3, and backward gives 1, control 4. Hidden and
        // disabled controls are skipped.
        const std::size_t k = previous ? (at + n - step) % n : (at + step) % n;
        if (canTakeFocus(all[first + k])) return all[first + k];
    }
    return control;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG msg)
{
    // FALSE leaves the message to the caller's loop. After TRUE it has been used or dispatched
    // here and must not be dispatched again.
    if (!msg || !hDlg || (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd))) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        const LRESULT code = dlgCode(msg->hwnd, msg);
        // A control that wants this message gets it untouched. The breaks below likewise lead to
        // the normal dispatch at the end.
        if (!(code & DLGC_WANTMESSAGE)) {
            const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            switch (msg->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                // Sent as a message rather than moved directly, so the dialog procedure can take
                // over the tab order.
                SendMessage(hDlg, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
                return TRUE;
            case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                const HWND next = GetNextDlgGroupItem(hDlg, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                if (next && next != msg->hwnd) {
                    SendMessage(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                    // Moving to a radio button with the arrows also selects it, as a click would.
                    // Other controls only get the focus.
                    if (dlgCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN: {
                const HWND focus = focusInside(hDlg);
                // A focused push button takes Enter ahead of the default button. If it is disabled
                // the key is used up without effect.
                if (focus && isPushButton(focus)) {
                    if (IsWindowEnabled(focus)) pressButton(hDlg, GetDlgCtrlID(focus), focus);
                    return TRUE;
                }
                const LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
                const int id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
                const HWND button = GetDlgItem(hDlg, id);
                // With no such button the command is still sent with the id alone, so a dialog
                // without an OK button can react to Enter. A disabled button blocks it.
                if (!button || IsWindowEnabled(button)) pressButton(hDlg, id, button);
                return TRUE;
            }
            case VK_ESCAPE: {
                const HWND button = GetDlgItem(hDlg, IDCANCEL);
                if (!button || IsWindowEnabled(button)) pressButton(hDlg, IDCANCEL, button);
                return TRUE;
            }
            default:
                break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT rect)
{
    if (!rect || !IsWindow(hDlg)) return FALSE;
    const DialogUnits u = DialogBaseUnitsOf(hDlg);
    rect->left = MulDiv(rect->left, u.cx, 4);
    rect->right = MulDiv(rect->right, u.cx, 4);
    rect->top = MulDiv(rect->top, u.cy, 8);
    rect->bottom = MulDiv(rect->bottom, u.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND c = GetDlgItem(hDlg, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND hDlg, int id, LPCTSTR text)
{
    const HWND c = GetDlgItem(hDlg, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int id, LPTSTR buffer, int size)
{
    const HWND c = GetDlgItem(hDlg, id);
    if (!c) {
        // Leaves the caller a valid empty string when the control does not exist.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, size));
}

BOOL SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned)
{
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(hDlg, id, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned)
{
    // Set first, so each early return below reports a failure. A caller that must tell a real 0
    // from bad text has to pass this pointer.
    if (translated) *translated = FALSE;
    const HWND c = GetDlgItem(hDlg, id);
    if (!c) return 0;
    // One character more for the terminator; the text is then cut to the length really copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(c)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(c, text.data(), static_cast<int>(text.size()))));
    const auto b = text.find_first_not_of(" \t");
    const auto e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return 0;
    std::string_view s(text.data() + b, e - b + 1);
    // from_chars does not accept a plus sign, so it is removed: " +42 " reads as 42.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number, so "12a" fails instead of giving 12.
    if (ec != std::errc() || p != s.data() + s.size()) return 0;
    // The limits follow isSigned: 4294967295 is valid only unsigned and -1 only signed.
    if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
    if (translated) *translated = TRUE;
    // A negative value returns as its unsigned bit pattern, so -1 is 4294967295 until the caller
    // casts it to int.
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND hDlg, int id, UINT check)
{
    const HWND c = GetDlgItem(hDlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int id)
{
    // A missing control gives 0, the same as unchecked.
    return static_cast<UINT>(SendDlgItemMessage(hDlg, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND hDlg, int firstId, int lastId, int checkId)
{
    // Both ends are included and ids without a control are skipped. If checkId lies outside the
    // range, all the buttons in it are cleared.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(hDlg, id)) SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
