// The FIR designer over the real view, model and command queue: each setting goes into the
// channel's FIR record and the plot, Apply lets the poller send the channel's FIR unit once to the
// simulated board, closing puts unapplied records back, codes from the device outside the tables
// are drawn safely, the keys and the drag strip; screenshots with a designed curve.
#include "SourceLoadDlg.h"
#include "TestDlg.h"

#include "AppTestBase.h"
#include "OutputPanelFixture.h"
#include "WindowShot.h"

#include "FirDesign.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkState.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kUnitFirIndex = 36;

bool SameRecord(const FirSettings& a, const FirSettings& b)
{
    return a.type == b.type && a.tapCode == b.tapCode && a.attenuation == b.attenuation && a.window == b.window &&
           a.lowPassEdge == b.lowPassEdge && a.highPassEdge == b.highPassEdge;
}

// FIR unit writes the board received for a channel.
int FirUnitWrites(const testsupport::UsbDspBoard& board, int channel)
{
    int n = 0;
    for (const auto& r : board.Requests())
        n += r.type == testsupport::UsbDspBoard::kWrite && r.block == 3 && r.channel == channel && r.unit == kUnitFirIndex;
    return n;
}

// For PumpUntil: the poller ran at least `exchanges` more exchanges with the board than now.
std::function<bool()> PollerRan(const testsupport::UsbDspBoard& board, size_t exchanges)
{
    const size_t target = board.Requests().size() + exchanges;
    return [&board, target] { return board.Requests().size() >= target; };
}

class FirDesignerTest : public testsupport::AppTestBase {
protected:
    ~FirDesignerTest() override { Close(); }

    // Opens the designer as the view does: view and model handed over, created with the view as parent.
    CTestDlg& Open()
    {
        dlg = std::make_unique<CTestDlg>(View());
        dlg->SetView(View());
        dlg->SetModel(View()->Model());
        EXPECT_TRUE(dlg->Create(CTestDlg::IDD, View()));
        dlg->ShowWindow(SW_SHOW);
        env.pump();
        return *dlg;
    }
    void Close()
    {
        if (dlg && dlg->m_hWnd)
            dlg->DestroyWindow();
        dlg.reset();
        env.pump();
    }

    FirSettings Record(int channel)
    {
        CSingleLock lock(&ModelLock, TRUE);
        return View()->Model()->GetOutput(channel)->GetFir();
    }
    void SetRecord(int channel, const FirSettings& f)
    {
        CSingleLock lock(&ModelLock, TRUE);
        View()->Model()->GetOutput(channel)->GetFir() = f;
    }

    void ClickControl(UINT id) { AppTestBase::ClickControl(*dlg, id); }
    // Types a value into an edit as the user does and ends it with Enter.
    void Type(UINT edit, const char* text)
    {
        ClickControl(edit);
        static_cast<CEdit*>(dlg->GetDlgItem(edit))->SetSel(0, -1);
        TypeKeys(text);
        env.pressKey(Qt::Key_Return);
        env.pump();
    }
    int FocusId() const
    {
        HWND focus = ::GetFocus();
        return focus ? ::GetDlgCtrlID(focus) : 0;
    }
    // The plot holds the response of this record, as the maths computes it.
    void ExpectPlotOf(const FirSettings& f)
    {
        auto design = std::make_unique<FirDesign>();
        DesignFir(*design, f);
        for (int k : {1, 100, 427, 900, 2048}) {
            EXPECT_DOUBLE_EQ(dlg->m_plot.FreqPoints[k], 96000.0 * k / 4096) << k;
            const double want = design->level[k], got = dlg->m_plot.LevelPoints[k];
            if (std::isfinite(want))
                EXPECT_DOUBLE_EQ(got, want) << k;
            else
                EXPECT_FALSE(std::isfinite(got)) << k;
        }
    }
    int FirWrites(int channel) const { return FirUnitWrites(plugged->board, channel); }
    bool LetThePollerRun(size_t exchanges) { return PumpUntil(PollerRan(plugged->board, exchanges)); }

