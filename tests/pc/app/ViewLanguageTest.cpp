// The main view's language switch through the popup's language command, both ways: the pictures
// each skinned button shows (compared pixel for pixel with the skin pictures), the lists' entries
// with their selections kept, the speaker-type captions, and no window made by a switch.
#include "AppGlobals.h"
#include "TarselView.h"

#include "dialogs/ModalDrivers.h"
#include "AppTestBase.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<UINT>;

// One row of the language table: the control, whether it is an XP button (its first three ids
// are the checked looks) or a bitmap button (the first three are the unchecked looks), and its
// ids in each language.
struct SkinRow {
    int id;
    bool xp;
    Ids chinese, english;
};

// Builds the rows in a fixed order: thirteen constant rows, then 1413 at index 13, 3419 at index
// 14, and after them four rows for each of the twelve channels. The lock test picks row 14 by
// position, so a row added before it shifts that index. The two flags only choose which pictures
// 1413 and 3419 are expected to show.
std::vector<SkinRow> SkinTable(bool synced, bool unlocked)
{
    std::vector<SkinRow> rows = {
        {2306, true, {3318, 3319, 3319, 3316, 3317, 3317}, {3312, 3313, 3313, 3310, 3311, 3311}},
        {2228, true, {3302, 3303, 3303, 3302, 3303, 3303}, {3300, 3301, 3301, 3300, 3301, 3301}},
        {2388, false, {430, 429, 429, 422, 421, 421}, {549, 550, 550, 551, 552, 552}},
        {2299, true, {8812, 8813, 8813, 8810, 8811, 8811}, {8822, 8823, 8823, 8820, 8821, 8821}},
        {2331, false, {390, 389, 389}, {553, 554, 554}},
        {3417, false, {694, 695, 695}, {771, 766, 766}},
        {3416, false, {783, 781, 781}, {784, 782, 782}},
        {2246, true, {3352, 3353, 3353, 3352, 3353, 3353}, {3350, 3351, 3351, 3350, 3351, 3351}},
        {5714, true, {990, 990, 990, 990, 989, 989}, {990, 990, 990, 990, 989, 989}},
        {2247, true, {755, 698, 698, 699, 698, 698}, {764, 765, 765, 763, 765, 765}},
        {3418, false, {696, 697, 697}, {767, 768, 768}},
        {3415, false, {692, 693, 693}, {775, 774, 774}},
        {2065, false, {451, 443, 443}, {777, 776, 776}},
    };
    // Only three ids for an XP button, so ExpectSkins finds no unchecked picture and tests the
    // checked look alone. In Chinese that is 8741 when synced and 8751 when not.
    rows.push_back(synced ? SkinRow{1413, true, {8741, 8750, 8750}, {8743, 8752, 8752}}
                          : SkinRow{1413, true, {8751, 8740, 8740}, {8753, 8742, 8742}});
    rows.push_back(unlocked ? SkinRow{3419, false, {780, 778, 778}, {961, 960, 960}}
                            : SkinRow{3419, false, {970, 969, 969}, {972, 971, 971}});
    // The control ids and the per-channel pictures both run upwards with i, so one loop covers the
    // channels. For i = 0, control 6703 is checked with 423 and unchecked with 403 in Chinese,
    // against 656 and 640 in English. For i = 6, control 6709 has 662 and 646 in both languages.
    for (UINT i = 0; i < 12; ++i) {
        // Channels 7..12 keep in Chinese the pictures they have, which are those of English.
        const Ids english = {656 + i, 656 + i, 656 + i, 640 + i, 615 + i, 615 + i};
        rows.push_back({int(6703 + i), true, i < 6 ? Ids{423 + i, 423 + i, 423 + i, 403 + i, 413 + i, 413 + i} : english,
                        english});
        // Three ids on a bitmap button mean that checking it changes nothing: the same first
        // picture is expected for both states.
        rows.push_back({int(5690 + i), false, {886, 885, 885}, {888, 887, 887}});
        rows.push_back({int(1944 + i), true, {3324, 3327, 3327, 3326, 3325, 3325}, {3320, 3323, 3323, 3322, 3321, 3321}});
        rows.push_back({int(5702 + i), true, {891, 889, 889, 893, 895, 895}, {892, 890, 890, 894, 896, 896}});
    }
    return rows;
}

