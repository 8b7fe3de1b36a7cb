// The spin of a numeric edit: where a step starts, the frequency kinds' walk along the grid,
// clamping, reports by key, by timer while held and at the release, and the data-error box.
#include "ControlsTestKit.h"
#include "dialogs/ModalDrivers.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

using namespace controls_test;

namespace {

// The spin's commands carry kSpinId, which is how Reports picks them out; the edit's id opens the
// text of the data-error box.
constexpr UINT kEditId = 3200;
constexpr UINT kSpinId = 3201;
// Points inside the spin, which is 16 by 22 pixels: y = 4 falls in the upper half and y = 18 in
// the lower.
constexpr POINT kUpArrow{8, 4};
constexpr POINT kDownArrow{8, 18};

// The frequency grid as the value tables give it.
constexpr const char* kGridText =
    "19.7 20.3 20.9 21.5 22.1 22.7 23.4 24.1 24.8 25.5 26.3 27 27.8 28.7 29.5 30.4 31.3 32.2 33.1 34.1 35.1 36.1 "
    "37.2 38.3 39.4 40.5 41.7 42.9 44.2 45.5 46.8 48.2 49.6 51.1 52.6 54.1 55.7 57.3 59 60.7 62.5 64.3 66.2 68.2 "
    "70.2 72.2 74.3 76.5 78.7 81.1 83.4 85.9 88.4 91 93.6 96.4 99.2 102 105 108 111 115 118 121 125 129 132 136 "
    "140 144 149 153 158 162 167 172 179 182 187 193 198 204 210 216 223 229 236 243 250 257 265 273 281 289 297 "
    "306 315 324 334 344 354 364 375 386 397 409 420 433 445 459 472 486 500 515 530 545 561 578 595 612 630 648 "
    "667 687 707 728 749 771 794 817 841 866 891 917 944 972 1000 1030 1060 1090 1123 1155 1190 1224 1260 1297 "
    "1335 1374 1414 1456 1498 1542 1587 1634 1682 1731 1782 1834 1888 1943 2000 2059 2119 2181 2245 2311 2378 "
    "2448 2520 2594 2670 2748 2828 2911 2997 3084 3175 3268 3364 3462 3564 3668 3776 3886 4000 4117 4238 4362 "
    "4490 4621 4757 4896 5000 5187 5339 5496 5657 5823 5993 6169 6350 6536 6727 6924 7127 7336 7551 7772 8000 "
    "8234 8476 8724 8980 9243 9514 9792 10079 10374 10679 10992 11314 11645 11987 12338 12699 13071 13454 13849 "
    "14254 14672 15102 15545 16000 16469 16951 17448 17959 18486 19027 19585 20000";

// Each grid value is cut to its whole hertz, so 19.7 gives 19, while 20.3 and 20.9 both give 20.
// The set merges such repeats, which leaves fewer points than the text has numbers.
std::set<int> WholeHertzGridPoints()
{
    std::set<int> points;
    std::istringstream in(kGridText);
    double f = 0;
    while (in >> f) points.insert(static_cast<int>(f));
    return points;
}

// Puts a numeric edit and its spin side by side in a parent that records the messages it gets. A
// test sets the pair up through Use, drives it with simulated mouse, keys and time, then compares
// the edit's value and text with what Reports finds at the parent. The environment is declared
// first, so it is built before the windows and outlives them.
class NumSpinTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    RecordingParent parent{env};
    CNumEdit edit;
    CNumSpin spin;

    NumSpinTest()
    {
        LanguageFlag = 0;
        // Both controls are children of this window, so it has to open first. EXPECT is used
        // because the fatal ASSERT macros return from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 100, 42), &parent, kEditId));
        // UDS_ARROWKEYS lets the spin act on the Up and Down keys pressed in its buddy edit.
        EXPECT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(100, 20, 116, 42), &parent, kSpinId));
        env.pump();
    }

    // The position is a whole number of steps and the text shows pos * step - offset: with step
    // 0.5 and offset 60, position 100 reads -10.0. The format must be set before the range, or a
    // frequency kind steps by one hertz instead of along the grid. The recorded messages are
    // cleared last, so that a test counts none from the setup.
    void Use(int kind, double step, double offset, int min, int max, int pos)
    {
        edit.SetStep(step);
        edit.SetOffset(offset);
        edit.SetFormat(kind, "");
        spin.SetBuddy(&edit);
        spin.SetRange32(min, max);
        spin.SetPos(pos);
        env.pump();
        parent.Clear();
    }

    int Click(POINT arrow)
    {
        env.click(spin.m_hWnd, arrow);
        env.pump();
        return edit.GetValue();
    }

    std::string Text() const
    {
        CString t;
        edit.GetWindowText(t);
        return t.GetString();
    }

    // Commands from the edit are skipped, and one from any other id fails the test without
    // stopping the collection.
    std::vector<Received> Reports() const
    {
        std::vector<Received> out;
        for (const Received& r : parent.Of(WM_COMMAND))
            if (LOWORD(r.wParam) == kSpinId) out.push_back(r);
            else if (LOWORD(r.wParam) != kEditId) ADD_FAILURE() << "command from " << LOWORD(r.wParam);
        return out;
    }
};

