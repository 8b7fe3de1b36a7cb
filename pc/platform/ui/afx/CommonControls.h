// The class library's wrappers of the common controls (controls/CommonControls.h).
#pragma once

#include "afx/Controls.h"
#include "controls/CommonControls.h"

// The methods turn typed arguments into messages sent to m_hWnd and hold no state here, so the
// object must be bound to a window first. Positions and ranges exist in two forms: SetPos,
// SetRange and GetRange pack 16-bit halves into one parameter or result, while the names ending in
// 32 pass full ints. A range outside -32768 to 32767 needs the second form.
class CSpinButtonCtrl : public CWnd {
public:
    using CWnd::Create;
    // The using line above is needed because a Create declared here would otherwise hide the base
    // class's overloads.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
    }
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return static_cast<BOOL>(::SendMessage(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel))); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const
    {
        return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
    }
    int SetBase(int nBase) { return static_cast<int>(::SendMessage(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
    UINT GetBase() const { return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETBASE, 0, 0)); }
    CWnd* SetBuddy(CWnd* pWndBuddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(AfxHwndOf(pWndBuddy)), 0)));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0))); }
    // The position in the low word; the high word is nonzero when the buddy's text is not a number.
    int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0)); }
    // The new position goes out as 16 bits and the old one comes back in the low word, so the cast
    // to short restores its sign: 0xFFFB becomes -5 rather than 65531.
    int SetPos(int nPos) { return static_cast<int>(static_cast<short>(LOWORD(::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0))))); }
    int GetPos32(BOOL* lpbError = nullptr) const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError))); }
    int SetPos32(int nPos) { return static_cast<int>(::SendMessage(m_hWnd, UDM_SETPOS32, 0, nPos)); }
    DWORD GetRange() const { return static_cast<DWORD>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0)); }
    // The packed result has the upper limit in the low word and the lower limit in the high word.
    // Both halves are sign-extended through short: a range of -10 to 100 arrives as 0xFFF60064,
    // giving lower = (short)0xFFF6 = -10 and upper = 0x0064 = 100.
    void GetRange(int& lower, int& upper) const
    {
        const DWORD r = GetRange();
        lower = static_cast<short>(HIWORD(r));
        upper = static_cast<short>(LOWORD(r));
    }
    void GetRange32(int& lower, int& upper) const
    {
        ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    // The upper limit goes in the low word, the reverse of CProgressCtrl::SetRange; swapping the
    // halves would reverse the direction of the control.
    void SetRange(short nLower, short nUpper) { ::SendMessage(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower))); }
    void SetRange32(int nLower, int nUpper) { ::SendMessage(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
};

class CProgressCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
    }
    void SetRange(short nLower, short nUpper) { ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper))); }
    void SetRange32(int nLower, int nUpper) { ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    // The message's own result can hold just one limit, so the address of a PBRANGE is passed and
    // both limits are read from it. This also works for ranges set by SetRange32.
    void GetRange(int& nLower, int& nUpper) const
    {
        PBRANGE r;
        ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
        nLower = r.iLow;
        nUpper = r.iHigh;
    }
    int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
    int SetPos(int nPos) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
    // nPos is a distance added to the current position and may be negative; the result is the
    // position before the move.
    int OffsetPos(int nPos) { return static_cast<int>(::SendMessage(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(nPos), 0)); }
    int SetStep(int nStep) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(nStep), 0)); }
    int StepIt() { return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT, 0, 0)); }
    COLORREF SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBARCOLOR, 0, clrBar)); }
    COLORREF SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBKCOLOR, 0, clrNew)); }
};

