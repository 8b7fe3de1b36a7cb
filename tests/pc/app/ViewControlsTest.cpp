// The main view's controls after the real start-up on the offscreen host: every control of form
// 101 bound to its skinned class with the visibility the form gives it, the Chinese texts, channel
// 1 current and the default values; and, with the simulated board behind the HID backend, the
// board's values in the controls once the auto-connect has read the whole device.
#include "AppGlobals.h"
#include "window/WindowSystem.h"
#include "TarselView.h"

#include "AppTestBase.h"
#include "KTV_Data.h"
#include "Music_InData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Is = std::function<bool(CWnd*)>;
template <class T>
bool IsA(CWnd* w)
{
    return dynamic_cast<T*>(w) != nullptr;
}

// One family of form 101: its ids, the class its controls are bound to and whether the form shows
// them when it is created.
struct Family {
    int first, last;
    Is is;
    const char* cls;
    bool shown;
    std::set<int> absent = {};
    std::set<int> exceptions = {}; // ids whose visibility is the opposite of `shown`
};

const std::vector<Family>& FormFamilies()
{
    static const std::vector<Family> families = {
        {1000, 1000, IsA<CCFStatic>, "CCFStatic", true},
        {1368, 1368, IsA<CEnTabCtrl>, "CEnTabCtrl", true},
        {1413, 1413, IsA<CXPButton>, "CXPButton", true},
        {2225, 2225, IsA<CNumEdit>, "CNumEdit", true},
        {2226, 2226, IsA<CNumSpin>, "CNumSpin", false},
        {2227, 2227, IsA<CBitmapSlider>, "CBitmapSlider", true},
        {2280, 2280, IsA<CXPButton>, "CXPButton", true},
        {2400, 2400, IsA<CComBoxBtn>, "CComBoxBtn", true},
        {9400, 9400, IsA<CComBoxBtn>, "CComBoxBtn", true},
        {9300, 9300, IsA<CNumEdit>, "CNumEdit", true},
        {9301, 9301, IsA<CNumSpin>, "CNumSpin", false},
        {2285, 2287, IsA<CBitButton>, "CBitButton", true},
        {2307, 2309, IsA<CBitButton>, "CBitButton", false},
        {2064, 2064, IsA<CComBoxBtn>, "CComBoxBtn", false},
        {2065, 2065, IsA<CBitButton>, "CBitButton", true},
        {2281, 2282, IsA<CXPButton>, "CXPButton", true},
        {3415, 3419, IsA<CBitButton>, "CBitButton", true},
        {5714, 5714, IsA<CXPButton>, "CXPButton", true},
        {2247, 2247, IsA<CXPButton>, "CXPButton", true},
        {2248, 2250, IsA<CXPButton>, "CXPButton", false},
        {6703, 6714, IsA<CXPButton>, "CXPButton", true},
        {8650, 8661, IsA<CBitmapSlider>, "CBitmapSlider", true},
        {8610, 8621, IsA<CNumEdit>, "CNumEdit", true},
        {8630, 8641, IsA<CNumSpin>, "CNumSpin", false},
        {6042, 6053, IsA<CXPButton>, "CXPButton", true},
        {1944, 1955, IsA<CXPButton>, "CXPButton", true},
        {5690, 5701, IsA<CBitButton>, "CBitButton", false},
        {5702, 5713, IsA<CXPButton>, "CXPButton", true},
        {5715, 5725, IsA<CXPButton>, "CXPButton", false},
        {3400, 3411, IsA<CBitButton>, "CBitButton", true},
        {2428, 2439, IsA<CFontStatic>, "CFontStatic", false},
        {2103, 2114, IsA<CXPButton>, "CXPButton", true},
        {8600, 8605, IsA<CComboBox>, "CComboBox", false},
        {2700, 2719, IsA<CBtnPng>, "CBtnPng", true, {}, {2707, 2710}},
        {2580, 2599, IsA<CNumEdit>, "CNumEdit", true, {}, {2587, 2590}},
        {2610, 2629, IsA<CNumSpin>, "CNumSpin", false},
        {2066, 2071, IsA<CXPButton>, "CXPButton", false},
        {2072, 2072, IsA<CFontStatic>, "CFontStatic", false},
        {8914, 8925, IsA<CXPButton>, "CXPButton", false},
        {2246, 2246, IsA<CXPButton>, "CXPButton", false},
        {2384, 2387, IsA<CNumEdit>, "CNumEdit", false},
        {8646, 8649, IsA<CNumSpin>, "CNumSpin", false},
        {5500, 5500, IsA<CNumEdit>, "CNumEdit", true},
        {5502, 5502, IsA<CNumEdit>, "CNumEdit", true},
        {5501, 5501, IsA<CNumSpin>, "CNumSpin", false},
        {5503, 5503, IsA<CNumSpin>, "CNumSpin", false},
        {5510, 5513, IsA<CComBoxBtn>, "CComBoxBtn", true},
        {2331, 2331, IsA<CBitButton>, "CBitButton", true},
        {2388, 2388, IsA<CBitButton>, "CBitButton", true},
        {2228, 2228, IsA<CXPButton>, "CXPButton", false},
        {2299, 2299, IsA<CXPButton>, "CXPButton", false},
        {2306, 2306, IsA<CXPButton>, "CXPButton", false},
        {2321, 2330, IsA<CBitButton>, "CBitButton", false},
        {2332, 2351, IsA<CNumEdit>, "CNumEdit", false, {2335, 2336, 2337, 2338, 2340, 2349, 2350}},
        {1004, 1012, IsA<CNumEdit>, "CNumEdit", false, {1007}},
        {2352, 2381, IsA<CNumSpin>, "CNumSpin", false},
        {2382, 2383, IsA<CBitButton>, "CBitButton", false},
        {7001, 7144, IsA<CXPButton>, "CXPButton", false},
        {8800, 8804, IsA<CXPButton>, "CXPButton", false},
        {8805, 8806, IsA<CBitButton>, "CBitButton", false},
        {8964, 8964, IsA<CFontStatic>, "CFontStatic", false},
        {1873, 1873, IsA<CFontStatic>, "CFontStatic", false},
        {2284, 2284, IsA<CTransparentStatic>, "CTransparentStatic", false},
        {1483, 1483, IsA<CTransparentStatic>, "CTransparentStatic", false},
        {2440, 2441, IsA<CFontStatic>, "CFontStatic", false},
        {1404, 1409, IsA<CSLamp>, "CSLamp", false},
        {2399, 2399, IsA<CSLamp>, "CSLamp", false},
        {1414, 1414, IsA<CGradientProgressCtrl>, "CGradientProgressCtrl", false},
        {2397, 2397, IsA<CMyProgressCtrl>, "CMyProgressCtrl", false},
        {1002, 1002, IsA<CEdit>, "CEdit", false},
        {1970, 1970, IsA<CStatic>, "CStatic", false},
        {8960, 8963, IsA<CFontStatic>, "CFontStatic", false},
        {8965, 8965, IsA<CFontStatic>, "CFontStatic", false},
    };
    return families;
}

