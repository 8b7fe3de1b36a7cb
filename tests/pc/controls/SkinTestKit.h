// What the skinned-control tests share: a class-library parent window with a known background that
// records what its controls tell it, and the pixels of the skin pictures to compare with.
#pragma once

#include "afx/Dc.h"
#include "afx/Wnd.h"
#include "afx/Controls.h"
#include "window/WindowApi.h"
#include "window/WindowSystem.h"

#include "Resources.h"
#include "UiTestEnv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace skin_test {

// The parent's background: a colour no skin picture uses.
constexpr COLORREF kParentColour = RGB(40, 90, 160);

// As UiTestEnv::pixel reports a colour: red, green, blue without alpha.
inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }

// One message the parent got.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CTestParent : public CWnd {
public:
    // Messages at or above WM_USER, WM_COMMAND and WM_DRAWITEM, in order.
    std::vector<Received> log;
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> react;
    COLORREF background = kParentColour;

    BOOL Make(RECT r, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)), "parent", style, r.left,
                        r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr);
    }
    std::vector<Received> Take(UINT message)
    {
        std::vector<Received> out;
        for (const Received& r : log)
            if (r.message == message) out.push_back(r);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message >= WM_USER) log.push_back({message, wParam, lParam});
        if (react)
            if (auto r = react(message, wParam, lParam)) return *r;
        if (message == WM_ERASEBKGND) {
            CRect rc;
            GetClientRect(&rc);
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            dc->FillSolidRect(&rc, background);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Makes a standard control in the parent and hands it to the class-library object, as a dialog's
// data exchange does.
inline BOOL MakeControl(CWnd& control, CWnd& parent, const char* cls, const char* text, DWORD style, RECT r, UINT id,
                        DWORD exStyle = 0)
{
    ui::RegisterStandardControls();
    HWND h = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return h && control.SubclassWindow(h);
}

// The bounding box of the pixels that differ from the background colour.
inline QRect Ink(const QImage& image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

// The program's cursors, as the application connects them at start-up (so the controls' hand
// cursor 213 loads).
inline bool CursorFromResources(UINT id, QImage* image, QPoint* hotSpot)
{
    const res::Cursor* c = res::FindCursor(id);
    if (!c) return false;
    *image = QImage(c->width, c->height, QImage::Format_ARGB32);
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            image->setPixel(x, y, c->pixels[static_cast<std::size_t>(y * c->width + x)]);
    *hotSpot = QPoint(c->hotX, c->hotY);
    return true;
}
// Declared before the controls, which load their hand cursor when they are constructed.
struct CursorResources {
    CursorResources() { ui::SetCursorResourceLoader(&CursorFromResources); }
    ~CursorResources() { ui::SetCursorResourceLoader(nullptr); }
};
inline bool ShowsHand() { return ui::CursorShape(GetCursor()) == static_cast<int>(Qt::BitmapCursor); }

// A skin picture decoded as the drawing layer shows it.
inline QImage SkinPicture(res::PictureType type, unsigned id)
{
    const res::Picture* p = res::FindPicture(type, id);
    if (!p) return {};
    QImage image;
    image.loadFromData(p->bytes.data(), static_cast<int>(p->bytes.size()), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}
inline QImage SkinBitmap(unsigned id) { return SkinPicture(res::PictureType::Bitmap, id); }

// The fraction of pixels of what hwnd shows that equal the picture's (same size expected), each
// colour component within tolerance.
inline double Likeness(const QImage& shown, const QImage& picture, int tolerance = 0)
{
    if (shown.size() != picture.size() || shown.isNull()) return 0.0;
    long same = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
        {
            const QRgb a = shown.pixel(x, y), b = picture.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
                std::abs(qBlue(a) - qBlue(b)) <= tolerance)
                ++same;
        }
    return double(same) / (shown.width() * shown.height());
}

// Pointer gestures of the button state tables: (10, 10) lies on every test button, (200, 100) beside it.
inline void HoverButton(ui::test::UiTestEnv& e, HWND b) { e.mouseMove(b, {10, 10}); }
inline void PressButton(ui::test::UiTestEnv& e, HWND b)
{
    e.mouseMove(b, {10, 10});
    e.mouseDown(b, {10, 10});
}
inline void ClickButton(ui::test::UiTestEnv& e, HWND b)
{
    e.mouseMove(b, {10, 10});
    e.click(b, {10, 10});
}
inline void LeaveWhilePressed(ui::test::UiTestEnv& e, HWND b)
{
    PressButton(e, b);
    e.mouseMove(b, {200, 100});
}

}  // namespace skin_test
