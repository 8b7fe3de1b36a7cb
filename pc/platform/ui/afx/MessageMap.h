// Message maps: how a class of the application binds its handlers to window messages, commands,
// command ranges, control notifications and notifications reflected back from the parent.
//
//   class CMyView : public CWnd {
//       ...
//       afx_msg void OnPaint();
//       afx_msg LRESULT OnSliderChanged(WPARAM id, LPARAM pos);
//       afx_msg void OnChannel(UINT id);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyView, CWnd)
//       ON_WM_PAINT()
//       ON_MESSAGE(WM_SLIDER_CHANGED, &CMyView::OnSliderChanged)
//       ON_COMMAND_RANGE(2001, 2012, &CMyView::OnChannel)
//       ON_BN_CLICKED(2100, &CMyView::OnReset)
//   END_MESSAGE_MAP()
//
// Each entry holds a small function that unpacks the message's parameters and calls the handler,
// so handlers keep the class library's signatures. Lookup runs from the most derived map to the
// base maps; the first entry that handles the message wins. Handlers of "_EX" entries return FALSE
// to let the search go on.
#pragma once

#include "window/WindowDefs.h"

// A declaration is enough here, because the entries cast to the concrete class only where a map is
// expanded, and there that class is complete.
class CCmdTarget;

// One call being routed through a map.
struct AfxCall {
    // The raw parameters; each thunk decides how to split or cast them, so a caller must fill them
    // in the layout Win32 gives that message.
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;          // commands and notifications: the control or command id
    int nCode = 0;         // commands: notification code; WM_CTLCOLOR: the CTLCOLOR_* kind
    // For WM_NOTIFY entries, plain or reflected, this must point to an AFX_NOTIFY: their thunks
    // cast it without a check and read through it.
    void* pExtra = nullptr;
    // Thunks of handlers without a return value leave this alone, so it stays 0 unless whoever
    // built the call set it before.
    LRESULT result = 0;
};

using AfxThunk = BOOL (*)(CCmdTarget* target, AfxCall& call);

// The field order must match the braces in AFX_MAP_ENTRY and the terminator in END_MESSAGE_MAP,
// which both fill the struct by position.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of those
    // Stored unsigned while AfxCall::nCode is signed: a notification code of -2 is kept as
    // 0xFFFFFFFE, so both sides need the same type when they are compared. Window messages leave
    // it 0.
    UINT nCode;     // notification code for commands and notifications
    // Equal to nLastID for a single id. Window messages and reflected entries have 0 in both,
    // since no id selects them.
    UINT nID;       // first control or command id
    UINT nLastID;   // last id of a range
    AfxThunk pfn;   // null ends the map
};

// The base map is reached through a function and not a pointer to its table. Each table is a
// static inside its own function, so following the chain does not depend on the order in which
// source files are initialized.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What a notification carries through command routing.
struct AFX_NOTIFY {
    // Handlers of notifications write their answer through this pointer; the notify thunks do not
    // set AfxCall::result themselves.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// What a reflected WM_CTLCOLOR carries.
struct AFX_CTLCOLOR {
    // The reflecting thunk passes only the device context and the type to the handler, which is
    // itself a member of the control.
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

#define afx_msg

// The virtual GetMessageMap finds the map of the object's real class, where a search starts; the
// static GetThisMessageMap names the map of one given class, which the chain to the base needs.
// The macro leaves the access at protected, so members declared after it are protected until
// another specifier follows.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and a table that END_MESSAGE_MAP must close, with nothing but entries between
// them. The thunks are written inside a static member function, so they may call protected and
// private handlers of the class. ThisClass is what they cast to; a map without entries never uses
// it, hence maybe_unused.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        using ThisClass [[maybe_unused]] = theClass;                                    \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The entry with the null function stops the search of this table; without it a search would run
// past the array. The base class must have a message map too, because the address of its
// GetThisMessageMap is taken here.
#define END_MESSAGE_MAP()                                                              \
            {0, 0, 0, 0, nullptr}};                                                     \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                             \
    }

// One entry; the body sees the object as p_ and the call as c_, and returns TRUE when handled.
#define AFX_MAP_ENTRY(msg, code, id, lastId, ...)                                                        \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), \
     [](CCmdTarget* t_, AfxCall& c_) -> BOOL {                                                          \
         auto* p_ = static_cast<ThisClass*>(t_);                                                        \
         (void)p_;                                                                                      \
         (void)c_;                                                                                      \
         __VA_ARGS__                                                                                    \
     }},

// Both halves are read as signed, which matters left of or above the origin: an lParam of
// 0x0005FFFE gives x = -2 and y = 5. Works only inside an entry's body, where c_ exists.
#define AFX_POINT_ (CPoint(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)))
// Takes wParam or lParam as it is. CWnd has to be complete only where an entry using this is
// expanded.
#define AFX_WND_(h) (CWnd::FromHandle(reinterpret_cast<HWND>(h)))