// Speaker positions by role code (the car picture's table): the position k of a role, whose
// button and delay edit show while some channel holds the role.
int PositionOfRole(int role)
{
    static const int table[27] = {-1, 0, 1, 2, 0, 2, 2, 3, 4, 5, 3, 5, 5, 6, 8, 8, 9, 11, 11, 17, 15, 16, 12, 14, 13, 18, 19};
    return role >= 0 && role < 27 ? table[role] : -1;
}
int PositionButton(int k)
{
    static const int buttons[6] = {2700, 2702, 2704, 2701, 2703, 2705};
    return k < 6 ? buttons[k] : 2700 + k;
}

std::string Text(CWnd* w)
{
    CString s;
    w->GetWindowText(s);
    return s.GetString();
}

std::vector<std::string> ListTexts(CComBoxBtn& list)
{
    std::vector<std::string> texts;
    CDropListBox* box = list.GetDropWnd() ? list.GetDropWnd()->GetListBox() : nullptr;
    if (!box) return texts;
    for (int i = 0; i < box->GetCount(); ++i) {
        CString s;
        box->GetText(i, s);
        texts.emplace_back(s.GetString());
    }
    return texts;
}

std::string GainText(int code)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1fdB", code * 0.5 - 60.0);
    return text;
}

class ViewControlsTest : public testsupport::AppTestBase {
protected:
    CWnd* Control(int id) { return View()->GetDlgItem(id); }
    bool Visible(int id) { return (Control(id)->GetStyle() & WS_VISIBLE) != 0; }