// A row of tabs addressed by zero-based index. The selected tab and the one with the focus are
// separate notions with their own getters and setters. Pages are not managed here: the owner asks
// AdjustRect for the area left for them and places them itself.
class CTabCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return static_cast<LONG>(::SendMessage(m_hWnd, TCM_INSERTITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    // The mask names the one field that is filled, so the other fields of item are ignored. The
    // const_cast is there because TCITEM also serves GetItem, which writes through pszText; an
    // insertion only reads it.
    LONG InsertItem(int nItem, LPCTSTR lpszItem)
    {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPTSTR>(lpszItem);
        return InsertItem(nItem, &item);
    }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
    int SetCurSel(int nItem) { return static_cast<int>(::SendMessage(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0)); }
    int GetCurFocus() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
    void SetCurFocus(int nItem) { ::SendMessage(m_hWnd, TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
    }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    // With bLarger TRUE, lpRect goes in as a display area and comes out as the window rectangle
    // needed around it; with FALSE, a window rectangle is reduced to its display area. The
    // rectangle is changed in place.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { ::SendMessage(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect)); }
    // Width is in the low word and height in the high word, both ways: 80 by 20 is sent as
    // 0x00140050. The size returned is the previous one, so a caller can put it back later.
    CSize SetItemSize(CSize size)
    {
        const auto r = static_cast<DWORD>(::SendMessage(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
        return CSize(LOWORD(r), HIWORD(r));
    }
    // Owner-drawn tabs (TCS_OWNERDRAWFIXED): called through the reflected WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    DECLARE_MESSAGE_MAP()
};

// The column titles of a list view (its child with id 0).
class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_SETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
};

// An opaque place in a walk over selected rows (one past the row's index; null ends the walk).
struct __POSITION {};
using POSITION = __POSITION*;

// A table whose rows and columns are addressed by zero-based index; column 0 is the row's own item
// and the higher ones are its subitems. Text, state and row data pass through an LVITEM, where the
// mask or the message itself decides which fields count. The object keeps one thing of its own,
// m_header, which GetHeaderCtrl binds to the list's header window.
class CListCtrl : public CWnd {
public:
    ~CListCtrl() override
    {
        // The header window belongs to the list window, not to this object.
        if (m_header.m_hWnd) m_header.Detach();
    }
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return AfxCreateControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
    }
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
    }
    // -1 for nWidth or nSubItem means not given: the field is left out of the mask.
    // InsertColumn(0, "Name", LVCFMT_LEFT, 120) sends the text, format and width bits with cx =
    // 120 and no subitem.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
        column.fmt = nFormat;
        if (nWidth != -1) {
            column.mask |= LVCF_WIDTH;
            column.cx = nWidth;
        }
        if (nSubItem != -1) {
            column.mask |= LVCF_SUBITEM;
            column.iSubItem = nSubItem;
        }
        return InsertColumn(nCol, &column);
    }
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol), 0)); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
    }
    int GetColumnWidth(int nCol) const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0)); }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
    }
    int InsertItem(const LVITEM* pItem) { return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    // Fills column 0 only; the other columns are set afterwards with SetItemText, using the index
    // returned here, which can differ from nItem in a sorted list.
    int InsertItem(int nItem, LPCTSTR lpszItem)
    {
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = nItem;
        item.pszText = const_cast<LPTSTR>(lpszItem);
        return InsertItem(&item);
    }
    BOOL SetItem(const LVITEM* pItem) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL GetItem(LVITEM* pItem) const { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
    {
        LVITEM item;
        item.iSubItem = nSubItem;
        item.pszText = const_cast<LPTSTR>(lpszText);
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
    }
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
    {
        LVITEM item;
        item.iSubItem = nSubItem;
        item.pszText = lpszText;
        item.cchTextMax = nLen;
        return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
    }
    // Reads through a fixed 1024-byte buffer, so text is cut to 1023 bytes plus the null. The
    // resize drops the unused zeros; a result of 0 or less gives an empty string.
    CString GetItemText(int nItem, int nSubItem) const
    {
        std::string buffer(1024, '\0');
        const int n = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
        buffer.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        return CString(buffer);
    }
    BOOL SetItemData(int nItem, DWORD_PTR dwData)
    {
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = nItem;
        item.lParam = static_cast<LPARAM>(dwData);
        return SetItem(&item);
    }
    // 0 means either that the row could not be read or that 0 was stored, so callers who need to
    // tell these apart have to use GetItem.
    DWORD_PTR GetItemData(int nItem) const
    {
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = nItem;
        return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
    }
    // Bits outside nMask keep their value: a state of 0 with the mask LVIS_SELECTED clears the
    // selection and leaves the focus mark alone.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask)
    {
        LVITEM item;
        item.state = nState;
        item.stateMask = nMask;
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
    int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
    // The header window's object (null without a header); the list object keeps it.
    CHeaderCtrl* GetHeaderCtrl() const
    {
        HWND header = reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0));
        if (!header) return nullptr;
        // An object already bound to this header is reused, so repeated calls give the same
        // pointer. If it is bound to a different handle, it must let go of that one before it can
        // take the new one.
        if (m_header.m_hWnd != header) {
            if (m_header.m_hWnd) m_header.Detach();
            // If the program has bound its own CHeaderCtrl to the header, that object is returned,
            // because a handle should map to a single permanent object.
            if (auto* other = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return other;
            if (!m_header.Attach(header)) return nullptr;
        }
        return &m_header;
    }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
    // The search begins after nItem, so -1 includes row 0. nFlags narrows it, for example to
    // LVNI_SELECTED, and -1 comes back when no row fits.
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(static_cast<WORD>(nFlags), 0)));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
    // Adding 1 lets row 0 be a non-null position and turns the -1 of an empty selection into null.
    POSITION GetFirstSelectedItemPosition() const
    {
        return reinterpret_cast<POSITION>(static_cast<INT_PTR>(1 + GetNextItem(-1, LVNI_SELECTED)));
    }
    // Returns the row held in pos and moves pos to the next selected one. With rows 2 and 5
    // selected, the walk starts at 3, returns 2 and stores 6, then returns 5 and stores 1 + -1 =
    // 0, which is null. pos must not be null on entry: it would yield row -1.
    int GetNextSelectedItem(POSITION& pos) const
    {
        const int row = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
        pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(1 + GetNextItem(row, LVNI_SELECTED)));
        return row;
    }
    int GetSelectionMark() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSELECTIONMARK, 0, 0)); }
    int SetSelectionMark(int iIndex) { return static_cast<int>(::SendMessage(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex)); }
    BOOL EnsureVisible(int nItem, BOOL) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), 0)); }
    int GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
    int GetCountPerPage() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
    {
        // The message reads which part of the row is wanted from left before overwriting the
        // rectangle, so this must come before the call.
        lpRect->left = static_cast<LONG>(nCode);
        return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
    }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const
    {
        LVHITTESTINFO info;
        info.pt = pt;
        const int i = HitTest(&info);
        if (pFlags) *pFlags = info.flags;
        return i;
    }
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return static_cast<int>(::SendMessage(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }
    // The mask in wParam is 0, which makes dwNewStyle replace the whole set; to add one style,
    // combine it with GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
    BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETBKCOLOR, 0, cr)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETTEXTCOLOR, 0, cr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
    BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0)); }

private:
    // mutable because GetHeaderCtrl is const yet attaches and detaches this object as the header's
    // handle changes.
    mutable CHeaderCtrl m_header;
};
