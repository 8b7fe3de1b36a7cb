// The small modal dialogs of channel editing run through their real modal loops, answered with
// injected clicks and keys: the channel-pair link dialog (result, side choice, title per pair kind)
// and the channel-type reset dialog (result per button, texts per language).
#include "CH_Link_Dlg.h"
#include "SPEKDlg.h"

#include "ParameterImage.h"
#include "Resources.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Queues steps for the idle moments of a modal loop, enters DoModal, and checks the result
// together with what the dialog showed or kept. The helpers that click, read the title or measure
// the client area need the dialog's window, so they are called from inside a step. The last step
// has to end the dialog, or the run does not return. Texts follow the global LanguageFlag, which
// is set before a dialog is constructed.
class ChannelDialogTest : public ::testing::Test {
protected:
    // The flag is global and both language tables end on a row with 0, so without this the next
    // test would start in the other language.
    void TearDown() override { LanguageFlag = 1; }

    // Runs the dialog modally; each step runs once the loop has nothing else to do.
    INT_PTR Run(CDialog& dlg, const std::vector<std::function<void()>>& steps)
    {
        // Queued before DoModal, which does not return until the dialog has ended.
        for (const auto& step : steps)
            env.whenIdle(step);
        return dlg.DoModal();
    }
    // A click on a control of the dialog, then time enough that the next click is not a double click.
    void Click(CDialog& dlg, UINT id)
    {
        CWnd* control = dlg.GetDlgItem(id);
        // A fatal check leaves only this function, not the test; if the failed click was meant to
        // close the dialog, the loop goes on running.
        ASSERT_NE(control, nullptr) << id;
        // This click may end the dialog, so the control is not used after it.
        env.click(control->m_hWnd, {4, 4});
        env.advance(600);
    }
    // The background picture covers the client area exactly.
    static void ExpectPictureFillsClient(CDialog& dlg, unsigned picture)
    {
        CRect client;
        dlg.GetClientRect(&client);
        const res::Picture* p = res::FindBitmap(picture);
        ASSERT_NE(p, nullptr) << picture;
        EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(int(client.Width()), int(client.Height())))
            << picture;
    }
    static std::string Title(CDialog& dlg)
    {
        CString text;
        dlg.GetWindowText(text);
        return text.str();
    }

    ui::test::UiTestEnv env;
};

// ---------------------------------------------------------------- channel-pair link dialog

enum class Act { Left, Right, Confirm, Cancel, CloseBox, Escape };

// One scripted run: the acts in order, the value DoModal must return, and the side m_sideChoice
// must hold afterwards, 0 for left and 1 for right.
struct LinkCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<Act> acts; // the last one ends the dialog
    INT_PTR result;
    int choice;
};
// Found by GoogleTest when it prints a parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PairLinkResults : public ChannelDialogTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PairLinkResults, EndsWithTheButtonAndKeepsTheSideChosen)
{
    const LinkCase& c = GetParam();
    CCH_Link_Dlg dlg;
    EXPECT_EQ(dlg.m_sideChoice, 0);
    std::vector<std::function<void()>> steps;
    // The side buttons can be asked only once the dialog has its window, so this check is the
    // first step and not a line before Run.
    steps.push_back([&] {
        EXPECT_TRUE(dlg.m_left.GetCheck()) << "the left side is chosen at the start";
        EXPECT_FALSE(dlg.m_right.GetCheck());
    });
    for (std::size_t i = 0; i < c.acts.size(); ++i) {
        const bool last = i + 1 == c.acts.size();
        // act and last are copied because the loop's variables are gone when the step runs; dlg
        // can be a reference, since it outlives Run.
        steps.push_back([&, act = c.acts[i], last] {
            // Checked before the act, which takes the window away. In RightThenConfirm the choice
            // is 1 by now, so left must be unchecked and right checked.
            if (last) {
                // Before the dialog ends the two side buttons show the choice.
                EXPECT_EQ(dlg.m_left.GetCheck(), dlg.m_sideChoice == 0);
                EXPECT_EQ(dlg.m_right.GetCheck(), dlg.m_sideChoice == 1);
            }
            switch (act) {
            case Act::Left: Click(dlg, CCH_Link_Dlg::kLeftId); break;
            case Act::Right: Click(dlg, CCH_Link_Dlg::kRightId); break;
            case Act::Confirm: Click(dlg, CCH_Link_Dlg::kConfirmId); break;
            case Act::Cancel: Click(dlg, CCH_Link_Dlg::kCancelId); break;
            case Act::CloseBox: env.requestClose(dlg.m_hWnd); break;
            case Act::Escape: env.pressKey(Qt::Key_Escape); break;
            }
        });
    }
    EXPECT_EQ(Run(dlg, steps), c.result);
    // The choice is a plain member, so it can still be read after the window is gone.
    EXPECT_EQ(dlg.m_sideChoice, c.choice);
}