    // The pair link 2247 of the view, left side leading: channel 2 follows channel 1.
    void LinkTheFirstPair(CTarselView& view)
    {
        env.whenIdle([this] { Press(*CWnd::FromHandle(::GetActiveWindow()), 2418); });
        ClickControl(view, 2247);
        ASSERT_EQ(LinkGroupIds[1], 0);
    }
    // Ctrl+N typed; the new document's view.
    CTarselView* TypeCtrlN()
    {
        env.keyDown(Qt::Key_Control);
        env.pressKey(Qt::Key_N, QString(QChar(14)), Qt::ControlModifier);
        env.keyUp(Qt::Key_Control);
        env.pump();
        return View();
    }

    // The positions the role codes of these channels hold.
    static std::set<int> HeldPositions(const std::vector<int>& roles)
    {
        std::set<int> held;
        for (int role : roles)
            if (PositionOfRole(role) >= 0) held.insert(PositionOfRole(role));
        return held;
    }
    void ExpectPositionsShown(const std::set<int>& held)
    {
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(Visible(PositionButton(k)), held.count(k) == 1) << "position button of " << k;
            EXPECT_EQ(Visible(2580 + k), held.count(k) == 1) << "delay edit of position " << k;
        }
    }
};

TEST_F(ViewControlsTest, EveryControlOfTheFormIsBoundToItsClassWithTheFormsVisibility)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    int bound = 0;
    std::set<int> positionIds;
    for (int k = 0; k < 20; ++k) positionIds.insert({PositionButton(k), 2580 + k});
    for (const Family& f : FormFamilies()) {
        for (int id = f.first; id <= f.last; ++id) {
            CWnd* item = view->GetDlgItem(id);
            if (f.absent.count(id)) {
                EXPECT_EQ(item, nullptr) << id << " is not on the form";
                continue;
            }
            ASSERT_NE(item, nullptr) << id;
            CWnd* member = CWnd::FromHandlePermanent(item->m_hWnd);
            ASSERT_NE(member, nullptr) << id << " is bound";
            EXPECT_TRUE(f.is(member)) << id << " is a " << f.cls;
            ++bound;
            // Speaker positions follow the channels' roles (checked below); the rest keep the form's state.
            if (!positionIds.count(id)) {
                const bool shown = f.exceptions.count(id) ? !f.shown : f.shown;
                EXPECT_EQ(Visible(id), shown) << id;
            }
        }
    }
    EXPECT_EQ(bound, 517);
    for (int unbound : {2417, 8807}) {
        ASSERT_NE(view->GetDlgItem(unbound), nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(view->GetDlgItem(unbound)->m_hWnd), nullptr) << unbound;
    }
    // Default roles 1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23 hold their positions.
    ExpectPositionsShown(HeldPositions({1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23}));
}

