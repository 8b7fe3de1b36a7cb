// The main view's two popup menus and their commands, the modeless block windows it keeps (one of
// each kind, placed beside the channel buttons, destroyed after they report their close) and the
// firmware update dialog.
#include "TarselView.h"

#include "AppGlobals.h"
#include "UpgradeDlg.h"
#include "ViewMessages.h"

#include "afx/Menu.h"
#include "window/WindowApi.h"

#include "FirmwareUpdate.h"
#include "ParameterImage.h"

#include <algorithm>

namespace {
constexpr UINT kChineseMenu = 455;
constexpr UINT kEnglishMenu = 456;
constexpr int kPopupButton = 2065;
constexpr int kFirstChannelButton = 6703;
constexpr UINT kFirstPolarityButton = 1944;
constexpr UINT kFirstPhaseButton = 5690;

// The screen rectangle of a control of the view (empty when it is missing).
CRect ControlScreenRect(const CWnd& view, int id)
{
    CRect r;
    if (CWnd* control = view.GetDlgItem(id)) control->GetWindowRect(&r);
    return r;
}

void TrackSubMenu(CWnd& owner, int subMenu, CPoint at)
{
    CMenu menu;
    if (!menu.LoadMenu(LanguageFlag == 1 ? kChineseMenu : kEnglishMenu)) return;
    if (CMenu* popup = menu.GetSubMenu(subMenu)) popup->TrackPopupMenu(0, at.x, at.y, &owner);
    menu.DestroyMenu();
}
}  // namespace

// ---------------------------------------------------------------- popups

void CTarselView::ShowMainMenu()
{
    const CRect button = ControlScreenRect(*this, kPopupButton);
    TrackSubMenu(*this, 0, CPoint(button.left - 10, button.bottom + 5));
}

void CTarselView::ShowSoundEffectMenu()
{
    // Placed by the popup button 2065, as the main popup is, a little to its right.
    const CRect button = ControlScreenRect(*this, kPopupButton);
    TrackSubMenu(*this, LanguageFlag == 1 ? 2 : 1, CPoint(button.left + 50, button.bottom + 5));
}

void CTarselView::OnLanguageCommand()
{
    LanguageFlag = LanguageFlag == 1 ? 0 : 1;
    ApplyLanguage();
}

// ---------------------------------------------------------------- firmware update

void CTarselView::InitFirmwareUpdate()
{
    if (!link_ || firmware_) return;
    firmware_ = std::make_unique<CFirmwareUpdate>(*link_, channel_);
    LoadFirmwareSettings(settings_, *firmware_);
}

void CTarselView::OnFirmwareUpdate()
{
    if (!firmware_ || !link_) return;
    CUpgradeDlg dlg(this, *firmware_, *link_, channel_, settings_);
    dlg.DoModal();
    UpgradeFilePath = firmware_->UpgradeFilePath();
}

// ---------------------------------------------------------------- dialogs of the popups

// The sound-effect load dialog (PresetDialogMode 1): recall, rename or clear slots 1 to 6, import files.
void CTarselView::OnSoundEffectLoad()
{
    PresetDialogMode = 1;
    m_sourceLoadDlg.SetView(this);
    if (m_sourceLoadDlg.DoModal() == IDOK) PresetDialogMode = 0;
}

// The sound-effect save dialog (PresetDialogMode 2): store into slots 1 to 6, save files.
void CTarselView::OnSoundEffectSave()
{
    PresetDialogMode = 2;
    m_sourceSaveDlg.SetView(this);
    if (m_sourceSaveDlg.DoModal() == IDOK) PresetDialogMode = 0;
}

// ---------------------------------------------------------------- modeless windows

void CTarselView::OnPhaseButton(UINT id)
{
    const UINT first = id >= kFirstPhaseButton ? kFirstPhaseButton : kFirstPolarityButton;
    OpenPhaseWindow(static_cast<int>(id - first));
}

void CTarselView::ModelessDeleter::operator()(CWnd* window) const
{
    if (!window) return;
    // Destroyed while the object is whole, so its own WM_DESTROY handling still runs.
    if (window->m_hWnd && ::IsWindow(window->m_hWnd)) window->DestroyWindow();
    delete window;
}

