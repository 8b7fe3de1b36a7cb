// The drop-down window of a combo button: a top-most popup owned by the button, created hidden,
// shown under (or above) the button and hidden again, never re-created. It holds the list and
// tells the button which item was clicked.
#pragma once

#include "DropListBox.h"

#include "afx/Wnd.h"

#include <memory>

class CComBoxBtn;

class CDropWnd : public CWnd {
public:
    CDropWnd() = default;
    ~CDropWnd() override;

    using CWnd::Create;
    BOOL Create(CComBoxBtn* owner);
    CDropListBox* GetListBox() { return m_list.get(); }
    BOOL IsShown() const { return m_shown; }
    // The list lost the keyboard focus: the drop-down closes.
    void ListLostFocus();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnListSelChange();
    DECLARE_MESSAGE_MAP()

private:
    CComBoxBtn* m_owner = nullptr;
    BOOL m_shown = FALSE;
    std::unique_ptr<CDropListBox> m_list;
};
