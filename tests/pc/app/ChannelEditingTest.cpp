// Channel editing in the main view, driven with injected input on the real view over the real model
// and command queue: selection and links, main values, crossovers and the form's EQ reset, sources,
// speaker roles, the speaker setup and the device model. Frames the view queues are read from the
// queue while SendLock holds the link worker back, and compared with frames built here.
#include "AppTestBase.h"

#include "AppGlobals.h"
#include "CFStatic.h"
#include "ControlMessages.h"
#include "NumEdit.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Filter.h"
#include "LinkState.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "SelectModalDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// ---------------------------------------------------------------- frames as the device reads them

Bytes Frame(BYTE type, int slot, int block, int item, int unit, int link, const void* data, int n)
{
    // The header is fourteen bytes: four sync bytes, seven address bytes, a zero, and the payload
    // length with its low byte first. An 8-byte payload therefore carries length bytes 8 and 0 and
    // makes a frame of 14 + 8 + 2 = 24 bytes.
    Bytes f = {0xA2, 0xA2, 0xA2, 0xA3, type, static_cast<BYTE>(DeviceId), static_cast<BYTE>(slot),
               static_cast<BYTE>(block), static_cast<BYTE>(item), static_cast<BYTE>(unit), static_cast<BYTE>(link), 0,
               static_cast<BYTE>(n & 0xFF), static_cast<BYTE>(n >> 8)};
    const auto* bytes = static_cast<const BYTE*>(data);
    f.insert(f.end(), bytes, bytes + n);
    BYTE check = 0;
    // The check byte is the XOR of everything after the sync bytes, so it starts at index 4 and
    // covers the address, the length and the payload. It has to be computed before it is appended,
    // and the closing 0xAA lies outside it.
    for (std::size_t i = 4; i < f.size(); ++i) check ^= f[i];
    f.push_back(check);
    f.push_back(0xAA);
    return f;
}

// A system item write: item 144 = system bytes 0..7, 145 = 8..23, 151 = aux 16..23 + identity 0..7,
// 64 = the global limiter block.
Bytes SystemWrite(int item)
{
    BYTE data[16] = {};
    // An item not listed in the switch leaves n at 0 and gives a frame with no payload. The bytes
    // come from the live model at the moment of the call, so a test builds its expected frame
    // after the edit, or before it when it wants the old content.
    int n = 0;
    switch (item) {
    case 64: std::memcpy(data, GlobalLimiterBlock, 8), n = 8; break;
    case 144: std::memcpy(data, SystemBlock, 8), n = 8; break;
    case 145: std::memcpy(data, SystemBlock + 8, 16), n = 16; break;
    case 151:
        std::memcpy(data, AuxSettingsBlock + 16, 8);
        // Item 151 joins two separate blocks in one 16-byte payload, so a change of either half
        // sends the other half along as it stands at that moment.
        std::memcpy(data + 8, DeviceIdentity, 8);
        n = 16;
        break;
    }
    return Frame(0xB3, 0, 4, item, 0, 0, data, n);
}

// True when another channel carries the same group id. An unlinked channel has its own index as
// its id, so for it the loop finds no match. The result becomes the link byte, 0 or 1, of a
// whole-block frame.
bool SharesGroup(int channel)
{
    for (int i = 0; i < kOutputChannels; ++i)
        if (i != channel && LinkGroupIds[i] == LinkGroupIds[channel]) return true;
    return false;
}

// The whole working block of a channel; muted: as it goes while its channel is muted.
Bytes ChannelBlock(int channel, bool muted = false)
{
    // The image is a copy, so clearing its output-on flag for a muted frame leaves the working
    // preset as it was.
    OutputChannelImage image = CurrentPreset.outputs[channel];
    if (muted) image.outputOn = 0;
    return Frame(0xB3, 0, 3, channel, 0, SharesGroup(channel), &image, sizeof image);
}

// The main unit (31) of a channel with the given output-on flag.
Bytes MainUnit(int channel, BYTE on)
{
    BYTE unit[8];
    // Units are 8 bytes wide, so unit 31 starts at 31 * 8 = 248 in the channel image. Its first
    // byte is the output-on flag, which is replaced here; the other seven go out as the preset
    // holds them. The link byte stays 0 even for a linked channel.
    std::memcpy(unit, reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[channel]) + 248, 8);
    unit[0] = on;
    return Frame(0xB3, 0, 3, channel, 31, 0, unit, 8);
}

// Frames are compared as text so that a failed expectation prints readable bytes. A cell needs two
// digits, a space and the closing zero, which is exactly the four characters of the buffer.
std::string Hex(const Bytes& b)
{
    std::string s;
    char cell[4];
    for (BYTE x : b) {
        std::snprintf(cell, sizeof cell, "%02X ", x);
        s += cell;
    }
    return s;
}

// Holds the link worker back (it takes SendLock for every exchange) and reads what the view queues.
class QueueWatch {
public:
    // Members are initialised in the order they are declared, so SendLock is held before the queue
    // is counted. With the order reversed, the worker could take a frame in between and start_
    // would point past the first new one. The lock is released with the object, so the scope of a
    // watch decides when the worker may go on sending.
    explicit QueueWatch(CKTVCommand& channel) : channel_(channel), lock_(&SendLock, TRUE), start_(channel.GetCount()) {}
    // Copies the frames added since construction and leaves the queue alone. A test can therefore
    // call it again later and gets the earlier frames at the same indices, with the newer ones
    // behind them.
    std::vector<Bytes> Frames() const
    {
        std::vector<Bytes> frames;
        for (int i = start_; i < channel_.GetCount(); ++i) {
            CSendData* f = channel_.GetAt(i);
            frames.emplace_back(f->GetBuffer(), f->GetBuffer() + f->GetLength());
        }
        return frames;
    }
    // k counts from the first frame queued under this watch, as the indices of Frames() do, not
    // from the head of the queue.
    int AckNotify(int k) const { return channel_.GetAt(start_ + k)->GetAckNotify(); }

private:
    CKTVCommand& channel_;
    CSingleLock lock_;
    int start_;
};

void ExpectFrames(const std::vector<Bytes>& got, const std::vector<Bytes>& want)
{
    // A differing count ends this helper before the loop could index past the shorter list. It
    // does not end the calling test, which goes on with its next statement.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(Hex(got[i]), Hex(want[i])) << "frame " << i;
}

class ChannelEditing : public testsupport::AppTestBase {
protected:
    // The language and the delay unit are globals that tests here change. They go back to Chinese
    // and milliseconds so that the next test does not inherit them.
    void TearDown() override
    {
        LanguageFlag = 1;
        LanguageMirror = 1;
        DelayUnit = 0;
    }

