/*
 * Ties window handles to C++ objects and carries each message from the queue to a handler.
 * AfxWndProc finds the object recorded for the handle, notes the message in per-thread state and
 * calls WindowProc, which tries the message map through OnWndMsg and falls back to the window's
 * previous procedure or the system default. ReflectLastMsg and Default take no message of their
 * own: they reuse the noted one, so they mean something only while a message is being handled.
 * Creation relies on a hook that attaches the object while CreateWindowEx is still running. The
 * modal loops and the pump share one path: pre-translate first, then translate and dispatch.
 */
#include "afx/Wnd.h"
#include "gdi/Gdi.h"

#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "window/WindowSystem.h"

#include <QCoreApplication>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Kept per thread, so handling on one thread does not overwrite the message another is working on.
// AfxWndProc saves and restores lastSent around each call, which lets sends nest.
struct AfxThreadState {
    MSG lastSent;              // the message the innermost AfxWndProc is handling
    CWnd* wndInit = nullptr;   // the object whose window is being created
};

AfxThreadState& state()
{
    thread_local AfxThreadState s;
    return s;
}

// Owns the temporary objects made by FromHandle, at most one per handle. The map is one for the
// whole process and has no lock.
std::map<HWND, std::unique_ptr<CWnd>>& tempMap()
{
    static std::map<HWND, std::unique_ptr<CWnd>> m;
    return m;
}

// While this is null, AfxPreTranslateMessage walks the window chain itself.
AfxPreTranslateFilter preTranslateFilter = nullptr;

// The entries of a class's message map and its base maps that take one window message, in the order
// the search meets them. Maps are constant tables, so what is found once holds for the whole run; a
// window's class asks for the same few messages over and over (a paint asks each control for its
// background, colours and drawing), and its map chain can be long.
class MessageMapIndex {
public:
    using Entries = std::vector<const AFX_MSGMAP_ENTRY*>;

    // Tries a direct-mapped slot first, then the full table, and walks the map chain only for a
    // pair not met before. A search that finds nothing is stored too, as an empty list, so
    // unhandled messages are also cheap the second time. Two pairs that share a slot just replace
    // each other there; all_ keeps both.
    const Entries& lookup(const AFX_MSGMAP* map, UINT key)
    {
        Slot& slot = slots_[slotOf(map, key)];
        if (slot.map == map && slot.key == key) return *slot.entries;
        auto [it, added] = all_.try_emplace(Key{map, key});
        if (added) {
            // Derived maps come before base maps, and table order is kept within a map, so the
            // caller can try the entries front to back. A null pfn ends each table.
            for (const AFX_MSGMAP* m = map; m; m = m->pfnGetBaseMap ? m->pfnGetBaseMap() : nullptr)
                for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e->pfn; ++e)
                    if (e->nMessage == key) it->second.push_back(e);
        }
        slot = Slot{map, key, &it->second};
        return it->second;
    }