TEST_F(ViewControlsTest, StartsInChineseWithChannelOneCurrentAndTheDefaultValues)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    EXPECT_EQ(view->GetCurrentChannel(), 0);
    EXPECT_EQ(view->SelectedChannel, 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(view->m_channelButtons[i].GetCheck(), i == 0) << "selector " << i;
        EXPECT_EQ(view->m_curveButtons[i].GetCheck(), i == 0) << "curve toggle " << i;
        EXPECT_EQ(Text(Control(8610 + i)), "0.0dB") << "gain of channel " << i + 1;
        EXPECT_EQ(view->m_gainSliders[i].GetValue(), 120);
        EXPECT_TRUE(view->m_soundOn[i].GetCheck());
        EXPECT_FALSE(view->m_polarity[i].GetCheck());
    }
    // Channel 1 is the front-left tweeter: its position button is the checked one.
    for (int b = 0; b < 20; ++b)
        EXPECT_EQ(view->m_positionButtons[b].GetCheck(), 2700 + b == PositionButton(0)) << 2700 + b;
    const char* roleNames[12] = {"前左高频", "前右高频", "前左中频", "前右中频", "前左低频", "前右低频",
                                 "后左高频", "后右高频", "后左中低频", "后右中低频", "左超低", "右超低"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Text(Control(3400 + i)), roleNames[i]);
    // The set-up's entries are re-filled by the language texts of the initial update.
    EXPECT_EQ(ListTexts(view->m_inputSource),
              (std::vector<std::string>{"高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "USB Audio"}));
    EXPECT_EQ(ListTexts(view->m_auxSource).size(), 7u);
    EXPECT_EQ(ListTexts(view->m_auxSource).back(), "关闭");
    EXPECT_EQ(ListTexts(view->m_crossoverLists[0]), (std::vector<std::string>{"宁克", "贝塞尔", "巴特沃斯"}));
    EXPECT_EQ(ListTexts(view->m_crossoverLists[1]).back(), "OFF");
    EXPECT_EQ(ListTexts(view->m_delayUnitList), (std::vector<std::string>{"毫秒", "厘米"}));
    EXPECT_EQ(view->m_inputSource.GetCurSel(), 0);
    EXPECT_EQ(Text(Control(2225)), "-30.0dB") << "master volume 60";
    EXPECT_EQ(view->m_masterVolumeSlider.GetValue(), 60);
    EXPECT_TRUE(view->m_masterMute.GetCheck()) << "sound on";
    EXPECT_EQ(Text(Control(5500)), "20Hz");
    EXPECT_EQ(Text(Control(5502)), "20000Hz");
    for (int k : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 14}) EXPECT_EQ(Text(Control(2580 + k)), "0.000") << k;
    EXPECT_TRUE(view->m_delayUnit[0].GetCheck()) << "milliseconds";
    EXPECT_EQ(Text(Control(1873)), "VORN-TARSAPRO");
    EXPECT_TRUE(::IsWindowVisible(view->m_panelTab.m_hWnd));
    EXPECT_TRUE(view->IsDataUnlocked());
}

TEST_F(ViewControlsTest, TheFullRefreshHoldsValuesBeyondTheirTablesAndUnlinksTheRoleButtons)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    {
        CSingleLock lock(&ModelLock, TRUE);
        SystemBlock[kSysInputSource] = 9;
        SystemBlock[kSysRoles + 11] = 30; // channel 12: no such role
        AuxSettingsBlock[kAuxSecondSource] = 200;
    }
    // The pair link's look on the role buttons, as a pair link leaves them.
    for (CBitButton& role : view->m_roleButtons) role.SetBitmaps(988, 988, 988, 988, 988, 988);
    env.pump();
    const POINT corner{1, 1};
    HWND role12 = view->m_roleButtons[11].m_hWnd;
    ASSERT_NE(env.pixel(role12, corner) & 0xFFFFFF, testsupport::SkinPicture(240).pixel(1, 1) & 0xFFFFFF);

    view->RefreshAllControls();
    env.pump();
    EXPECT_EQ(view->m_inputSource.GetCurSel(), 6);
    {
        CSingleLock lock(&ModelLock, TRUE);
        EXPECT_EQ(SystemBlock[kSysInputSource], 6) << "kept as the last entry";
    }
    EXPECT_EQ(view->m_auxSource.GetCurSel(), 6);
    EXPECT_EQ(Text(Control(3411)), "空") << "an unknown role reads as Empty";
    ExpectPositionsShown(HeldPositions({1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22}));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(env.pixel(view->m_roleButtons[i].m_hWnd, corner) & 0xFFFFFF,
                  testsupport::SkinPicture(240).pixel(1, 1) & 0xFFFFFF)
            << "role button " << i + 1 << " has its normal picture again";
        EXPECT_TRUE(view->m_roleButtons[i].IsWindowEnabled());
    }
    // A selection of the channel already selected selects it again; the old selector lets go.
    view->SelectChannel(3);
    view->SelectChannel(3);
    EXPECT_EQ(CurrentChannel, 3);
    EXPECT_EQ(view->SelectedChannel, 3);
    EXPECT_TRUE(view->m_channelButtons[3].GetCheck());
    EXPECT_FALSE(view->m_channelButtons[0].GetCheck());
    EXPECT_TRUE(view->m_curveButtons[3].GetCheck());
    EXPECT_FALSE(view->m_curveButtons[0].GetCheck()) << "channel 1's curve is not kept";
    EXPECT_TRUE(::IsWindowVisible(view->m_outputPanel.m_hWnd));
    // Channel 4 is the front-right midrange.
    for (int b = 0; b < 20; ++b)
        EXPECT_EQ(view->m_positionButtons[b].GetCheck(), 2700 + b == PositionButton(4)) << 2700 + b;
}

