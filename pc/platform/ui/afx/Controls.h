// The class library's wrappers of the standard controls (controls/Controls.h).
#pragma once

#include "afx/Wnd.h"
#include "controls/Controls.h"

// Shared by the wrappers: registers the classes and creates the window of the object.
BOOL AfxCreateControl(CWnd* wnd, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

// The getters and setters keep no copy of the button's state; they send a message to m_hWnd and
// convert the answer. A window must therefore be attached first, by Create or by subclassing one
// as DDX_Control does.
class CButton : public CWnd {
public:
    using CWnd::Create;
    // Declaring Create here hides the base class's overloads, which is why the using declaration
    // above brings them back.
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
    }
    // The answer is a BST_ value, so a three-state button can also give 2 (indeterminate); compare
    // with BST_CHECKED rather than treating it as a yes or no.
    int GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
    UINT GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
    // Changes the pressed look only; the check mark is set by SetCheck.
    void SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
    // The button's own style bits are in the low word, and the mask drops the general WS_ bits: a
    // style of 0x50010003 gives 0x0003.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
    // Returns the handle the control answers with, by the message's convention the bitmap shown
    // before, so that a caller who owns the old one can delete it.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0)); }
    // Owner-drawn buttons: called through the reflected WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};

// Unlike the other wrappers here, it carries run-time class information, matched by
// IMPLEMENT_DYNAMIC in Controls.cpp.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    using CWnd::Create;
    // The default id suits labels that are never looked up. Several statics may share it, so one
    // that is reached through GetDlgItem or a DDX function needs an id of its own.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF)
    {
        return AfxCreateControl(this, WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
    }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};

// Wraps the edit control by messages, with no state of its own. It has no message map, since an
// edit has no owner-draw messages to reflect.
class CEdit : public CWnd {
public:
    using CWnd::Create;
    // An edit has no caption, so the window starts with empty text; the content is set afterwards.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_EDIT, "", dwStyle, rect, pParentWnd, nID);
    }
    // Positions are character offsets with the end exclusive; 0 and -1 select everything.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
        // Selecting does not by itself bring the caret into view, so scrolling is a second
        // message, sent after the selection is in place.
        if (!bNoScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    // Takes start and end packed in the low and high words, the form that the GetSel without
    // arguments returns.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE)
    {
        // The casts to short keep the sign, so 0xFFFF0000 becomes start 0 and end -1, which
        // selects all. Offsets above 32767 do not fit this form; use the overload with two ints
        // for them.
        SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
    }
    // Both offsets share one DWORD, 16 bits each. For long texts use the overload below, which
    // gets them in full width.
    DWORD GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
    void GetSel(int& nStartChar, int& nEndChar) const
    {
        // The message writes DWORDs through the two pointers, so locals of that type receive them
        // before the conversion to int.
        DWORD s = 0, e = 0;
        ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        nStartChar = static_cast<int>(s);
        nEndChar = static_cast<int>(e);
    }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
    }
    void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
    void SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(bModified), 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0)); }
    // Going through unsigned char stops sign extension: a char holding 0xA4 is sent as 0xA4 and
    // not as a huge WPARAM with its upper bits set.
    void SetPasswordChar(TCHAR ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0); }
    TCHAR GetPasswordChar() const { return static_cast<TCHAR>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
    // Despite the parameter's name, EM_LINELENGTH takes the index of a character on the wanted
    // line, not a line number.
    int LineLength(int nLine = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(nLine), 0)); }
    int GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    BOOL CanUndo() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
    BOOL Undo() { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0)); }
    void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
    // The message answers with x and y packed in one value, which the CPoint constructor taking an
    // LPARAM splits.
    CPoint PosFromChar(UINT nChar) const { return CPoint(static_cast<LPARAM>(::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0))); }
    // The point is packed into two 16-bit words. The answer is passed on unsplit: by the message's
    // convention the character index is in the low word and the line index in the high word.
    int CharFromPos(CPoint pt) const { return static_cast<int>(::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)))); }
};

// Calls the scroll functions with SB_CTL, which means that m_hWnd is itself the bar and not a
// window with bars along its edges. The :: prefix is needed because the methods have the same
// names as the functions they call.
class CScrollBar : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_SCROLLBAR, "", dwStyle, rect, pParentWnd, nID);
    }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); }
    // nMask replaces whatever fMask the caller had set, so choose the fields through the argument
    // and not through the structure.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
    // Gives the highest position the thumb can reach, which is lower than the range's maximum when
    // a page size is set.
    int GetScrollLimit()
    {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        ::GetScrollInfo(m_hWnd, SB_CTL, &info);
        // With a range of 0 to 99 and a page of 10 the limit is 99 - 10 + 1 = 90, where the last
        // page shows 90 to 99. The cast keeps the arithmetic signed, as nPage is unsigned.
        return info.nPage > 0 ? info.nMax - static_cast<int>(info.nPage) + 1 : info.nMax;
    }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
};