private:
    struct Key {
        const AFX_MSGMAP* map;
        UINT key;
        bool operator==(const Key& o) const { return map == o.map && key == o.key; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<const void*>()(k.map) ^ (static_cast<std::size_t>(k.key) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Slot {
        const AFX_MSGMAP* map = nullptr;
        UINT key = 0;
        const Entries* entries = nullptr;
    };
    static constexpr std::size_t kSlots = 512;
    static std::size_t slotOf(const AFX_MSGMAP* map, UINT key)
    {
        // The mask works as a modulo only because kSlots is a power of two. For a map at 0x1000
        // and key 15, h is 256 * 31 + 15 = 7951; h >> 9 is 15, the XOR gives 7936, and the low
        // nine bits select slot 256.
        const auto h = (reinterpret_cast<std::uintptr_t>(map) >> 4) * 31u + key;
        return (h ^ (h >> 9)) & (kSlots - 1);
    }

    Slot slots_[kSlots];
    std::unordered_map<Key, Entries, KeyHash> all_;  // nodes stay put, so the slots' pointers do too
};

MessageMapIndex& messageMapIndex()
{
    // One index per thread, so lookups need no locking.
    thread_local MessageMapIndex index;
    return index;
}

// Runs as the creation hook inside CreateWindowEx. wndInit is cleared before anything else so that
// a window created from within this one's creation is not attached to the same object. Since
// Attach has already run, SubclassWindow skips its own PreSubclassWindow call and the override
// runs once.
void attachOnCreate(HWND hwnd)
{
    CWnd* w = state().wndInit;
    if (!w) return;
    state().wndInit = nullptr;
    w->Attach(hwnd);
    w->PreSubclassWindow();
    w->SubclassWindow(hwnd);
}

// WM_COMMAND and WM_NOTIFY are absent because OnCommand and OnNotify reflect them on their own
// path.
bool isReflectable(UINT message)
{
    switch (message) {
    case WM_DRAWITEM: case WM_MEASUREITEM: case WM_COMPAREITEM: case WM_DELETEITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_HSCROLL: case WM_VSCROLL:
        return true;
    default:
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// The control a reflectable message came from.
HWND reflectSource(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: return lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: return nullptr;  // by id, left to the controls that use them
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    // lParam is null for a window's own scroll bar, as opposed to a scroll bar control, and
    // OnWndMsg then reflects nothing.
    case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
    default: return reinterpret_cast<HWND>(lParam);  // WM_CTLCOLOR*
    }
}

}  // namespace

// ---- CCmdTarget ----------------------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // A lone terminator: the search loops stop at the first entry with a null pfn, so every table
    // must end with one.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Splits nCode into the message kind (high word) and the notification code (low word), then walks
// the maps until a handler accepts. With kind 0 the call counts as WM_COMMAND, so a plain code
// such as 0x0300 matches command entries with that code.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT kind = HIWORD(static_cast<DWORD>(nCode));
    const WORD code = LOWORD(static_cast<DWORD>(nCode));
    if (kind == 0) kind = WM_COMMAND;
    const bool reflected = kind >= WM_REFLECT_BASE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != kind || LOWORD(e->nCode) != code) continue;
            // A reflected message is already at the control it concerns, so the id is not
            // compared; ReflectChildNotify passes 0 for it.
            if (!reflected && (nID < e->nID || nID > e->nLastID)) continue;
            // With pHandlerInfo given, this is a query: it reports that an entry exists and does
            // not run the handler.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            AfxCall call;
            call.message = kind;
            call.nID = nID;
            call.nCode = code;
            call.pExtra = pExtra;
            // A handler that declines lets the search go on to later entries and base maps.
            if (e->pfn(this, call)) return TRUE;
        }
    }
    return FALSE;
}

// ---- CWnd: handles and objects ----------------------------------------------------------------------

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

// Virtual, so a search started from base class code still begins at the most derived map.
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd()
{
    // The ownership test keeps a temporary object from destroying a window it merely refers to.
    // For a permanent one, the procedure is put back and the object detached before DestroyWindow,
    // because the derived parts are already gone and the messages of destruction must not reach
    // them.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Destroyed with its window still up: the window goes, and no message reaches this object again.
        const HWND h = m_hWnd;
        if (m_pfnSuper) ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        else ::SetWindowLongPtr(h, GWLP_WNDPROC, 0);
        Detach();
        ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return static_cast<CWnd*>(ui::GetWindowObject(hwnd)); }

// Prefers the permanent object, then a cached temporary, then makes a new temporary, so repeated
// calls for one window return the same pointer. A temporary is not recorded in the window, so it
// receives no messages.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    if (CWnd* p = FromHandlePermanent(hwnd)) return p;
    auto& m = tempMap();
    auto it = m.find(hwnd);
    if (it != m.end()) return it->second.get();
    auto temp = std::make_unique<CWnd>(hwnd);
    CWnd* raw = temp.get();
    m.emplace(hwnd, std::move(temp));
    return raw;
}

