// The up-down control ("msctls_updown32"): two arrow buttons that step a position inside a range,
// usually beside a buddy window (an edit).
//
// Each step first asks the parent with UDN_DELTAPOS (NMUPDOWN: the position and the signed step);
// a nonzero answer vetoes the step. Otherwise the position moves (clamped, or wrapped with
// UDS_WRAP), the buddy's text is rewritten with UDS_SETBUDDYINT, and the parent gets WM_VSCROLL
// (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the new position. A press steps at once and,
// while the button stays down over the same arrow, again after 500 ms and then every 100 ms, with
// the step of the acceleration table for the time held (by default 1, 5 after 2 s, 20 after 5 s);
// the release sends SB_ENDSCROLL. With UDS_ARROWKEYS, Up and Down pressed in the buddy (or in the
// control) step once each. The "up" arrow moves toward the upper end of the range (the default
// range is 100 down to 0, so up lowers the position).
#include "controls/CommonControls.h"
#include "controls/ControlCommon.h"
#include "window/DeviceContext.h"

#include <QPainter>
#include <QPolygon>

#include <cstdlib>
#include <vector>

namespace ui::ctl {
namespace {

// One timer id serves both delays: setting a timer with an id already in use replaces its
// interval, so the first wait and the repeat never run side by side.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;
// These two properties sit on the buddy window, not on the control. They let the plain function
// BuddyProc find the procedure it replaced and the control to send keys to.
constexpr const char* kBuddyProcProp = "UpDownBuddyProc";
constexpr const char* kBuddyOwnerProp = "UpDownOwner";

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class UpDown : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A key pressed in the buddy or in the control; true when it was a step.
    bool arrowKey(UINT vk);

private:
    bool vertical() const { return !(style() & UDS_HORZ); }
    // Which arrow a point is on: +1 the up (right) arrow, -1 the down (left) arrow, 0 none.
    int arrowAt(QPoint p) const;
    QRect arrowRect(int which) const;
    void step(int direction, int amount);
    int increment() const;
    void readBuddy();
    void writeBuddy();
    void setBuddy(HWND buddy);
    void placeBesideBuddy();
    void paint(HDC dc) override;