    std::unique_ptr<CTestDlg> dlg;
};

TEST_F(FirDesignerTest, EachSettingChangesTheChannelRecordAndTheCurve)
{
    ASSERT_TRUE(Start());
    LanguageFlag = 0;
    CTestDlg& w = Open();
    FirSettings want = Record(0);
    // The defaults of every channel: off, 256 taps, 21 dB, rectangular, 10000 Hz and 1000 Hz.
    EXPECT_TRUE(SameRecord(want, FirSettings{5, 2, 21, 0, 10000, 1000}));
    EXPECT_EQ(w.m_plot.ColourIndex, 0);
    for (int k : {1, 427, 899})
        EXPECT_NEAR(w.m_plot.LevelPoints[k], 0.0, 1e-9); // "off": flat at 0 dB
    EXPECT_FALSE(w.m_apply.GetCheck());

    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void(FirSettings&)> change;
    };
    const Step steps[] = {
        {"type low-pass", [&] { Pick(w.m_type, 1); }, [](FirSettings& f) { f.type = 1; }},
        {"window Kaiser", [&] { Pick(w.m_window, 6); }, [](FirSettings& f) { f.window = 6; }},
        {"taps 64", [&] { Pick(w.m_taps, 0); }, [](FirSettings& f) { f.tapCode = 0; }},
        {"low-pass typed", [&] { Type(CTestDlg::kLowPassEditId, "8000"); }, [](FirSettings& f) { f.lowPassEdge = 8000; }},
        {"type band-pass", [&] { Pick(w.m_type, 2); }, [](FirSettings& f) { f.type = 2; }},
        {"high-pass typed", [&] { Type(CTestDlg::kHighPassEditId, "200"); }, [](FirSettings& f) { f.highPassEdge = 200; }},
        {"attenuation typed", [&] { Type(CTestDlg::kAttenuationEditId, "60"); }, [](FirSettings& f) { f.attenuation = 60; }},
        {"attenuation spin", [&] {
             ClickControl(CTestDlg::kAttenuationEditId);
             env.pressKey(Qt::Key_Up);
             env.pump();
         }, [](FirSettings& f) { f.attenuation = 61; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const QImage before = env.snapshot(w.m_plot.m_hWnd);
        s.act();
        s.change(want);
        EXPECT_TRUE(SameRecord(Record(0), want));
        EXPECT_TRUE(w.IsPending(0));
        EXPECT_TRUE(w.m_apply.GetCheck());
        ExpectPlotOf(want);
        EXPECT_NE(env.snapshot(w.m_plot.m_hWnd), before);
    }
    // A click into an edit or a pick of the entry shown changes nothing.
    Pick(w.m_type, 2);
    ClickControl(CTestDlg::kLowPassEditId);
    EXPECT_TRUE(SameRecord(Record(0), want));
    // Other channels are untouched and nothing was sent: the link is not even connected.
    EXPECT_TRUE(SameRecord(Record(1), FirSettings{5, 2, 21, 0, 10000, 1000}));
    EXPECT_FALSE(w.IsPending(1));
}

TEST_F(FirDesignerTest, ApplySendsTheChannelsFirUnitOnceAndPendingFlagsFollowTheirChannels)
{
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 1;
    CTestDlg& w = Open();
    ClickControl(CTestDlg::kFirstChannelId + 2); // CH3
    EXPECT_EQ(w.GetCurrentChannel(), 2);
    EXPECT_TRUE(w.m_channelButtons[2].GetCheck());
    EXPECT_FALSE(w.m_channelButtons[0].GetCheck());

    FirSettings want = Record(2);
    want.type = 1;
    want.lowPassEdge = 8000;
    Pick(w.m_type, 1);
    Type(CTestDlg::kLowPassEditId, "8000");
    EXPECT_TRUE(SameRecord(Record(2), want));
    EXPECT_TRUE(w.m_apply.GetCheck());
    // Nothing leaves before Apply.
    ASSERT_TRUE(LetThePollerRun(10));
    EXPECT_EQ(FirWrites(2), 0);

    // CH4 shows its own flag; CH3 keeps its own.
    ClickControl(CTestDlg::kFirstChannelId + 3);
    EXPECT_FALSE(w.m_apply.GetCheck());
    ClickControl(CTestDlg::kApplyId); // nothing pending on CH4
    ClickControl(CTestDlg::kFirstChannelId + 2);
    EXPECT_TRUE(w.m_apply.GetCheck());

    ClickControl(CTestDlg::kApplyId);
    EXPECT_FALSE(w.m_apply.GetCheck());
    EXPECT_FALSE(w.IsPending(2));
    ASSERT_TRUE(PumpUntil([&] { return FirWrites(2) == 1; }));
    ClickControl(CTestDlg::kApplyId); // flag at 0: does nothing
    ASSERT_TRUE(LetThePollerRun(10));
    EXPECT_EQ(FirWrites(2), 1);
    EXPECT_EQ(FirWrites(3), 0);
    // The board holds the record as unit 36 lays it out.
    const auto bytes = plugged->board.PresetBytes(0, 408 + 2 * 296 + 288, 8);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], want.type);
    EXPECT_EQ(bytes[1], want.tapCode);
    EXPECT_EQ(bytes[2], want.attenuation);
    EXPECT_EQ(bytes[3], want.window);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 8000);
    EXPECT_EQ(bytes[6] | bytes[7] << 8, want.highPassEdge);
}