// Drops temporaries whose window no longer exists; those with a live window stay, and pointers to
// them remain valid. erase hands back the next iterator, which keeps the loop going over the
// removed element.
void CWnd::DeleteTempMap()
{
    auto& m = tempMap();
    for (auto it = m.begin(); it != m.end();) {
        if (!IsWindow(it->first)) {
            it->second->m_hWnd = nullptr;
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// Refuses a null handle and a window that already has a permanent object, even this one;
// SubclassWindow checks for that case before calling. Success deletes any temporary for the
// handle, so pointers FromHandle gave out earlier for this window are dead afterwards.
BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    ui::SetWindowObject(hwnd, this);
    // A temporary object for the same window is no longer wanted.
    auto& m = tempMap();
    if (auto it = m.find(hwnd); it != m.end()) {
        it->second->m_hWnd = nullptr;
        m.erase(it);
    }
    return TRUE;
}

// Breaks the link without touching the window or its procedure. The record is cleared only when it
// names this object, so detaching a temporary leaves the permanent link alone.
HWND CWnd::Detach()
{
    const HWND h = m_hWnd;
    if (h && FromHandlePermanent(h) == this) ui::SetWindowObject(h, nullptr);
    m_hWnd = nullptr;
    return h;
}

// Works both for a foreign window and for one attachOnCreate has just attached; PreSubclassWindow
// is called here only in the first case.
BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (FromHandlePermanent(hwnd) != this) {
        if (!Attach(hwnd)) return FALSE;
        PreSubclassWindow();
    }
    const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc was already installed, it must not be stored as the previous procedure:
    // DefWindowProc would call back into it and recurse without end.
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    const HWND h = ::GetDlgItem(AfxHwndOf(pParent), static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd) return nullptr;
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- creation and destruction ----------------------------------------------------------------------

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One registration per distinct combination of arguments. Entries are never erased, so the
    // count makes each name unique: the first class, with style 8, becomes "Afx:0:8".
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string> names;
    auto key = std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon);
    auto it = names.find(key);
    if (it != names.end()) return it->second.c_str();
    std::string name = "Afx:" + std::to_string(names.size()) + ":" + std::to_string(nClassStyle);
    WNDCLASS wc;
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name.c_str();
    RegisterClass(&wc);
    // The pointer returned is into the map node, not the local string, so it stays valid as more
    // classes are added.
    return names.emplace(key, std::move(name)).first->second.c_str();
}

// Overrides may alter cs before the window is made, or return FALSE to cancel. A null class name
// gets a default class with double clicks and the arrow cursor.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // No window will ever send WM_NCDESTROY here, so objects that delete themselves in
        // PostNcDestroy get their chance now. The object may be gone after this call.
        PostNcDestroy();
        return FALSE;
    }
    ui::SetCreationHook(&attachOnCreate);
    // Set just before creation and consumed by attachOnCreate, so messages sent during creation
    // can already reach this object.
    state().wndInit = this;
    const HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                    cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Still set only if the hook never took it, for example when creation failed early. Left in
    // place, it would attach this object to the next window created on the thread.
    if (state().wndInit == this) state().wndInit = nullptr;
    return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns corners into a size: (10, 20, 110, 70) becomes position 10, 20 and size 100 by 50. The
    // control id travels in the menu argument, as Win32 expects for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, AfxHwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// The object is detached during this call, through WM_NCDESTROY, and may delete itself in
// PostNcDestroy; callers should not assume it survives.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// The order matters. Default needs the handle and the previous procedure, so it runs first; then
// the procedure is restored and the object detached. PostNcDestroy comes last because it may
// delete this object.
void CWnd::OnNcDestroy()
{
    Default();
    const HWND h = m_hWnd;
    if (m_pfnSuper && h) ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    PostNcDestroy();
}