TEST_F(NumSpinTest, AFrequencyStepsToTheNeighbouringGridPoint)
{
    Use(kNumHertzUnit, 0, 0, 20, 20000, 1000);
    EXPECT_EQ(Click(kUpArrow), 1030);
    EXPECT_EQ(Text(), "1030Hz");
    EXPECT_EQ(Click(kUpArrow), 1060);
    EXPECT_EQ(Click(kUpArrow), 1090);
    EXPECT_EQ(Click(kUpArrow), 1123);
    // Setting the position starts the walk down from the same point as the walk up.
    spin.SetPos(1000);
    EXPECT_EQ(Click(kDownArrow), 972);
    EXPECT_EQ(Click(kDownArrow), 944);
    spin.SetPos(20);
    EXPECT_EQ(Click(kDownArrow), 20);
    // 19585 is the last grid point before 20000, so the first click reaches the end and the second
    // must stay there.
    spin.SetPos(19585);
    EXPECT_EQ(Click(kUpArrow), 20000);
    EXPECT_EQ(Click(kUpArrow), 20000);
    EXPECT_EQ(Text(), "20000Hz");
}

// Walked from end to end, a frequency edit shows only whole-hertz grid points, always moving on.
TEST_F(NumSpinTest, AFrequencyWalksTheGridFromEndToEnd)
{
    const std::set<int> grid = WholeHertzGridPoints();
    for (const int kind : {kNumHertz, kNumHertzUnit, kNumHertzLowPass}) {
        Use(kind, 0, 0, 20, 20000, 20);
        int previous = 20, clicks = 0;
        // The cap on clicks ends the loop even if the walk falls short; the check for 20000 after
        // it then fails.
        while (previous < 20000 && clicks < 241) {
            const int next = Click(kUpArrow);
            // A click has to change the whole number shown. From 20 it may not stop at 20.3 or
            // 20.9, which would both still read 20.
            ASSERT_GT(next, previous) << "kind " << kind;
            ASSERT_TRUE(grid.count(next)) << next;
            previous = next;
            ++clicks;
        }
        EXPECT_EQ(previous, 20000);
        EXPECT_GT(clicks, 200);  // about one grid point a click
        clicks = 0;
        while (previous > 20 && clicks < 241) {
            const int next = Click(kDownArrow);
            ASSERT_LT(next, previous);
            ASSERT_TRUE(next == 20 || grid.count(next)) << next;
            previous = next;
            ++clicks;
        }
        EXPECT_EQ(previous, 20);
    }
}

TEST_F(NumSpinTest, TypedTextIsTheStartOfTheStep)
{
    Use(kNumHertz, 0, 0, 20, 20000, 1000);
    edit.SetFocus();
    edit.SetSel(0, -1);
    // Only the text changes here. Had the step started from the earlier position, 1000, it would
    // have given 1030.
    edit.ReplaceSel("200");
    // 201 lies halfway between 198 and 204; the tie takes 204, and the step goes one beyond.
    EXPECT_EQ(Click(kUpArrow), 210);
    EXPECT_EQ(Text(), "210");
}

// Owners set the edit directly too (the delay edits of the main view): a step starts from what it shows.
TEST_F(NumSpinTest, AStepStartsFromWhatTheEditHolds)
{
    Use(kNumDelayMs, 0, 0, 0, 2646, 0);
    // The value goes past the spin, whose position was set to 0; a step from that would give 1,
    // not 101.
    edit.SetValue(100);
    EXPECT_EQ(Click(kUpArrow), 101);
    Use(kNumHertzUnit, 0, 0, 20, 20000, 20);
    edit.SetValue(1000);
    EXPECT_EQ(Click(kUpArrow), 1030);
}

TEST_F(NumSpinTest, AFormatSetAfterTheRangeStepsByOneHertz)
{
    edit.SetFormat(kNumDb, "");
    spin.SetBuddy(&edit);
    spin.SetRange32(20, 20000);
    // The range was set while the edit still had a decibel format, and the later change of format
    // does not bring in the grid: 1000 goes to 1001, not to 1030.
    edit.SetFormat(kNumHertzUnit, "");
    spin.SetPos(1000);
    EXPECT_EQ(Click(kUpArrow), 1001);
    EXPECT_EQ(Click(kDownArrow), 1000);
}

