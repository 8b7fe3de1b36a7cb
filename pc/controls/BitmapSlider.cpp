/*
 * Runs a slider whose single source of truth is an integer position; pixels are worked out from it
 * for painting and converted back to it while dragging. Set-up loads the channel and thumb
 * bitmaps, builds their masks and fixes the sizes on which the pixel mapping rests, so pictures,
 * margins and orientation belong before use. Mouse, key and wheel handlers go through SetPos,
 * which clamps and invalidates, and then report to the parent by posted messages. During a drag
 * the moves only set moved_, and a timer turns that into messages at a bounded rate. OnPaint
 * composes channel and thumb in a memory context.
 */
#include "BitmapSlider.h"

#include "ControlMessages.h"
#include "HandCursor.h"
#include "MemDC.h"
#include "NumEdit.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace {

// Marks "take the key colour from a pixel". RGB() leaves the top byte zero, so no colour made with
// it can be mistaken for this.
constexpr COLORREF kColourOfPixel = 0xFF000000;

// A monochrome mask of the bitmap, white where it has the transparent colour; those pixels of the
// bitmap become black, so that drawing the mask with AND and then the bitmap with OR leaves the
// background showing there.
void BuildMask(CBitmap& bitmap, CBitmap& mask, COLORREF transparent, int x, int y)
{
    // The mask must match the bitmap pixel for pixel, because DrawPart reads both at the same
    // source offsets.
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    CDC image, monochrome;
    image.CreateCompatibleDC(nullptr);
    monochrome.CreateCompatibleDC(nullptr);
    CBitmap* oldImage = image.SelectObject(&bitmap);
    if (transparent == kColourOfPixel) transparent = image.GetPixel(x, y);
    mask.DeleteObject();
    mask.CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    CBitmap* oldMask = monochrome.SelectObject(&mask);
    // In a blit from colour to monochrome, pixels equal to the source's background colour become
    // white and the others black. This line is therefore what selects the key colour.
    image.SetBkColor(transparent);
    monochrome.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &image, 0, 0, SRCCOPY);
    // White mask bits become black, black ones white: ANDed in, the key colour turns black.
    image.SetBkColor(RGB(0, 0, 0));
    // Black mask bits are expanded to the text colour; white ANDed in leaves those pixels of the
    // picture as they were.
    image.SetTextColor(RGB(255, 255, 255));
    image.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &monochrome, 0, 0, SRCAND);
    // Both bitmaps are released from these contexts because GDI lets a bitmap be selected into one
    // context at a time, and DrawPart selects them into another.
    monochrome.SelectObject(oldMask);
    image.SelectObject(oldImage);
}

CSize SizeOf(const CBitmap& bitmap)
{
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    return CSize(bm.bmWidth, bm.bmHeight);
}