// ---- Messages with any parameters ----
#define ON_MESSAGE(message, memberFxn) \
    AFX_MAP_ENTRY(message, 0, 0, 0, c_.result = (p_->*(memberFxn))(c_.wParam, c_.lParam); return TRUE;)

// ---- Commands and control notifications ----
#define ON_COMMAND(id, memberFxn) AFX_MAP_ENTRY(WM_COMMAND, 0, id, id, (p_->*(memberFxn))(); return TRUE;)
// The handler gets the id and its return value becomes the thunk's, so a FALSE passes the command
// on to later entries and base maps. The plain form always stops the search.
#define ON_COMMAND_EX(id, memberFxn) AFX_MAP_ENTRY(WM_COMMAND, 0, id, id, return (p_->*(memberFxn))(c_.nID);)
// One handler serves the whole range and tells the commands apart by the id: with 2001 to 2012,
// command 2005 calls it with 2005.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_MAP_ENTRY(WM_COMMAND, 0, id, idLast, (p_->*(memberFxn))(c_.nID); return TRUE;)
// The handler gets neither id nor code, so one that is shared by several controls needs the range
// form below.
#define ON_CONTROL(code, id, memberFxn) AFX_MAP_ENTRY(WM_COMMAND, code, id, id, (p_->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_MAP_ENTRY(WM_COMMAND, code, id, idLast, (p_->*(memberFxn))(c_.nID); return TRUE;)
// BN_CLICKED is 0, so this makes the same entry as ON_COMMAND for that id. If a map has both, the
// first one listed takes the click.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
// The handler receives the header and the place for its result, but no id. The search ends here
// whatever the handler writes there.
#define ON_NOTIFY(code, id, memberFxn)                                                       \
    AFX_MAP_ENTRY(WM_NOTIFY, code, id, id, auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra);   \
                  (p_->*(memberFxn))(n_->pNMHDR, n_->pResult); return TRUE;)
// Here the id comes first among the arguments, and a FALSE from the handler lets the search go on
// even if it has already written to pResult.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                    \
    AFX_MAP_ENTRY(WM_NOTIFY, code, id, id, auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra);   \
                  return (p_->*(memberFxn))(c_.nID, n_->pNMHDR, n_->pResult);)
// Takes a handler with the same arguments as the _EX form, but its return value is ignored and the
// notification counts as handled.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                         \
    AFX_MAP_ENTRY(WM_NOTIFY, code, id, idLast, auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); \
                  (p_->*(memberFxn))(c_.nID, n_->pNMHDR, n_->pResult); return TRUE;)

// ---- Reflected notifications (handled by the control that sent them) ----
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (p_->*(memberFxn))(); return TRUE;)
// The id is 0 because the receiver is the sender itself. A FALSE from the handler leaves the
// notification unhandled by this entry, so others may still take it.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return (p_->*(memberFxn))();)
// WM_REFLECT_BASE keeps these apart from ON_NOTIFY entries: a control that is also a parent can
// handle its own notifications and those of its children in one map.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                               \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); \
                  (p_->*(memberFxn))(n_->pNMHDR, n_->pResult); return TRUE;)
// As above, except that the handler's BOOL decides whether the search ends.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                            \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra); \
                  return (p_->*(memberFxn))(n_->pNMHDR, n_->pResult);)
// The drawing layer's CDC must be visible where these two are used.
#define ON_WM_CTLCOLOR_REFLECT()                                                                         \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, auto* k_ = reinterpret_cast<AFX_CTLCOLOR*>(c_.lParam); \
                  HBRUSH b_ = p_->CtlColor(CDC::FromHandle(k_->hDC), k_->nCtlType);                       \
                  c_.result = reinterpret_cast<LRESULT>(b_); return b_ != nullptr;)
// Calls DrawItem by name, so the class must have a member with that name that takes the structure.
// The result is TRUE because Win32 expects that from a window that has processed the message.
#define ON_WM_DRAWITEM_REFLECT()                                                                         \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                                \
                  p_->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); c_.result = TRUE; return TRUE;)
// The handler answers by writing the sizes into the structure itself, which lParam points to, so
// no copy may be passed on the way.
#define ON_WM_MEASUREITEM_REFLECT()                                                                      \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                             \
                  p_->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); c_.result = TRUE; return TRUE;)
// The low word is the scroll code and the high word the thumb position. The cast to short keeps
// negative positions: 0xFFF6 arrives as -10 and not as 65526. Positions beyond 16 bits do not fit
// in this message.
#define ON_WM_HSCROLL_REFLECT()                                                                          \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0,                                                 \
                  p_->HScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam))); return TRUE;)