    CTarselView& V() const { return *View(); }
    CKTV_OutData& Out(int channel) const { return *V().Model()->GetOutput(channel); }
    HWND Item(int id) const
    {
        // A missing control gives nullptr, not a crash, and Click reports that as a failure with
        // the id.
        CWnd* w = V().GetDlgItem(id);
        return w ? w->m_hWnd : nullptr;
    }
    // A real click on a control; then time enough that the next one is no double click.
    void Click(int id)
    {
        // These assertions return from Click alone, so a test with an absent or hidden control
        // continues without the click. A hidden control counts as a failure because a user could
        // not reach it.
        ASSERT_NE(Item(id), nullptr) << id;
        ASSERT_TRUE(::IsWindowVisible(Item(id))) << id;
        env.click(Item(id), {4, 4});
        env.advance(600);
        env.pump();
    }
    // The notification a button sends when clicked, for buttons the form draws without pictures.
    void Command(int id)
    {
        // Sends the id with BN_CLICKED in the high word and the button's handle, as a button does
        // to its parent. It bypasses hit testing and visibility, so unlike Click it proves nothing
        // about whether the button can be reached.
        V().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
        env.pump();
    }
    // Types text into a numeric edit and commits it with Enter.
    void Type(int id, const std::string& text)
    {
        // The click gives the edit the focus; without it the keys would go to whichever control
        // had it before.
        Click(id);
        for (char c : text) {
            // Qt's key codes for digits and the point equal their character codes, so these pass
            // through. Letters have codes for the capitals only: 'm' becomes Key_A + 12, which is
            // Key_M, while the text sent with it stays in lower case.
            int key = c;
            if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
            else if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c - 'A');
            env.pressKey(key, QString(QChar(c)));
        }
        env.pressKey(Qt::Key_Return);
        env.pump();
    }
    // Types the text an index shows as in a numeric edit.
    void TypeIndex(int id, int index)
    {
        // The edit itself formats the index, so tests can speak in model values and need not know
        // the unit or decimals on show. The cast holds only for ids whose control is a CNumEdit.
        auto* edit = static_cast<CNumEdit*>(V().GetDlgItem(id));
        Type(id, edit->FormatIndex(index).str());
    }
    // Starts against the simulated board and leaves the form unlocked (the board's memory holds a
    // pattern, which reads as a lock password).
    bool StartOnline()
    {
        if (!StartConnected()) return false;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // Four zero bytes mean no password, and the form shows its editing controls again. The
            // lock ends with this block, before the refresh, so the refresh runs without ModelLock
            // held here.
            std::memset(&AuxSettingsBlock[kAuxLockPassword], 0, 4);
        }
        V().RefreshAllControls();
        env.pump();
        return true;
    }
    void SetRoles(const std::vector<int>& roles)
    {
        {
            CSingleLock lock(&ModelLock, TRUE);
            // Channels beyond the end of the list get role 0, so {3} gives channel 0 role 3 and
            // clears the others. A test thus states the whole assignment and no role is left over
            // from start-up.
            for (int i = 0; i < kOutputChannels; ++i)
                SystemBlock[kSysRoles + i] = static_cast<BYTE>(i < static_cast<int>(roles.size()) ? roles[i] : 0);
        }
        V().RefreshAllControls();
        env.pump();
    }
    // Gives each channel EQ, gain and mode of its own, so that a copy shows.
    void MakeChannelsDistinct()
    {
        // Channel 4 gets gain 38, band gain code 140, frequency 400 and mode 0; channel 5 gets 45,
        // 150, 450 and 1. The mode alternates so that the two sides of an even/odd pair differ in
        // it as well.
        for (int i = 0; i < kOutputChannels; ++i) {
            CKTV_OutData& out = Out(i);
            out.SetGain(10 + 7 * i);
            out.GetBand(3)->SetGainCode(100 + 10 * i);
            out.GetBand(3)->SetFreq(200 + 50 * i, TRUE);
            out.SetGeqMode(i % 2);
        }
    }
    // Runs a modal dialog the view opens with these steps, one per idle moment.
    void WhenModal(std::vector<std::function<void()>> steps)
    {
        // Steps must be queued before the click or message that opens the dialog, because that
        // call does not return until the dialog closes. For the same reason the last step has to
        // close it.
        for (auto& step : steps) env.whenIdle(step);
    }
    // The active modal dialog's control (the dialog is the active top-level window).
    static HWND DialogItem(int id) { return ::GetDlgItem(::GetActiveWindow(), id); }
    void ClickInDialog(int id)
    {
        // The control is looked up when the step runs, since no dialog exists yet when the step is
        // queued.
        HWND control = DialogItem(id);
        ASSERT_NE(control, nullptr) << id;
        env.click(control, {4, 4});
        env.advance(600);
    }
    // The default speaker setup: FL/FR woofer, midrange, tweeter, rear woofer and tweeter pairs,
    // centre and subwoofer.
    const std::vector<int> kSetupRoles = {3, 9, 2, 8, 1, 7, 14, 17, 13, 16, 21, 24};
};

// ================================================================ selection and linking

TEST_F(ChannelEditing, FindChannelByRoleTakesTheFirstOfAPositionOrTheLastOfARole)
{
    ASSERT_TRUE(Start());
    struct Row {
        std::vector<int> roles;
        int asked, channel;
    };
    // The rows with a group put another member ahead of the role asked for. With {0, 0, 6, 5, 3}
    // and role 3, channel 2 wins through its 6 although channel 4 holds exactly 3, so position in
    // the channel order counts and not the exact match.
    const Row rows[] = {
        {{0, 4, 1, 0}, 1, 1},        // role 1 stands for 1 or 4: the first of either
        {{0, 0, 6, 5, 3}, 3, 2},     // 3, 5 or 6
        {{10, 7}, 7, 0},             // 7 or 10
        {{0, 12, 11, 9}, 9, 1},      // 9, 11 or 12
        {{15, 14}, 14, 0},           // 14 or 15
        {{0, 0, 18, 17}, 17, 2},     // 17 or 18
        {{22, 0, 22, 0}, 22, 2},     // any other: the last channel with exactly that role
        {{4, 0, 0}, 4, 0},           // 4 alone is no group: exactly 4
        {{1, 2, 3}, 24, -1},         // nobody holds it
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26}, 26, 11},
    };
    for (const Row& row : rows) {
        SetRoles(row.roles);
        // The answer is a channel index, or -1 when no channel holds a fitting role, so callers
        // have to check it before using it as an index.
        EXPECT_EQ(V().FindChannelByRole(row.asked), row.channel) << "role " << row.asked;
    }
}

// The selector of channel c has id 6703 + c. Re-selecting by click and by method differ: the click
// handler returns early for the current channel, while SelectChannel reloads the form from the
// model.
TEST_F(ChannelEditing, SelectorsChooseChannelsAndTheCurrentOneDoesNothing)
{
    ASSERT_TRUE(Start());
    Click(6703 + 3);
    EXPECT_EQ(CurrentChannel, 3);
    EXPECT_EQ(V().SelectedChannel, 3);
    EXPECT_TRUE(V().m_channelButtons[3].GetCheck());
    EXPECT_FALSE(V().m_channelButtons[0].GetCheck());

    // Change the crossover behind the form's back: a click on the current selector does not
    // re-select (the form keeps its value), SelectChannel itself does.
    const int shown = V().m_hpfSpin.GetPos();
    // Takes whichever of 300 and 400 is not on show, so that the form and the model are sure to
    // disagree. Otherwise the check after the click could pass even if the form had been reloaded.
    Out(3).GetHpf()->SetFreq(shown == 300 ? 400 : 300, TRUE);
    Click(6703 + 3);
    EXPECT_EQ(V().m_hpfSpin.GetPos(), shown);
    V().SelectChannel(3);
    EXPECT_EQ(V().m_hpfSpin.GetPos(), Out(3).GetHpf()->GetFreq());
}

TEST_F(ChannelEditing, PositionButtonsChooseTheChannelOfTheirRole)
{
    ASSERT_TRUE(Start());
    // Channel 1 holds 4 and channel 3 holds 1, so the tweeter button has two candidates and takes
    // the lower index. Channels 4 and 11 both hold 22, and there the higher index wins. These are
    // the two search rules of FindChannelByRole, reached through the buttons.
    SetRoles({0, 4, 0, 1, 22, 0, 0, 0, 0, 0, 0, 22});
    Click(2700); // FL tweeter position: roles 1 and 4, the first channel with either
    EXPECT_EQ(CurrentChannel, 1);
    Click(2712); // L-Subwoofer: the last channel with it
    EXPECT_EQ(CurrentChannel, 11);
}

