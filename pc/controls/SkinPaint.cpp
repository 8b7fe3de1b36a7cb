#include "SkinPaint.h"

#include <memory>
#include <unordered_map>

namespace skin {

CBitmap* SkinBitmap(UINT id)
{
    // Kept to the end of the run: decoding a picture at every paint is what a full repaint would
    // otherwise spend its time on.
    static auto* cache = new std::unordered_map<UINT, std::unique_ptr<CBitmap>>;
    auto it = cache->find(id);
    if (it == cache->end()) {
        auto bitmap = std::make_unique<CBitmap>();
        if (!bitmap->LoadBitmap(id)) bitmap.reset();
        it = cache->emplace(id, std::move(bitmap)).first;
    }
    return it->second.get();
}

int DrawModeOfButtonType(DWORD style)
{
    const DWORD type = style & 0xF;
    if ((type & 3) == 3) return 2;
    if ((type & 9) == 9) return 4;
    return 0;
}

BOOL PaintSkinBitmap(CWnd* wnd, CDC* dc, UINT id, BOOL keepOldSize)
{
    CRect before;
    wnd->GetClientRect(&before);
    CBitmap* picture = id ? SkinBitmap(id) : nullptr;
    if (!picture) return FALSE;
    BITMAP bm{};
    picture->GetBitmap(&bm);
    wnd->SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window, client;
    wnd->GetWindowRect(&window);
    wnd->GetClientRect(&client);

    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* oldSource = source.SelectObject(picture);
    dc->SetStretchBltMode(COLORONCOLOR);
    const int width = keepOldSize ? before.Width() : window.Width();
    const int height = keepOldSize ? before.Height() : client.Height();
    dc->StretchBlt(0, 0, width, height, &source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    source.SelectObject(oldSource);
    return TRUE;
}

void TrackHoverAndLeave(HWND hwnd)
{
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = 1;
    _TrackMouseEvent(&tme);
}

void ShowHandCursor(HCURSOR hand) { ::SetCursor(hand ? hand : ::LoadCursor(nullptr, IDC_ARROW)); }

}  // namespace skin