TEST_F(FirDesignerTest, ClosingPutsBackTheRecordsOfChannelsNotApplied)
{
    ASSERT_TRUE(Start());
    const FirSettings original{5, 2, 21, 0, 10000, 1000};
    for (int closeBy = 0; closeBy < 2; ++closeBy) {
        SCOPED_TRACE(closeBy ? "window manager's close" : "close button");
        CTestDlg& w = Open();
        Pick(w.m_type, 1);                          // CH1: two changes, not applied
        Type(CTestDlg::kLowPassEditId, "5000");
        ClickControl(CTestDlg::kFirstChannelId + 1); // CH2: changed and applied
        Pick(w.m_window, 3);
        ClickControl(CTestDlg::kApplyId);
        ClickControl(CTestDlg::kFirstChannelId + 4); // CH5: changed, not applied
        Pick(w.m_taps, 0);
        FirSettings applied = original;
        applied.window = 3;
        if (closeBy)
            env.requestClose(w.m_hWnd);
        else
            ClickControl(CTestDlg::kCloseId);
        env.pump();
        EXPECT_TRUE(SameRecord(Record(0), original));
        EXPECT_TRUE(SameRecord(Record(1), applied));
        EXPECT_TRUE(SameRecord(Record(4), original));
        Close();
        SetRecord(1, original);
    }
}

TEST_F(FirDesignerTest, CodesOutsideTheTablesAreDrawnSafely)
{
    ASSERT_TRUE(Start());
    LanguageFlag = 0;
    // As a device or a file may hold them: no tap count (N = 0), an unknown type and window,
    // an attenuation and edges outside the edits' ranges.
    SetRecord(0, FirSettings{9, 7, 0, 12, 0, 65535});
    CTestDlg& w = Open();
    EXPECT_TRUE(messages.empty()); // no "Data error" box
    CString caption;
    w.m_taps.GetWindowText(caption);
    EXPECT_EQ(caption, CString(""));
    w.m_type.GetWindowText(caption);
    EXPECT_EQ(caption, CString(""));
    for (int k : {0, 1, 899, 2048})
        EXPECT_FALSE(std::isfinite(w.m_plot.LevelPoints[k])); // an empty design has no level
    w.m_plot.Invalidate();
    env.pump();
    // The record stays as it came until the user changes it.
    EXPECT_TRUE(SameRecord(Record(0), FirSettings{9, 7, 0, 12, 0, 65535}));
    Pick(w.m_taps, 1);
    EXPECT_EQ(Record(0).tapCode, 1);
    EXPECT_TRUE(std::isfinite(w.m_plot.LevelPoints[100]));
}

