// The limiter dialog run modally over the real model: the fields show the channels, a change goes
// to the link group, a click alone changes nothing, typed levels and times become codes, keys close
// nothing, the texts of both languages, and screenshots.
#include "CurSYSDlg.h"

#include "BlockWindowTestKit.h"

namespace blocktest {
namespace {

// Fixture for tests that run a modal CCurSYSDlg over the model. SetUp stores known limiter codes,
// Run feeds steps to the open dialog, and a test then compares the fields with the codes read back
// through ExpectCodes. Rows 0 to 5 of the dialog show channels 0 to 5; the other six of the twelve
// channels have no row, but can still follow a change through their link group.
class LimiterDialogTest : public BlockWindowTest {
protected:
    void SetUp() override
    {
        BlockWindowTest::SetUp();
        // Each channel starts in a group of its own, so an edit stays on one channel until a test
        // links some.
        for (int c = 0; c < 12; ++c) LinkGroupIds[c] = c;
        // The six rows get different codes, including both ends of the level range (0 and 360) and
        // of the attack range (0 and 106), so a field bound to the wrong channel shows up.
        Set(0, 250, 20, 3);
        Set(1, 300, 106, 5);
        Set(2, 0, 0, 0);
        Set(3, 360, 6, 1);
        Set(4, 123, 57, 2);
        Set(5, 301, 7, 4);
        // This comes after the Set calls, so that a limiter mark found later stems from what the
        // test did in the dialog and not from this preparation.
        model->ClearChangedFlags();
    }
    void TearDown() override
    {
        // Tests change the link groups and the language, so both go back to their defaults here
        // for whichever test runs next.
        for (int c = 0; c < 12; ++c) LinkGroupIds[c] = c;
        LanguageFlag = 1;
        BlockWindowTest::TearDown();
    }
    // Writes straight to the model. An open dialog is not told, so a test that calls this while
    // the dialog is up has to bring the spins in line itself.
    void Set(int c, int level, int attack, int release)
    {
        Out(c)->SetLimitThreshold(level);
        Out(c)->SetLimitAttack(attack);
        Out(c)->SetLimitRelease(release);
    }
    void ExpectCodes(int c, int level, int attack, int release)
    {
        EXPECT_EQ(Out(c)->GetLimitThreshold(), level) << "channel " << c;
        EXPECT_EQ(Out(c)->GetLimitAttack(), attack) << "channel " << c;
        EXPECT_EQ(Out(c)->GetLimitRelease(), release) << "channel " << c;
    }
    // Runs the dialog; each step runs once the dialog waits, the last one closes it.
    int Run(std::vector<std::function<void(CCurSYSDlg&)>> steps)
    {
        CCurSYSDlg dlg;
        dlg.SetModel(model);
        // DoModal blocks until the dialog ends, so the steps are queued beforehand. Each closure
        // holds its own copy of the step but only a reference to dlg, which stays valid because
        // dlg lives until DoModal has returned.
        for (auto& step : steps) env.whenIdle([&dlg, step] { step(dlg); });
        env.whenIdle([&dlg] {
            // A step may have closed the dialog already, as the close box test does; without a
            // window there is nothing left to end.
            if (dlg.m_hWnd) dlg.EndDialog(IDCANCEL);
        });
        return static_cast<int>(dlg.DoModal());
    }
};

TEST_F(LimiterDialogTest, TheFieldsOpenOnTheChannelsValues)
{
    Run({[&](CCurSYSDlg& dlg) {
        // A level code counts tenths of a dB upwards from -30.0dBu: code 250 is -30 + 25.0 =
        // -5.0dBu, and 301 is 0.1dBu.
        const char* levels[6] = {"-5.0dBu", "0.0dBu", "-30.0dBu", "6.0dBu", "-17.7dBu", "0.1dBu"};
        // Attack codes have two scales. Codes 0 to 6 go from 0.3ms in steps of 0.1ms, so 6 is
        // 0.9ms; from 7 on the time is the code minus 6 in whole milliseconds, so 20 is 14ms and
        // 106 is 100ms.
        const char* attacks[6] = {"14ms", "100ms", "0.3ms", "0.9ms", "51ms", "1ms"};
        const int releases[6] = {3, 5, 0, 1, 2, 4};
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(Text(dlg.m_levelEdits[r]), levels[r]) << r;
            EXPECT_EQ(Text(dlg.m_attackEdits[r]), attacks[r]) << r;
            EXPECT_EQ(dlg.m_releaseLists[r].GetCurSel(), releases[r]) << r;
        }
        CString item;
        dlg.m_releaseLists[0].GetLBText(4, item);
        EXPECT_EQ(item, "Atk * 16");
    }});
}

TEST_F(LimiterDialogTest, AChangeGoesToTheLinkGroupAndOnlyTheChangedFieldOfLinkedRowsFollows)
{
    LinkGroupIds[1] = 0;   // front right with front left
    LinkGroupIds[7] = 0;   // and an output without a row
    Run({[&](CCurSYSDlg& dlg) {
        Type(dlg, dlg.m_levelEdits[0], "-6");
        // "-6" becomes (-6 + 30) * 10 = 240. Channel 1 began with attack 106 and release 5 and now
        // has 20 and 3: the linked channels take over all three codes of the edited one, not just
        // the level.
        ExpectCodes(0, 240, 20, 3);
        ExpectCodes(1, 240, 20, 3);
        ExpectCodes(7, 240, 20, 3);
        // Channel 2 is outside the group and must keep its codes.
        ExpectCodes(2, 0, 0, 0);
        EXPECT_EQ(Text(dlg.m_levelEdits[1]), "-6.0dBu");
        EXPECT_EQ(Text(dlg.m_attackEdits[1]), "100ms") << "the linked attack field is not refreshed";
        EXPECT_EQ(dlg.m_releaseLists[1].GetCurSel(), 5);

        // Editing the linked row shows that the link works both ways: 0.5ms is code 2, and it
        // reaches channel 0 as well.
        Type(dlg, dlg.m_attackEdits[1], "0.5");
        ExpectCodes(0, 240, 2, 3);
        EXPECT_EQ(Text(dlg.m_attackEdits[0]), "0.5ms");

        dlg.m_releaseLists[0].SetCurSel(1);
        // SetCurSel does not raise CBN_SELCHANGE, which Windows sends only for a choice by the
        // user, so the notification is sent by hand.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CCurSYSDlg::kReleaseListBase, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dlg.m_releaseLists[0].m_hWnd));
        ExpectCodes(1, 240, 2, 1);
        EXPECT_EQ(dlg.m_releaseLists[1].GetCurSel(), 1);
        EXPECT_EQ(Out(0)->GetMark(CKTV_OutData::kMarkLimiter), 1);
        EXPECT_EQ(Out(1)->GetMark(CKTV_OutData::kMarkLimiter), 1);
    }});
}

TEST_F(LimiterDialogTest, AClickOnAFieldChangesNoCode)
{
    // The two linked channels hold different codes on purpose: if a mere click stored the field
    // again, one channel would overwrite the other and the comparison below would fail.
    LinkGroupIds[4] = 5;  // centre and sub, with different values
    Run({[&](CCurSYSDlg& dlg) { env.click(dlg.m_levelEdits[4].m_hWnd, {5, 5}); },
         [&](CCurSYSDlg& dlg) { env.click(dlg.m_attackEdits[5].m_hWnd, {5, 5}); },
         [&](CCurSYSDlg& dlg) {
             // Takes the focus away from the last clicked field, so that leaving a field unchanged
             // is covered as well as entering it.
             dlg.SetFocus();
             ExpectCodes(4, 123, 57, 2);
             ExpectCodes(5, 301, 7, 4);
             EXPECT_EQ(Out(4)->GetMark(CKTV_OutData::kMarkLimiter), 0);
         }});
}

TEST_F(LimiterDialogTest, TypedLevelsAndTimesBecomeCodes)
{
    // Levels are held to 0..360 and attacks to 0..106, so "12" ends at 360 and "300" at 106.
    // "-29.95" lies half a step above the bottom and gives 0, text without a number counts as 0 dB
    // (300), and a trailing unit is ignored: "20ms" is 20 + 6 = 26.
    const struct {
        bool attack;
        const char* text;
        int code;
    } cases[] = {
        {false, "12", 360}, {false, "-40", 0},  {false, "-5", 250}, {false, "0", 300},   {false, "-29.95", 0},
        {false, "x", 300},  {true, "50", 56},   {true, "300", 106}, {true, "0.2", 0},    {true, "0.5", 2},
        {true, "0.9", 6},   {true, "1", 7},     {true, "100", 106}, {true, "20ms", 26},
    };
    Run({[&](CCurSYSDlg& dlg) {
        for (const auto& c : cases) {
            // Every case starts from level 100 and attack 50, which no case expects, so a passing
            // check means that the typed text was really stored. The spins are moved too, since
            // Set does not touch the dialog.
            Set(2, 100, 50, 0);
            dlg.m_levelSpins[2].SetPos(100);
            dlg.m_attackSpins[2].SetPos(50);
            Type(dlg, c.attack ? dlg.m_attackEdits[2] : dlg.m_levelEdits[2], c.text);
            if (c.attack) EXPECT_EQ(Out(2)->GetLimitAttack(), c.code) << c.text;
            else EXPECT_EQ(Out(2)->GetLimitThreshold(), c.code) << c.text;
        }
    }});
}

TEST_F(LimiterDialogTest, EnterAndEscapeCommitAndCloseNothingWhileTheCloseBoxEndsIt)
{
    // Starts false, so the test also fails if the step that reads the visibility never runs.
    bool stillOpen = false;
    const int result = Run({[&](CCurSYSDlg& dlg) {
                                env.click(dlg.m_levelEdits[3].m_hWnd, {5, 5});
                            },
                            [&](CCurSYSDlg& dlg) {
                                // Selects the whole text, so ReplaceSel replaces it instead of
                                // inserting into "6.0dBu".
                                dlg.m_levelEdits[3].SetSel(0, -1);
                                dlg.m_levelEdits[3].ReplaceSel("-1");
                                env.pressKey(Qt::Key_Return);
                            },
                            [&](CCurSYSDlg& dlg) {
                                // -1 dBu is (-1 + 30) * 10 = 290. Reading it in the step after
                                // Return shows both that the key stored the field and that the
                                // dialog is still running.
                                EXPECT_EQ(Out(3)->GetLimitThreshold(), 290);
                                env.pressKey(Qt::Key_Escape);
                            },
                            [&](CCurSYSDlg& dlg) {
                                // Read before the close request, while the window still exists, to
                                // show that Escape left it open.
                                stillOpen = dlg.IsWindowVisible();
                                env.requestClose(dlg.m_hWnd);
                            }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(LimiterDialogTest, TextsAndScreenshotsInBothLanguages)
{
    for (int language : {1, 0}) {
        // Set before Run, because each pass builds a new dialog that takes its texts from the
        // flag: 1 gives Chinese, 0 English.
        LanguageFlag = language;
        Run({[&](CCurSYSDlg& dlg) {
            EXPECT_EQ(Text(dlg), language ? "设置" : "Limiter");
            EXPECT_EQ(Text(dlg.m_sourceCaption), language ? "音源" : "Source");
            EXPECT_EQ(dlg.m_frames[0].GetText(), language ? "前左" : "Front.Left");
            EXPECT_EQ(dlg.m_frames[5].GetText(), language ? "超低" : "Sub");
            EXPECT_EQ(Text(dlg.m_captions[4]), language ? "响应时间" : "Attack");
            CString item;
            dlg.m_source.GetLBText(1, item);
            EXPECT_EQ(item, language ? "高电平" : "Hi.Level");
            EXPECT_EQ(dlg.m_source.GetCount(), 2);
            env.snapshot(dlg.m_hWnd).save(
                QString::fromStdString(SnapshotPath(std::string("LimiterDialog-") + (language ? "zh" : "en"))));
        }});
    }
}

}  // namespace
}  // namespace blocktest
