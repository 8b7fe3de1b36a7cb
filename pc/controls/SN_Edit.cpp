/*
 * Handles three Ctrl shortcuts while the edit has the focus; TRUE ends the message there, and
 * other keys go on to CEdit.
 */
#include "SN_Edit.h"

BOOL CSN_Edit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && ::GetFocus() == m_hWnd && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        switch (pMsg->wParam) {
        case 'A':
            SetSel(0, -1);
            return TRUE;
        case 'C':
            // Replaces any partial selection.
            SetSel(0, -1);
            Copy();
            return TRUE;
        case 'V':
            Paste();
            return TRUE;
        default:
            break;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}