    // lower_ may be the larger number, as it is by default. Code that clamps takes the min and max
    // of the two first, and step takes its sign from their order.
    int lower_ = 100;
    int upper_ = 0;
    int pos_ = 0;
    int base_ = 10;
    // Not owned. The buddy can be destroyed on its own, so the handle is checked with IsWindow
    // before its text or its hook is touched.
    HWND buddy_ = nullptr;
    // Pairs of seconds held and step size. increment lets the last matching entry win, so the
    // times have to rise through the table.
    std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
    int pressed_ = 0;    // the arrow held down (+1, -1) or 0
    bool over_ = false;  // the pointer is still over the arrow held
    DWORD pressTime_ = 0;
};

// Splits the client area at the same middle line as arrowRect, so the arrow hit is the arrow
// drawn. With a height of 21 the middle is 10: rows 0 to 9 are up, rows 10 to 20 are down.
int UpDown::arrowAt(QPoint p) const
{
    const QRect r = clientRect();
    if (!r.contains(p)) return 0;
    if (vertical()) return p.y() < r.height() / 2 ? 1 : -1;
    return p.x() >= r.width() / 2 ? 1 : -1;
}

QRect UpDown::arrowRect(int which) const
{
    const QRect r = clientRect();
    // The second half takes what the division leaves over, so an odd size leaves no gap: 21
    // becomes 10 and 11.
    if (vertical()) return which > 0 ? QRect(0, 0, r.width(), r.height() / 2) : QRect(0, r.height() / 2, r.width(), r.height() - r.height() / 2);
    return which > 0 ? QRect(r.width() / 2, 0, r.width() - r.width() / 2, r.height()) : QRect(0, 0, r.width() / 2, r.height());
}

// The scan does not stop at the first match. After 3.2 seconds heldSeconds is 3, which passes {0,
// 1} and {2, 5} but not {5, 20}, so the step is 5. The unsigned subtraction stays right when the
// tick count wraps round to zero.
int UpDown::increment() const
{
    const DWORD heldSeconds = (GetTickCount() - pressTime_) / 1000;
    int inc = accel_.empty() ? 1 : static_cast<int>(accel_.front().nInc);
    for (const UDACCEL& a : accel_)
        if (heldSeconds >= a.nSec) inc = static_cast<int>(a.nInc);
    return inc;
}

// Takes over what the user typed, so that a step starts from the visible number. Commas are
// dropped first ("1,234" gives 1234), and text with no leading number leaves pos_ as it was. The
// value is not clamped here; step does that.
void UpDown::readBuddy()
{
    if (!(style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
    char text[64] = {};
    GetWindowText(buddy_, text, sizeof text);
    std::string digits;
    for (const char* c = text; *c; ++c)
        if (*c != ',') digits += *c;
    char* end = nullptr;
    const long v = std::strtol(digits.c_str(), &end, base_ == 16 ? 16 : 10);
    if (end && end != digits.c_str()) pos_ = static_cast<int>(v);
}

void UpDown::writeBuddy()
{
    if (!(style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
    QString text;
    if (base_ == 16) {
        // The unsigned cast shows a negative position as its bit pattern, so -1 becomes
        // 0xFFFFFFFF. toUpper also raises the prefix, which is why that is put back to a small x.
        text = QStringLiteral("0x%1").arg(static_cast<uint>(pos_), 0, 16).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
    } else {
        // Grouping works on the digits alone and the sign goes in last; with the sign already
        // there, -123 would become "-,123". Commas are inserted from the right, so 1234567 turns
        // into 1234,567 and then 1,234,567.
        text = QString::number(std::abs(pos_));
        if (!(style() & UDS_NOTHOUSANDS))
            for (int i = text.size() - 3; i > 0; i -= 3) text.insert(i, QLatin1Char(','));
        if (pos_ < 0) text.prepend(QLatin1Char('-'));
    }
    SetWindowText(buddy_, FromQ(text).c_str());
}

void UpDown::step(int direction, int amount)
{
    readBuddy();
    // Turns an arrow into a signed change. With the default range upper_ is below lower_, so the
    // up arrow (+1) with amount 1 gives -1.
    const int delta = (upper_ >= lower_ ? 1 : -1) * direction * amount;
    NMUPDOWN nm;
    nm.iPos = pos_;
    nm.iDelta = delta;
    if (notify(nm.hdr, UDN_DELTAPOS) != 0 || dead()) return;
    const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    // Added in 64 bits, so a position near the limit of int cannot overflow before it is clamped.
    long long next = static_cast<long long>(pos_) + delta;
    // Wrapping lands exactly on the opposite end and drops the excess. In a range of 0 to 10,
    // position 9 plus 5 gives 0 with UDS_WRAP and 10 without it.
    if (style() & UDS_WRAP) {
        if (next > hi) next = lo;
        else if (next < lo) next = hi;
    }
    pos_ = static_cast<int>(std::clamp<long long>(next, lo, hi));
    writeBuddy();
    // Changing the buddy's text can run its own and its parent's handlers, and one of these may
    // destroy this control.
    if (dead()) return;
    // The message has room for 16 bits of the position, so 70000 arrives as 4464. A parent with a
    // larger range asks with UDM_GETPOS32.
    if (HWND p = parent())
        SendMessage(p, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(hwnd()));
}

// Uses the first table entry and not the time held, so a key that repeats does not speed up. The
// answer is true even if the parent vetoed the step or the position was at its end, so the buddy
// does not see the key as well.
bool UpDown::arrowKey(UINT vk)
{
    if (!(style() & UDS_ARROWKEYS) || !enabled()) return false;
    if (vk != VK_UP && vk != VK_DOWN) return false;
    pressTime_ = GetTickCount();
    step(vk == VK_UP ? 1 : -1, accel_.empty() ? 1 : static_cast<int>(accel_.front().nInc));
    return true;
}

void UpDown::setBuddy(HWND buddy)
{
    // Lets go of the old buddy only while the owner property still names this control; another
    // up-down may have taken it over since.
    if (buddy_ && IsWindow(buddy_) && GetProp(buddy_, kBuddyOwnerProp) == static_cast<HANDLE>(hwnd())) {
        auto old = reinterpret_cast<WNDPROC>(GetProp(buddy_, kBuddyProcProp));
        // Only unhook when nobody hooked the buddy after us.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy_, GWLP_WNDPROC)) == &BuddyProc && old) {
            SetWindowLongPtr(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            RemoveProp(buddy_, kBuddyProcProp);
        }
        // If someone else hooked the buddy later, BuddyProc stays in the chain and keeps its saved
        // procedure to forward to. Without an owner it just passes keys on.
        RemoveProp(buddy_, kBuddyOwnerProp);
    }
    buddy_ = buddy;
    if (!buddy_ || !IsWindow(buddy_)) {
        buddy_ = nullptr;
        return;
    }
    // A buddy that still has the saved procedure is already hooked. Saving again could store
    // BuddyProc as its own predecessor, and each message would then call itself without end.
    if (!GetProp(buddy_, kBuddyProcProp)) {
        SetProp(buddy_, kBuddyProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(buddy_, GWLP_WNDPROC)));
        SetWindowLongPtr(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
    }
    SetProp(buddy_, kBuddyOwnerProp, static_cast<HANDLE>(hwnd()));
    placeBesideBuddy();
    writeBuddy();
}

// Shares the buddy's old space between the two windows. A buddy at x 10 and 100 wide, with a
// control 16 wide on the right, shrinks to 84 and the control goes to x 94. If both align styles
// are set, right wins.
void UpDown::placeBesideBuddy()
{
    const DWORD s = style();
    if (!(s & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !buddy_) return;
    RECT b;
    GetWindowRect(buddy_, &b);
    POINT tl{b.left, b.top};
    // MoveWindow expects coordinates of the parent's client area, while GetWindowRect gives screen
    // coordinates.
    ScreenToClient(GetParent(buddy_), &tl);
    const QRect me = clientRect();
    const int width = me.width() > 0 ? me.width() : GetSystemMetrics(SM_CXVSCROLL);
    const int bw = b.right - b.left, bh = b.bottom - b.top;
    if (s & UDS_ALIGNRIGHT) {
        MoveWindow(buddy_, tl.x, tl.y, bw - width, bh, TRUE);
        MoveWindow(hwnd(), tl.x + bw - width, tl.y, width, bh, TRUE);
    } else {
        MoveWindow(buddy_, tl.x + width, tl.y, bw - width, bh, TRUE);
        MoveWindow(hwnd(), tl.x, tl.y, width, bh, TRUE);
    }
}

void UpDown::paint(HDC dc)
{
    QPainter* p = DcPainter(dc);
    if (!p) return;
    // The painter comes from the DC, so the pen and brush set below are put back for later
    // drawing.
    p->save();
    const QColor ink = enabled() ? SysColour(COLOR_BTNTEXT) : SysColour(COLOR_GRAYTEXT);
    for (int which : {1, -1}) {
        const QRect r = arrowRect(which);
        const bool down = pressed_ == which && over_;
        p->fillRect(r, SysColour(COLOR_BTNFACE));
        if (down) {
            p->setPen(SysColour(COLOR_3DSHADOW));
            p->setBrush(Qt::NoBrush);
            // An outline drawn with a one pixel pen covers one pixel more than the rectangle's
            // size, hence the smaller rectangle.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            DrawEdge3D(*p, r, false);
        }
        const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint());
        const int s = std::max(2, std::min(r.width(), r.height()) / 4);
        QPolygon tri;
        if (vertical()) {
            // Offsets from the centre, with y growing downwards. For s = 4 the up arrow has its
            // base at +2 and its tip at -3; the down arrow mirrors this.
            const int tip = which > 0 ? -s / 2 - 1 : s / 2 + 1, base = which > 0 ? s / 2 : -s / 2;
            tri << QPoint(c.x() - s, c.y() + base) << QPoint(c.x() + s, c.y() + base) << QPoint(c.x(), c.y() + tip);
        } else {
            const int tip = which > 0 ? s / 2 + 1 : -s / 2 - 1, base = which > 0 ? -s / 2 : s / 2;
            tri << QPoint(c.x() + base, c.y() - s) << QPoint(c.x() + base, c.y() + s) << QPoint(c.x() + tip, c.y());
        }
        p->setPen(ink);
        p->setBrush(ink);
        p->drawPolygon(tri);
    }
    p->restore();
}

LRESULT UpDown::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The automatic buddy is the window just before this one in Z order, so the order in which
        // a dialog creates its controls matters.
        if (style() & UDS_AUTOBUDDY) setBuddy(GetWindow(hwnd(), GW_HWNDPREV));
        return defaultProc(message, wParam, lParam);
    case WM_DESTROY:
        // Unhooks the buddy while this window still exists, so no property is left naming a dead
        // owner.
        setBuddy(nullptr);
        return defaultProc(message, wParam, lParam);
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click.
    // Without this case it would make no step.
    case WM_LBUTTONDBLCLK: {
        const int which = arrowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (!which || pressed_) return 0;
        // The focus goes to the buddy, so typing and the arrow keys work there after a click.
        // Moving it runs other handlers, hence the check that follows.
        if (buddy_ && GetFocus() != buddy_) SetFocus(buddy_);
        if (dead()) return 0;
        pressed_ = which;
        over_ = true;
        pressTime_ = GetTickCount();
        SetCapture(hwnd());
        invalidate();
        step(which, increment());
        // The parent's handlers run inside step and may destroy the control or end the press by
        // taking the capture. The timer starts only if neither happened.
        if (!dead() && pressed_) SetTimer(hwnd(), kRepeatTimer, kFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (pressed_) {
            const bool over = arrowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed_;
            if (over != over_) {
                over_ = over;
                invalidate();
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            if (!pressed_) {
                KillTimer(hwnd(), kRepeatTimer);
                return 0;
            }
            // Switches from the first delay to the repeat rate. It is set before the step, so a
            // handler that ends the press during the step can still stop the timer.
            SetTimer(hwnd(), kRepeatTimer, kRepeatMs, nullptr);
            // Off the arrow the timer keeps running without stepping, and the time held goes on
            // counting, so stepping resumes at the rate then due.
            if (over_) step(pressed_, increment());
            return 0;
        }
        return defaultProc(message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (pressed_ && (message == WM_LBUTTONUP || reinterpret_cast<HWND>(lParam) != hwnd())) {
            // Cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED back here. That second pass finds nothing pressed, and
            // SB_ENDSCROLL goes out once.
            pressed_ = 0;
            KillTimer(hwnd(), kRepeatTimer);
            if (GetCapture() == hwnd()) ReleaseCapture();
            if (dead()) return 0;
            invalidate();
            if (HWND p = parent())
                SendMessage(p, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(hwnd()));
        }
        return 0;
    case WM_KEYDOWN:
        if (!arrowKey(static_cast<UINT>(wParam))) return defaultProc(message, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        // Keeps IsDialogMessage from using the arrow keys to move the focus, so they reach
        // WM_KEYDOWN above.
        return DLGC_WANTARROWS;

    case UDM_SETRANGE:
        // Each end is a signed 16 bit half, so the cast to short keeps negative ends. The position
        // is not moved here; the next step or UDM_SETPOS brings it into the new range.
        upper_ = static_cast<short>(LOWORD(lParam));
        lower_ = static_cast<short>(HIWORD(lParam));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_));
    case UDM_SETRANGE32:
        lower_ = static_cast<int>(static_cast<INT_PTR>(wParam));
        upper_ = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = lower_;
        if (lParam) *reinterpret_cast<int*>(lParam) = upper_;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = pos_;
        const int want = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        pos_ = std::clamp(want, std::min(lower_, upper_), std::max(lower_, upper_));
        writeBuddy();
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32:
        // Typed text counts as the position, and it may lie outside the range.
        readBuddy();
        if (message == UDM_GETPOS32 && lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return message == UDM_GETPOS ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos_), 0)) : pos_;
    case UDM_SETBUDDY: {
        HWND old = buddy_;
        setBuddy(reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy_);
    case UDM_SETACCEL: {
        const auto* table = reinterpret_cast<const UDACCEL*>(lParam);
        // An empty table is refused, so accel_ keeps at least one entry.
        if (!table || wParam == 0) return FALSE;
        accel_.assign(table, table + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* out = reinterpret_cast<UDACCEL*>(lParam);
        const std::size_t n = std::min<std::size_t>(wParam, accel_.size());
        for (std::size_t i = 0; out && i < n; ++i) out[i] = accel_[i];
        // Returns the full length even when fewer entries were copied, so a caller can ask for the
        // size with a null buffer.
        return static_cast<LRESULT>(accel_.size());
    }
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16) return 0;
        const int old = base_;
        base_ = static_cast<int>(wParam);
        writeBuddy();
        return old;
    }
    case UDM_GETBASE:
        return base_;
    default:
        return Control::handle(message, wParam, lParam);
    }
}

// The hook on the buddy: Up and Down go to the control, everything else to the buddy's own procedure.
LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the WM_NCDESTROY branch removes the property, since that last message must still
    // reach the buddy's own procedure.
    auto old = reinterpret_cast<WNDPROC>(GetProp(hwnd, kBuddyProcProp));
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        auto owner = static_cast<HWND>(GetProp(hwnd, kBuddyOwnerProp));
        // The control's object pointer is kept at offset 0 of its window bytes. The cast gives
        // null if the owner is some other kind of control.
        auto* c = owner ? dynamic_cast<UpDown*>(reinterpret_cast<Control*>(GetWindowLongPtr(owner, 0))) : nullptr;
        if (c && c->arrowKey(static_cast<UINT>(wParam))) return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveProp(hwnd, kBuddyOwnerProp);
        RemoveProp(hwnd, kBuddyProcProp);
        if (old && reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &BuddyProc)
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return old ? CallWindowProc(old, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() { RegisterControlClass(UPDOWN_CLASS, &ControlProc<UpDown>, CS_DBLCLKS); }

}  // namespace ui::ctl