TEST_F(FirDesignerTest, EnterCyclesTheEditsEscapeKeepsTheWindowAndTheTopStripDragsIt)
{
    ASSERT_TRUE(Start());
    CTestDlg& w = Open();
    ClickControl(CTestDlg::kAttenuationEditId);
    ASSERT_EQ(FocusId(), int(CTestDlg::kAttenuationEditId));
    const int cycle[] = {CTestDlg::kHighPassEditId, CTestDlg::kLowPassEditId, CTestDlg::kAttenuationEditId,
                         CTestDlg::kHighPassEditId};
    for (int next : cycle) {
        env.pressKey(Qt::Key_Return);
        env.pump();
        EXPECT_EQ(FocusId(), next);
    }
    env.pressKey(Qt::Key_Escape);
    env.pump();
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_FALSE(w.IsPending(0));

    CRect before;
    w.GetWindowRect(&before);
    EXPECT_EQ(before.Width(), 1000);
    EXPECT_EQ(before.Height(), 535);
    env.advance(600);
    env.mouseDown(w.m_hWnd, {300, 10});
    env.mouseMove(w.m_hWnd, {340, 30});
    env.mouseUp(w.m_hWnd, {340, 30});
    env.pump();
    CRect after;
    w.GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 20);
    // Below the strip nothing moves.
    env.advance(600);
    env.mouseDown(w.m_hWnd, {300, 340});
    env.mouseMove(w.m_hWnd, {340, 360});
    env.mouseUp(w.m_hWnd, {340, 360});
    env.pump();
    CRect still;
    w.GetWindowRect(&still);
    EXPECT_EQ(still, after);
}

TEST_F(FirDesignerTest, ScreenshotsWithADesignedCurve)
{
    ASSERT_TRUE(Start());
    for (int language : {1, 0}) {
        LanguageFlag = language;
        CTestDlg& w = Open();
        Pick(w.m_type, 2);   // band-pass
        Pick(w.m_window, 6); // Kaiser
        Type(CTestDlg::kHighPassEditId, "100");
        Type(CTestDlg::kLowPassEditId, "5000");
        Type(CTestDlg::kAttenuationEditId, "80");
        ClickControl(CTestDlg::kFirstChannelId); // CH1 again: the hover leaves the edits
        // The plot shows the curve: orange (colour 0) in the pass band, near 0 dB.
        const QImage plot = env.snapshot(w.m_plot.m_hWnd);
        const int x = 35 + static_cast<int>(std::log10(1000.0 / 20) * 306);
        bool orange = false;
        for (int y = 30; y < 50 && !orange; ++y)
            orange = plot.pixel(x, y) == qRgb(255, 140, 0);
        EXPECT_TRUE(orange);
        EXPECT_TRUE(SaveWindowShot(env, w.m_hWnd, language ? "FirDesigner-zh" : "FirDesigner-en"));
        Close();
    }
}

} // namespace

namespace {

TEST(FirDesignerPictures, EveryPictureResolvesAndEachControlsPicturesShareOneSize)
{
    const std::vector<std::vector<unsigned>> controls = {
        {839, 785},                                     // backgrounds, the window's size
        {832, 829, 833, 831, 830, 834},                 // Apply
        {739, 738},                                     // close
        {825, 823, 827},                                // spare
        {787, 786, 788, 806, 804, 807, 809, 808, 810, 812, 811, 813},
        {790, 789, 791, 793, 792, 794, 796, 795, 797, 799, 798, 800, 802, 801, 803},
        {815, 814, 816, 818, 817, 819, 821, 820, 822},  // the channel buttons
        {240, 241},                                     // the list buttons
    };
    for (const auto& pictures : controls) {
        const res::Picture* first = res::FindBitmap(pictures[0]);
        ASSERT_NE(first, nullptr) << pictures[0];
        for (unsigned id : pictures) {
            const res::Picture* p = res::FindBitmap(id);
            ASSERT_NE(p, nullptr) << id;
            EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(first->width, first->height)) << id;
        }
    }
    const res::Picture* background = res::FindBitmap(839);
    EXPECT_EQ(std::make_pair(background->width, background->height), std::make_pair(1000, 535));
    EXPECT_EQ(res::FindBitmap(787)->width, res::FindBitmap(790)->width);
}

} // namespace

