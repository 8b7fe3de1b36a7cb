// The genre preset window (template 396): a small modeless popup with four genre buttons, Pop,
// Jazz, Rock and Dance, standing for device preset slots 1 to 4. Each opens a menu that recalls the
// slot, stores the working data into it under the slot's number, or clears its name. The window
// closes from its close button (through WM_SOURCE_WINDOW_CLOSED and the view) or as soon as it
// loses the activation, except while its own message box or transfer runs.
#pragma once

#include "BitButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CSourceChangeDlg : public CDialog {
public:
    enum { IDD = 396 };
    static constexpr UINT kPop = 2389, kJazz = 2390, kRock = 2391, kDance = 2392, kClose = 2393;
    static constexpr UINT kFirstMenuCommand = 700; // read, store, clear of slot k: 700 + 3 (k - 1) + 0, 1, 2
    static constexpr int kCaptionHeight = 30;

    explicit CSourceChangeDlg(CWnd* pParent = nullptr);

    void SetView(CTarselView* view) { m_view = view; }
    int BitmapWidth() const { return m_width; }
    int BitmapHeight() const { return m_height; }
    BOOL IsBusy() const { return m_busy || m_transferring; }

    CBitButton m_rock, m_pop, m_jazz, m_dance, m_close;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnGenreClicked(UINT id);
    afx_msg void OnMenuCommand(UINT id);
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    // Slot 1..4 of a genre button.
    static int SlotOfGenre(UINT id);
    CBitButton& GenreButton(int slot);

    CTarselView* m_view = nullptr;
    CBitmap m_background;
    int m_width = 0, m_height = 0;
    CRect m_captionStrip;
    BOOL m_dragging = FALSE;
    CPoint m_grab;
    // A message box or a transfer start of this window runs.
    BOOL m_busy = FALSE;
    // A transfer this window started runs: until the bulk transfer flag clears or the link closes.
    BOOL m_transferring = FALSE;
};