// Wraps the list box by messages and keeps no copy of the items. Failures come back as the
// message's own negative codes (LB_ERR is -1), so check an index or length before using it.
class CListBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_LISTBOX, "", dwStyle, rect, pParentWnd, nID);
    }
    int GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection. This is for single-selection lists; multiple-selection ones
    // use SetSel.
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
    int GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0)); }
    int GetSel(int nIndex) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex), 0)); }
    // The order is reversed in the message: the flag goes in wParam and the index in lParam. An
    // index of -1 applies the flag to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex)); }
    int GetSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
    // rgIndex must have room for nMaxItems ints; the result is the number of entries filled in.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
    }
    // A failed call gives -1 converted to DWORD_PTR, which looks the same as an item whose stored
    // value is -1.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
    }
    // Uses the same single value per item as GetItemData, so an item holds either a number or a
    // pointer. For a bad index the result is the error code as a pointer, which is not null.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    // The buffer must hold GetTextLen(nIndex) + 1 chars; its size is not passed, so the control
    // cannot check it.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    // Leaves rString empty when the index is bad, so an empty result does not tell a blank item
    // from a missing one.
    void GetText(int nIndex, CString& rString) const
    {
        const int n = GetTextLen(nIndex);
        // One char more than the length, for the terminator the control writes. A three-char item
        // uses a buffer of 4, cut back to 3 below; an error length of -1 gives a buffer of 1 and
        // skips the fetch.
        std::string s(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
        if (n >= 0) GetText(nIndex, s.data());
        s.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        rString = s;
    }
    int GetTextLen(int nIndex) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
    // The height travels in the low word of lParam, so only its lower 16 bits are sent.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(static_cast<WORD>(cyItemHeight), 0)));
    }
    int GetItemHeight(int nIndex) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0)); }
    // Matches items that begin with the text. The search starts after nStartAfter and wraps round,
    // so -1 searches from the top.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    // As FindString, but the whole item must match and not just its beginning.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    // Searches as FindString does and also selects the item found.
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    // In a sorted list the new item may land anywhere, so use the returned index, not the count,
    // for a following SetItemData.
    int AddString(LPCTSTR lpszItem) { return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    // Puts the item at the given index without sorting, or at the end for -1.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
    }
    // Later items move down by one index, so delete several items from the highest index to the
    // lowest.
    int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
    void ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const
    {
        // One DWORD carries both answers: the item index in the low word and, in the high word,
        // nonzero when the point is outside the client area. The index is thus limited to 16 bits.
        const auto r = static_cast<DWORD>(::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
        bOutside = HIWORD(r);
        return LOWORD(r);
    }
    // Owner-drawn lists: called through the reflected WM_DRAWITEM and WM_MEASUREITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // The empty default leaves the structure as it arrived; an owner-drawn list overrides this to
    // set the item height.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};

// The list box's counterpart with CB_ messages; the error codes, search rules and item data work
// the same way. LBText in a name means the text of an item in the list, not that of the edit
// field.
class CComboBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_COMBOBOX, "", dwStyle, rect, pParentWnd, nID);
    }
    int GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
    }
    // As with CListBox::GetText, the buffer must hold GetLBTextLen(nIndex) + 1 chars.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
    }
    void GetLBText(int nIndex, CString& rString) const
    {
        const int n = GetLBTextLen(nIndex);
        // Sized for the text plus its terminator; for an error length it is a single char, and the
        // string ends up empty.
        std::string s(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
        if (n >= 0) GetLBText(nIndex, s.data());
        s.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        rString = s;
    }
    int GetLBTextLen(int nIndex) const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
    // An index of -1 addresses the selection field instead of the items in the list.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(static_cast<WORD>(cyItemHeight), 0)));
    }
    int GetItemHeight(int nIndex) const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0)); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    // Selecting by message does not send the parent a selection-change notification, so a caller
    // must update dependent state itself.
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    int AddString(LPCTSTR lpszString) { return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return static_cast<int>(::SendMessage(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
    }
    int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0)); }
    void ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt), 0); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
    // The rectangle is in screen coordinates; convert it before using it within the parent.
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect)); }
    int SetDroppedWidth(UINT nWidth) { return static_cast<int>(::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0)); }
    int GetDroppedWidth() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};