// Buttons of positions 0..5 lie out of id order on the car (2700, 2702, 2704 front left, 2701,
// 2703, 2705 front right): only the buttons and delay edits of held positions show, and a click
// on one chooses its channel.
TEST_F(ChannelEditing, OnlyTheButtonsOfHeldPositionsShow)
{
    ASSERT_TRUE(Start());
    // Buttons and edits number the same positions differently. Front left roles 1, 2, 3 have
    // buttons 2700, 2702, 2704 but edits 2580, 2581, 2582; front right roles 7, 8, 9 have buttons
    // 2701, 2703, 2705 and edits 2583, 2584, 2585. A shared offset for both would fail in the
    // first three cases.
    const struct {
        std::vector<int> roles;
        std::vector<int> buttons, edits;
    } cases[] = {
        {{3}, {2704}, {2582}},                           // FL woofer
        {{0, 7}, {2701}, {2583}},                        // FR tweeter
        {{2, 9, 0, 8}, {2702, 2705, 2703}, {2581, 2585, 2584}},
        {{13, 1}, {2706, 2700}, {2586, 2580}},
    };
    for (const auto& c : cases) {
        SetRoles(c.roles);
        // Twenty ids are checked in both ranges, so a control that shows without its role being
        // held fails as surely as one that is missing.
        for (int k = 0; k < 20; ++k) {
            const bool button = std::count(c.buttons.begin(), c.buttons.end(), 2700 + k) == 1;
            const bool edit = std::count(c.edits.begin(), c.edits.end(), 2580 + k) == 1;
            EXPECT_EQ(::IsWindowVisible(Item(2700 + k)) != 0, button) << 2700 + k << " with role " << c.roles.back();
            EXPECT_EQ(::IsWindowVisible(Item(2580 + k)) != 0, edit) << 2580 + k << " with role " << c.roles.back();
        }
        for (std::size_t b = 0; b < c.buttons.size(); ++b) {
            Click(c.buttons[b]);
            // Goes back from the chosen channel to its role and from there to a button id. It must
            // arrive at the button that was clicked, which ties the two mappings together.
            EXPECT_EQ(CTarselView::RoleToPositionButton(CTarselView::RoleOfChannel(CurrentChannel)), c.buttons[b]);
        }
    }
}

// Curve toggles have id 2103 + channel. The states are compared with what was found at the start,
// so the test does not depend on which curves are drawn by default.
TEST_F(ChannelEditing, CurveTogglesKeepOtherChannelsDrawn)
{
    ASSERT_TRUE(Start());
    V().SelectChannel(0);
    env.pump();
    const int before = CurveVisible[4];
    Click(2103 + 4);
    EXPECT_EQ(CurveVisible[4] != 0, before == 0);
    EXPECT_EQ(V().m_curveButtons[4].GetCheck() != 0, CurveVisible[4] != 0);
    Click(2103 + 4);
    EXPECT_EQ(CurveVisible[4] != 0, before != 0);

    const int current = CurveVisible[0];
    Click(2103 + 0);
    EXPECT_EQ(CurveVisible[0], current) << "the current channel's toggle does nothing";
}

class PairLinkSides : public ChannelEditing, public ::testing::WithParamInterface<int> {};

// The dialog chooses which side is the reference, and linking overwrites the other side. With the
// left side, channel 5 takes channel 4's gain of 38 and loses its own 45; with the right side,
// channel 4 takes 45.
TEST_P(PairLinkSides, CopiesEachReferenceIntoItsPartnerAndSendsOneBlockPerCopy)
{
    const int side = GetParam(); // 0: left copied from, 1: right
    ASSERT_TRUE(StartOnline());
    SetRoles(kSetupRoles);
    MakeChannelsDistinct();
    V().SelectChannel(4);
    env.pump();
    // Pairs of the setup by channel (left, right): FL-Tweeter/FR-Tweeter 4/5, FL-Mid/FR-Mid 2/3,
    // FL-Woofer/FR-Woofer 0/1, RL-M&WF/RR-M&WF 6/7, RL-Tweeter/RR-Tweeter 8/9, in pair-table order.
    const int pairs[][2] = {{4, 5}, {2, 3}, {0, 1}, {8, 9}, {6, 7}};
    // The values are saved before linking because the copy overwrites one channel of each pair;
    // afterwards there would be nothing left to compare with.
    struct Kept {
        int gain, bandGain, bandFreq, geq;
    } reference[kOutputChannels];
    for (int i = 0; i < kOutputChannels; ++i)
        reference[i] = {Out(i).GetGain(), Out(i).GetBand(3)->GetGainCode(), Out(i).GetBand(3)->GetFreq(),
                        Out(i).GetGeqMode()};

    QueueWatch watch(V().Channel());
    // Button 2421 picks the right side and 2418 confirms. For the left side the first step does
    // nothing, which also shows that left is the dialog's preset choice.
    WhenModal({[&] {
        if (side) ClickInDialog(2421);
    }, [&] { ClickInDialog(2418); }});
    Click(2247);
    EXPECT_TRUE(V().m_linkButtons[0].GetCheck());
    EXPECT_TRUE(V().PairsLinked);

    std::vector<Bytes> want;
    for (const auto& pair : pairs) {
        const int from = pair[side], to = pair[1 - side];
        // A copied channel takes the index of its reference as group id, so the id tells the
        // direction of the copy as well as the membership.
        EXPECT_EQ(LinkGroupIds[to], from);
        EXPECT_EQ(Out(to).GetGain(), reference[from].gain) << to;
        EXPECT_EQ(Out(to).GetBand(3)->GetGainCode(), reference[from].bandGain) << to;
        EXPECT_EQ(Out(to).GetBand(3)->GetFreq(), reference[from].bandFreq) << to;
        EXPECT_EQ(Out(to).GetGeqMode(), reference[from].geq) << to;
        // The expected block is built after the click, when the preset already holds the copied
        // values and the new group ids. Built earlier it would carry the old settings and a link
        // byte of 0.
        want.push_back(ChannelBlock(to));
    }
    // Channels 10 and 11 (centre, subwoofer) stay alone and unchanged.
    EXPECT_EQ(Out(10).GetGain(), reference[10].gain);
    // The order of the frames is part of the check: the blocks must follow the pair list above,
    // with the rear tweeters 8/9 ahead of 6/7.
    ExpectFrames(watch.Frames(), want);
    // Both selectors of the current pair show.
    EXPECT_TRUE(V().m_channelButtons[4].GetCheck());
    EXPECT_TRUE(V().m_channelButtons[5].GetCheck());
    env.saveSnapshots(std::string("ChannelEditing-pairs-linked-") + (side ? "right" : "left"));
}

INSTANTIATE_TEST_SUITE_P(Sides, PairLinkSides, ::testing::Values(0, 1));

// The board takes a linked copy's blocks one by one; the transfer window shows from the last block's
// queueing until the board has answered it.
TEST_F(ChannelEditing, PairLinkCopyShowsTheTransferWindowUntilTheBoardTookTheLastBlock)
{
    ASSERT_TRUE(StartOnline());
    SetRoles(kSetupRoles);
    MakeChannelsDistinct();
    ASSERT_NE(BusyPopup, nullptr);
    // The handle is kept because the window is only shown and hidden, so the same handle serves
    // for the checks before, during and after the transfer.
    const HWND popup = BusyPopup->m_hWnd;
    EXPECT_FALSE(::IsWindowVisible(popup));
    {
        QueueWatch watch(V().Channel()); // the worker waits for the send lock: nothing goes out yet
        WhenModal({[&] { ClickInDialog(2418); }});
        Click(2247);
        // Five pairs give five blocks. Index 2 below is the third of them, the copy between
        // channels 0 and 1, after 4/5 and 2/3.
        ASSERT_EQ(watch.Frames().size(), 5u);
        EXPECT_NE(watch.AckNotify(2), 0) << "the pair of channels 0 and 1 ends the group";
        EXPECT_TRUE(::IsWindowVisible(popup));
        EXPECT_EQ(BulkTransferActive, 1);
        env.saveSnapshots("pair-link-transfer-window");
    }
    // The watch has gone out of scope, so the worker can take SendLock and exchange the frames
    // with the board. Waiting inside the block above would not end, since nothing could be sent
    // there.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(popup); }));
    EXPECT_EQ(BulkTransferActive, 0);
    EXPECT_TRUE(::IsWindowEnabled(V().m_hWnd));
}

