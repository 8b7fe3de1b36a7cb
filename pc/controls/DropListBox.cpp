/*
 * Paints list items from colour records kept beside the list's own strings, and moves the
 * selection with the pointer. AddString and ResetContent change records and strings together,
 * because DrawItem uses the item number as an index into the records. When the focus goes, the
 * drop window closes itself if it is linked, and otherwise the parent is just hidden.
 */
#include "DropListBox.h"

#include "DropWnd.h"

BEGIN_MESSAGE_MAP(CDropListBox, CListBox)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDropListBox::CDropListBox()
{
    m_framePen.CreatePen(PS_SOLID, 1, RGB(50, 50, 50));
    m_background.CreateSolidBrush(RGB(50, 50, 50));
    m_selection.CreateSolidBrush(RGB(0, 120, 215));
}

CDropListBox::~CDropListBox() { DestroyWindow(); }

int CDropListBox::AddString(LPCTSTR text)
{
    // The record goes in before its string, so a paint set off by the insertion already finds it.
    m_items.push_back(ItemRecord{});
    ++m_count;
    if (GetCount() == 1) SetCurSel(m_lastSel);
    return CListBox::AddString(text);
}

void CDropListBox::ResetContent()
{
    m_items.clear();
    m_count = 0;
    m_current = -1;
    CListBox::ResetContent();
}

void CDropListBox::SetItemFont(CFont* font)
{
    // A null font is ignored and leaves the choice open. The font is borrowed, not copied, so it
    // must outlive the list's painting.
    if (m_font || !font) return;
    m_font = font;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
    LOGFONT lf{};
    font->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&lf);
    // A negative lfHeight is a character height and a positive one a cell height; -16 and 16 both
    // give rows of 16 pixels.
    SetItemHeight(0, static_cast<UINT>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight));
}

HBRUSH CDropListBox::CtlColor(CDC*, UINT) { return m_background; }

void CDropListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    BOOL outside = TRUE;
    const UINT item = ItemFromPoint(point, outside);
    // Selecting only on a change avoids repainting at every move. SetCurSel sends no selection
    // notice, so hovering does not count as a pick.
    if (!outside && static_cast<int>(item) != GetCurSel()) SetCurSel(static_cast<int>(item));
    CListBox::OnMouseMove(nFlags, point);
}

void CDropListBox::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    if (m_drop) m_drop->ListLostFocus();
    else if (CWnd* drop = GetParent()) drop->ShowWindow(SW_HIDE);
}

void CDropListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty list that has the focus can ask for item -1, which the range check turns away.
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    GetText(index, m_lastText);
    // The drop window looks this item up through CurrentItem when a selection notice arrives.
    m_current = index;
    const ItemRecord& item = m_items[static_cast<std::size_t>(index)];

    // Everything is painted inside the item's own rows: a frame grown over the neighbours would
    // cover the bottom row of the item above, where underscores are drawn. (The frame has the
    // background's colour and lies outside the client area at the sides, so it would show nowhere.)
    const CRect item_rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    const BOOL selected = (state & ODS_FOCUS) || (state & ODS_SELECTED);
    dc->FillRect(&item_rect, selected ? &m_selection : &m_background);
    dc->SetTextColor(selected ? item.selectedColour : item.restColour);
    dc->SetBkMode(TRANSPARENT);
    CRect r = item_rect;
    r.left = 4;
    r.right -= 4;
    CFont* oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    dc->DrawText(m_lastText, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (oldFont) dc->SelectObject(oldFont);
}
