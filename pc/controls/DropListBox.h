// The owner-drawn list of a combo button's drop window: white items on dark grey, the item under
// the pointer selected (and drawn blue) as the pointer moves, and the drop window hidden when the
// list loses the keyboard focus.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

#include <vector>

class CDropWnd;

class CDropListBox : public CListBox {
public:
    CDropListBox();
    ~CDropListBox() override;

    static constexpr UINT kId = 1825;

    int AddString(LPCTSTR text);
    void ResetContent();
    // Only the first call counts: the list's font, a bold copy of it and an item height of the
    // font's height.
    void SetItemFont(CFont* font);
    void SetLastSel(int index) { m_lastSel = index; }
    int GetLastSel() const { return m_lastSel; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT) override {}

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    struct ItemRecord {
        BYTE header = 0;
        COLORREF restColour = RGB(255, 255, 255);
        COLORREF selectedColour = RGB(255, 255, 255);
    };
    std::vector<ItemRecord> m_items;
    int m_count = 0;
    int m_lastSel = 0;
    CRect m_client;
    CString m_lastText;
    CFont* m_font = nullptr;
    CFont m_boldFont;
    CPen m_framePen;
    CBrush m_background;
    CBrush m_selection;
    // The item painted last, by index: adding items may move the records.
    int m_current = -1;
    CDropWnd* m_drop = nullptr;

    const ItemRecord* CurrentItem() const
    {
        return m_current >= 0 && m_current < static_cast<int>(m_items.size()) ? &m_items[static_cast<std::size_t>(m_current)]
                                                                              : nullptr;
    }

    friend class CDropWnd;
};