// Without a connection the link still works on the model: channel 5 gets channel 4's gain, but no
// frame is queued that would wait for a device.
TEST_F(ChannelEditing, PairLinkOfflineCopiesButQueuesNothingAndUnlinksWithoutSending)
{
    ASSERT_TRUE(Start());
    SetRoles(kSetupRoles);
    MakeChannelsDistinct();
    const int gain4 = Out(4).GetGain();
    {
        QueueWatch watch(V().Channel());
        WhenModal({[&] { ClickInDialog(2418); }});
        Click(2247);
        EXPECT_EQ(Out(5).GetGain(), gain4);
        EXPECT_TRUE(watch.Frames().empty());
    }
    // While linked the role buttons open no menu.
    int menus = 0;
    // The hook stands in for the popup menu and counts its openings. Returning 0 means that
    // nothing was chosen, so opening the menu changes no role.
    drivers->popupMenu = [&](const ui::PopupMenuRequest&) {
        ++menus;
        return UINT{0};
    };
    Click(3400);
    EXPECT_EQ(menus, 0);

    // A second click on a checked link button unlinks at once without a dialog, so no modal steps
    // are queued here.
    Click(2247);
    EXPECT_FALSE(V().m_linkButtons[0].GetCheck());
    EXPECT_FALSE(V().PairsLinked);
    // Unlinking gives each channel its own index as group id again, the state in which SharesGroup
    // finds no partner. The role button opens its menu after that.
    for (int i = 0; i < kOutputChannels; ++i) EXPECT_EQ(LinkGroupIds[i], i);
    Click(3400);
    EXPECT_EQ(menus, 1);
}

// A pair needs both its left and its right role. Here 1, 2 and 3 have no counterpart 7, 8 or 9,
// and 24 has none at all, so confirming the dialog ends in a message and the button has to drop
// its check.
TEST_F(ChannelEditing, PairLinkWithoutPairsSaysSoAndStaysUnchecked)
{
    ASSERT_TRUE(Start());
    SetRoles({1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 24}); // left roles only
    WhenModal({[&] { ClickInDialog(2418); }});
    Click(2247);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "无通道可以联调");
    EXPECT_FALSE(V().m_linkButtons[0].GetCheck());
    for (int i = 0; i < kOutputChannels; ++i) EXPECT_EQ(LinkGroupIds[i], i);

    // A cancelled dialog changes nothing either.
    SetRoles(kSetupRoles);
    // Button 2419 cancels. The message count stays at 1, which shows that cancelling does not
    // reach the search for pairs.
    WhenModal({[&] { ClickInDialog(2419); }});
    Click(2247);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(V().m_linkButtons[0].GetCheck());
}

// The button for channels 5 and 6 shows with model 1 and is hidden with model 0. Changing to model
// 0 therefore has to dissolve the link too, as the user would have no button left to do it.
TEST_F(ChannelEditing, ChannelFiveSixLinkAndTheFirstModelUnlinksIt)
{
    ASSERT_TRUE(Start());
    MakeChannelsDistinct();
    V().ApplyModelSelection(1);
    env.pump();
    ASSERT_TRUE(::IsWindowVisible(Item(2249)));
    V().SelectChannel(4);
    // Taken before linking: the right side is chosen, so channel index 4 must end with this gain
    // of 45 instead of its own 38.
    const int gain5 = Out(5).GetGain();
    WhenModal({[&] { ClickInDialog(2421); }, [&] { ClickInDialog(2418); }});
    Click(2249);
    EXPECT_EQ(LinkGroupIds[4], 5) << "channel 5 (index 4) copies channel 6";
    EXPECT_EQ(Out(4).GetGain(), gain5);
    EXPECT_TRUE(V().m_linkButtons[2].GetCheck());
    EXPECT_TRUE(V().m_channelButtons[4].GetCheck());
    EXPECT_TRUE(V().m_channelButtons[5].GetCheck());

    V().ApplyModelSelection(0);
    env.pump();
    EXPECT_FALSE(::IsWindowVisible(Item(2249)));
    EXPECT_FALSE(V().m_linkButtons[2].GetCheck());
    EXPECT_EQ(LinkGroupIds[4], 4);
    EXPECT_EQ(LinkGroupIds[5], 5);
    EXPECT_TRUE(V().m_channelButtons[4].GetCheck()) << "the current channel stays chosen";
    EXPECT_FALSE(V().m_channelButtons[5].GetCheck());
}

// ================================================================ main values

TEST_F(ChannelEditing, SecondMuteRowWithEveryChannelMutedSwitchesAllOn)
{
    ASSERT_TRUE(Start());
    // Mutes all channels but the last, one at a time. Looking at the next channel after each
    // command shows that a command mutes its own channel alone, up to the point where one channel
    // is left on.
    for (int i = 0; i < kOutputChannels - 1; ++i) {
        Command(5702 + i);
        EXPECT_EQ(Out(i).GetOutputOn(), 0) << i;
        EXPECT_FALSE(V().m_soundOn[i].GetCheck()) << i;
        EXPECT_EQ(Out(i + 1).GetOutputOn(), 1) << i + 1;
    }
    // Muting the last channel still on would silence everything, and instead of that all channels
    // are switched on. The two button rows then differ: the sound-on buttons follow the model,
    // while the mute row is checked throughout.
    Command(5702 + 11);
    for (int i = 0; i < kOutputChannels; ++i) {
        EXPECT_EQ(Out(i).GetOutputOn(), 1) << i;
        EXPECT_TRUE(V().m_soundOn[i].GetCheck()) << i;
        EXPECT_TRUE(V().m_muteRow[i].GetCheck()) << "the mute row keeps its checks";
    }
}

TEST_F(ChannelEditing, SoundOnButtonTogglesTheChannel)
{
    ASSERT_TRUE(Start());
    const int on = Out(2).GetOutputOn();
    Click(6042 + 2);
    EXPECT_EQ(Out(2).GetOutputOn(), on ? 0 : 1);
    EXPECT_EQ(V().m_soundOn[2].GetCheck() != 0, on == 0);
}

// Linking goes through SetLinkGroup directly, so no dialog is needed. The slider of channel 4 must
// then carry over to the model, the edit and the slider of channel 5.
TEST_F(ChannelEditing, LinkedGainSliderMovesEveryMembersEditAndSlider)
{
    ASSERT_TRUE(Start());
    V().SetLinkGroup(4, 5);
    env.pump();
    const int before = V().m_gainSliders[4].GetValue();
    // The wheel turns downwards above 60 and upwards otherwise, so the move cannot be lost at an
    // end of the range, whatever value the slider starts from.
    env.wheel(Item(8650 + 4), {5, 20}, before > 60 ? -120 : 120);
    env.pump();
    const int after = V().m_gainSliders[4].GetValue();
    ASSERT_NE(after, before);
    EXPECT_EQ(Out(4).GetGain(), after);
    EXPECT_EQ(Out(5).GetGain(), after);
    EXPECT_EQ(V().m_gainSpins[4].GetPos(), after);
    EXPECT_EQ(V().m_gainSpins[5].GetPos(), after);
    EXPECT_EQ(V().m_gainSliders[5].GetValue(), after);
    EXPECT_EQ(::GetFocus(), Item(8610 + 4)) << "a finished move gives the gain edit the focus";
}

