/*
 * Keeps its own position and paints two bitmaps unscaled from the top left corner, the bar over
 * the background. SetPos only invalidates; OnPaint later takes the range from the base control and
 * cuts the bar to match.
 */
#include "MyProgressCtrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CMyProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CMyProgressCtrl::SetBackBitmap(UINT id)
{
    m_back.DeleteObject();
    return m_back.LoadBitmap(id);
}

BOOL CMyProgressCtrl::SetBarBitmap(UINT id)
{
    m_bar.DeleteObject();
    return m_bar.LoadBitmap(id);
}

int CMyProgressCtrl::SetPos(int pos)
{
    const int old = m_position;
    m_position = pos;
    if (m_hWnd) Invalidate();
    return old;
}

BOOL CMyProgressCtrl::Reset()
{
    m_position = 0;
    return TRUE;
}

int CMyProgressCtrl::BarWidth(int barPictureWidth, int pos, int lower, int upper)
{
    if (upper <= lower) return 0;
    // The product is formed in 64 bits so it cannot overflow: a 200-pixel bar at 25 in 0..100
    // gives 200 * 25 / 100 = 50. The clamp handles positions outside the range.
    const long long width = static_cast<long long>(barPictureWidth) * (pos - lower) / (upper - lower);
    return static_cast<int>(std::clamp<long long>(width, 0, barPictureWidth));
}

// Claiming the erase is done avoids a flash of plain background before OnPaint draws.
BOOL CMyProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CMyProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CDC source;
    source.CreateCompatibleDC(&dc);
    BITMAP bm{};
    if (m_back.m_hObject) {
        m_back.GetBitmap(&bm);
        CBitmap* old = source.SelectObject(&m_back);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &source, 0, 0, SRCCOPY);
        source.SelectObject(old);
    }
    if (m_bar.m_hObject) {
        m_bar.GetBitmap(&bm);
        int lower = 0, upper = 0;
        GetRange(lower, upper);
        const int width = BarWidth(bm.bmWidth, m_position, lower, upper);
        CBitmap* old = source.SelectObject(&m_bar);
        if (width > 0) dc.BitBlt(0, 0, width, bm.bmHeight, &source, 0, 0, SRCCOPY);
        source.SelectObject(old);
    }
}
