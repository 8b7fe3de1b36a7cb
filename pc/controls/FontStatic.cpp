/*
 * Keeps a label's look in plain fields and draws from them in OnPaint. The setters change a field
 * and then invalidate the parent's area beneath the label, since without a solid background the
 * old text goes away only when the parent paints there again. OnPaint takes its font from a cache
 * shared by all labels and keyed by height.
 */
#include "FontStatic.h"

#include "dialogs/MessageBox.h"

#include "ParameterImage.h"

#include <memory>
#include <unordered_map>

namespace {

// Every label is drawn in Arial at normal weight (the face and style flags are only stored): its
// font depends on the height alone and is made once for all labels, when it can be made.
CFont* LabelFont(int height)
{
    // The map is never deleted, so a returned font stays valid for the rest of the program.
    static auto* fonts = new std::unordered_map<int, std::unique_ptr<CFont>>;
    std::unique_ptr<CFont>& kept = (*fonts)[height];
    // A failed creation leaves the entry null, so the next paint at this height tries again.
    if (!kept) {
        auto font = std::make_unique<CFont>();
        if (!font->CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial"))
            return nullptr;
        kept = std::move(font);
    }
    return kept.get();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFontStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CFontStatic::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control reports no clicks to its parent.
    ModifyStyle(0, SS_NOTIFY, SWP_FRAMECHANGED);
    CStatic::PreSubclassWindow();
}

void CFontStatic::SetFont(CString face, int height, COLORREF textColour, DWORD flags)
{
    m_face = face;
    m_fontHeight = height;
    m_textColour = textColour;
    if (flags & 0x01) m_bold = 0;
    if (flags & 0x02) m_italic = 1;
    if (flags & 0x04) m_underline = 1;
    if (flags & 0x08) m_strikeOut = 1;
    if (flags & 0x10) m_extra = 1;
    // Alignment starts afresh on each call and the first matching bit wins: 0xA0 gives centre,
    // 0xC0 gives right.
    m_centre = m_left = 0;
    m_right = 0;
    if (flags & 0x20) m_centre = 1;
    else if (flags & 0x80) m_right = 1;
    else if (flags & 0x40) m_left = 1;
    InvalidateParentArea();
}

void CFontStatic::SetFontHeight(int height)
{
    m_fontHeight = height;
    InvalidateParentArea();
}

void CFontStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    InvalidateParentArea();
}

void CFontStatic::SetBkColor(COLORREF colour)
{
    m_bkColour = colour;
    // Nothing here clears this again, so from the first call on the label fills its whole client
    // area before the text.
    m_solidBackground = 1;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFontStatic::SetText(CString text)
{
    SetWindowText(text);
    // Wider than the label: a centred text may have reached past its edges.
    InvalidateParentUnder(5);
}

void CFontStatic::InvalidateParentArea() { InvalidateParentUnder(0); }

void CFontStatic::InvalidateParentUnder(int widen)
{
    CWnd* parent = GetParent();
    // A label that has no window yet just keeps the new values for its first paint.
    if (!m_hWnd || !parent) return;
    CRect r;
    GetWindowRect(&r);
    // The parent needs its own client coordinates: a label at 40..100 there, widened by 5,
    // invalidates 35..105.
    parent->ScreenToClient(&r);
    r.left -= widen;
    r.right += widen;
    parent->InvalidateRect(&r, TRUE);
}

void CFontStatic::OnPaint()
{
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    CRect r;
    GetClientRect(&r);
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    if (m_solidBackground) dc.FillSolidRect(&r, m_bkColour);

    CFont* font = LabelFont(m_fontHeight);
    if (!font) {
        AfxMessageBox(LanguageFlag == 1 ? "字体不能创建!" : "Font could not be created!");
        return;
    }
    CFont* old = dc.SelectObject(font);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    // Left is tested before right, so SetAlignRight shows only while m_left is 0; with neither set
    // the text is centred.
    if (m_left) format |= DT_LEFT;
    else if (m_right) format |= DT_RIGHT;
    else format |= DT_CENTER;
    dc.DrawText(text, &r, format);
    dc.SelectObject(old);
}