namespace {

class FirWindowFromTheViewTest : public testsupport::AppTestBase {
protected:
    CRect ScreenRect(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    void ClickView(int id)
    {
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(id));
        env.pump();
    }
};

TEST_F(FirWindowFromTheViewTest, OneWindowAtATimeBesideTheFirstChannelButtonForgottenWhenItCloses)
{
    ASSERT_TRUE(Start());
    ClickView(5714);
    CTestDlg* first = View()->FirWindow;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    const CRect anchor = ScreenRect(*View()->GetDlgItem(6703));
    const CRect at = ScreenRect(*first);
    EXPECT_EQ(at.left, anchor.left + 150);
    EXPECT_EQ(at.top, anchor.bottom);
    EXPECT_EQ(at.Width(), 1000);
    EXPECT_EQ(at.Height(), 535);

    // A second press while it is open does nothing.
    ClickView(5714);
    EXPECT_EQ(View()->FirWindow, first);

    // Closing it puts the unapplied change back and the view forgets the window.
    env.advance(600);
    env.click(first->m_type.m_hWnd, {10, 10});
    env.pump();
    CRect item;
    first->m_type.GetDropWnd()->GetListBox()->GetItemRect(1, &item);
    env.click(first->m_type.GetDropWnd()->GetListBox()->m_hWnd, {item.left + 5, item.top + 3});
    env.pump();
    EXPECT_EQ(View()->Model()->GetOutput(0)->GetFir().type, 1);
    const HWND closed = first->m_hWnd;
    env.advance(600);
    env.click(first->m_close.m_hWnd, {5, 5});
    env.pump();
    EXPECT_EQ(View()->FirWindow, nullptr);
    EXPECT_FALSE(::IsWindow(closed));
    EXPECT_EQ(View()->Model()->GetOutput(0)->GetFir().type, 5);

    // A new press opens a new window.
    ClickView(5714);
    ASSERT_NE(View()->FirWindow, nullptr);
    EXPECT_TRUE(View()->FirWindow->IsWindowVisible());
    EXPECT_FALSE(View()->FirWindow->IsPending(0));
}

// A channel changed in the window without Apply whose record something else replaces before the
// window closes keeps that record: a recalled preset (the recall reads the slot's blocks into the
// model), or the working values sent whole (bypass-all sends the channel's block). The window shows
// the record the model now holds with Apply off, and Apply then sends nothing; what the model holds
// afterwards is what the board holds.
struct ReplacedCase {
    const char* name;
    int channel;    // 0..11, the window's channel changed without Apply
    int boardSlot;  // where the board holds the record the model must end with
    bool recall;    // else bypass-all of the view's channel 1
};

class FirRecordReplacedTest : public outputpanel::OutputPanelTest, public ::testing::WithParamInterface<ReplacedCase> {
protected:
    void ClickView(int id)
    {
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(id));
        env.pump();
    }
    static CWnd& ActiveDialog() { return *CWnd::FromHandle(::GetActiveWindow()); }
    FirSettings BoardRecord(int slot, int channel) const
    {
        const testsupport::Bytes b = plugged->board.PresetBytes(
            slot, offsetof(PresetImage, outputs) + channel * sizeof(OutputChannelImage) + offsetof(OutputChannelImage, firType), 8);
        return FirSettings{b[0], b[1], b[2], b[3], static_cast<WORD>(b[4] | b[5] << 8), static_cast<WORD>(b[6] | b[7] << 8)};
    }
};

