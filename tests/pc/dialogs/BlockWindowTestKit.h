// What the tests of the block editor windows share: the real application started on the offscreen
// host (its view is the windows' owner), change stamps switched on as after a whole-device read, the
// notices a window posted to the view counted off the view's queue, and typing into a field.
#pragma once

#include "AppTestBase.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "SendData.h"

#include "afx/Controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blocktest {

using Bytes = std::vector<BYTE>;

class BlockWindowTest : public testsupport::AppTestBase {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        model = View()->Model();
        ASSERT_NE(model, nullptr);
        DataSynced = 1;
        model->ClearChangedFlags();
        DrainPoller();
        // Every message the view receives is counted on its way in.
        Received().clear();
        viewProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(View()->m_hWnd, GWLP_WNDPROC));
        PreviousProc() = viewProc;
        ::SetWindowLongPtr(View()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    }
    void TearDown() override
    {
        if (app && Main() && View() && ::IsWindow(View()->m_hWnd))
            ::SetWindowLongPtr(View()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewProc));
        DataSynced = 0;
    }

    static std::map<UINT, int>& Received()
    {
        static std::map<UINT, int> received;
        return received;
    }
    static WNDPROC& PreviousProc()
    {
        static WNDPROC previous = nullptr;
        return previous;
    }
    static LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ++Received()[message];
        return ::CallWindowProc(PreviousProc(), hwnd, message, wParam, lParam);
    }

    CKTV_OutData* Out(int channel) const { return model->GetOutput(channel); }

    // The notices of one kind the windows posted to the view since the last call: those the view
    // received and those still waiting in its queue (taken off it).
    int TakePosted(UINT message)
    {
        int n = Received()[message];
        Received()[message] = 0;
        MSG msg;
        while (::PeekMessage(&msg, View()->m_hWnd, message, message, PM_REMOVE)) ++n;
        return n;
    }

    // Everything the change poller has to send now, in order, without the status polls.
    std::vector<Bytes> DrainPoller()
    {
        std::vector<Bytes> frames;
        for (int guard = 0; guard < 1000000; ++guard) {
            std::unique_ptr<CSendData> frame(model->NextChangeFrame());
            if (!frame) break;
            Bytes bytes(frame->GetBuffer(), frame->GetBuffer() + frame->GetLength());
            if (bytes.size() > 7 && bytes[4] == 0xB4) break; // the status poll: nothing changed
            frames.push_back(bytes);
        }
        return frames;
    }

    // Types text into an edit as the user would: focus, replace everything, then focus elsewhere
    // (the owner window), which commits the text.
    static void Type(CWnd& owner, CEdit& edit, const char* text)
    {
        edit.SetFocus();
        edit.SetSel(0, -1);
        edit.ReplaceSel(text);
        owner.SetFocus();
    }

    static void Command(CWnd& window, UINT id, UINT code = 0)
    {
        window.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window.GetDlgItem(id)->m_hWnd));
    }

    static CString Text(CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text;
    }

    CKTV_Data* model = nullptr;
    WNDPROC viewProc = nullptr;
};

}  // namespace blocktest

namespace blocktest {

// Where a screenshot named `name` goes: $TESSARO_UI_SNAPSHOT_DIR, else ui-snapshots/.
inline std::string SnapshotPath(const std::string& name)
{
    const char* dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    const std::filesystem::path folder = dir && *dir ? dir : "ui-snapshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return (folder / (name + ".png")).string();
}

// A device frame as the frame format gives it: sync bytes, header, data, XOR check, end byte.
inline Bytes DeviceFrame(BYTE type, BYTE slot, BYTE block, BYTE channel, BYTE unit, BYTE link, const Bytes& data)
{
    Bytes f = {0xA2, 0xA2, 0xA2, 0xA3, type, static_cast<BYTE>(DeviceId), slot, block, channel, unit, link, 0,
               static_cast<BYTE>(data.size() & 0xFF), static_cast<BYTE>(data.size() >> 8)};
    f.insert(f.end(), data.begin(), data.end());
    BYTE check = 0;
    for (std::size_t i = 4; i < f.size(); ++i) check ^= f[i];
    f.push_back(check);
    f.push_back(0xAA);
    return f;
}

}  // namespace blocktest