// The two ways to set the volume reach the device differently. The slider marks the system item as
// pending and queues nothing, while a typed value queues one write of item 144.
TEST_F(ChannelEditing, MasterVolumeSliderLeavesItToThePollerWhileTypingQueuesOnce)
{
    ASSERT_TRUE(StartOnline());
    // The volume is a 16-bit signed value inside a byte block, so it is copied out and not read
    // through a cast pointer. The lock is needed because the link worker runs at the same time.
    const auto volume = [] {
        CSingleLock lock(&ModelLock, TRUE);
        std::int16_t v;
        std::memcpy(&v, &SystemBlock[kSysMasterVolume], 2);
        return int(v);
    };
    {
        QueueWatch watch(V().Channel());
        // Cleared first, so that the 1 expected further down must come from the slider and cannot
        // be left from start-up.
        SystemItemPending = 0;
        const int before = volume();
        env.wheel(Item(2227), {30, 8}, before > 60 ? -120 : 120);
        env.pump();
        EXPECT_NE(volume(), before);
        EXPECT_EQ(V().m_masterVolumeSpin.GetPos(), volume());
        EXPECT_EQ(SystemItemPending.load(), 1);
        EXPECT_TRUE(V().m_masterMute.GetCheck());
        EXPECT_TRUE(watch.Frames().empty());
    }
    {
        QueueWatch watch(V().Channel());
        // Picks a value other than the current one, since committing an unchanged value queues
        // nothing, as the end of this block shows.
        const int typed = volume() == 37 ? 38 : 37;
        TypeIndex(2225, typed);
        EXPECT_EQ(volume(), typed);
        EXPECT_EQ(V().m_masterVolumeSlider.GetValue(), typed);
        ExpectFrames(watch.Frames(), {SystemWrite(144)});
        TypeIndex(2225, typed);
        EXPECT_EQ(watch.Frames().size(), 1u) << "the same value again queues nothing";
    }
}

TEST_F(ChannelEditing, MasterVolumeOfflineQueuesNothing)
{
    ASSERT_TRUE(Start());
    QueueWatch watch(V().Channel());
    TypeIndex(2225, 42);
    std::int16_t v;
    std::memcpy(&v, &SystemBlock[kSysMasterVolume], 2);
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(watch.Frames().empty());
}

TEST_F(ChannelEditing, FormatDelayInEachUnitAndLanguage)
{
    ASSERT_TRUE(Start());
    struct Row {
        int unit, steps, language;
        const char* text;
    };
    // 48 steps make one millisecond, so 2646 steps are 2646 / 48 = 55.125. In centimetres a
    // millisecond counts as 34.60, and 55.125 * 34.60 = 1907.325 is shown as 1907.32. Language 1
    // changes the unit name alone, not the number or its decimals.
    const Row rows[] = {
        {0, 0, 0, "0.000MS"},       {0, 0, 1, "0.000毫秒"},     {0, 48, 0, "1.000MS"},
        {1, 48, 0, "13.62INCH"},    {2, 48, 0, "34.60CM"},      {0, 2646, 0, "55.125MS"},
        {1, 2646, 0, "750.72INCH"}, {2, 2646, 0, "1907.32CM"},  {1, 2646, 1, "750.72英寸"},
        {2, 48, 1, "34.60厘米"},
    };
    for (const Row& row : rows) {
        // FormatDelay takes the unit and the language from these globals, so both must be set
        // before the call.
        DelayUnit = row.unit;
        LanguageFlag = row.language;
        EXPECT_EQ(V().FormatDelay(row.steps).str(), row.text) << row.unit << " " << row.steps;
    }
}

TEST_F(ChannelEditing, DelayUnitButtonsSwitchOnlyTheEighteenPositionEdits)
{
    ASSERT_TRUE(Start());
    SetRoles({1, 7, 25, 26});
    Click(2286);
    EXPECT_EQ(DelayUnit, 1);
    for (int k = 0; k < 18; ++k) EXPECT_EQ(V().m_positionDelayEdits[k].GetFormat(), 1) << 2580 + k;
    // Edits 18 and 19 keep a format of their own whatever unit is chosen. The value is read here
    // and not written as a constant, and has to survive the second unit change as well.
    const int kept = V().m_positionDelayEdits[18].GetFormat();
    EXPECT_NE(kept, 1);
    EXPECT_EQ(V().m_positionDelayEdits[19].GetFormat(), kept);
    Click(2287);
    EXPECT_EQ(V().m_positionDelayEdits[0].GetFormat(), 2);
    EXPECT_EQ(V().m_positionDelayEdits[18].GetFormat(), kept);
    EXPECT_TRUE(V().m_delayUnit[2].GetCheck());
    EXPECT_FALSE(V().m_delayUnit[1].GetCheck());
}

// Spin 3 belongs to role 7, which channel 2 holds. Setting its position to 96, or 2 ms, must reach
// channel 2 although channel 0 is current, and must make channel 2 current.
TEST_F(ChannelEditing, PositionDelaySpinSetsTheChannelOfItsRoleAndChoosesIt)
{
    ASSERT_TRUE(Start());
    SetRoles({0, 0, 7});
    V().SelectChannel(0);
    V().m_positionDelaySpins[3].SetPos(96);
    // SetPos moves the spin without telling the view, so the notification with id 2610 + 3 is sent
    // by hand.
    V().SendMessage(WM_COMMAND, MAKEWPARAM(2613, 0), reinterpret_cast<LPARAM>(Item(2613)));
    env.pump();
    EXPECT_EQ(Out(2).GetDelay(), 96);
    EXPECT_EQ(CurrentChannel, 2);
}

TEST_F(ChannelEditing, ListeningPositionIsSentOnceAndShowsItsDelaysAndLabel)
{
    ASSERT_TRUE(StartOnline());
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Starts from position 0, so that choosing 2 is a real change; choosing the position
        // already held sends nothing.
        PositionModeBlock[kPositionSelected] = 0;
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 6; ++i) {
                // The block holds four rows of six 16-bit delays, 12 bytes a row. Position 2,
                // delay 3 lies at 2 * 12 + 2 * 3 = 30 and holds 48 * 3 + 3 = 147. No value occurs
                // twice, so a wrong row or column shows.
                const std::int16_t d = static_cast<std::int16_t>(48 * (p + 1) + i);
                std::memcpy(&PositionModeBlock[p * 12 + 2 * i], &d, 2);
            }
    }
    LanguageFlag = 0;
    QueueWatch watch(V().Channel());
    V().SelectListeningPosition(2, TRUE);
    env.pump();
    EXPECT_EQ(PositionModeBlock[kPositionSelected], 2);
    ExpectFrames(watch.Frames(), {SystemWrite(64)});
    for (int i = 0; i < 6; ++i) {
        CString text;
        V().m_positionDelayTexts[i].GetWindowText(text);
        EXPECT_EQ(text.str(), V().FormatDelay(144 + i).str()) << i;
        EXPECT_EQ(V().m_positionDelaySpins[i].GetPos(), 144 + i) << i;
    }
    EXPECT_TRUE(V().m_listeningPositions[2].GetCheck());
    EXPECT_FALSE(V().m_listeningPositions[0].GetCheck());

    // Two calls that must send nothing: the position already chosen, and another one without
    // apply. The second must also leave the stored position at 2.
    V().SelectListeningPosition(2, TRUE);
    V().SelectListeningPosition(1, FALSE);
    EXPECT_EQ(watch.Frames().size(), 1u) << "the same index or no apply queues nothing";
    EXPECT_EQ(PositionModeBlock[kPositionSelected], 2);

    struct Label {
        int index, language;
        const char* text;
    };
    // The doubled ampersand is how a Windows label writes a single visible one; the window text
    // keeps both characters, so the comparison has both.
    const Label labels[] = {{0, 1, "前左"},       {1, 1, "前中置"},     {2, 1, "前右"},       {3, 1, "后中置"},
                            {0, 0, "L&&Front"}, {1, 0, "C&&Front"}, {2, 0, "R&&Front"}, {3, 0, "C&&Rear"}};
    for (const Label& l : labels) {
        LanguageFlag = l.language;
        V().ShowPositionLabel(l.index);
        CString text;
        V().m_positionModeLabel.GetWindowText(text);
        EXPECT_EQ(text.str(), l.text);
    }
    // An index above 3 leaves the label as it was, so the text from the last row of the table is
    // still there.
    V().ShowPositionLabel(4);
    CString text;
    V().m_positionModeLabel.GetWindowText(text);
    EXPECT_EQ(text.str(), "C&&Rear") << "no label above 3";
}

