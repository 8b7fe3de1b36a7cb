// A parent window that records what its standard controls tell it, for the control tests.
#pragma once

#include "afx/Controls.h"
#include "controls/ControlCommon.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace ui::test {

// One message a control sent its parent: WM_COMMAND (id, code), WM_NOTIFY (id, code),
// WM_CTLCOLOR* (id of the control, 0) or WM_DRAWITEM (id, action | state << 16).
struct Notice {
    UINT message;
    UINT id;
    UINT code;
    friend bool operator==(const Notice& a, const Notice& b) { return a.message == b.message && a.id == b.id && a.code == b.code; }
    friend std::ostream& operator<<(std::ostream& os, const Notice& n)
    {
        return os << "{0x" << std::hex << n.message << ", " << std::dec << n.id << ", 0x" << std::hex << n.code << std::dec << "}";
    }
};

inline Notice Cmd(UINT id, UINT code) { return {WM_COMMAND, id, code}; }
inline Notice Ntf(UINT id, UINT code) { return {WM_NOTIFY, id, code}; }

class ControlTest : public ::testing::Test {
public:
    UiTestEnv env;
    SpyWindow top{nullptr, {100, 100, 500, 400}, WS_POPUP | WS_VISIBLE};
    std::vector<Notice> log;
    // Runs inside the parent for each notice, before it is answered (a value answers it).
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> react;

    ControlTest()
    {
        RegisterStandardControls();
        top.onMessage = [this](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            if (m == WM_COMMAND) log.push_back({m, LOWORD(w), HIWORD(w)});
            else if (m == WM_NOTIFY) log.push_back({m, static_cast<UINT>(reinterpret_cast<NMHDR*>(l)->idFrom), reinterpret_cast<NMHDR*>(l)->code});
            else if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) log.push_back({m, static_cast<UINT>(GetDlgCtrlID(reinterpret_cast<HWND>(l))), 0});
            else if (m == WM_DRAWITEM) {
                auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
                log.push_back({m, d->CtlID, d->itemAction | (d->itemState << 16)});
            } else return std::nullopt;
            return react ? react(m, w, l) : std::nullopt;
        };
        env.pump();
    }

    HWND make(const char* cls, const char* text, DWORD style, RECT r, UINT id, DWORD exStyle = 0)
    {
        HWND h = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, top, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_TRUE(h) << cls;
        env.pump();
        return h;
    }

    // The WM_COMMAND and WM_NOTIFY notices recorded so far, cleared.
    std::vector<Notice> notices()
    {
        std::vector<Notice> out;
        for (const Notice& n : log)
            if (n.message == WM_COMMAND || n.message == WM_NOTIFY) out.push_back(n);
        log.clear();
        return out;
    }

    static std::string textOf(HWND h)
    {
        char buffer[512] = {};
        GetWindowText(h, buffer, sizeof buffer);
        return buffer;
    }
};

}  // namespace ui::test