int TruncToInt(double x)
{
    // Converting a NaN or an out-of-range double to int is undefined in C++, so the first becomes
    // 0 and the second is clamped.
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(std::trunc(x), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CBitmapSlider, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_TAKE_FOCUS, &CBitmapSlider::OnTakeFocus)
END_MESSAGE_MAP()

CBitmapSlider::CBitmapSlider() { handCursor_ = LoadHandCursor(); }

CBitmapSlider::~CBitmapSlider()
{
    if (handCursor_) ::DestroyCursor(handCursor_);
}

// ---------------------------------------------------------------- set-up

void CBitmapSlider::SetRange(int min, int max, BOOL redraw)
{
    // Only the second call is given redraw, so the repaint is requested when both limits are in
    // place.
    SetRangeMin(min);
    SetRangeMax(max, redraw);
}

void CBitmapSlider::SetRangeMax(int max, BOOL redraw)
{
    max_ = max;
    if (redraw && m_hWnd) Invalidate(FALSE);
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom)
{
    SetMarginLeft(left);
    SetMarginTop(top);
    SetMarginRight(right);
    SetMarginBottom(bottom);
}

void CBitmapSlider::DeleteChannelBitmaps()
{
    channel_.DeleteObject();
    channelMask_.DeleteObject();
    activeChannelBitmap_.DeleteObject();
    activeChannelMask_.DeleteObject();
}

void CBitmapSlider::DeleteThumbBitmaps()
{
    thumb_.DeleteObject();
    thumbMask_.DeleteObject();
    activeThumbBitmap_.DeleteObject();
    activeThumbMask_.DeleteObject();
    thumbBackground_.DeleteObject();
    // The coordinates go with the saved background: -1 tells OnPaint that there is nothing to put
    // back.
    savedX_ = savedY_ = -1;
}

// Replaces the channel pictures and takes the control's size from the new one. The old objects are
// deleted before loading, since a CBitmap must be empty to take a new handle. If either picture
// fails to load, no channel is shown at all, rather than half a pair.
BOOL CBitmapSlider::SetBitmapChannel(UINT channelId, UINT activeId, BOOL transparent, COLORREF transparentColour, int x, int y)
{
    if (channelId == 0) {
        channelLoaded_ = FALSE;
        DeleteChannelBitmaps();
        return TRUE;
    }
    channel_.DeleteObject();
    channelMask_.DeleteObject();
    if (!channel_.LoadBitmap(channelId)) {
        channelLoaded_ = FALSE;  // the old picture is gone with it
        return FALSE;
    }
    if (transparent) BuildMask(channel_, channelMask_, transparentColour, x, y);
    // Stays FALSE when activeId is 0, so an active picture left from an earlier call is no longer
    // drawn.
    activeChannel_ = FALSE;
    if (activeId != 0) {
        activeChannelBitmap_.DeleteObject();
        activeChannelMask_.DeleteObject();
        if (!activeChannelBitmap_.LoadBitmap(activeId)) {
            channel_.DeleteObject();
            channelMask_.DeleteObject();
            channelLoaded_ = FALSE;
            return FALSE;
        }
        if (transparent) BuildMask(activeChannelBitmap_, activeChannelMask_, transparentColour, x, y);
        activeChannel_ = TRUE;
    }
    const CSize size = SizeOf(channel_);
    width_ = size.cx;
    height_ = size.cy;
    // OnPaint cuts both pictures with the same width_ and height_, so they must be equally large.
    assert(!activeChannel_ || SizeOf(activeChannelBitmap_) == size);
    // With a window, the control is resized and its real client area read back; before there is
    // one, the bitmap's size stands in.
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(&controlRect_);
    } else {
        controlRect_.SetRect(0, 0, width_, height_);
    }
    transparentChannel_ = transparent ? TRUE : FALSE;
    channelLoaded_ = TRUE;
    return TRUE;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT thumbId, UINT activeId, BOOL transparent, COLORREF transparentColour, int x, int y)
{
    if (thumbId == 0) {
        thumbLoaded_ = FALSE;
        DeleteThumbBitmaps();
        return TRUE;
    }
    thumb_.DeleteObject();
    thumbMask_.DeleteObject();
    if (!thumb_.LoadBitmap(thumbId)) {
        thumbLoaded_ = FALSE;  // the old picture is gone with it
        return FALSE;
    }
    if (transparent) BuildMask(thumb_, thumbMask_, transparentColour, x, y);
    activeThumb_ = FALSE;
    if (activeId != 0) {
        activeThumbBitmap_.DeleteObject();
        activeThumbMask_.DeleteObject();
        if (!activeThumbBitmap_.LoadBitmap(activeId)) {
            thumb_.DeleteObject();
            thumbMask_.DeleteObject();
            thumbLoaded_ = FALSE;
            return FALSE;
        }
        if (transparent) BuildMask(activeThumbBitmap_, activeThumbMask_, transparentColour, x, y);
        activeThumb_ = TRUE;
    }
    const CSize size = SizeOf(thumb_);
    thumbWidth_ = size.cx;
    thumbHeight_ = size.cy;
    // Without a channel the client area supplies the size. A thumb set first therefore needs the
    // window to exist, as width_ and height_ start at 0 and the assert below would fail.
    if (!channelLoaded_ && m_hWnd) {
        GetClientRect(&controlRect_);
        width_ = controlRect_.Width();
        height_ = controlRect_.Height();
    }
    assert(thumbWidth_ <= width_ && thumbHeight_ <= height_);
    assert(!activeThumb_ || SizeOf(activeThumbBitmap_) == size);
    transparentThumb_ = transparent ? TRUE : FALSE;
    thumbLoaded_ = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------- position and pixels

void CBitmapSlider::SetPos(int pos)
{
    // std::clamp requires its lower bound not to exceed the upper; with max_ below min_ the
    // position becomes min_.
    position_ = std::clamp(pos, min_, std::max(min_, max_));
    if (m_hWnd) Invalidate(FALSE);
}

void CBitmapSlider::SetValue(int value)
{
    // With max_ 100 in the default mode, value 30 gives position 70, and value 120 gives -20,
    // which is clamped to min_. The subtraction is done in long long because it could overflow an
    // int.
    const long long pos = directValue_ ? value : static_cast<long long>(max_) - value;
    position_ = static_cast<int>(std::clamp<long long>(pos, min_, std::max(min_, max_)));
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CBitmapSlider::SetFrequency(int)
{
    // The argument is not used. Setting the current position again clamps it, which matters after
    // a range change, since SetRange leaves the position alone.
    SetPos(position_);
}

void CBitmapSlider::SetFocusLook(BOOL on)
{
    // Reduced to TRUE or FALSE first, so that the comparison below is not misled by another
    // nonzero value.
    on = on ? TRUE : FALSE;
    if (on == focusLook_) return;
    focusLook_ = on;
    if (m_hWnd) Invalidate(FALSE);
}

int CBitmapSlider::TravelLength() const
{
    // The pixels the thumb's centre can travel: a height of 200 with margins of 5 and 5 and a
    // thumb of 20 leaves 170. Zero or less means that there is no room to move.
    return vertical_ ? height_ - marginTop_ - marginBottom_ - thumbHeight_ : width_ - marginLeft_ - marginRight_ - thumbWidth_;
}

int CBitmapSlider::PositionToPixel(int position) const
{
    // Gives the thumb's centre, not its edge. With that travel of 170 and a range of 0 to 100,
    // position 50 gives 5 + 10 + 85 = 100. An empty range counts as share 0, which avoids a
    // division by zero.
    const double share = max_ == min_ ? 0.0 : static_cast<double>(position - min_) / (max_ - min_);
    const int along = TruncToInt(TravelLength() * share);
    return vertical_ ? marginTop_ + thumbHeight_ / 2 + along : marginLeft_ + along + thumbWidth_ / 2;
}

int CBitmapSlider::PixelToPosition(int pixel) const
{
    const int travel = TravelLength();
    if (travel <= 0) return min_;
    const int start = vertical_ ? marginTop_ + thumbHeight_ / 2 : marginLeft_ + thumbWidth_ / 2;
    // Truncation makes the round trip inexact: with a travel of 170 and a range of 0 to 100,
    // position 33 lies 56 pixels along, and 56 pixels convert back to 32. Callers should compare
    // pixels before converting. The result is not clamped here; SetPos does that.
    return TruncToInt(min_ + static_cast<double>(pixel - start) / travel * (static_cast<double>(max_) - min_));
}

int CBitmapSlider::TargetPixel(CPoint point) const
{
    const int along = (vertical_ ? point.y : point.x) - mouseOffset_;
    const int lo = vertical_ ? marginTop_ + thumbHeight_ / 2 : marginLeft_ + thumbWidth_ / 2;
    const int hi = vertical_ ? height_ - marginBottom_ - thumbHeight_ / 2 : width_ - marginRight_ - thumbWidth_ / 2;
    // The upper bound is raised to lo when margins and thumb leave no room, as std::clamp needs
    // ordered bounds.
    return std::clamp(along, lo, std::max(lo, hi));
}

void CBitmapSlider::Post(UINT message)
{
    CWnd* parent = GetParent();
    // wParam carries the control id and lParam the raw position, not GetValue(), as it stands at
    // the moment of posting.
    if (parent && parent->m_hWnd) parent->PostMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), position_);
}