// ================================================================ crossovers and the EQ reset

TEST_F(ChannelEditing, HighPassAboveLowPassIsHeldToIt)
{
    // The two filters limit each other. Typing 5000 for the high pass stops at the low pass of
    // 1000. Both then stand at 1000, and typing 50 for the low pass stops at the high pass, so it
    // stays at 1000.
    ASSERT_TRUE(Start());
    V().SelectChannel(0);
    Out(0).GetLpf()->SetFreq(1000, TRUE);
    Out(0).GetHpf()->SetFreq(100, TRUE);
    V().ShowCrossover();
    env.pump();
    TypeIndex(5500, 5000);
    EXPECT_EQ(Out(0).GetHpf()->GetFreq(), 1000);
    EXPECT_EQ(V().m_hpfSpin.GetPos(), 1000);
    TypeIndex(5502, 50);
    EXPECT_EQ(Out(0).GetLpf()->GetFreq(), 1000) << "the low pass never lies below the high pass";
}

TEST_F(ChannelEditing, CrossoverChoicesReachTheWholeLinkGroup)
{
    ASSERT_TRUE(Start());
    V().SelectChannel(2);
    V().SetLinkGroup(2, 3);
    env.pump();
    // Setting the selection in code sends no notification, so the message the list would send
    // follows by hand with the list's id and the chosen index.
    V().m_crossoverLists[1].SetCurSel(8);
    V().SendMessage(WM_DROPLIST_SELECT, 5515, 8);
    EXPECT_EQ(Out(2).GetHpf()->GetSlope(), 8);
    EXPECT_EQ(Out(3).GetHpf()->GetSlope(), 8) << "off reaches the linked channel";
    // Channel 4 is outside the group and shows that the choice goes to the linked channels and not
    // to all of them.
    EXPECT_NE(Out(4).GetHpf()->GetSlope(), 8);

    V().m_crossoverLists[2].SetCurSel(2);
    V().SendMessage(WM_DROPLIST_SELECT, 5516, 2);
    EXPECT_EQ(Out(2).GetLpf()->GetFamily(), 2);
    EXPECT_EQ(Out(3).GetLpf()->GetFamily(), 2);

    TypeIndex(5502, 3000);
    // The partner is compared with the current channel and not with 3000, so the check holds even
    // if the model rounds or limits the typed frequency.
    EXPECT_EQ(Out(3).GetLpf()->GetFreq(), Out(2).GetLpf()->GetFreq());
}

TEST_F(ChannelEditing, EqResetWithPairsLinkedIsOneUnbrokenRun)
{
    ASSERT_TRUE(StartOnline());
    SetRoles(kSetupRoles);
    MakeChannelsDistinct();
    V().SelectChannel(2);
    env.pump();
    WhenModal({[&] { ClickInDialog(2418); }});
    Click(2247);
    ASSERT_TRUE(V().PairsLinked);
    // The output-on flags are read before the reset, because the run ends by restoring them and
    // its last two frames must carry exactly these values.
    const BYTE on2 = static_cast<BYTE>(Out(2).GetOutputOn()), on3 = static_cast<BYTE>(Out(3).GetOutputOn());

    messages.clear(); // what the start-up showed about the board's pattern values
    {
        QueueWatch watch(V().Channel());
        // Declining the question must leave the queue empty. This part has its own watch, which is
        // gone before the confirmed reset is counted.
        messageAnswer = IDCANCEL;
        Click(2331);
        EXPECT_TRUE(watch.Frames().empty());
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        EXPECT_EQ(messages[0], "是否恢复所有EQ的初始值");
    }
    QueueWatch watch(V().Channel());
    messageAnswer = IDOK;
    Click(2331);
    for (int c : {2, 3})
        for (int b = 0; b < 31; ++b) EXPECT_EQ(Out(c).GetBand(b)->GetFreq(), IsoBandCentres[b]) << c << " " << b;
    // Mutes of the group (2 and 3), both blocks, unmutes: one run.
    ExpectFrames(watch.Frames(), {MainUnit(2, 0), MainUnit(3, 0), ChannelBlock(2, true), ChannelBlock(3, true), MainUnit(2, on2),
                                  MainUnit(3, on3)});
}

// ================================================================ sources and roles

TEST_F(ChannelEditing, SourceListsAndNoiseLevelQueueTheirItems)
{
    ASSERT_TRUE(StartOnline());
    // Model and spin get the same level, so the frame sent by the click into the edit carries a
    // known value, 20.
    AuxSettingsBlock[kAuxNoiseLevel] = 20;
    V().m_auxValueSpin.SetPos(20);
    QueueWatch watch(V().Channel());
    V().m_inputSource.SetCurSel(3);
    V().SendMessage(WM_DROPLIST_SELECT, 3965, 3);
    EXPECT_EQ(SystemBlock[kSysInputSource], 3);
    V().m_auxSource.SetCurSel(6);
    V().SendMessage(WM_DROPLIST_SELECT, 3967, 6);
    EXPECT_EQ(AuxSettingsBlock[kAuxSecondSource], 6);
    auto frames = watch.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Hex(frames[0]), Hex(SystemWrite(144)));
    EXPECT_EQ(Hex(frames[1]), Hex(SystemWrite(151)));

    // A click into the edit reports the level it holds, the typed value the new one: each is sent.
    const Bytes unchanged = SystemWrite(151);
    TypeIndex(9300, 55);
    EXPECT_EQ(AuxSettingsBlock[kAuxNoiseLevel], 55);
    frames = watch.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Hex(frames[2]), Hex(unchanged));
    EXPECT_EQ(Hex(frames[3]), Hex(SystemWrite(151)));
}

TEST_F(ChannelEditing, RefreshHoldsTheInputSourceAndHidesEditingWhenLocked)
{
    ASSERT_TRUE(Start());
    {
        CSingleLock lock(&ModelLock, TRUE);
        // 9 lies beyond the highest source, 6. The refresh writes the held value back into the
        // block as well as showing it, so the model and the list agree.
        SystemBlock[kSysInputSource] = 9;
    }
    V().RefreshAllControls();
    EXPECT_EQ(SystemBlock[kSysInputSource], 6);
    EXPECT_EQ(V().m_inputSource.GetCurSel(), 6);

    // A non-zero password locks the form. The ids checked below come from different parts of it,
    // and clearing the four bytes brings the selector back at the next refresh.
    const std::uint32_t password = 123456;
    std::memcpy(&AuxSettingsBlock[kAuxLockPassword], &password, 4);
    V().RefreshAllControls();
    env.pump();
    for (int id : {6703, 2247, 2331, 3400, 8610, 1000}) EXPECT_FALSE(::IsWindowVisible(Item(id))) << id;
    std::memset(&AuxSettingsBlock[kAuxLockPassword], 0, 4);
    V().RefreshAllControls();
    env.pump();
    EXPECT_TRUE(::IsWindowVisible(Item(6703)));
}

// The role items of a menu request, by role code.
std::vector<const ui::PopupMenuItem*> RoleItems(const ui::PopupMenuRequest& r, UINT first)
{
    // The result is indexed by role, the item id less the first id, and a role missing from the
    // menu stays nullptr. The pointers lead into the request that was passed in, so they are valid
    // only while the caller keeps it.
    std::vector<const ui::PopupMenuItem*> found(kRoleCount, nullptr);
    // Role items may lie in submenus, so the search calls itself for the children of an item. A
    // lambda cannot name itself, hence the std::function captured by reference.
    std::function<void(const std::vector<ui::PopupMenuItem>&)> walk = [&](const std::vector<ui::PopupMenuItem>& items) {
        for (const auto& item : items) {
            if (item.id >= first && item.id < first + kRoleCount) found[item.id - first] = &item;
            walk(item.items);
        }
    };
    walk(r.items);
    return found;
}