// Linked edits of the main window reach the channels through the process-wide table: a second
// document (Ctrl+N) neither points it at its own model nor unlinks the main window's channels, and
// its going leaves both as they were. Nothing is refreshed in between: the main window's linked
// gain works at once.
TEST_F(ViewControlsTest, ASecondViewLeavesTheChannelTableWithTheMainViewsModel)
{
    ASSERT_TRUE(Start());
    CTarselView* main = View();
    CKTV_Data* model = main->Model();
    LinkTheFirstPair(*main);
    const std::vector<int> links(LinkGroupIds, LinkGroupIds + 12);
    auto tableIsTheMainWindows = [&] {
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(OutputChannels[i], model->GetOutput(i)) << i;
            EXPECT_EQ(LinkGroupIds[i], links[i]) << i;
        }
    };

    CTarselView* second = TypeCtrlN();
    ASSERT_NE(second, main) << "Ctrl+N opened no second document";
    ASSERT_NE(second->Model(), model);
    tableIsTheMainWindows();
    second->GetParentFrame()->DestroyWindow();
    env.pump();
    tableIsTheMainWindows();

    // A click on channel 1's gain slider beside its thumb steps the gain (0 dB at the start) one
    // step: channel 2 follows.
    ClickControl(*main, 8650);
    const int gain = model->GetOutput(0)->GetGain();
    EXPECT_NE(gain, 120) << "the click moved nothing";
    EXPECT_EQ(model->GetOutput(1)->GetGain(), gain) << "the linked channel follows";
    EXPECT_EQ(main->m_gainSliders[1].GetValue(), gain);
}

// A linked edit in a second document stays in that document's model: with the pair link of the
// main window on, a click on channel 1's gain slider of a new window (Ctrl+N) moves that window's
// channels 1 and 2, while the main window's channel 2 keeps its gain and gets no mark for the board.
TEST_F(ViewControlsTest, ALinkedEditInASecondDocumentStaysInItsOwnModel)
{
    ASSERT_TRUE(Start());
    CTarselView* main = View();
    LinkTheFirstPair(*main);
    CKTV_OutData* mainSecond = main->Model()->GetOutput(1);
    const int mainGain = mainSecond->GetGain();
    const int mainMark = mainSecond->GetMark(CKTV_OutData::kMarkMain);

    CTarselView* second = TypeCtrlN();
    ASSERT_NE(second, main) << "Ctrl+N opened no second document";
    CKTV_Data* model = second->Model();
    const int before = model->GetOutput(0)->GetGain();
    ClickControl(*second, 8650);
    const int gain = model->GetOutput(0)->GetGain();
    ASSERT_NE(gain, before) << "the click moved nothing";
    EXPECT_EQ(model->GetOutput(1)->GetGain(), gain) << "the new document's linked channel follows";
    EXPECT_EQ(second->m_gainSliders[1].GetValue(), gain);
    EXPECT_EQ(mainSecond->GetGain(), mainGain) << "the main document's channel 2 followed";
    EXPECT_EQ(mainSecond->GetMark(CKTV_OutData::kMarkMain), mainMark) << "the main document's channel 2 was stamped";
    EXPECT_EQ(main->m_gainSliders[1].GetValue(), mainGain);
}

// The skinned controls of the started program show the hand cursor (resource 213) under the
// pointer; the form's background shows the arrow.
TEST_F(ViewControlsTest, SkinnedControlsShowTheHandCursor)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    auto shownOver = [&](HWND hwnd, POINT at) {
        env.mouseMove(hwnd, at);
        env.pump();
        return ui::CursorShape(::GetCursor());
    };
    const int hand = static_cast<int>(Qt::BitmapCursor);
    struct Case {
        int id;
        const char* what;
    };
    for (const Case& c : {Case{2281, "XP button (close)"}, Case{2331, "bitmap button (EQ reset)"},
                          Case{8650, "slider (gain 1)"}, Case{2400, "combo button (input source)"},
                          Case{2700, "PNG button (position)"}}) {
        CWnd* control = view->GetDlgItem(c.id);
        ASSERT_NE(control, nullptr) << c.what;
        CRect r;
        control->GetClientRect(&r);
        EXPECT_EQ(shownOver(control->m_hWnd, {r.Width() / 2, r.Height() / 2}), hand) << c.what;
        EXPECT_NE(shownOver(view->m_hWnd, {5, 5}), hand) << "the background after " << c.what;
    }
}