// ---- message handling -------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    if (!w) return ::DefWindowProc(hWnd, message, wParam, lParam);
    AfxThreadState& s = state();
    // A handler may send further messages, which come through here again. Restoring the copy
    // afterwards means Default and ReflectLastMsg in the outer handler still see the outer
    // message.
    const MSG saved = s.lastSent;
    s.lastSent.hwnd = hWnd;
    s.lastSent.message = message;
    s.lastSent.wParam = wParam;
    s.lastSent.lParam = lParam;
    // The object may have been deleted when this returns, so only locals and the thread state are
    // used below.
    const LRESULT r = w->WindowProc(message, wParam, lParam);
    s.lastSent = saved;
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a header or a sender cannot be routed and is left to the default
        // procedure.
        if (!hdr || !hdr->hwndFrom || !OnNotify(wParam, lParam, &result)) return FALSE;
        if (pResult) *pResult = result;
        return TRUE;
    }
    UINT key = message;
    int ctlColor = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // All the colour messages share one map key, and the handler learns the control type from
        // nCode: WM_CTLCOLORSTATIC (0x138) less WM_CTLCOLORMSGBOX (0x132) gives 6.
        key = WM_CTLCOLOR;
        ctlColor = static_cast<int>(message - WM_CTLCOLORMSGBOX);
    }
    for (const AFX_MSGMAP_ENTRY* e : messageMapIndex().lookup(GetMessageMap(), key)) {
        AfxCall call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        call.nCode = ctlColor;
        // A FALSE return passes the message to the next matching entry, and after the last one to
        // the library handling below.
        if (e->pfn(this, call)) {
            if (pResult) *pResult = call.result;
            return TRUE;
        }
    }
    // What the class library's own handlers do when the application has none.
    if (message == WM_NCDESTROY) {
        // Reached only when no mapped handler took the message, so a class that handles
        // WM_NCDESTROY itself has to call the base OnNcDestroy to be detached. The object may be
        // gone on return; only the caller's result is written after it.
        OnNcDestroy();
        if (pResult) *pResult = 0;
        return TRUE;
    }
    if (isReflectable(message)) {
        const HWND child = reflectSource(message, wParam, lParam);
        // The comparison with m_hWnd keeps a window from reflecting a message to itself.
        if (child && child != m_hWnd && ReflectLastMsg(child, &result)) {
            if (pResult) *pResult = result;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        nCode = 0;  // menus and accelerators are both plain commands
    } else {
        if (ReflectLastMsg(hWndCtrl)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(hdr->hwndFrom, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, hdr};
    // Notification codes are often negative, and only their low word is kept: NM_CLICK (-2)
    // becomes 0xFFFE, packed with WM_NOTIFY (0x4E) as 0x004EFFFE. OnCmdMsg compares low words, so
    // the match still holds. The handler's answer travels through notify.pResult.
    return OnCmdMsg(static_cast<UINT>(hdr->idFrom), static_cast<int>(MAKELONG(static_cast<WORD>(hdr->code), WM_NOTIFY)), &notify, nullptr);
}

// Sends on the message noted by AfxWndProc, not one passed in, so a parent's handler can call it
// without rebuilding the parameters. A child without a permanent object gives FALSE, and the
// parent goes on with its own handling.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    if (!child) return FALSE;
    const MSG& m = state().lastSent;
    return child->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// The override point for a control that wants reflected messages before its message map sees them.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Translates a parent's message into its reflected form and looks it up in this control's maps.
// The CWnd:: prefix bypasses overrides of OnCmdMsg and OnWndMsg, so a reflected message does not
// enter a derived class's wider routing; the maps searched are still the most derived, since
// GetMessageMap is virtual.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        const int nCode = HIWORD(wParam);
        if (!CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(nCode), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, hdr};
        return CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(hdr->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The handler gets a pointer to this local, valid only for the length of the call.
        AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
    }
    if (isReflectable(message)) return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT result = 0;
    // When a derived handler calls this base version, the control can still choose the brush.
    // Otherwise the default procedure does.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis)
{
    // Only the sender's handle is taken from the argument; the control receives the original
    // message.
    if (dis && ReflectLastMsg(dis->hwndItem)) return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A null pScrollBar means the window's own scroll bar, which has no control to ask. The cast
    // relies on the CWnd part sitting at the same address as the CScrollBar.
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
    Default();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A taken-over window, such as a standard control, keeps its built-in behaviour through its
    // previous procedure.
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with its original parameters, so changes a handler made to its own arguments
// have no effect here.
LRESULT CWnd::Default()
{
    const MSG& m = state().lastSent;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Every message passes here: the window records are read directly. The parent is taken after
    // the object's turn, which may have moved or destroyed its window.
    ui::WindowSystem& s = ui::ws();
    for (HWND h = pMsg->hwnd; h;) {
        const ui::Window* w = s.find(h);
        if (!w) break;
        if (auto* o = static_cast<CWnd*>(w->object); o && o->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the object's turn, so hWndStop itself is included. A null hWndStop never
        // matches, and the walk ends at the window without a parent.
        if (h == hWndStop) break;
        w = s.find(h);
        h = w && w->parent ? w->parent->handle : nullptr;
    }
    return FALSE;
}

// ---- modal loops and the pump ---------------------------------------------------------------------

static void dispatchOne(MSG& msg)
{
    // Pre-translation is for input and posted commands: a paint, which the window system makes
    // for a window's update region, goes straight to its window.
    if (msg.message == WM_PAINT) {
        ::DispatchMessage(&msg);
        return;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Every modal loop of the dialog layer runs the class library's pre-translation.
static const bool modalLoopInstalled = (ui::SetModalLoop(&AfxRunModalLoop), true);

BOOL AfxRunModalLoop(const std::function<bool()>& keepRunning)
{
    // The condition is checked only between messages. Whoever makes it false must also see that a
    // message arrives, or the loop stays blocked in the pump.
    while (keepRunning()) {
        if (!AfxPumpMessage()) {
            // The quit message belongs to the outer loop.
            PostQuitMessage(ui::ws().quitCode);
            return FALSE;
        }
    }
    return TRUE;
}

int CWnd::RunModalLoop(DWORD)
{
    const HWND h = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // The order of the tests protects against the window or object going away inside the loop:
    // ContinueModal is called only after the saved handle is known to be alive and still linked to
    // this object.
    AfxRunModalLoop([&] { return IsWindow(h) && FromHandlePermanent(h) == this && ContinueModal(); });
    if (FromHandlePermanent(h) == this) m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes a pump that is waiting in GetMessage, so the loop gets to test the cleared flag at
        // once.
        PostMessage(WM_NULL);
    }
}

void AfxSetPreTranslateFilter(AfxPreTranslateFilter filter) { preTranslateFilter = filter; }

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    // A filter replaces the walk completely; one that still wants it has to call
    // WalkPreTranslateTree itself.
    if (preTranslateFilter) return preTranslateFilter(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage()
{
    MSG msg;
    MSG peeked;
    // An empty queue means the loop is about to wait, which is the moment to drop temporaries
    // without a window. Peeking leaves the message in place for GetMessage.
    if (!::PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    dispatchOne(msg);
    return TRUE;
}

int AfxPumpPendingMessages(int limit)
{
    int n = 0;
    MSG msg;
    while (n < limit && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit out of the queue, so it is posted again for the outer
            // loop to find. It is not counted.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        dispatchOne(msg);
        // The count also bounds the loop, since handlers that keep posting could otherwise hold it
        // here.
        ++n;
    }
    CWnd::DeleteTempMap();
    return n;
}

// ---- small helpers -----------------------------------------------------------------------------------

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ::SendMessage(c, message, wParam, lParam);
        if (bDeep && IsWindow(c)) {
            // A borrowed wrapper used only to recurse. It is never attached, so the child's real
            // object keeps its link, and the handle is cleared before the wrapper goes. Each child
            // gets the message before its own children do.
            CWnd tmp(c);
            tmp.SendMessageToDescendants(message, wParam, lParam, TRUE);
            tmp.m_hWnd = nullptr;
        }
    }
}

static BOOL modifyStyle(HWND h, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const auto old = static_cast<DWORD>(::GetWindowLongPtr(h, index));
    // Removal comes first, so a bit named in both masks ends up set: 0x5 with remove 0x4 and add
    // 0x6 gives 0x7.
    const DWORD now = (old & ~dwRemove) | dwAdd;
    if (now == old) return FALSE;
    ::SetWindowLongPtr(h, index, static_cast<LONG_PTR>(now));
    // Non-zero nFlags, such as SWP_FRAMECHANGED, ask for a SetWindowPos that leaves position,
    // size, z-order and activation alone.
    if (nFlags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return modifyStyle(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modifyStyle(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// The special values are 0, 1, -1 and -2, so they are recognised by range and passed on as
// handles; only other values are dereferenced.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The class library's wndTop/wndBottom/wndTopMost/wndNoTopMost arrive as their handle values.
    const HWND after = reinterpret_cast<std::uintptr_t>(pWndInsertAfter) <= 1 ||
                               reinterpret_cast<std::intptr_t>(pWndInsertAfter) < 0
                           ? reinterpret_cast<HWND>(const_cast<CWnd*>(pWndInsertAfter))
                           : pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

// Treats left/top and right/bottom as two POINTs, which works because those fields are adjacent in
// RECT.
void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::GetWindowText(CString& rString) const
{
    const int n = GetWindowTextLength();
    // One extra character leaves room for the terminator: a title of 5 needs a buffer of 6. The
    // string is then cut to the length actually copied.
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    const int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
    buf.resize(static_cast<std::size_t>(got));
    rString = buf;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) const
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : ui::ApplicationTitle().c_str(), nType);
}
