/*
 * Turns each new level into a bar and a peak mark drawn straight to the window, without waiting
 * for a paint message. InitMeter must run first, since drawing uses the rectangle it stores.
 */
#include "SLamp.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CSLamp, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSLamp::InitMeter()
{
    GetClientRect(&m_meter);
    m_level = m_peak = 0;
}

void CSLamp::SetLevel(int level)
{
    m_level = level;
    // The peak takes the raw level, before the clamp; level 0 clears it, and the bar then rests at
    // 4.
    if (m_level > m_peak) m_peak = m_level;
    if (m_level == 0) m_peak = 0;
    m_level = std::clamp(m_level, 4, 40);
    DrawMeter();
}

COLORREF CSLamp::ColumnColour(int x, int w)
{
    // Red rises, then green falls: at w = 255 the step is 2, so column 127 gives (254, 255, 0) and
    // column 128 gives (255, 254, 0).
    const double step = std::max(510.0 / w, 1.0);
    const double e = x * step;
    // Held to 0..255 also past column 510 of a wider meter.
    if (e <= 255) return RGB(static_cast<int>(e), 255, 0);
    return RGB(255, static_cast<int>(std::clamp(510 - e, 0.0, 255.0)), 0);
}

void CSLamp::DrawMeter()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    dc.FillSolidRect(&m_meter, RGB(41, 41, 49));
    const int w = m_meter.Width();
    if (w <= 0) {
        m_peak = std::max(m_peak - 1, 0);
        return;
    }
    // With w = 72 a unit is 2 pixels, so level 22 ends the bar at column 36.
    const double unit = w / 36.0;
    const int barEnd = static_cast<int>((m_level - 4) * unit);
    const int peakAt = std::min(static_cast<int>((m_peak - 4) * unit), static_cast<int>(36 * unit));
    const int h = m_meter.Height();
    int x = 0;
    for (; x < w && x <= barEnd; ++x) dc.FillSolidRect(m_meter.left + x, m_meter.top, 1, h, ColumnColour(x, w));
    if (m_peak > 0) {
        // The mark takes the colour of the first column after the bar, not its own.
        dc.FillSolidRect(m_meter.left + std::min(peakAt, w - 1), m_meter.top, 1, h, ColumnColour(x, w));
        --m_peak;
    }
}

void CSLamp::OnPaint()
{
    {
        // Validates the window first; DrawMeter uses a client context, which would leave the paint
        // request pending.
        CPaintDC validate(this);
    }
    DrawMeter();
}

BOOL CSLamp::OnEraseBkgnd(CDC*) { return TRUE; }