#define ON_WM_VSCROLL_REFLECT()                                                                          \
    AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0,                                                 \
                  p_->VScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam))); return TRUE;)

// ---- Standard window messages ----
#define ON_WM_CREATE() \
    AFX_MAP_ENTRY(WM_CREATE, 0, 0, 0, c_.result = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam)); return TRUE;)
// Like the other entries for handlers without a result, this ends the search, so a handler of the
// same message in a base map runs only if the derived handler calls it.
#define ON_WM_DESTROY() AFX_MAP_ENTRY(WM_DESTROY, 0, 0, 0, p_->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_MAP_ENTRY(WM_NCDESTROY, 0, 0, 0, p_->OnNcDestroy(); return TRUE;)
#define ON_WM_PAINT() AFX_MAP_ENTRY(WM_PAINT, 0, 0, 0, p_->OnPaint(); return TRUE;)
#define ON_WM_NCPAINT() AFX_MAP_ENTRY(WM_NCPAINT, 0, 0, 0, p_->OnNcPaint(); return TRUE;)
// The thunk reports the message as handled even when OnEraseBkgnd returns FALSE. That FALSE goes
// into the result, where it tells Windows that the background is still to be erased; it does not
// resume the search.
#define ON_WM_ERASEBKGND()                                                                               \
    AFX_MAP_ENTRY(WM_ERASEBKGND, 0, 0, 0,                                                                \
                  c_.result = p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam))); return TRUE;)
// wParam is the device context, lParam the control's window, and nCode carries the kind of
// control. Unlike the reflected form, a null brush still ends the search here.
#define ON_WM_CTLCOLOR()                                                                                 \
    AFX_MAP_ENTRY(WM_CTLCOLOR, 0, 0, 0,                                                                  \
                  c_.result = reinterpret_cast<LRESULT>(p_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), \
                                                                       AFX_WND_(c_.lParam), static_cast<UINT>(c_.nCode))); \
                  return TRUE;)
#define ON_WM_DRAWITEM()                                                                                 \
    AFX_MAP_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                                  \
                  p_->OnDrawItem(static_cast<int>(c_.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); \
                  c_.result = TRUE; return TRUE;)
// Width and height are taken as unsigned words, because a client size can't be negative.
#define ON_WM_SIZE() \
    AFX_MAP_ENTRY(WM_SIZE, 0, 0, 0, p_->OnSize(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
// Unlike a size, a position may be negative, on a monitor to the left of the main one for example,
// so both words pass through short: 0xFFF6 becomes -10.
#define ON_WM_MOVE() \
    AFX_MAP_ENTRY(WM_MOVE, 0, 0, 0, p_->OnMove(static_cast<short>(LOWORD(c_.lParam)), static_cast<short>(HIWORD(c_.lParam))); return TRUE;)
#define ON_WM_SHOWWINDOW() \
    AFX_MAP_ENTRY(WM_SHOWWINDOW, 0, 0, 0, p_->OnShowWindow(static_cast<BOOL>(c_.wParam), static_cast<UINT>(c_.lParam)); return TRUE;)
#define ON_WM_CLOSE() AFX_MAP_ENTRY(WM_CLOSE, 0, 0, 0, p_->OnClose(); return TRUE;)
#define ON_WM_TIMER() AFX_MAP_ENTRY(WM_TIMER, 0, 0, 0, p_->OnTimer(static_cast<UINT_PTR>(c_.wParam)); return TRUE;)
// wParam is the window that loses the focus and may be 0; for WM_KILLFOCUS below it is the one
// that gains it.
#define ON_WM_SETFOCUS() AFX_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0, p_->OnSetFocus(AFX_WND_(c_.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, p_->OnKillFocus(AFX_WND_(c_.wParam)); return TRUE;)
// The low word says how the window is activated or that it is deactivated; the high word is
// nonzero when it is minimized.
#define ON_WM_ACTIVATE()                                                                                 \
    AFX_MAP_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                  \
                  p_->OnActivate(LOWORD(c_.wParam), AFX_WND_(c_.lParam), static_cast<BOOL>(HIWORD(c_.wParam))); return TRUE;)
#define ON_WM_ENABLE() AFX_MAP_ENTRY(WM_ENABLE, 0, 0, 0, p_->OnEnable(static_cast<BOOL>(c_.wParam)); return TRUE;)
#define ON_WM_SETCURSOR()                                                                                \
    AFX_MAP_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                 \
                  c_.result = p_->OnSetCursor(AFX_WND_(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
// The second argument is a bare member name pasted after the arrow, so the handler must have
// exactly the name given in the lists below. wParam holds the key and button flags.
#define AFX_MOUSE_ENTRY_(msg, fn) \
    AFX_MAP_ENTRY(msg, 0, 0, 0, p_->fn(static_cast<UINT>(c_.wParam), AFX_POINT_); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY_(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY_(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_MAP_ENTRY(WM_MOUSELEAVE, 0, 0, 0, p_->OnMouseLeave(); return TRUE;)
// The high word is the signed wheel movement: one notch towards the user is -120, sent as 0xFF88.
// The point is in screen coordinates, unlike that of the other mouse messages above.
#define ON_WM_MOUSEWHEEL()                                                                               \
    AFX_MAP_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                                \
                  c_.result = p_->OnMouseWheel(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)), AFX_POINT_); return TRUE;)
// The low word of lParam is the repeat count and the high word holds the flags. An lParam of
// 0x40000001 gives a count of 1 and flags of 0x4000, the bit set when the key was already down.
#define AFX_KEY_ENTRY_(msg, fn)                                                                          \
    AFX_MAP_ENTRY(msg, 0, 0, 0,                                                                          \
                  p_->fn(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY_(WM_SYSKEYDOWN, OnSysKeyDown)
// wParam is passed unmasked. Windows uses its low four bits internally, so a handler has to apply
// 0xFFF0 before comparing it with an SC_ value.
#define ON_WM_SYSCOMMAND() \
    AFX_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, 0, p_->OnSysCommand(static_cast<UINT>(c_.wParam), c_.lParam); return TRUE;)
#define ON_WM_GETDLGCODE() AFX_MAP_ENTRY(WM_GETDLGCODE, 0, 0, 0, c_.result = p_->OnGetDlgCode(); return TRUE;)
// lParam is the window that gains the capture, not the one that had it.
#define ON_WM_CAPTURECHANGED() \
    AFX_MAP_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, p_->OnCaptureChanged(AFX_WND_(c_.lParam)); return TRUE;)
// lParam is 0 when the scrolling comes from the window's own scroll bar and not from a control.
// The reinterpret_cast changes no address and lets CScrollBar be merely declared where the map is
// written.
#define ON_WM_HSCROLL()                                                                                  \
    AFX_MAP_ENTRY(WM_HSCROLL, 0, 0, 0,                                                                   \
                  p_->OnHScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)),                 \
                                reinterpret_cast<CScrollBar*>(AFX_WND_(c_.lParam))); return TRUE;)