// A role held by another channel is greyed together with the roles it excludes. In the holder's
// own menu those exclusions fall away, so a channel with role 3 can still change to 5 or 6 but
// cannot choose 3 again.
TEST_F(ChannelEditing, RoleMenuGreysAndChecksByTheExclusionTable)
{
    ASSERT_TRUE(Start());
    struct Row {
        int language;
        std::vector<int> roles;
        int channel;                // whose menu opens
        std::vector<int> checked;   // held roles
        std::vector<int> greyed;    // held roles and those they exclude
    };
    const Row rows[] = {
        // Channel 3 (index 2) holds FL-Woofer: greyed for everybody with 5, 6, 11, 12.
        {1, {0, 0, 3}, 0, {3}, {3, 5, 6, 11, 12}},
        {0, {0, 0, 3}, 2, {3}, {3}}, // its own menu: only the role itself
        {1, {4, 0, 0, 15, 21, 24, 25}, 1, {4, 15, 21, 24, 25},
         {4, 1, 2, 5, 6, 7, 8, 11, 12, 15, 13, 14, 16, 17, 21, 19, 20, 24, 22, 23, 25}},
        {0, {13, 22, 26, 2}, 5, {13, 22, 26, 2}, {13, 15, 18, 22, 24, 26, 2, 4, 5, 6, 10, 11, 12}},
    };
    for (const Row& row : rows) {
        LanguageFlag = row.language;
        SetRoles(row.roles);
        std::vector<ui::PopupMenuRequest> requests;
        drivers->popupMenu = [&](const ui::PopupMenuRequest& r) {
            requests.push_back(r);
            return UINT{0};
        };
        Click(3400 + row.channel);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(CurrentChannel, row.channel) << "the menu's channel becomes current";
        // Each language has its own range of command ids, 32793 onwards for Chinese and 32832 for
        // English. The wrong base would leave the roles unfound and fail below.
        const auto items = RoleItems(requests[0], row.language ? 32793 : 32832);
        for (int role = 0; role < kRoleCount; ++role) {
            ASSERT_NE(items[role], nullptr) << role;
            const bool checked = std::find(row.checked.begin(), row.checked.end(), role) != row.checked.end();
            const bool greyed = std::find(row.greyed.begin(), row.greyed.end(), role) != row.greyed.end();
            EXPECT_EQ(items[role]->checked, checked) << "role " << role;
            EXPECT_EQ(items[role]->grayed, greyed) << "role " << role;
        }
    }
}

struct RoleDefaultsRow {
    // A lowPass or highPass of 0 means that the role leaves that crossover alone. level goes to
    // the mix levels listed in inputs, and the rest become 0.
    int role, lowPass, highPass, level;
    std::vector<int> inputs;
};

class RoleCommands : public ChannelEditing, public ::testing::WithParamInterface<RoleDefaultsRow> {};

TEST_P(RoleCommands, ApplyTheRoleDefaultsAndQueueItem145Once)
{
    const RoleDefaultsRow& row = GetParam();
    ASSERT_TRUE(StartOnline());
    V().SelectChannel(6);
    // 7777 and 77 are not among the role defaults, so a filter a role does not touch can be told
    // from one it has set.
    Out(6).GetLpf()->SetFreq(7777, TRUE);
    Out(6).GetHpf()->SetFreq(77, TRUE);
    BYTE noise[kMixArrayBytes];
    // Filling with k + 1 leaves no zero byte, so a level the command fails to clear shows, and so
    // does a byte behind the levels that it should have kept.
    for (int k = 0; k < kMixArrayBytes; ++k) noise[k] = static_cast<BYTE>(k + 1);
    Out(6).SetMixLevels1(noise), Out(6).SetMixLevels2(noise), Out(6).SetMixLevels3(noise);
    Out(6).SetPhaseFilter(noise);
    env.pump();
    SetRoles({}); // every role free in the menu
    QueueWatch watch(V().Channel());
    // The hook answers as if the user had picked the role: role 24 returns 32793 + 24 = 32817. The
    // view then handles that command for channel 6, whose menu button is 3406.
    drivers->popupMenu = [&](const ui::PopupMenuRequest&) { return UINT(32793 + row.role); };
    Click(3406);
    EXPECT_EQ(SystemBlock[kSysRoles + 6], row.role);
    ExpectFrames(watch.Frames(), {SystemWrite(145)});
    // Role 2 gives 1500 and 500. Roles 25 and 26 have 0 in both columns, so 7777 and 77 must still
    // be there.
    EXPECT_EQ(Out(6).GetLpf()->GetFreq(), row.lowPass ? row.lowPass : 7777);
    EXPECT_EQ(Out(6).GetHpf()->GetFreq(), row.highPass ? row.highPass : 77);
    const BYTE* mix = Out(6).GetMixLevels();
    for (int k = 0; k < kMixLevels; ++k) {
        const bool on = std::find(row.inputs.begin(), row.inputs.end(), k) != row.inputs.end();
        EXPECT_EQ(mix[k], on ? row.level : 0) << "input " << k;
    }
    for (int k = kMixLevels; k < kMixArrayBytes; ++k) EXPECT_EQ(mix[k], k + 1) << "the phase filter stays";
    CString caption;
    V().m_roleButtons[6].GetWindowText(caption);
    EXPECT_EQ(caption, RoleNamesCn[row.role]);
}

// Input sets by role: kFL serves roles 1 to 6, kFR 7 to 12, kRL 13 to 15, kRR 16 to 18, kC 19 and
// 20, and kWide 21 and 24. Roles 22 and 23 have lists of their own in the table.
const std::vector<int> kFL = {0, 6, 12, 14, 16, 18}, kFR = {1, 7, 13, 15, 17, 19}, kRL = {2, 8, 13, 15, 17, 19},
                       kRR = {3, 9, 13, 15, 17, 19}, kC = {0, 1, 13, 15, 17, 19},
                       kWide = {0, 1, 12, 13, 14, 15, 16, 17, 18, 19};