// ---------------------------------------------------------------- mouse, keys, focus

void CBitmapSlider::OnLButtonDown(UINT nFlags, CPoint point)
{
    // With the capture, moves and the release arrive even when the pointer leaves the control.
    SetCapture();
    SetFocus();
    buttonDown_ = TRUE;
    const int along = vertical_ ? point.y : point.x;
    const int thumbAlong = vertical_ ? thumbHeight_ : thumbWidth_;
    const int at = PositionToPixel(position_);
    // A press on the thumb remembers its distance from the centre, so the thumb does not jump to
    // the pointer. With the centre at 100 and a thumb of 20, a press at 106 stores 6 and the
    // target stays 100; a press at 130 stores 0 and the target is 130.
    mouseOffset_ = std::abs(along - at) <= thumbAlong / 2 ? along - at : 0;
    const int target = TargetPixel(point);
    if (target != at) {
        // A press beside the thumb moves it one step toward the press, and nothing more.
        SetPos(position_ > PixelToPosition(target) ? position_ - 1 : position_ + 1);
        // Ends dragging for this press: further moves are ignored until the next one. moved_ still
        // lets the timer report the step if the button is held long enough.
        buttonDown_ = FALSE;
        moved_ = TRUE;
    }
    SetTimer(kDragTimer, kDragTimerMs);
    Invalidate(FALSE);
    // The static's own click notice: owners that bind it (the delay window) hear of the press.
    Default();
}

