// The hidden window through which the link code shows its connection-failure messages: a
// zero-size child of the view. Showing a message arms a one-second timer on it (which only stops
// itself when it fires) and runs the standard message box, which stays until the user closes it.
#pragma once

#include "afx/Wnd.h"

class CMsgBox : public CWnd {
    DECLARE_DYNAMIC(CMsgBox)

public:
    CMsgBox() = default;
    ~CMsgBox() override;

    static constexpr const char* kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";
    static constexpr UINT kControlId = 1000;
    static constexpr UINT_PTR kTimerId = 100;
    static constexpr UINT kTimerMs = 1000;

    // Makes the window once; later calls do nothing.
    void CreateHidden(CWnd* parent);
    // Returns when the user closes the box.
    void ShowMessage(CString text);

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_created = FALSE;
};
