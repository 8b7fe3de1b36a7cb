/*
 * Paints a progress bar from its own copies of range and position, which SetRange and SetPos also
 * pass on to the native control. OnPaint turns the position into a length in pixels, fills bands
 * up to it and lays the optional percentage on top. The picture is built in a CMYMemDC and erasing
 * is switched off, so the bar changes without flicker.
 */
#include "GradientProgressCtrl.h"

#include "MYMemDC.h"

#include "ParameterImage.h"

#include <algorithm>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CGradientProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_position = lower;
    CProgressCtrl::SetRange32(lower, upper);
}

int CGradientProgressCtrl::SetPos(int pos)
{
    const int old = m_position;
    // Only the upper bound is applied: with 0..100, 130 is stored as 100. A value below the lower
    // bound is kept and painted as an empty bar.
    m_position = std::min(pos, m_upper);
    ::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(m_position), 0);
    Invalidate(FALSE);
    return old;
}

int CGradientProgressCtrl::BandCount(COLORREF start, COLORREF end)
{
    const int dr = std::abs(GetRValue(start) - GetRValue(end));
    const int dg = std::abs(GetGValue(start) - GetGValue(end));
    const int db = std::abs(GetBValue(start) - GetBValue(end));
    // Equal colours have no difference to count, so their largest channel is used, or 255 for
    // black. The result is thus at least 1, and OnPaint can divide by it. The default colours
    // differ by 113, 210 and 206, which gives 210 bands.
    if (dr == 0 && dg == 0 && db == 0) {
        if (start == RGB(0, 0, 0)) return 255;
        return std::max({GetRValue(start), GetGValue(start), GetBValue(start)});
    }
    return std::max({dr, dg, db});
}

// Claims the erasing as done, because OnPaint covers the client area itself.
BOOL CGradientProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGradientProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // At the lower bound the control is plain white, without the percentage text.
    if (m_position <= m_lower || m_position > m_upper) {
        paint.FillSolidRect(&client, RGB(255, 255, 255));
        return;
    }
    // Declared after paint and so destroyed before it, which lets the finished picture be copied
    // while the paint context still exists.
    CMYMemDC dc(&paint);
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    const int extent = vertical ? client.bottom : client.right;
    // In floating point, and never past the control: a negative range could otherwise divide by 0.
    double length = m_upper != 0 ? double(m_position) / m_upper * extent : extent;
    length = std::clamp(length, 0.0, double(extent));

    const int bands = BandCount(m_startColour, m_endColour);
    // A horizontal bar 420 wide with 210 bands has bands of 2 pixels. At position 50 of 100 the
    // length is 210; the first band to end beyond it ends at 212, and the background colour fills
    // the rest from there. With more bands than pixels, some bands have no width and draw nothing.
    const double width = double(extent) / bands;
    for (int k = 0; k < bands; ++k) {
        const int from = static_cast<int>(k * width), to = static_cast<int>((k + 1) * width);
        if (vertical) dc->FillSolidRect(0, from, client.right + 1, to - from, m_startColour);
        else dc->FillSolidRect(from, 0, to - from, client.bottom + 1, m_startColour);
        if (to > length) {
            if (vertical) dc->FillSolidRect(0, to, client.right, client.bottom - to, m_startColour);
            else dc->FillSolidRect(to, 0, client.right - to, client.bottom, m_bkColour);
            break;
        }
    }

    if (m_showPercent) {
        // Measured from the lower bound: position 75 in 50..150 gives 25.
        const double percent = m_upper != m_lower ? (m_position - m_lower) * 100.0 / (m_upper - m_lower) : 0.0;
        m_label = LanguageFlag == 1 ? "已完成" : "Complete";
        CString text = m_label;
        text.AppendFormat("%3.0f %%", percent);
        CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        CFont* old = font ? dc->SelectObject(font) : nullptr;
        dc->SetTextColor(m_textColour);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (old) dc->SelectObject(old);
    }
}
