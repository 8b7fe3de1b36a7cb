/*
 * Paints owner-drawn tabs whose colours and borders depend on shared look flags and on the tab's
 * index. PreSubclassWindow reads the flags once to turn owner drawing on, so they must be set
 * before a control is attached; the drawing code reads them again as it paints. DrawItem records
 * the tab it paints in m_lastDrawn, and GetTabColor takes its colour from that, so the border
 * methods depend on which tab was painted last.
 */
#include "EnTabCtrl.h"

#include <algorithm>

DWORD EnTabLookFlags = 0;

CEnTabCtrl::CEnTabCtrl() : CBaseTabCtrl(0)
{
    m_tabFont.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Microsoft Verdana");
}

// Only stores the flags: tabs already on screen are not repainted, and a control attached earlier
// does not gain the owner-draw style.
void CEnTabCtrl::EnableCustomLook(BOOL enable, DWORD flags) { EnTabLookFlags = enable ? flags : 0; }

void CEnTabCtrl::PreSubclassWindow()
{
    CBaseTabCtrl::PreSubclassWindow();
    if (EnTabLookFlags) ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

// Scales each channel and drops the fraction: RGB(127, 168, 222) at 0.9 becomes RGB(114, 151,
// 199). Nothing caps the result, so the factor must lie between 0 and 1.
COLORREF CEnTabCtrl::Darker(COLORREF c, float factor)
{
    return RGB(static_cast<int>(GetRValue(c) * factor), static_cast<int>(GetGValue(c) * factor),
               static_cast<int>(GetBValue(c) * factor));
}

COLORREF CEnTabCtrl::Lighter(COLORREF c, float factor)
{
    // The cap keeps a bright channel from wrapping round in its byte: 222 at 1.5 would be 333 and
    // becomes 255.
    const auto up = [factor](int v) { return std::min(static_cast<int>(v * factor), 255); };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

COLORREF CEnTabCtrl::GetTabColor(BOOL current)
{
    if (!(EnTabLookFlags & 0x02)) return ::GetSysColor(COLOR_3DFACE);
    // Scaling leaves zero channels at zero, so the current tab is plain black.
    if (current && (EnTabLookFlags & 0x04)) return Lighter(RGB(0, 0, 0), 1.9f);
    if (m_lastDrawn == 3) return RGB(227, 228, 238);
    return Darker(RGB(127, 168, 222), 0.9f);
}

COLORREF CEnTabCtrl::GetTabTextColor(BOOL current)
{
    if (current) return Darker(RGB(255, 0, 0), 0.9f);
    return Darker(RGB(255, 255, 255), 0.9f);
}

// Takes one character off at a time and measures each try with the dots added, in the font
// selected in dc. When not even one character fits, the bare dots come back, even if they are
// wider than width.
CString CEnTabCtrl::FitText(CDC* dc, const CString& text, int width)
{
    if (dc->GetTextExtent(text).cx <= width) return text;
    std::string s = text.GetString();
    while (!s.empty()) {
        // Drop one whole character (UTF-8) from the end.
        std::size_t cut = s.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        // For a two-byte character C3 A9 the scan steps back from A9 to C3, so both bytes go and
        // no broken character is left.
        s.erase(cut);
        const CString candidate = CString(s.c_str()) + "...";
        if (dc->GetTextExtent(candidate).cx <= width) return candidate;
    }
    return "...";
}

void CEnTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int item = static_cast<int>(lpDrawItemStruct->itemID);
    const BOOL current = item == GetCurSel();
    m_lastDrawn = item;

    CRect r(lpDrawItemStruct->rcItem);
    // The current tab ends one pixel higher, while the others reach two pixels below their
    // rectangle.
    if (current) r.bottom -= 1;
    else r.bottom += 2;

    const COLORREF a = GetTabColor(current);
    // Displays with fewer than 16 bits per pixel get one flat colour instead of the blend.
    if ((EnTabLookFlags & 0x08) && dc->GetDeviceCaps(BITSPIXEL) >= 16) {
        const COLORREF b = current ? ::GetSysColor(COLOR_3DFACE) : Darker(BackgroundColour(), 0.7f);
        const int h = r.Height();
        for (int line = 0; line < h; line += 2) {
            const auto mix = [line, h](int from, int to) { return from + line * (to - from) / h; };
            const COLORREF strip = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                                       mix(GetBValue(a), GetBValue(b)));
            dc->FillSolidRect(r.left, r.top + line, r.Width(), 2, strip);
        }
    } else {
        dc->FillSolidRect(&r, a);
    }

    r.left += 3;
    r.top += current ? 4 : 3;
    dc->SetBkMode(TRANSPARENT);
    char text[100] = {};
    TCITEM tci{};
    tci.mask = TCIF_TEXT | TCIF_IMAGE;
    tci.pszText = text;
    // One less than the zeroed buffer, so the text stays terminated even when it is cut.
    tci.cchTextMax = 99;
    GetItem(item, &tci);
    r.right -= 3;
    const CString shown = FitText(dc, CString(text), r.Width());
    CFont* old = dc->SelectObject(&m_tabFont);
    dc->SetTextColor(GetTabTextColor(current));
    dc->DrawText(shown, &r, DT_CENTER | DT_TOP | DT_NOPREFIX);
    dc->SelectObject(old);
}

void CEnTabCtrl::DrawItemBorder(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int item = static_cast<int>(lpDrawItemStruct->itemID);
    const BOOL current = item == GetCurSel();
    const COLORREF tab = GetTabColor(current);
    const COLORREF hi = Lighter(tab, 1.5f), sh = Darker(tab, 0.75f);
    CRect r(lpDrawItemStruct->rcItem);
    if (current) r.bottom -= 1;
    else r.bottom += 1;
    // Turns corner coordinates into the origin and size that FillSolidRect takes: 10, 5, 14, 25
    // fills 4 by 20 pixels.
    const auto fill = [dc](int l, int t, int rr, int b, COLORREF c) { dc->FillSolidRect(l, t, rr - l, b - t, c); };
    // Tab 3 has no border. Tabs 0 and 4 are edged in the dark shade throughout, tab 9 has no right
    // edge, and the rest run from light at the left and top to dark at the right.
    if (item == 3) return;
    if (item == 0 || item == 4) {
        fill(r.left, r.top, r.left + 4, r.bottom, sh);
        fill(r.left, r.top, r.right, r.top + 1, sh);
        fill(r.right - 3, r.top, r.right, r.bottom, sh);
    } else if (item == 9) {
        fill(r.left, r.top, r.left + 3, r.bottom, hi);
        fill(r.left, r.top, r.right, r.top + 1, hi);
    } else {
        fill(r.left, r.top, r.left + 4, r.bottom, hi);
        fill(r.left, r.top, r.right, r.top + 1, hi);
        fill(r.right - 4, r.top, r.right, r.bottom, sh);
    }
}

void CEnTabCtrl::DrawMainBorder(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const COLORREF tab = GetTabColor(FALSE);
    dc->Draw3dRect(&lpDrawItemStruct->rcItem, Lighter(tab, 1.5f), Darker(tab, 0.75f));
}