TEST_F(NumSpinTest, OtherKindsStepByOneAndClampAtTheEnds)
{
    Use(kNumDb, 0.5, 60, 0, 120, 100);
    EXPECT_EQ(Click(kUpArrow), 101);
    EXPECT_EQ(Text(), "-9.5dB");
    ASSERT_EQ(Reports().size(), 1u);  // once, at the release
    spin.SetPos(120);
    // Drops the report of the first click, so that the check for an empty list sees the second
    // click alone.
    parent.Clear();
    EXPECT_EQ(Click(kUpArrow), 120);
    EXPECT_TRUE(Reports().empty());  // nothing changed under the mouse
    spin.SetPos(0);
    EXPECT_EQ(Click(kDownArrow), 0);
}

TEST_F(NumSpinTest, AnArrowKeyInTheEditStepsAndReportsAtOnce)
{
    Use(kNumDb, 0.5, 60, 0, 120, 100);
    edit.SetFocus();
    env.pump();
    parent.Clear();
    env.pressKey(Qt::Key_Up);
    env.pump();
    EXPECT_EQ(edit.GetValue(), 101);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The low word is the spin's id, the high word a notification code of 0, and lParam the spin's
    // window.
    EXPECT_EQ(reports[0].wParam, MAKEWPARAM(kSpinId, 0));
    EXPECT_EQ(reinterpret_cast<HWND>(reports[0].lParam), spin.m_hWnd);
    // At the end of the range the key still reports.
    spin.SetPos(120);
    env.pressKey(Qt::Key_Up);
    env.pump();
    EXPECT_EQ(edit.GetValue(), 120);
    // The first key's report is still in the list, so two means one more. A mouse click at the end
    // of the range reports nothing.
    EXPECT_EQ(Reports().size(), 2u);
}

// Held, the arrow repeats and the edit follows every step, but the parent hears of it only at
// the 400 ms ticks after a change and once more at the release.
TEST_F(NumSpinTest, AHeldArrowReportsEvery400MsAndAtTheRelease)
{
    Use(kNumDb, 0.5, 60, 0, 120, 0);
    // Taken before the press, as the ticks are measured from it.
    const std::uint64_t pressed = env.now();
    env.mouseDown(spin.m_hWnd, kUpArrow);
    env.pump();
    EXPECT_EQ(edit.GetValue(), 1);
    EXPECT_TRUE(Reports().empty());
    // 2100 ms covers the ticks at 400, 800, 1200, 1600 and 2000; the next would fall at 2400.
    env.advance(2100);
    const int held = edit.GetValue();
    // A loose lower bound, which leaves the exact repeat rate open.
    EXPECT_GT(held, 15);
    const auto ticks = Reports();
    ASSERT_EQ(ticks.size(), 5u);
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].at - pressed, 400 * (i + 1));
    env.mouseUp(spin.m_hWnd, kUpArrow);
    env.pump();
    EXPECT_EQ(Reports().size(), 6u);
    EXPECT_EQ(edit.GetValue(), held);
    // Long enough for two more ticks, had the timer gone on.
    env.advance(1000);
    EXPECT_EQ(Reports().size(), 6u);  // the timer ended with the release
}

TEST_F(NumSpinTest, SetPosOutsideTheRangeShowsTheDataErrorBox)
{
    ui::ScopedModalDrivers drivers;
    std::vector<std::string> boxes;
    // Answers the box in place of a user, so the test does not wait on a modal window.
    drivers->messageBox = [&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        // The low four bits hold the set of buttons; the mask leaves out icon and other flags.
        EXPECT_EQ(r.type & 0xF, static_cast<UINT>(MB_OK));
        return IDOK;
    };
    Use(kNumDb, 0.5, 60, 0, 120, 100);
    // 121 is one above the range and, further down, -1 is one below it, so both ends are tried.
    spin.SetPos(121);
    LanguageFlag = 1;
    spin.SetPos(-1);
    LanguageFlag = 0;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "3200:Data error");
    EXPECT_EQ(boxes[1], "3200:数据错误");
    // A refused position changes nothing. It is not clamped to 120 or 0, as a step at the end
    // would be.
    EXPECT_EQ(spin.GetPos(), 100);
    EXPECT_EQ(Text(), "-10.0dB");
}

TEST_F(NumSpinTest, GetPosTakesTypedTextIn)
{
    Use(kNumDb, 0.5, 60, 0, 120, 100);
    edit.SetSel(0, -1);
    // Typed as decibels: (-3 + 60) / 0.5 = 114, the position expected below.
    edit.ReplaceSel("-3");
    EXPECT_TRUE(spin.IsBuddyModified());
    EXPECT_EQ(spin.GetPos(), 114);
    // Reading the position took the text in, which also clears the modified mark.
    EXPECT_FALSE(spin.IsBuddyModified());
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 120);
}

}  // namespace
