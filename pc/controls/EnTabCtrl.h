// The look of the main view's page tabs: each tab filled with a vertical colour blend in 2-pixel
// strips, per-tab colours and borders, the text shortened with an ellipsis in a font of its own.
#pragma once

#include "BaseTabCtrl.h"

// Look flags shared by every CEnTabCtrl: 0x01 flat borders, 0x02 colours, 0x04 a colour of its own
// for the current tab, 0x08 the colour blend, 0x10 full borders.
extern DWORD EnTabLookFlags;

class CEnTabCtrl : public CBaseTabCtrl {
public:
    CEnTabCtrl();
    ~CEnTabCtrl() override = default;

    static void EnableCustomLook(BOOL enable = TRUE, DWORD flags = 0x1F);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void DrawMainBorder(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void DrawItemBorder(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    COLORREF GetTabColor(BOOL current = FALSE) override;
    COLORREF GetTabTextColor(BOOL current = FALSE) override;

    // The text cut to fit width in dc's font, ending in "..." when cut.
    static CString FitText(CDC* dc, const CString& text, int width);
    static COLORREF Darker(COLORREF c, float factor);
    static COLORREF Lighter(COLORREF c, float factor);

protected:
    void PreSubclassWindow() override;

private:
    int m_lastDrawn = 3;
    CFont m_tabFont;
};
