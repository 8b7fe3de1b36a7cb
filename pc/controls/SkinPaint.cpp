#include "SkinPaint.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace skin {

namespace {

// A skin picture with its size, read once.
struct Skin {
    CBitmap bitmap;
    BITMAP size{};
};

// The picture of id, or null; looked for once. The ids of the built-in pictures are small: those
// are found by index.
Skin* FindSkin(UINT id)
{
    // Kept to the end of the run: decoding a picture at every paint is what a full repaint would
    // otherwise spend its time on.
    constexpr UINT kIndexed = 4096;
    struct Entry {
        bool looked = false;
        std::unique_ptr<Skin> skin;
    };
    static auto* indexed = new std::vector<Entry>(kIndexed);
    static auto* others = new std::unordered_map<UINT, Entry>;
    Entry& e = id < kIndexed ? (*indexed)[id] : (*others)[id];
    if (!e.looked) {
        e.looked = true;
        auto skin = std::make_unique<Skin>();
        if (skin->bitmap.LoadBitmap(id)) {
            skin->bitmap.GetBitmap(&skin->size);
            e.skin = std::move(skin);
        }
    }
    return e.skin.get();
}

}  // namespace

CBitmap* SkinBitmap(UINT id)
{
    Skin* skin = FindSkin(id);
    return skin ? &skin->bitmap : nullptr;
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
    Skin* skin = id ? FindSkin(id) : nullptr;
    if (!skin) return FALSE;
    const BITMAP& bm = skin->size;
    CRect window, client;
    wnd->GetWindowRect(&window);
    // The window takes the skin's size; one that has it already is left be (every paint comes here).
    if (window.Width() != bm.bmWidth || window.Height() != bm.bmHeight) {
        wnd->SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        wnd->GetWindowRect(&window);
    }
    wnd->GetClientRect(&client);

    // One memory context for every skinned paint, holding its own bitmap between them.
    static CDC* source = [] {
        auto* memory = new CDC;
        memory->CreateCompatibleDC(nullptr);
        return memory;
    }();
    CBitmap* oldSource = source->SelectObject(&skin->bitmap);
    dc->SetStretchBltMode(COLORONCOLOR);
    const int width = keepOldSize ? before.Width() : window.Width();
    const int height = keepOldSize ? before.Height() : client.Height();
    dc->StretchBlt(0, 0, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    source->SelectObject(oldSource);
    return TRUE;
}

void DrawFittingCaption(CDC* dc, const CString& caption, CRect rect, UINT format, CFont* font, int room)
{
    constexpr int kSmallestHeight = 7;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    CFont smaller;
    LOGFONT lf{};
    CFont* current = dc->GetCurrentFont();
    if (dc->GetTextExtent(caption).cx > room && current && current->GetLogFont(&lf)) {
        // The height keeps its sign: cell height or character height, as the font was made.
        const int sign = lf.lfHeight < 0 ? -1 : 1;
        for (int height = std::abs(lf.lfHeight) - 1; height >= kSmallestHeight; --height) {
            lf.lfHeight = sign * height;
            lf.lfWidth = 0;
            smaller.DeleteObject();
            if (!smaller.CreateFontIndirect(&lf))
                break;
            dc->SelectObject(&smaller);
            if (dc->GetTextExtent(caption).cx <= room)
                break;
        }
    }
    dc->DrawText(caption, &rect, format | DT_SINGLELINE);
    // The context goes back to the font it was given with before `smaller` goes.
    if (old)
        dc->SelectObject(old);
    else if (smaller.m_hObject)
        dc->SelectObject(current);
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
