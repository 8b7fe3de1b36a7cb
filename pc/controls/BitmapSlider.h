// The fader of the whole application: a static control that paints itself from a channel (track)
// and a thumb bitmap, each with an optional active picture, takes the mouse, the keyboard and the
// wheel, and reports its position to its parent by posted messages: WM_SLIDER_CHANGING every
// 50 ms while a drag moved it (and when it gains the focus), WM_SLIDER_CHANGED at every release,
// key and wheel step. It holds an integer position in [min, max]; the parent converts.
//
// The value is the position in direct-value mode, else max - position, so by default a vertical
// slider has its largest value at the top. Paired with a numeric edit as buddy, the slider's focus
// highlights the edit and the edit's focus lights the thumb.
//
// Templates make it a Static with SS_NOTIFY (a static without it lets the mouse through); a press
// also reaches the parent as the static's STN_CLICKED.
#pragma once

#include "LinkedSlider.h"
#include "afx/Controls.h"
#include "afx/Dc.h"

class CNumEdit;

class CBitmapSlider : public CStatic, public CLinkedSlider {
public:
    CBitmapSlider();
    ~CBitmapSlider() override;

    // ---- set-up
    // The position is not clamped. A range with max equal to min shows the thumb at the start.
    void SetRange(int min, int max, BOOL redraw = FALSE);
    void SetRangeMin(int min) { min_ = min; }
    void SetRangeMax(int max, BOOL redraw = FALSE);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetVertical(BOOL vertical) { vertical_ = vertical ? TRUE : FALSE; }
    void SetDirectValue(BOOL direct) { directValue_ = direct ? TRUE : FALSE; }
    void SetReverseKeys(BOOL reverse) { reverseKeys_ = reverse ? TRUE : FALSE; }
    void SetPageSize(int page) { page_ = page; }
    void SetMargin(int left, int top, int right, int bottom);
    void SetMarginLeft(int margin) { marginLeft_ = margin; }
    void SetMarginTop(int margin) { marginTop_ = margin; }
    void SetMarginRight(int margin) { marginRight_ = margin; }
    void SetMarginBottom(int margin) { marginBottom_ = margin; }
    // Transparent colour 0xFF000000: the colour of the bitmap's pixel (x, y). Id 0 removes the
    // picture. Sizes the control to the channel. FALSE when a resource cannot be loaded.
    BOOL SetBitmapChannel(UINT channelId, UINT activeId, BOOL transparent = FALSE, COLORREF transparentColour = 0xFF000000,
                          int x = 0, int y = 0);
    BOOL SetBitmapThumb(UINT thumbId, UINT activeId, BOOL transparent = FALSE, COLORREF transparentColour = 0xFF000000,
                        int x = 0, int y = 0);
    void SetBuddyEdit(CNumEdit* edit) { buddyEdit_ = edit; }

    // ---- run time; none of these posts a message
    void SetPos(int pos);
    int GetPos() const { return position_; }
    // Clamped into the range; repainted at once.
    void SetValue(int value) override;
    int GetValue() const { return directValue_ ? position_ : max_ - position_; }
    void SetFocusLook(BOOL on);
    // The band that follows this fader calls it when a crossover moved; the position is held to
    // the range and the control repainted.
    void SetFrequency(int hz) override;

    // The pixel mapping along the travel.
    int PositionToPixel(int position) const;
    int PixelToPosition(int pixel) const;

    static constexpr UINT_PTR kDragTimer = 5;
    static constexpr UINT kDragTimerMs = 50;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnTakeFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int TravelLength() const;
    // The press or drag point along the travel, less the grab offset, held to the travel's ends.
    int TargetPixel(CPoint point) const;
    void Post(UINT message);
    void DeleteChannelBitmaps();
    void DeleteThumbBitmaps();
    // source: a memory context of the paint's, holding its first bitmap again afterwards.
    void DrawPart(CDC& dc, CDC& source, CBitmap& bitmap, CBitmap* mask, int x, int y, int w, int h, int sx, int sy);

    CNumEdit* buddyEdit_ = nullptr;
    HCURSOR handCursor_ = nullptr;
    int max_ = 100;
    int min_ = 0;
    int position_ = 0;
    int page_ = 20;
    BOOL directValue_ = FALSE;
    BOOL reverseKeys_ = FALSE;
    CRect controlRect_;
    int width_ = 0;
    int height_ = 0;
    int thumbWidth_ = 0;
    int thumbHeight_ = 0;
    int marginLeft_ = 0;
    int marginRight_ = 0;
    int marginTop_ = 0;
    int marginBottom_ = 0;
    int savedX_ = -1;
    int savedY_ = -1;
    int mouseOffset_ = 0;
    BOOL moved_ = FALSE;
    BOOL vertical_ = TRUE;
    BOOL activeChannel_ = FALSE;
    BOOL activeThumb_ = FALSE;
    BOOL transparentChannel_ = FALSE;
    BOOL transparentThumb_ = FALSE;
    BOOL thumbLoaded_ = FALSE;
    BOOL channelLoaded_ = FALSE;
    BOOL buttonDown_ = FALSE;
    BOOL focusLook_ = FALSE;
    CBitmap channel_;
    CBitmap channelMask_;
    CBitmap activeChannelBitmap_;
    CBitmap activeChannelMask_;
    CBitmap thumb_;
    CBitmap thumbMask_;
    CBitmap activeThumbBitmap_;
    CBitmap activeThumbMask_;
    CBitmap thumbBackground_;
};
