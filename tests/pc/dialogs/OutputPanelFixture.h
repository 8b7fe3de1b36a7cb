// The fixture of the output EQ panel tests: the real application with the panel hosted in the
// main view, the message boxes answered and recorded with their button sets.
#pragma once

#include "AppGlobals.h"
#include "OutputDlg.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "AppTestBase.h"
#include "UsbDspBoard.h"

#include "ControlMessages.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace outputpanel {

using testsupport::Bytes;

constexpr std::uint8_t kWrite = 0xB3;
constexpr int kMainUnit = 31;
constexpr int kBandGainOffset = 2; // the gain field within a band record
constexpr int kOutputOnByte = offsetof(OutputChannelImage, outputOn);

struct Asked {
    std::string text;
    UINT type = 0;
};

// One write frame as the board saw it or as a test expects it.
struct WriteFrame {
    int channel = 0;
    int unit = 0;
    int link = 0;
    Bytes data;
    bool operator==(const WriteFrame& o) const
    {
        return channel == o.channel && unit == o.unit && link == o.link && data == o.data;
    }
};

inline std::ostream& operator<<(std::ostream& os, const WriteFrame& f)
{
    return os << "{channel " << f.channel << ", unit " << f.unit << ", link " << f.link << ", " << f.data.size()
              << " bytes}";
}

class OutputPanelTest : public testsupport::AppTestBase {
protected:
    OutputPanelTest()
    {
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            asked.push_back({r.text, r.type & MB_TYPEMASK});
            messages.push_back(r.text);
            return messageAnswer;
        };
    }

    ~OutputPanelTest() override
    {
        for (int i = 0; i < kOutputChannels; ++i) LinkGroupIds[i] = i;
        LanguageFlag = 1;
    }

    COutputDlg& Panel() { return View()->m_outputPanel; }
    CKTV_OutData& Out(int c) { return *View()->Model()->GetOutput(c); }
    CFilter& Band(int c, int i) { return *Out(c).GetBand(i); }

    // Channel c chosen as the view's selectors choose it: the panel is loaded and shown.
    void Choose(int c)
    {
        ASSERT_TRUE(::IsWindow(Panel().m_hWnd));
        View()->SelectChannel(c);
        env.pump();
        ASSERT_TRUE(Panel().IsWindowVisible());
    }

    static void Link(std::initializer_list<int> channels)
    {
        for (int c : channels) LinkGroupIds[c] = *channels.begin();
    }

    // A board with the data unlocked (password 0), every output channel at its default and the
    // inputs' main values in range, plugged in before the start so that the whole-device read finds it.
    void PlugSaneBoard()
    {
        testsupport::PluggedBoard& plugged = PlugBoard();
        plugged.Write(4, 151, 0, Bytes(8, 0));
        for (int c = 0; c < kOutputChannels; ++c) {
            const auto* image = reinterpret_cast<const std::uint8_t*>(&DefaultOutputImages[c]);
            plugged.Write(3, static_cast<std::uint8_t>(c), 0, Bytes(image, image + sizeof(OutputChannelImage)));
        }
        PutInputsInRange(plugged);
    }

    HWND Item(int id) { return Panel().GetDlgItem(id)->m_hWnd; }

    // Clicks into a panel edit, types text over its content and leaves it with Enter.
    void Type(int id, const std::string& text)
    {
        env.advance(600);
        env.click(Item(id), {3, 3});
        env.pump();
        auto* edit = static_cast<CEdit*>(CWnd::FromHandlePermanent(Item(id)));
        edit->SetSel(0, -1);
        for (char ch : text) env.pressKey(ch == '.' ? Qt::Key_Period : ch == '-' ? Qt::Key_Minus : Qt::Key_0 + (ch - '0'),
                                          QString(QChar(ch)));
        env.pressKey(Qt::Key_Return);
        env.pump();
    }

    void Command(CWnd& target, int id, int code = 0)
    {
        target.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(target.m_hWnd, id)));
        env.pump();
    }

    int FocusId() const { return ::GetFocus() ? ::GetDlgCtrlID(::GetFocus()) : 0; }

    std::vector<Asked> asked;
};

}  // namespace outputpanel