INSTANTIATE_TEST_SUITE_P(
    Roles, RoleCommands,
    ::testing::Values(RoleDefaultsRow{0, 20000, 20, 0, {}}, RoleDefaultsRow{1, 20000, 2200, 100, kFL},
                      RoleDefaultsRow{2, 1500, 500, 100, kFL}, RoleDefaultsRow{3, 500, 20, 100, kFL},
                      RoleDefaultsRow{4, 20000, 600, 100, kFL}, RoleDefaultsRow{5, 1600, 20, 100, kFL},
                      RoleDefaultsRow{6, 20000, 20, 100, kFL}, RoleDefaultsRow{7, 20000, 2200, 100, kFR},
                      RoleDefaultsRow{8, 1500, 500, 100, kFR}, RoleDefaultsRow{9, 500, 20, 100, kFR},
                      RoleDefaultsRow{10, 20000, 600, 100, kFR}, RoleDefaultsRow{11, 1600, 20, 100, kFR},
                      RoleDefaultsRow{12, 20000, 20, 100, kFR}, RoleDefaultsRow{13, 20000, 2200, 100, kRL},
                      RoleDefaultsRow{14, 500, 20, 100, kRL}, RoleDefaultsRow{15, 20000, 20, 100, kRL},
                      RoleDefaultsRow{16, 20000, 2200, 100, kRR}, RoleDefaultsRow{17, 500, 20, 100, kRR},
                      RoleDefaultsRow{18, 20000, 20, 100, kRR}, RoleDefaultsRow{19, 20000, 2200, 50, kC},
                      RoleDefaultsRow{20, 500, 20, 50, kC}, RoleDefaultsRow{21, 20000, 20, 50, kWide},
                      RoleDefaultsRow{22, 150, 20, 100, {0, 12, 14, 16, 18}},
                      RoleDefaultsRow{23, 150, 20, 100, {0, 13, 15, 17, 19}}, RoleDefaultsRow{24, 150, 20, 50, kWide},
                      RoleDefaultsRow{25, 0, 0, 0, {}}, RoleDefaultsRow{26, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<RoleDefaultsRow>& info) { return "Role" + std::to_string(info.param.role); });

// Both command ranges reach the same handler, but a command counts only while its language is
// active. The same message, 32832 + 5, is first ignored and then sets role 5 once the flag is 0.
TEST_F(ChannelEditing, RoleCommandsOfTheOtherLanguageAreRefused)
{
    ASSERT_TRUE(Start());
    V().SelectChannel(0);
    const BYTE before = SystemBlock[kSysRoles];
    V().SendMessage(WM_COMMAND, 32832 + 5, 0); // an English item while the program speaks Chinese
    EXPECT_EQ(SystemBlock[kSysRoles], before);
    LanguageFlag = 0;
    V().SendMessage(WM_COMMAND, 32832 + 5, 0);
    EXPECT_EQ(SystemBlock[kSysRoles], 5);
}

TEST_F(ChannelEditing, SpeakerSetupButtonsGiveRolesAndMixesOrNothing)
{
    ASSERT_TRUE(StartOnline());
    // The speaker setup has mixes of its own by channel and does not use the defaults of the role
    // menu. Channel 8 gets role 13, for example, whose menu default is kRL, but its mix here is
    // kFL.
    const std::vector<std::vector<int>> setupMixes = {kFL, kFR, {2, 7, 12, 14, 16, 18}, kRR, kFL, kFR,
                                                      {2, 8, 12, 14, 16, 18}, kRR, kFL, kFR,
                                                      {2, 8, 12, 14, 16, 18}, kRR};
    const auto expectMixes = [&](bool defaults) {
        for (int c = 0; c < kOutputChannels; ++c)
            for (int k = 0; k < kMixLevels; ++k) {
                const auto& on = setupMixes[c];
                const bool set = defaults && std::find(on.begin(), on.end(), k) != on.end();
                EXPECT_EQ(Out(c).GetMixLevels()[k], set ? 100 : 0) << c << " " << k;
            }
    };
    // Starts from roles that differ from the setup in the first three channels, so that accepting
    // the dialog has something to change.
    SetRoles({5, 5, 5});
    const int hpf = Out(0).GetHpf()->GetFreq();
    {
        QueueWatch watch(V().Channel());
        WhenModal({[&] { ClickInDialog(1); }});
        Click(3417);
        for (int c = 0; c < kOutputChannels; ++c) EXPECT_EQ(SystemBlock[kSysRoles + c], kSetupRoles[c]) << c;
        expectMixes(true);
        EXPECT_EQ(Out(0).GetHpf()->GetFreq(), hpf) << "crossovers are not changed";
        ExpectFrames(watch.Frames(), {SystemWrite(145)});
    }
    // The dialog can be left by its second button or by its close box. Both must keep the roles
    // given before and queue nothing.
    for (const auto& close : std::vector<std::function<void()>>{
             [&] { ClickInDialog(2); }, [&] { env.requestClose(::GetActiveWindow()); }}) {
        QueueWatch watch(V().Channel());
        WhenModal({close});
        Click(3417);
        EXPECT_EQ(SystemBlock[kSysRoles], kSetupRoles[0]);
        EXPECT_TRUE(watch.Frames().empty());
    }
    QueueWatch watch(V().Channel());
    // The third button clears roles and mix levels together. Only the roles item is queued for it,
    // one frame, as with the default setup.
    WhenModal({[&] { ClickInDialog(3); }});
    Click(3417);
    for (int c = 0; c < kOutputChannels; ++c) EXPECT_EQ(SystemBlock[kSysRoles + c], 0) << c;
    expectMixes(false);
    ExpectFrames(watch.Frames(), {SystemWrite(145)});
}

// ================================================================ device model

class ModelSelection : public ChannelEditing, public ::testing::WithParamInterface<int> {};

TEST_P(ModelSelection, ShowsTheFiveSixLinkAndPicturesOfEachModel)
{
    const int language = GetParam();
    ASSERT_TRUE(Start());
    LanguageFlag = language;
    V().SelectChannel(4);
    env.pump();
    struct Row {
        int model;
        bool linkShown;
        UINT five, six; // the unchecked normal pictures of selectors 6707 and 6708
        int hpf, lpf;
    };
    // The order matters: model 1 comes first because the dialog closes only for a model that is
    // not current yet, and the second row then goes back to model 0.
    const Row rows[] = {
        {1, true, language ? 536u : 542u, language ? 539u : 545u, 20, 500},
        {0, false, language ? 407u : 307u, language ? 408u : 308u, 256, 2000},
    };
    for (const Row& row : rows) {
        // Through the dialog of command 32775: the model not chosen yet applies and ends it.
        WhenModal({[&] {
            env.saveSnapshots(std::string("ModelDialog-") + (language ? "zh-" : "en-") + std::to_string(row.model));
            ClickInDialog(row.model ? 2416 : 2415);
        }});
        V().SendMessage(WM_COMMAND, 32775, 0);
        env.pump();
        EXPECT_EQ(V().ModelIndex, row.model);
        EXPECT_EQ(ModelMarker, row.model ? 0 : 255);
        EXPECT_EQ(::IsWindowVisible(Item(2249)) != 0, row.linkShown);
        EXPECT_EQ(Out(4).GetHpf()->GetFreq(), row.hpf);
        EXPECT_EQ(Out(4).GetLpf()->GetFreq(), row.lpf);
        EXPECT_EQ(V().m_hpfSpin.GetPos(), row.hpf) << "the current channel's crossover shows";
        // The unchecked selector 6708 shows its model's normal picture.
        const QImage picture = testsupport::SkinPicture(row.six);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(env.snapshot(Item(6708)).convertToFormat(QImage::Format_RGB32) == picture) << row.six;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ModelSelection, ::testing::Values(1, 0));

TEST_F(ChannelEditing, ModelDialogKeepsTheChosenModelOpenAndItsCloseBoxChangesNothing)
{
    ASSERT_TRUE(Start());
    V().ModelIndex = 0;
    // Applying the first model sets the marker to 255, so starting from 0 makes an unwanted apply
    // visible even though the model index would stay the same.
    ModelMarker = 0;
    CSelectModalDlg dlg;
    // The dialog applies the choice through this view and takes its checked button from the view's
    // current model, so the view is set before DoModal.
    dlg.SetView(&V());
    const int hpf = Out(4).GetHpf()->GetFreq();
    WhenModal({[&] {
                   EXPECT_TRUE(dlg.m_firstModel.GetCheck());
                   EXPECT_FALSE(dlg.m_secondModel.GetCheck());
                   ClickInDialog(2415); // already chosen: stays open
               },
               [&] {
                   EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
                   env.requestClose(dlg.m_hWnd);
               }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ModelMarker, 0) << "nothing was applied";
    EXPECT_EQ(Out(4).GetHpf()->GetFreq(), hpf);

    CSelectModalDlg second;
    second.SetView(&V());
    WhenModal({[&] { ClickInDialog(2416); }});
    // The return value does not tell whether a model was applied: the second one returns IDCANCEL,
    // as the close box does. Callers have to look at ModelIndex instead.
    EXPECT_EQ(second.DoModal(), IDCANCEL) << "the second model ends with Cancel";
    EXPECT_EQ(V().ModelIndex, 1) << "yet it is applied";
    EXPECT_EQ(ModelMarker, 0);

    CSelectModalDlg first;
    first.SetView(&V());
    WhenModal({[&] {
        // The previous dialog left model 1 chosen, so the second button is checked and the first
        // one is now a real change. It ends with IDOK and sets the marker to 255.
        EXPECT_TRUE(first.m_secondModel.GetCheck());
        ClickInDialog(2415);
    }});
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(ModelMarker, 255);
}

} // namespace