// In the paired lists index 0 is English and index 1 Chinese, the same values as LanguageFlag, so
// a language number can be used directly as the index.
const std::vector<std::string> kFamilies[2] = {{"Link_Ril", "Bessel", "Butter_W"}, {"宁克", "贝塞尔", "巴特沃斯"}};
const std::vector<std::string> kLowPassSlopes[2] = {
    {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"},
    {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "关闭"}};
const std::vector<std::string> kDelayUnits[2] = {{"Ms", "Cm"}, {"毫秒", "厘米"}};
const std::vector<std::string> kSources[2] = {
    {"High level", "RCA", "Bluetooth", "Optical", "Coaxial", "Player", "USB Audio"},
    {"高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "USB Audio"}};
const std::vector<std::string> kAuxSources[2] = {{"High level", "RCA", "Bluetooth", "Digit", "Player", "USB Audio", "OFF"},
                                                 {"高电平", "低电平", "蓝牙", "数字", "播放器", "USB Audio", "关闭"}};
// A single list instead of a pair, because these entries stay the same in both languages, the
// closing "OFF" included. The low-pass list, in contrast, changes its last entry.
const std::vector<std::string> kHighPassSlopes = {"6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                                                  "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};

// Reads the texts from the list box inside the drop window. Without a drop window or list box the
// result is empty, so the caller's comparison fails instead of the test crashing on a null
// pointer.
std::vector<std::string> Entries(CComBoxBtn& list)
{
    std::vector<std::string> entries;
    CDropListBox* box = list.GetDropWnd() ? list.GetDropWnd()->GetListBox() : nullptr;
    if (!box) return entries;
    for (int i = 0; i < box->GetCount(); ++i) {
        CString text;
        box->GetText(i, text);
        entries.push_back(text.str());
    }
    return entries;
}

class ViewLanguageTest : public testsupport::AppTestBase {
protected:
    // Clicks button 2065 with a popup driver installed that answers at once with command 32774, so
    // no menu waits for a choice. The final check proves that the click asked for exactly one
    // popup.
    void SwitchLanguage()
    {
        int shown = 0;
        drivers->popupMenu = [&](const ui::PopupMenuRequest&) {
            ++shown;
            return UINT{32774};
        };
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(2065));
        env.pump();
        // The driver captured the local counter by reference, so it has to be removed before this
        // method returns.
        drivers->popupMenu = nullptr;
        env.mouseLeave(View()->m_hWnd);  // no button keeps a hover look
        env.pump();
        ASSERT_EQ(shown, 1);
    }

    // Whether the control shows the skin picture, pixel for pixel.
    ::testing::AssertionResult Shows(HWND control, UINT id)
    {
        const QImage picture = testsupport::SkinPicture(id);
        if (picture.isNull()) return ::testing::AssertionFailure() << "no picture " << id;
        // Brings the snapshot to 32 bits per pixel. The comparison below also masks out the top
        // byte, so alpha never counts as a difference.
        const QImage shown = env.snapshot(control).convertToFormat(QImage::Format_RGB32);
        // Sizes must match before the pixel loop, which uses the snapshot's coordinates to read
        // the picture as well.
        if (shown.size() != picture.size())
            return ::testing::AssertionFailure() << "size " << shown.width() << "x" << shown.height() << ", picture " << id
                                                 << " is " << picture.width() << "x" << picture.height();
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += (shown.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF);
        if (differing) return ::testing::AssertionFailure() << differing << " pixels differ from picture " << id;
        return ::testing::AssertionSuccess();
    }

    // The row's unchecked and checked normal looks, the control shown for the look if it is hidden;
    // its check state and visibility are put back.
    void ExpectSkins(const SkinRow& row, const Ids& ids)
    {
        SCOPED_TRACE("control " + std::to_string(row.id));
        CWnd* control = View()->GetDlgItem(row.id);
        ASSERT_NE(control, nullptr);
        const BOOL visible = control->IsWindowVisible();
        if (!visible) control->ShowWindow(SW_SHOWNOACTIVATE);
        // The casts are static and rest on row.xp alone, so a row with the wrong flag would treat
        // the control as a class it is not. The repaint is pumped through here so that the next
        // snapshot shows the new state.
        auto setCheck = [&](BOOL check) {
            if (row.xp) static_cast<CXPButton*>(control)->SetCheck(check);
            else static_cast<CBitButton*>(control)->SetCheck(check);
            control->Invalidate();
            env.pump();
        };
        // Read before the first setCheck call, since this is the value restored at the end.
        const BOOL checked = row.xp ? static_cast<CXPButton*>(control)->GetCheck()
                                    : static_cast<CBitButton*>(control)->GetCheck();
        // Picks the normal look of each state, whose place depends on the button type. XP row 2306
        // in Chinese gives unchecked 3316 and checked 3318; bitmap row 2388 gives unchecked 430
        // and checked 422. A three-id XP row such as 1413 gives 0 for unchecked, which skips that
        // half.
        const UINT unchecked = row.xp ? (ids.size() > 3 ? ids[3] : 0) : ids[0];
        const UINT checkedLook = row.xp ? ids[0] : (ids.size() > 3 && ids[3] ? ids[3] : ids[0]);
        if (unchecked) {  // an XP button without an unchecked picture keeps what it showed
            setCheck(FALSE);
            EXPECT_TRUE(Shows(control->m_hWnd, unchecked)) << "unchecked";
        }
        setCheck(TRUE);
        EXPECT_TRUE(Shows(control->m_hWnd, checkedLook)) << "checked";
        setCheck(checked);
        if (!visible) control->ShowWindow(SW_HIDE);
        env.pump();
    }

    void ExpectTexts(int language)
    {
        CTarselView* v = View();
        EXPECT_EQ(Entries(v->m_crossoverLists[0]), kFamilies[language]);
        EXPECT_EQ(Entries(v->m_crossoverLists[1]), kHighPassSlopes) << "5511 keeps its entries";
        EXPECT_EQ(Entries(v->m_crossoverLists[2]), kFamilies[language]);
        EXPECT_EQ(Entries(v->m_crossoverLists[3]), kLowPassSlopes[language]);
        EXPECT_EQ(Entries(v->m_delayUnitList), kDelayUnits[language]);
        EXPECT_EQ(Entries(v->m_inputSource), kSources[language]);
        EXPECT_EQ(Entries(v->m_auxSource), kAuxSources[language]);
        // The panel's list is read entry by entry through GetLBText, as Entries only takes a
        // CComBoxBtn.
        std::vector<std::string> panelFamilies;
        for (int i = 0; i < v->m_outputPanel.m_hpfFamily.GetCount(); ++i) {
            CString text;
            v->m_outputPanel.m_hpfFamily.GetLBText(i, text);
            panelFamilies.push_back(text.str());
        }
        EXPECT_EQ(panelFamilies, kFamilies[language]) << "the output EQ panel follows";
        CString caption;
        // These captions depend on the speaker types the test stored for channels 1 and 2, so
        // those must be set and shown before this method is called.
        v->m_roleButtons[0].GetWindowText(caption);
        EXPECT_EQ(caption, language ? "前左高频" : "FL-Tweeter");
        v->m_roleButtons[1].GetWindowText(caption);
        EXPECT_EQ(caption, language ? "空" : "Empty");
    }

    std::string PositionLabel()
    {
        CString text;
        View()->m_positionModeLabel.GetWindowText(text);
        return text.str();
    }

    // The numbers repeat what the switch-table test sets up before its first switch. Selection 8
    // of the low-pass list is the entry that turns from "关闭" into "OFF", so it must survive by
    // position, not by text.
    void ExpectSelections()
    {
        CTarselView* v = View();
        EXPECT_EQ(v->m_crossoverLists[0].GetCurSel(), 2);
        EXPECT_EQ(v->m_crossoverLists[1].GetCurSel(), 3);
        EXPECT_EQ(v->m_crossoverLists[2].GetCurSel(), 1);
        EXPECT_EQ(v->m_crossoverLists[3].GetCurSel(), 8);
        EXPECT_EQ(v->m_delayUnitList.GetCurSel(), 1);
        EXPECT_EQ(v->m_inputSource.GetCurSel(), 4);
        EXPECT_EQ(v->m_auxSource.GetCurSel(), 5);
        EXPECT_EQ(v->m_auxValueSpin.GetPos(), 42);
    }
};

TEST_F(ViewLanguageTest, TheSwitchTableBothWays)
{
    ASSERT_TRUE(Start());
    CTarselView* v = View();
    ASSERT_EQ(LanguageFlag, 1);
    // What the user and the device chose, which a switch keeps.
    {
        CSingleLock lock(&ModelLock, TRUE);
        // The test writes the two sources and the noise level only to the parameter blocks, not to
        // their controls; ExpectSelections looks for 4, 5 and 42 in the controls after a switch.
        SystemBlock[kSysInputSource] = 4;
        AuxSettingsBlock[kAuxSecondSource] = 5;
        AuxSettingsBlock[kAuxNoiseLevel] = 42;
        SystemBlock[8] = 1;  // channel 1: FL-Tweeter
        SystemBlock[9] = 0;  // channel 2: empty
        PositionModeBlock[kPositionSelected] = 2;
    }
    v->ShowRoleNames();
    v->m_crossoverLists[0].SetCurSel(2);
    v->m_crossoverLists[1].SetCurSel(3);
    v->m_crossoverLists[2].SetCurSel(1);
    v->m_crossoverLists[3].SetCurSel(8);
    DelayUnit = 1;
    v->m_delayUnitList.SetCurSel(1);
    env.mouseLeave(v->m_hWnd);
    env.pump();
    // Taken before the first switch, so that the end of the test can compare the pointers and
    // notice a drop window that was replaced.
    CDropWnd* const drops[] = {v->m_inputSource.GetDropWnd(), v->m_auxSource.GetDropWnd(),
                               v->m_crossoverLists[0].GetDropWnd(), v->m_crossoverLists[3].GetDropWnd(),
                               v->m_delayUnitList.GetDropWnd()};

    // At start-up the form is in Chinese (the input source list ends with "USB Audio" already).
    {
        SCOPED_TRACE("start, Chinese");
        for (const SkinRow& row : SkinTable(false, true)) ExpectSkins(row, row.chinese);
        ExpectTexts(1);
        EXPECT_EQ(v->BackgroundId(), 285u);
    }

    // To English with nothing received from a device yet.
    SwitchLanguage();
    {
        SCOPED_TRACE("English");
        ASSERT_EQ(LanguageFlag, 0);
        EXPECT_EQ(LanguageMirror, 0);
        for (const SkinRow& row : SkinTable(false, true)) ExpectSkins(row, row.english);
        ExpectTexts(0);
        ExpectSelections();
        // The ampersand is doubled because a label treats a single one as the mark of a shortcut
        // letter; GetWindowText returns the text with both.
        EXPECT_EQ(PositionLabel(), "R&&Front") << "the selected listening position";
        EXPECT_EQ(v->BackgroundId(), 284u);
        env.saveSnapshots("main-window-english");
    }

    // Back to Chinese after the device's data came in: the connect button's other pictures.
    DataSynced = 1;
    SwitchLanguage();
    {
        SCOPED_TRACE("Chinese again");
        ASSERT_EQ(LanguageFlag, 1);
        EXPECT_EQ(LanguageMirror, 1);
        // With the first flag now true, the table expects 8741 on button 1413 where the first
        // Chinese pass expected 8751.
        for (const SkinRow& row : SkinTable(true, true)) ExpectSkins(row, row.chinese);
        ExpectTexts(1);
        ExpectSelections();
        EXPECT_EQ(PositionLabel(), "前右");
        EXPECT_EQ(v->BackgroundId(), 285u);
    }
    SwitchLanguage();
    {
        SCOPED_TRACE("English again");
        for (const SkinRow& row : SkinTable(true, true)) ExpectSkins(row, row.english);
        ExpectSelections();
    }
    DataSynced = 0;

    // No switch made a window: the lists still have the drop windows they were set up with.
    const CDropWnd* const after[] = {v->m_inputSource.GetDropWnd(), v->m_auxSource.GetDropWnd(),
                                     v->m_crossoverLists[0].GetDropWnd(), v->m_crossoverLists[3].GetDropWnd(),
                                     v->m_delayUnitList.GetDropWnd()};
    for (int i = 0; i < 5; ++i) {
        // Needed beside the comparison below, since two null pointers would also count as equal.
        EXPECT_NE(drops[i], nullptr);
        EXPECT_EQ(after[i], drops[i]) << i;
    }
    EXPECT_TRUE(messages.empty());
}

// Any lock picture must survive two switches while the password is nonzero, and the form must use
// its locked backgrounds, 962 in Chinese and 963 in English, in place of 285 and 284.
TEST_F(ViewLanguageTest, TheLockButtonFollowsTheLockInEitherLanguage)
{
    ASSERT_TRUE(Start());
    {
        CSingleLock lock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxLockPassword] = 7;
    }
    // The password was written straight into the block, so the view is told to take it over before
    // its pictures are compared.
    View()->RefreshAllControls();
    env.mouseLeave(View()->m_hWnd);
    env.pump();
    // Position 14 follows the thirteen constant rows and 1413; the id check after it catches a
    // table whose order has changed.
    const SkinRow lock = SkinTable(false, false).at(14);
    ASSERT_EQ(lock.id, 3419);
    ExpectSkins(lock, lock.chinese);
    EXPECT_EQ(View()->BackgroundId(), 962u);
    SwitchLanguage();
    ExpectSkins(lock, lock.english);
    EXPECT_EQ(View()->BackgroundId(), 963u);
    env.saveSnapshots("language-switch-english-locked");
    SwitchLanguage();
    ExpectSkins(lock, lock.chinese);
    {
        // Despite its name, this object acquires ModelLock, and releases it at the end of the
        // block.
        CSingleLock unlock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxLockPassword] = 0;
    }
}

}  // namespace
