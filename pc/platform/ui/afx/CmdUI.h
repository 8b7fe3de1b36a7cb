// The question a command's target answers before the command runs: whether it is enabled (and,
// for menus, checked). The frame asks it for every command from a menu or an accelerator; a
// command whose handler of ON_UPDATE_COMMAND_UI disables it does not run.
#pragma once

#include "afx/AfxRes.h"
#include "afx/MessageMap.h"

class CCmdTarget;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    virtual void SetText(LPCTSTR) {}
    // Asks pTarget's routing; FALSE when no handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget);

    UINT m_nID = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = 0;
};

// Routing codes (OnCmdMsg's nCode): the command itself, or the question whether it is enabled.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = static_cast<int>(MAKELONG(0xFFFF, WM_COMMAND));

#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_MAP_ENTRY(WM_COMMAND, 0xFFFF, id, id, (p_->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra)); return TRUE;)