CPoint CTarselView::ModelessOffset(UINT closeNotice)
{
    switch (closeNotice) {
    case WM_PHASE_WINDOW_CLOSED: return CPoint(450, 200);
    case WM_LIMITER_WINDOW_CLOSED: return CPoint(-8, -20);
    case WM_DELAY_WINDOW_CLOSED: return CPoint(160, -60);
    case WM_FIR_WINDOW_CLOSED: return CPoint(150, 0);
    case WM_NOISE_WINDOW_CLOSED: return CPoint(450, 200);
    default: return CPoint(0, 0);
    }
}

CRect CTarselView::KeepOnWorkArea(const CRect& window)
{
    CRect area;
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0)) return window;
    CRect r = window;
    // Back from the right and bottom edges first, then onto the left and top ones.
    if (r.right > area.right) r.OffsetRect(area.right - r.right, 0);
    if (r.bottom > area.bottom) r.OffsetRect(0, area.bottom - r.bottom);
    if (r.left < area.left) r.OffsetRect(area.left - r.left, 0);
    if (r.top < area.top) r.OffsetRect(0, area.top - r.top);
    return r;
}

CWnd* CTarselView::ModelessWindow(UINT closeNotice) const
{
    for (const ModelessEntry& entry : modeless_)
        if (entry.closeNotice == closeNotice) return entry.window.get();
    return nullptr;
}

void CTarselView::AdoptModelessWindow(UINT closeNotice, ModelessPtr window, std::function<void()> forget, CSize size)
{
    CWnd* w = window.get();
    modeless_.push_back({closeNotice, std::move(window), std::move(forget)});
    // Everything before the first show: the window's picture is all of it (no edge), and it
    // appears where and as large as it stays, never at its template's place or size first.
    w->ModifyStyleEx(WS_EX_STATICEDGE, 0);
    // Beside the first channel button, in screen coordinates, but on the work area whatever the
    // main window's place; a child window is placed in its parent's client coordinates at the
    // same spot.
    const CRect anchor = ControlScreenRect(*this, kFirstChannelButton);
    const CPoint offset = ModelessOffset(closeNotice);
    CRect placed = KeepOnWorkArea(CRect(CPoint(anchor.left + offset.x, anchor.bottom + offset.y), size));
    if ((w->GetStyle() & WS_CHILD) && w->GetParent()) w->GetParent()->ScreenToClient(&placed);
    w->SetWindowPos(nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    w->ShowWindow(SW_SHOW);
}

void CTarselView::CloseModelessWindow(UINT closeNotice)
{
    auto it = std::find_if(modeless_.begin(), modeless_.end(),
                           [&](const ModelessEntry& e) { return e.closeNotice == closeNotice; });
    if (it == modeless_.end()) return;  // not open: nothing to close
    ModelessEntry entry = std::move(*it);
    modeless_.erase(it);
    if (entry.forget) entry.forget();
    // The notice may come from inside the window's own handler, which still runs on the object:
    // it is hidden now and destroyed from the queue, once that handler has returned.
    if (entry.window->m_hWnd) entry.window->ShowWindow(SW_HIDE);
    closedWindows_.push_back(std::move(entry.window));
    PostMessage(WM_DESTROY_CLOSED_WINDOWS, 0, 0);
}

LRESULT CTarselView::OnDestroyClosedWindows(WPARAM, LPARAM)
{
    std::vector<ModelessPtr> closed;
    closed.swap(closedWindows_);
    closed.clear();
    return 0;
}

LRESULT CTarselView::OnPhaseWindowClosed(WPARAM, LPARAM)
{
    CloseModelessWindow(WM_PHASE_WINDOW_CLOSED);
    return 0;
}

LRESULT CTarselView::OnMixWindowClosed(WPARAM, LPARAM)
{
    CloseModelessWindow(WM_LIMITER_WINDOW_CLOSED);
    return 0;
}

LRESULT CTarselView::OnDelayWindowClosed(WPARAM, LPARAM)
{
    CloseModelessWindow(WM_DELAY_WINDOW_CLOSED);
    return 0;
}

LRESULT CTarselView::OnFirWindowClosed(WPARAM, LPARAM)
{
    CloseModelessWindow(WM_FIR_WINDOW_CLOSED);
    return 0;
}