// A change of the desktop's work area (a task bar moved) after the whole device was read lays the
// view out again: music input 1's bands 7 and 9 return to peaking and high shelf in the model. The
// input blocks are never sent by this program, so nothing of them reaches the board.
TEST_F(ViewControlsTest, AWorkAreaChangeAfterTheReadSetsTheMusicBandKindsAndSendsNoInputBlock)
{
    ASSERT_TRUE(StartConnected());
    CMusic_InData* music = View()->Model()->GetMusicInput(0);
    {
        CSingleLock lock(&ModelLock, TRUE);
        music->GetBand(6)->SetKind(1);
        music->GetBand(8)->SetKind(1);
    }
    const std::size_t from = Sent();
    const QRect screen = ui::ws().screen, workArea = ui::ws().workArea;
    ui::SetVirtualScreen(screen, workArea.adjusted(0, 0, 0, -40));
    env.pump();
    EXPECT_EQ(music->GetBand(6)->GetKind(), 0) << "peaking";
    EXPECT_EQ(music->GetBand(8)->GetKind(), 2) << "high shelf";
    // Long enough for anything the layout stamped to have gone out: status reads go on meanwhile.
    ASSERT_TRUE(PumpUntil([&] { return Sent() >= from + 6; }));
    for (const testsupport::BoardRequest& r : RequestsFrom(from))
        EXPECT_TRUE(r.block != 1 && r.block != 2) << "an input block went out: block " << int(r.block);
    ui::SetVirtualScreen(screen, workArea);
}

// The board's memory written through its own frames before the program starts.
class BoardValuesTest : public ViewControlsTest {
protected:
    static constexpr int kRoles[12] = {3, 9, 2, 8, 1, 7, 14, 17, 13, 16, 21, 24};

    void Write(testsupport::UsbDspBoard& board, std::uint8_t block, std::uint8_t channel, std::uint8_t unit,
               const testsupport::Bytes& data)
    {
        const testsupport::Bytes frame = testsupport::UsbDspBoard::Frame(testsupport::UsbDspBoard::kWrite, 0, block,
                                                                         channel, unit, data);
        for (std::size_t at = 0; at < frame.size(); at += 64) {
            std::uint8_t report[65] = {};
            std::copy(frame.begin() + at, frame.begin() + std::min(frame.size(), at + 64), report + 1);
            board.ReceiveOutputReport(report);
        }
        while (board.TakeInputReport()) {}
    }

    void SetBoard(std::uint32_t password)
    {
        testsupport::UsbDspBoard& board = PlugBoard().board;
        // The status the board reports between reads agrees with its system items.
        board.SetStatus(100, 0, 6);
        // Item 144: input source 9 (beyond the list), master volume 100, muted, FIR on.
        Write(board, 4, 144, 0, {9, 0, 100, 0, 0, 0, 0, 1});
        testsupport::Bytes roles(kRoles, kRoles + 12);
        roles.insert(roles.end(), {0, 0, 0, 127});
        Write(board, 4, 145, 0, roles);
        // Item 151: second source 2, level 55, then the password.
        Write(board, 4, 151, 0,
              {2, 55, 0, 0, std::uint8_t(password), std::uint8_t(password >> 8), std::uint8_t(password >> 16),
               std::uint8_t(password >> 24)});
        for (int i = 0; i < 12; ++i) {
            const int gain = 40 + 5 * i, delay = 10 * i + 1;
            Write(board, 3, i, 31,
                  {std::uint8_t(i % 2), std::uint8_t(i % 3 == 0), std::uint8_t(gain), 0, std::uint8_t(delay), 0, 0, 0});
            // High pass 120 Hz Bessel 24 dB/Oct, low pass 5000 Hz Butterworth off.
            Write(board, 3, i, 32, {120, 0, 1, 3, 0x88, 0x13, 2, 8});
        }
    }
};

