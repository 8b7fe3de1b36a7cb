// What the tests of the skinned controls share: a parent window that is a class-library window
// (so the controls' reflected notices reach them) and records every WM_COMMAND and private
// message it gets, with the virtual time of its arrival, and paints a plain dark skin.
#pragma once

#include "afx/Dc.h"
#include "UiTestEnv.h"
#include "afx/Wnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace controls_test {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::uint64_t at;  // virtual time
};

// The colour the parent paints under its controls.
constexpr COLORREF kSkin = RGB(40, 44, 52);

class RecordingParent : public CWnd {
public:
    explicit RecordingParent(ui::test::UiTestEnv& env) : env_(env) {}

    BOOL Open(int width = 640, int height = 360)
    {
        return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr, nullptr);
    }

    // Messages kept: WM_COMMAND and everything from WM_USER up.
    std::vector<Received> log;
    std::vector<Received> Of(UINT message) const
    {
        std::vector<Received> out;
        for (const Received& r : log)
            if (r.message == message) out.push_back(r);
        return out;
    }
    int Count(UINT message) const { return static_cast<int>(Of(message).size()); }
    void Clear() { log.clear(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message >= WM_USER) log.push_back({message, wParam, lParam, env_.now()});
        if (message == WM_ERASEBKGND) {
            CRect r;
            GetClientRect(&r);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&r, kSkin);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    ui::test::UiTestEnv& env_;
};

inline COLORREF ToColorref(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

}  // namespace controls_test