TEST_P(FirRecordReplacedTest, ClosingLeavesTheReplacedRecord)
{
    const ReplacedCase& c = GetParam();
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    // Bypass-all sends only while a band of the channel is not flat.
    if (!c.recall) Type(COutputDlg::kGainEdit + 3, "4.5");
    ClickView(5714);
    CTestDlg* w = View()->FirWindow;
    ASSERT_NE(w, nullptr);
    ClickControl(*w, CTestDlg::kFirstChannelId + c.channel);
    ClickControl(*w, CTestDlg::kLowPassEditId);
    SelectAllKeys();
    TypeKeys("8000");
    env.pressKey(Qt::Key_Return);
    env.pump();
    CKTV_OutData& out = *View()->Model()->GetOutput(c.channel);
    ASSERT_EQ(out.GetFir().lowPassEdge, 8000);
    ASSERT_TRUE(w->IsPending(c.channel));
    ASSERT_TRUE(w->m_apply.GetCheck());
    const auto shownLowPass = [w] {
        CString text;
        w->m_lowPass.GetWindowText(text);
        return text;
    };
    const CString typed = shownLowPass();

    if (c.recall) {
        // Preset 1 recalled from the load dialog; the dialog closes once its reads are done.
        env.whenIdle([this] {
            Press(ActiveDialog(), CSourceLoadDlg::kFirstSlot);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            auto wait = std::make_shared<std::function<void()>>();
            *wait = [this, deadline, wait] {
                if ((DataSynced.load() == 0 || View()->Channel().GetCount() != 0) &&
                    std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    env.whenIdle(*wait);
                    return;
                }
                env.requestClose(ActiveDialog().m_hWnd);
                *wait = nullptr;
            };
            env.whenIdle(*wait);
        });
        ClickPopup(3415, 32771);
    } else {
        messageAnswer = IDYES;
        ClickControl(*View(), 2388);
        EXPECT_EQ(messages, std::vector<std::string>{"是否直通所有均衡？"});
        messages.clear();
    }
    ASSERT_TRUE(BatchDone());
    ASSERT_TRUE(PumpUntil([&] { return SameRecord(out.GetFir(), BoardRecord(c.boardSlot, c.channel)); }))
        << "the model took the board's record";
    EXPECT_FALSE(w->IsPending(c.channel));
    EXPECT_EQ(w->GetCurrentChannel(), c.channel);
    const FirSettings now = out.GetFir();
    EXPECT_EQ(w->m_lowPassSpin.GetPos(), std::clamp<int>(now.lowPassEdge, CTestDlg::kMinEdge, CTestDlg::kMaxEdge));
    EXPECT_EQ(w->m_highPassSpin.GetPos(), std::clamp<int>(now.highPassEdge, CTestDlg::kMinEdge, CTestDlg::kMaxEdge));
    if (c.recall) {
        ASSERT_NE(now.lowPassEdge, 8000) << "the recalled record must differ from the typed one";
        EXPECT_NE(shownLowPass(), typed) << "the window still shows the replaced edge";
    }
    EXPECT_FALSE(w->m_apply.GetCheck()) << "Apply still lit for a replaced record";

    const int writes = FirUnitWrites(plugged->board, c.channel);
    env.advance(600);
    ClickControl(*w, CTestDlg::kApplyId);
    EXPECT_FALSE(w->m_apply.GetCheck());
    ASSERT_TRUE(PumpUntil(PollerRan(plugged->board, 10)));
    EXPECT_EQ(FirUnitWrites(plugged->board, c.channel), writes) << "Apply sent a replaced channel's record";

    env.advance(600);
    env.click(w->m_close.m_hWnd, {5, 5});
    env.pump();
    EXPECT_EQ(View()->FirWindow, nullptr);
    EXPECT_TRUE(SameRecord(out.GetFir(), BoardRecord(c.boardSlot, c.channel)));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

INSTANTIATE_TEST_SUITE_P(Events, FirRecordReplacedTest,
                         ::testing::Values(ReplacedCase{"recall", 2, 1, true}, ReplacedCase{"wholeBlockSend", 0, 0, false}),
                         [](const ::testing::TestParamInfo<ReplacedCase>& info) { return std::string(info.param.name); });

} // namespace