void CBitmapSlider::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!buttonDown_) return;
    const int target = TargetPixel(point);
    // Compared in pixels, so a pointer that rests on the thumb's pixel cannot shift the position
    // through the rounding in PixelToPosition.
    if (target != PositionToPixel(position_)) {
        SetPos(PixelToPosition(target));
        moved_ = TRUE;
    }
}

void CBitmapSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    ::ReleaseCapture();
    buttonDown_ = FALSE;
    Invalidate(FALSE);
    // The final position is posted on release whether or not the thumb moved.
    Post(WM_SLIDER_CHANGED);
    // KillTimer does not remove a WM_TIMER already in the queue; with moved_ cleared, such a late
    // tick posts nothing after the final message.
    moved_ = FALSE;
    KillTimer(kDragTimer);
}

void CBitmapSlider::OnTimer(UINT_PTR nIDEvent)
{
    // Many moves between two ticks become one message, and a drag held still sends none.
    if (nIDEvent != kDragTimer || !moved_) return;
    Post(WM_SLIDER_CHANGING);
    moved_ = FALSE;
}

void CBitmapSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Reversal affects only the arrow keys; the page, Home and End keys keep their direction.
    // Unreversed, Up lowers the position, which raises the value in the default max - position
    // mode.
    const int one = reverseKeys_ ? -1 : 1;
    bool handled = true;
    switch (nChar) {
    case VK_PRIOR: SetPos(position_ - page_); break;
    case VK_NEXT: SetPos(position_ + page_); break;
    case VK_END: SetPos(max_); break;
    case VK_HOME: SetPos(min_); break;
    case VK_LEFT:
    case VK_UP: SetPos(position_ - one); break;
    case VK_RIGHT:
    case VK_DOWN: SetPos(position_ + one); break;
    default: handled = false; break;
    }
    // Posted for every handled key, even when the clamp left the position unchanged.
    if (handled) Post(WM_SLIDER_CHANGED);
    Default();
}

BOOL CBitmapSlider::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // A negative delta is the wheel turned toward the user: one notch adds 1 to the position, and
    // so lowers the value in the default mode.
    if (zDelta == -WHEEL_DELTA) SetPos(position_ + 1);
    else if (zDelta == WHEEL_DELTA) SetPos(position_ - 1);
    Post(WM_SLIDER_CHANGED);
    return static_cast<BOOL>(Default());
}

UINT CBitmapSlider::OnGetDlgCode()
{
    // Claiming all keys keeps the arrows from moving the dialog's focus. While Tab is down the
    // default answer is given instead, so Tab can still leave the slider.
    if (::GetKeyState(VK_TAB) < 0) return static_cast<UINT>(Default());
    return DLGC_WANTALLKEYS;
}

void CBitmapSlider::OnSetFocus(CWnd* pOldWnd)
{
    Default();
    // The buddy is borrowed and must stay valid while it is set here.
    if (buddyEdit_) buddyEdit_->SetHighlight(TRUE);
    focusLook_ = TRUE;
    // The position has not changed here, so a parent must not take this message as proof of
    // movement.
    Post(WM_SLIDER_CHANGING);
    Invalidate(FALSE);
}

void CBitmapSlider::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (buddyEdit_) buddyEdit_->SetHighlight(FALSE);
    focusLook_ = FALSE;
    if (m_hWnd) Invalidate(FALSE);
}