// RightTwice shows that a second click on a side does not switch it off. CancelButton shows that
// cancelling does not restore the side: the result is IDCANCEL but the choice stays 1, so a caller
// has to look at the result first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairLinkResults,
    ::testing::Values(LinkCase{"ConfirmAtOnce", {Act::Confirm}, IDOK, 0},
                      LinkCase{"RightThenConfirm", {Act::Right, Act::Confirm}, IDOK, 1},
                      LinkCase{"RightTwice", {Act::Right, Act::Right, Act::Confirm}, IDOK, 1},
                      LinkCase{"CheckedLeftAgain", {Act::Left, Act::Confirm}, IDOK, 0},
                      LinkCase{"RightThenLeft", {Act::Right, Act::Left, Act::Confirm}, IDOK, 0},
                      LinkCase{"CancelButton", {Act::Right, Act::Cancel}, IDCANCEL, 1},
                      LinkCase{"CloseBox", {Act::CloseBox}, IDCANCEL, 0},
                      LinkCase{"Escape", {Act::Escape}, IDCANCEL, 0}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(ChannelDialogTest, PairLinkTitleFollowsPairKindAndLanguage)
{
    struct Row {
        int language, kind;
        const char* title;
    };
    // In language 1 the kinds 0 to 2 share one title, in language 0 each has its own. The values
    // tried outside that range, 3 and -1, give "Link".
    const Row rows[] = {
        {1, 0, "声场联调"},
        {1, 1, "声场联调"},
        {1, 2, "声场联调"},
        {1, 3, "Link"},
        {0, 0, "Grouping of Front channel"},
        {0, 1, "Grouping of Rear channel"},
        {0, 2, "Grouping of Sub channel"},
        {0, -1, "Link"},
    };
    for (const Row& row : rows) {
        LanguageFlag = row.language;
        CCH_Link_Dlg dlg;
        dlg.m_pairKind = row.kind;
        // Filled inside the step and compared after Run, when the dialog no longer has a window to
        // ask.
        std::string title;
        Run(dlg, {[&] {
            title = Title(dlg);
            // Kind 0 occurs once per language, so each snapshot name is written once; the
            // background depends on the language, 557 for 1 and 558 for 0.
            if (row.kind == 0) {
                ExpectPictureFillsClient(dlg, row.language ? 557 : 558);
                env.saveSnapshots(std::string("PairLinkDialog-") + (row.language ? "zh" : "en"));
            }
            Click(dlg, CCH_Link_Dlg::kCancelId);
        }});
        EXPECT_EQ(title, row.title) << "language " << row.language << ", kind " << row.kind;
    }
}

// ---------------------------------------------------------------- channel-type reset dialog

TEST_F(ChannelDialogTest, ChannelTypeResetReturnsTheButtonThatClosedIt)
{
    struct Row {
        const char* name;
        std::function<void(CSPEKDlg&)> close;
        INT_PTR result;
    };
    // Escape and the close box must give the same 2 as the Exit button, so a caller sees one value
    // for leaving without a choice.
    const Row rows[] = {
        {"Default", [&](CSPEKDlg& d) { Click(d, CSPEKDlg::kDefaultId); }, 1},
        {"Empty", [&](CSPEKDlg& d) { Click(d, CSPEKDlg::kEmptyId); }, 3},
        {"Exit", [&](CSPEKDlg& d) { Click(d, CSPEKDlg::kExitId); }, 2},
        {"Escape", [&](CSPEKDlg&) { env.pressKey(Qt::Key_Escape); }, 2},
        {"CloseBox", [&](CSPEKDlg& d) { env.requestClose(d.m_hWnd); }, 2},
    };
    for (const Row& row : rows) {
        CSPEKDlg dlg;
        EXPECT_EQ(Run(dlg, {[&] { row.close(dlg); }}), row.result) << row.name;
    }
}

TEST_F(ChannelDialogTest, ChannelTypeResetSpeaksTheLanguage)
{
    struct Row {
        int language;
        const char* title;
        const char* question;
    };
    const Row rows[] = {{1, "通道类型", "是否清除通道类型?"}, {0, "Channel Type", "Clear all channel types?"}};
    for (const Row& row : rows) {
        LanguageFlag = row.language;
        CSPEKDlg dlg;
        Run(dlg, {[&] {
            EXPECT_EQ(Title(dlg), row.title);
            CString question;
            dlg.m_question.GetWindowText(question);
            EXPECT_EQ(question.str(), row.question);
            EXPECT_EQ(dlg.m_question.GetFontHeight(), 20);
            EXPECT_EQ(dlg.m_question.GetTextColor(), RGB(255, 255, 255));
            // Unlike the pair link dialog, one background serves both languages.
            ExpectPictureFillsClient(dlg, 933);
            env.saveSnapshots(std::string("ChannelTypeDialog-") + (row.language ? "zh" : "en"));
            // Comes last because it ends the dialog. The checks above do not leave the step when
            // they fail, so the click is still reached and the loop ends.
            Click(dlg, CSPEKDlg::kExitId);
        }});
    }
}

// ---------------------------------------------------------------- pictures

TEST(ChannelDialogPictures, ButtonsOfOneControlShareOneSize)
{
    // A button resizes itself to the picture of its state, so each group must agree.
    const std::vector<std::vector<unsigned>> groups = {
        {557, 558},                               // pair link background
        {560, 559, 561},                          // side choice
        {566, 565, 567, 572, 571, 573},           // confirm
        {563, 562, 564, 569, 568, 570},           // cancel
        {933},                                    // channel-type background
        {936, 935, 942, 941, 937, 938, 944, 943, 940, 939, 946, 945},
        {555, 556},                               // model selection background
        {523, 522, 524, 526, 525, 527},           // the two models
    };
    for (const auto& group : groups) {
        // The first picture is the measure for its group and is checked before its fields are
        // read. For a group of one, such as 933, the test proves only that the picture exists.
        const res::Picture* first = res::FindBitmap(group[0]);
        ASSERT_NE(first, nullptr) << group[0];
        for (unsigned id : group) {
            const res::Picture* p = res::FindBitmap(id);
            ASSERT_NE(p, nullptr) << id;
            EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(first->width, first->height)) << id;
        }
    }
}

} // namespace