TEST_F(BoardValuesTest, AfterTheAutoConnectTheControlsShowTheBoardsValues)
{
    SetBoard(0);
    ASSERT_TRUE(StartConnected());
    CTarselView* view = View();
    for (int i = 0; i < 12; ++i) {
        const int gain = 40 + 5 * i;
        EXPECT_EQ(Text(Control(8610 + i)), GainText(gain)) << "channel " << i + 1;
        EXPECT_EQ(view->m_gainSliders[i].GetValue(), gain);
        EXPECT_EQ(view->m_soundOn[i].GetCheck(), i % 2 == 1) << i;
        EXPECT_EQ(view->m_polarity[i].GetCheck(), i % 3 == 0) << i;
        EXPECT_EQ(Text(Control(3400 + i)), std::string(RoleNamesCn[kRoles[i]].GetString()));
        const int k = PositionOfRole(kRoles[i]);
        EXPECT_EQ(view->m_positionDelaySpins[k].GetPos(), 10 * i + 1) << "position " << k;
    }
    ExpectPositionsShown(HeldPositions({std::begin(kRoles), std::end(kRoles)}));
    // Channel 1 (FL-Woofer) stays current; its position is the checked one.
    EXPECT_TRUE(view->m_channelButtons[0].GetCheck());
    for (int b = 0; b < 20; ++b) EXPECT_EQ(view->m_positionButtons[b].GetCheck(), 2700 + b == PositionButton(2)) << 2700 + b;
    EXPECT_EQ(view->m_inputSource.GetCurSel(), 6) << "input source 9 is held to the last entry";
    {
        CSingleLock lock(&ModelLock, TRUE);
        EXPECT_EQ(SystemBlock[kSysInputSource], 6);
    }
    EXPECT_EQ(view->m_masterVolumeSlider.GetValue(), 100);
    EXPECT_EQ(Text(Control(2225)), GainText(100));
    EXPECT_FALSE(view->m_masterMute.GetCheck());
    EXPECT_TRUE(view->m_firButton.GetCheck());
    EXPECT_EQ(view->m_auxSource.GetCurSel(), 2);
    EXPECT_EQ(Text(Control(9300)), "55");
    EXPECT_EQ(Text(Control(5500)), "120Hz");
    EXPECT_EQ(Text(Control(5502)), "5000Hz");
    EXPECT_EQ(view->m_crossoverLists[0].GetCurSel(), 1);
    EXPECT_EQ(view->m_crossoverLists[1].GetCurSel(), 3);
    EXPECT_EQ(view->m_crossoverLists[2].GetCurSel(), 2);
    EXPECT_EQ(view->m_crossoverLists[3].GetCurSel(), 8);
    EXPECT_TRUE(view->IsDataUnlocked());
    EXPECT_TRUE(Visible(8610));
    // The input-source list shows its picture, also after the board's status reports.
    EXPECT_EQ(env.pixel(view->m_inputSource.m_hWnd, {1, 1}) & 0xFFFFFF, testsupport::SkinPicture(240).pixel(1, 1) & 0xFFFFFF);
    // The Connect lamp is lit.
    EXPECT_EQ(env.pixel(view->m_connect.m_hWnd, {2, 2}) & 0xFFFFFF, testsupport::SkinPicture(8741).pixel(2, 2) & 0xFFFFFF);
    env.saveSnapshots("main-window-board-values");
}

TEST_F(BoardValuesTest, ALockedBoardHidesTheEditingControls)
{
    SetBoard(123456);
    ASSERT_TRUE(StartConnected());
    CTarselView* view = View();
    EXPECT_FALSE(view->IsDataUnlocked());
    EXPECT_EQ(view->BackgroundId(), 962u);
    for (int id : {2285, 2286, 2287, 2331, 2388, 5500, 5502, 5510, 5511, 5512, 5513, 3415, 3416, 3417, 3418, 2247,
                   1000, 1368, 2103, 2114, 6703, 6714, 8610, 8621, 8650, 8661, 6042, 6053, 1944, 1955, 3400, 3411,
                   5702, 5713})
        EXPECT_FALSE(Visible(id)) << id;
    ExpectPositionsShown({});
    EXPECT_TRUE(Visible(3419)) << "the lock button stays";
    EXPECT_TRUE(Visible(2225));
}

}  // namespace