BOOL CBitmapSlider::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    ::SetCursor(handCursor_ ? handCursor_ : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CBitmapSlider::OnDestroy()
{
    Default();
    // The object can outlive its window, so the flags must not claim pictures that are deleted
    // here.
    channelLoaded_ = thumbLoaded_ = FALSE;
    DeleteChannelBitmaps();
    DeleteThumbBitmaps();
}

LRESULT CBitmapSlider::OnTakeFocus(WPARAM, LPARAM)
{
    SetFocus();
    // Set here as well, because SetFocus sends no WM_SETFOCUS to a window that already has the
    // focus, and SetFocusLook may have turned the look off.
    focusLook_ = TRUE;
    Invalidate(FALSE);
    return 0;
}

// ---------------------------------------------------------------- painting

BOOL CBitmapSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CBitmapSlider::DrawPart(CDC& dc, CDC& source, CBitmap& bitmap, CBitmap* mask, int x, int y, int w, int h, int sx, int sy)
{
    // Happens when the thumb's centre meets an end of the picture and one of the two channel
    // pieces is empty.
    if (w <= 0 || h <= 0) return;
    if (mask && mask->GetSafeHandle()) {
        // AND with the mask (white keeps the background), then OR the bitmap in.
        const COLORREF text = dc.SetTextColor(RGB(0, 0, 0));
        // The mask is monochrome, so the target's text and background colours decide what its bits
        // become: black clears the target, white keeps it. Both are restored afterwards.
        const COLORREF back = dc.SetBkColor(RGB(255, 255, 255));
        CBitmap* old = source.SelectObject(mask);
        dc.BitBlt(x, y, w, h, &source, sx, sy, SRCAND);
        source.SelectObject(&bitmap);
        dc.BitBlt(x, y, w, h, &source, sx, sy, SRCPAINT);
        // Putting the first bitmap back frees this one, which could otherwise neither be deleted
        // nor selected elsewhere.
        source.SelectObject(old);
        dc.SetTextColor(text);
        dc.SetBkColor(back);
        return;
    }
    CBitmap* old = source.SelectObject(&bitmap);
    dc.BitBlt(x, y, w, h, &source, sx, sy, SRCCOPY);
    source.SelectObject(old);
}

void CBitmapSlider::OnPaint()
{
    CPaintDC paint(this);
    const int at = PositionToPixel(position_);
    // An opaque channel that covers the whole picture leaves nothing of its start to be seen: it
    // may start as what the window shows, which costs nothing when the paint is drawn straight
    // into the window.
    const bool channelCovers = channelLoaded_ && !transparentChannel_ &&
                               (!activeChannel_ || (at >= 0 && at <= (vertical_ ? height_ : width_))) && controlRect_.left >= 0 &&
                               controlRect_.top >= 0 && controlRect_.right <= width_ && controlRect_.bottom <= height_;
    CMemDC dc(&paint, &controlRect_, transparentChannel_ || channelCovers);
    // One memory context for every picture copied in.
    CDC source;
    source.CreateCompatibleDC(&dc);

    if (channelLoaded_) {
        CBitmap* mask = transparentChannel_ ? &channelMask_ : nullptr;
        CBitmap* activeMask = transparentChannel_ ? &activeChannelMask_ : nullptr;
        if (activeChannel_) {
            if (vertical_) {
                // The pictures meet at the thumb's centre: at 100 in a height of 200, rows 0 to 99
                // come from the active picture and rows 100 to 199 from the plain one.
                DrawPart(dc, source, channel_, mask, 0, at, width_, height_ - at, 0, at);
                DrawPart(dc, source, activeChannelBitmap_, activeMask, 0, 0, width_, at, 0, 0);
            } else {
                DrawPart(dc, source, channel_, mask, at, 0, width_ - at, height_, at, 0);
                DrawPart(dc, source, activeChannelBitmap_, activeMask, 0, 0, at, height_, 0, 0);
            }
        } else {
            DrawPart(dc, source, channel_, mask, 0, 0, width_, height_, 0, 0);
        }
    }

    // Must follow the channel, because the saved piece was taken with the channel already drawn,
    // and must precede the saving below, or the old thumb could be saved as background.
    if (savedX_ != -1 && thumbBackground_.GetSafeHandle()) {
        DrawPart(dc, source, thumbBackground_, nullptr, savedX_, savedY_, thumbWidth_, thumbHeight_, 0, 0);
        savedX_ = savedY_ = -1;
    }

    if (thumbLoaded_) {
        // The thumb is lit while dragged or in focus; without an active picture the plain one is
        // drawn in both cases.
        const bool active = (activeThumb_ && buttonDown_) || focusLook_;
        CBitmap& picture = active && activeThumb_ ? activeThumbBitmap_ : thumb_;
        CBitmap* mask = transparentThumb_ ? (active && activeThumb_ ? &activeThumbMask_ : &thumbMask_) : nullptr;
        const int x = vertical_ ? marginLeft_ : at - thumbWidth_ / 2;
        const int y = vertical_ ? at - thumbHeight_ / 2 : marginTop_;
        // An opaque channel paints over the old thumb by itself, so no background has to be kept.
        if (transparentChannel_ || !channelLoaded_) {
            // Kept for the next paint, which puts it back before the thumb moves on.
            if (!thumbBackground_.GetSafeHandle()) thumbBackground_.CreateCompatibleBitmap(&paint, thumbWidth_, thumbHeight_);
            CDC keep;
            keep.CreateCompatibleDC(&paint);
            CBitmap* old = keep.SelectObject(&thumbBackground_);
            // Copied before the thumb is drawn; afterwards it would contain the thumb itself.
            keep.BitBlt(0, 0, thumbWidth_, thumbHeight_, &dc, x, y, SRCCOPY);
            keep.SelectObject(old);
            savedX_ = x;
            savedY_ = y;
        }
        DrawPart(dc, source, picture, mask, x, y, thumbWidth_, thumbHeight_, 0, 0);
    }
}