#define ON_WM_VSCROLL()                                                                                  \
    AFX_MAP_ENTRY(WM_VSCROLL, 0, 0, 0,                                                                   \
                  p_->OnVScroll(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)),                 \
                                reinterpret_cast<CScrollBar*>(AFX_WND_(c_.lParam))); return TRUE;)
// lParam may be null, so the handler must test the string before reading it.
#define ON_WM_SETTINGCHANGE()                                                                            \
    AFX_MAP_ENTRY(WM_SETTINGCHANGE, 0, 0, 0,                                                             \
                  p_->OnSettingChange(static_cast<UINT>(c_.wParam), reinterpret_cast<LPCTSTR>(c_.lParam)); return TRUE;)
// The point is in screen coordinates. A menu asked for by keyboard sends 0xFFFFFFFF, which the
// signed reading turns into (-1, -1); the handler then has to choose a place itself.
#define ON_WM_CONTEXTMENU() \
    AFX_MAP_ENTRY(WM_CONTEXTMENU, 0, 0, 0, p_->OnContextMenu(AFX_WND_(c_.wParam), AFX_POINT_); return TRUE;)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_MAP_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c_.lParam)); return TRUE;)
// The handler gets the sender's own structure, so what it changes there alters the move or resize
// about to happen. In the WM_WINDOWPOSCHANGED entry above, the change has already been made.
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_MAP_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c_.lParam)); return TRUE;)
// The point is in screen coordinates; the returned hit code becomes the message's result.
#define ON_WM_NCHITTEST() AFX_MAP_ENTRY(WM_NCHITTEST, 0, 0, 0, c_.result = p_->OnNcHitTest(AFX_POINT_); return TRUE;)
#define ON_WM_MOUSEACTIVATE()                                                                            \
    AFX_MAP_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                             \
                  c_.result = p_->OnMouseActivate(AFX_WND_(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
#define ON_WM_CANCELMODE() AFX_MAP_ENTRY(WM_CANCELMODE, 0, 0, 0, p_->OnCancelMode(); return TRUE;)
#define ON_WM_DEVICECHANGE() \
    AFX_MAP_ENTRY(WM_DEVICECHANGE, 0, 0, 0, c_.result = p_->OnDeviceChange(static_cast<UINT>(c_.wParam), static_cast<DWORD_PTR>(c_.lParam)); return TRUE;)
// The limits are changed in place through the pointer, so there is no result to return.
#define ON_WM_GETMINMAXINFO() \
    AFX_MAP_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c_.lParam)); return TRUE;)
