// The numeric edit: display texts per kind, retyping what it shows, clamping of typed values,
// the focus-loss commit and its notice, clicks, the highlight look and the delay edits' arrows.
#include "ControlsTestKit.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <string>

using namespace controls_test;

namespace {

constexpr UINT kEditId = 3100;
constexpr UINT kOtherId = 3101;

// What a field needs to turn its index into a text. Where step is set, the number shown is index *
// step - offset: kGain at index 100 shows 100 * 0.5 - 60 = -10.0. min and max limit the index and
// not the number shown.
struct EditSetup {
    int kind;
    double step;
    double offset;
    int min;
    int max;
};

// The set-ups the windows of the application use.
constexpr EditSetup kDelayMs{kNumDelayMs, 0, 0, 0, 2646};
constexpr EditSetup kDelayCm{kNumDelayCm, 0, 0, 0, 2646};
constexpr EditSetup kDelayInch{kNumDelayInch, 0, 0, 0, 2646};
constexpr EditSetup kHertz{kNumHertz, 0, 0, 20, 20000};
constexpr EditSetup kAttack{kNumAttack, 0, 0, 0, 106};
constexpr EditSetup kHertzUnit{kNumHertzUnit, 0, 0, 20, 20000};
constexpr EditSetup kHertzLowPass{kNumHertzLowPass, 0, 0, 20, 20000};
constexpr EditSetup kBandGain{kNumBandGain, 0.1, 20, 0, 400};
constexpr EditSetup kQ{kNumQ, 0, 0, 0, 295};
constexpr EditSetup kMixLevel{kNumLevel, 1, 0, 0, 100};
constexpr EditSetup kThreshold{kNumDbu, 0.1, 30, 0, 360};
constexpr EditSetup kGain{kNumDb, 0.5, 60, 0, 120};
constexpr EditSetup kWhole{kNumWhole, 0, 0, 0, 50};
// Here the offset is added: index 0 shows 5 and index 50 shows 55.
constexpr EditSetup kShifted{kNumWholeShifted, 0, 5, 0, 50};

class NumEditTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    // Declared after env because it is built from it, and before the edits because they are its
    // child windows.
    RecordingParent parent{env};
    CNumEdit edit;
    CEdit other;

    NumEditTest()
    {
        LanguageFlag = 0;
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 120, 42), &parent, kEditId));
        EXPECT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 60, 120, 82), &parent, kOtherId));
        env.pump();
    }

    // The index is set last because SetValue refuses one outside the range, and the range of the
    // previous set-up may not hold it.
    void Use(const EditSetup& s, int index)
    {
        edit.SetRange(s.min, s.max);
        edit.SetStep(s.step);
        edit.SetOffset(s.offset);
        edit.SetFormat(s.kind, "");
        edit.SetValue(index);
    }

    // Reads the window text as it stands. GetValue is no such plain read: after typing it may take
    // over the typed text as the new index and clear the typed mark, so the order of the two calls
    // matters in these tests.
    std::string Text() const
    {
        CString t;
        edit.GetWindowText(t);
        return t.GetString();
    }

    // Replaces the whole text as typing does (the edit's modified flag set).
    void Type(const std::string& text)
    {
        edit.SetSel(0, -1);
        edit.ReplaceSel(text.c_str());
    }

    // Moving the focus to the other edit is what makes the numeric edit commit its text.
    void Leave()
    {
        other.SetFocus();
        env.pump();
    }

    // Counts only commands with notification code 0, the edit's own notice. The standard edit
    // notifications have other codes and do not count.
    int Commands() const
    {
        int n = 0;
        for (const Received& r : parent.Of(WM_COMMAND))
            if (r.wParam == MAKEWPARAM(kEditId, 0)) ++n;
        return n;
    }
};

// ---------------------------------------------------------------- texts

struct TextCase {
    EditSetup setup;
    int index;
    const char* text;
};

TEST_F(NumEditTest, ShowsEachKindAsItsTablesSay)
{
    // The attack times change their step: indexes 0 to 6 run from 0.3ms to 0.9ms in tenths, and
    // from 7 on the time is the index minus 6, so 106 shows 100ms. The Q values fall as the index
    // rises.
    const TextCase cases[] = {
        {kDelayMs, 0, "0.000"},       {kDelayMs, 48, "1.000"},       {kDelayMs, 5, "0.104"},
        {kDelayMs, 2646, "55.125"},   {kDelayCm, 48, "35"},          {kDelayCm, 2646, "1907"},
        {kDelayCm, 0, "0"},           {kDelayInch, 48, "14"},        {kDelayInch, 2646, "751"},
        {kHertz, 1000, "1000"},       {kAttack, 0, "0.3ms"},         {kAttack, 6, "0.9ms"},
        {kAttack, 7, "1ms"},          {kAttack, 106, "100ms"},       {kHertzUnit, 1000, "1000Hz"},
        {kHertzLowPass, 500, "500Hz"}, {kHertzLowPass, 20000, "20000Hz"}, {kBandGain, 0, "-20.0"},
        {kBandGain, 2, "-19.8"},      {kBandGain, 200, "0.0"},       {kBandGain, 400, "20.0"},
        {kQ, 4, "16.052"},            {kQ, 95, "1.439"},             {kQ, 295, "0.429"},
        {kMixLevel, 7, "7"},          {kThreshold, 0, "-30.0dBu"},   {kThreshold, 360, "6.0dBu"},
        {kGain, 0, "-60.0dB"},        {kGain, 120, "0.0dB"},         {kGain, 114, "-3.0dB"},
        {kWhole, 5, "5"},             {kShifted, 0, "5"},            {kShifted, 50, "55"},
    };
    for (const TextCase& c : cases) {
        Use(c.setup, c.index);
        EXPECT_EQ(Text(), c.text) << "kind " << c.setup.kind << " index " << c.index;
    }
}

TEST_F(NumEditTest, SpecialTextsOfSomeKinds)
{
    // Kind 9 shows 20000Hz at the top of whatever range it has.
    Use({kNumHertzLowPass, 0, 0, 20, 12000}, 12000);
    EXPECT_EQ(Text(), "20000Hz");
    Use({kNumLevel, 1, 0, 0, 100}, 30);
    // The second argument is put behind the number, and the call rewrites the text for the index
    // already set.
    edit.SetFormat(kNumLevel, "%");
    EXPECT_EQ(Text(), "30%");
    Use({kNumDbu, 1, 0, 0, 360}, 90);
    // The SetFormat that follows is what rewrites the text with the flag on.
    edit.IntegerDisplay = TRUE;
    edit.SetFormat(kNumDbu, "");
    EXPECT_EQ(Text(), "90");
    Use({kNumBlank, 0, 0, 0, 10}, 3);
    EXPECT_EQ(Text(), "");
}

TEST_F(NumEditTest, SetValueOutsideTheRangeChangesNothing)
{
    Use(kGain, 100);
    // An index outside the range is ignored and not clamped, unlike a typed value on leaving the
    // field.
    edit.SetValue(121);
    edit.SetValue(-1);
    EXPECT_EQ(edit.GetValue(), 100);
    EXPECT_EQ(Text(), "-10.0dB");
}

// ---------------------------------------------------------------- typed text

// Every index shown, typed back in, is what the field showed: read by GetValue, and committed by
// leaving the field (which also rewrites the same text).
TEST_F(NumEditTest, RetypingTheShownTextGivesTheIndexBack)
{
    struct Span {
        EditSetup setup;
        int from;
        int to;
    };
    // The Q range starts at 4, the lowest index that typing a large value reaches in the clamping
    // test below. The last row is the dBu kind shown as whole numbers.
    const Span spans[] = {
        {kDelayMs, 0, 2646}, {kHertz, 20, 20000}, {kAttack, 0, 106}, {kHertzUnit, 20, 20000},
        {kHertzLowPass, 20, 19999}, {kBandGain, 0, 400}, {kQ, 4, 295}, {kMixLevel, 0, 100},
        {kThreshold, 0, 360}, {kGain, 0, 120}, {kWhole, 0, 50}, {kShifted, 0, 50},
        {{kNumDbu, 1, 0, 0, 360}, 0, 360},
    };
    for (const Span& s : spans) {
        Use(s.setup, s.from);
        // Set after Use but before the loop's SetValue, so the texts it writes already follow the
        // flag.
        edit.IntegerDisplay = s.setup.step == 1 && s.setup.kind == kNumDbu;
        const int stride = s.to - s.from > 3000 ? 7 : 1;  // the hertz kinds: every 7th
        for (int i = s.from; i <= s.to; i += stride) {
            edit.SetValue(i);
            const std::string shown = Text();
            // Moves the field to another index first, so that getting i back can only come from
            // the typed text.
            edit.SetValue(i == s.from ? s.to : s.from);
            Type(shown);
            // These three kinds do not take typed text over in GetValue, so for them only the
            // focus loss below is checked.
            if (s.setup.kind != kNumHertzUnit && s.setup.kind != kNumHertzLowPass && s.setup.kind != kNumWholeShifted)
                ASSERT_EQ(edit.GetValue(), i) << "kind " << s.setup.kind << " text " << shown;
            edit.SetFocus();
            // Typed a second time, because GetValue above may already have used up the first
            // typing.
            Type(shown);
            Leave();
            ASSERT_EQ(edit.GetValue(), i) << "kind " << s.setup.kind << " text " << shown << " on focus loss";
            ASSERT_EQ(Text(), shown);
        }
    }
    edit.IntegerDisplay = FALSE;
}

// Centimetres and inches have fewer texts than indexes: the text comes back as it was.
TEST_F(NumEditTest, RetypingADistanceGivesAnIndexWithTheSameText)
{
    for (const EditSetup& s : {kDelayCm, kDelayInch}) {
        Use(s, 0);
        for (int i = 0; i <= 2646; ++i) {
            edit.SetValue(i);
            const std::string shown = Text();
            Type(shown);
            // GetValue turns the text into an index and SetValue writes the text for that index.
            // The index may differ from i: centimetres have at most 1908 texts, 0 to 1907, for
            // 2647 indexes.
            edit.SetValue(edit.GetValue());
            ASSERT_EQ(Text(), shown) << "kind " << s.kind << " index " << i;
        }
    }
}

// One typing with two outcomes. Leaving the field clamps a value beyond the range and rewrites the
// text, while GetValue alone mostly keeps the old index: 25 typed into the gain gives 120 on
// leaving but stays at 100 silently.
struct TypedCase {
    EditSetup setup;
    int start;
    const char* typed;
    int afterLeaving;
    const char* shown;
    int silently;  // what GetValue makes of the typed text without leaving
};

TEST_F(NumEditTest, TypedValuesAreClampedOnLeavingAndRefusedSilently)
{
    // Typing -3 into the gain gives (-3 + 60) / 0.5 = 114. Text without a number reads silently as
    // 0, which is 120 for the gain and (0 + 30) / 0.1 = 300 for the threshold. On leaving, "OFF"
    // goes to the bottom of the gain but to the top of the threshold. An attack of 0.95 falls
    // between the steps 0.9ms and 1ms and leaves index 50, shown as 50 - 6 = 44ms.
    const TypedCase cases[] = {
        {kGain, 100, "-3", 114, "-3.0dB", 114},
        {kGain, 100, "OFF", 0, "-60.0dB", 120},  // silently "OFF" is just a text without a number
        {kGain, 100, "25", 120, "0.0dB", 100},
        {kGain, 100, "abc", 120, "0.0dB", 120},
        {kThreshold, 100, "OFF", 360, "6.0dBu", 300},
        {kThreshold, 100, "关闭", 360, "6.0dBu", 300},
        {kDelayMs, 10, "60", 2646, "55.125", 10},
        {kDelayMs, 10, "-1", 0, "0.000", 10},
        {kDelayMs, 10, "55.125", 2646, "55.125", 2646},
        {kDelayCm, 10, "5000", 2646, "1907", 10},
        {kDelayInch, 10, "-4", 0, "0", 10},
        {kQ, 100, "50", 4, "16.052", 100},
        {kQ, 100, "0.1", 295, "0.429", 100},
        {kHertzLowPass, 1000, "25000", 20000, "20000Hz", 1000},
        {kHertz, 1000, "5", 20, "20", 1000},
        {kAttack, 50, "0.1", 0, "0.3ms", 50},
        {kAttack, 50, "500", 106, "100ms", 50},
        {kAttack, 50, "0.95", 50, "44ms", 50},
        {kMixLevel, 50, "300", 100, "100", 50},
        {kWhole, 10, "80", 50, "50", 50},
        {kShifted, 10, "2", 0, "5", 10},
        {kBandGain, 200, "-25", 0, "-20.0", 200},
    };
    for (const TypedCase& c : cases) {
        Use(c.setup, c.start);
        Type(c.typed);
        EXPECT_EQ(edit.GetValue(), c.silently) << "kind " << c.setup.kind << " typed " << c.typed << " silently";
        // GetValue may have changed the index, so the second half starts again from the same
        // state.
        Use(c.setup, c.start);
        edit.SetFocus();
        Type(c.typed);
        Leave();
        EXPECT_EQ(edit.GetValue(), c.afterLeaving) << "kind " << c.setup.kind << " typed " << c.typed;
        EXPECT_EQ(Text(), c.shown) << "kind " << c.setup.kind << " typed " << c.typed;
    }
}

TEST_F(NumEditTest, HertzKindsReadTheirTextBackOnEveryFocusLoss)
{
    Use(kHertzUnit, 1000);
    edit.SetFocus();
    Type("1500Hz");
    EXPECT_EQ(edit.GetValue(), 1000);  // kind 8 has no silent commit; the flag is cleared
    // The typed mark is already gone, yet the text is still read: this kind takes its text on
    // leaving whether or not it counts as typed. With the mark cleared, no command goes out.
    Leave();
    EXPECT_EQ(edit.GetValue(), 1500);
    EXPECT_EQ(Text(), "1500Hz");
    EXPECT_EQ(Commands(), 0);  // read back without telling the parent

    Use(kHertz, 1000);
    edit.SetFocus();
    Type("OFF");
    Leave();
    EXPECT_EQ(Text(), "OFF");  // left alone
    EXPECT_EQ(edit.GetValue(), 1000);
}

TEST_F(NumEditTest, LeavingAfterTypingCommitsAndTellsTheParentUntilTheValueIsRead)
{
    Use(kGain, 100);
    edit.SetFocus();
    Leave();
    EXPECT_EQ(Commands(), 0);  // nothing typed, nothing told

    edit.SetFocus();
    Type("-3");
    Leave();
    ASSERT_EQ(Commands(), 1);
    Received r{};
    // Keeps the last matching command, so that its lParam can be compared with the edit's handle.
    for (const Received& c : parent.Of(WM_COMMAND))
        if (c.wParam == MAKEWPARAM(kEditId, 0)) r = c;
    EXPECT_EQ(r.wParam, MAKEWPARAM(kEditId, 0));
    EXPECT_EQ(reinterpret_cast<HWND>(r.lParam), edit.m_hWnd);
    EXPECT_EQ(Text(), "-3.0dB");

    edit.SetFocus();
    Leave();
    EXPECT_EQ(Commands(), 2);  // still typed: the owner has not read the value
    // Reading the value clears the typed mark, so the next time the field is left no further
    // command is sent.
    EXPECT_EQ(edit.GetValue(), 114);
    edit.SetFocus();
    Leave();
    EXPECT_EQ(Commands(), 2);
}

TEST_F(NumEditTest, AClickTellsTheParentAndSelectsEverything)
{
    Use(kGain, 100);
    // The focus starts elsewhere, because a click in an edit that already has it acts differently,
    // as the second half shows.
    other.SetFocus();
    env.pump();
    // Forgets earlier messages, so the counts below start at 0.
    parent.Clear();
    env.mouseDown(edit.m_hWnd, {10, 10});
    env.pump();
    // Checked before the button comes up: the command belongs to the press.
    ASSERT_EQ(Commands(), 1);
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    env.mouseUp(edit.m_hWnd, {10, 10});
    env.pump();
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 7);  // "-10.0dB"

    // A click in the focused edit places the caret; a double click selects everything again.
    env.click(edit.m_hWnd, {20, 10});
    env.pump();
    edit.GetSel(start, end);
    EXPECT_EQ(start, end);
    EXPECT_EQ(Commands(), 2);
    // Lets the double-click time pass, so that the next click starts a new pair and does not join
    // the one before.
    env.advance(600);
    env.click(edit.m_hWnd, {20, 10});
    env.click(edit.m_hWnd, {20, 10});
    env.pump();
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 7);
}

TEST_F(NumEditTest, TheCommandOfAClickComesBeforeTheFocusMoves)
{
    Use(kGain, 100);
    other.SetFocus();
    env.pump();
    std::vector<HWND> focusSeen;
    // A second parent-side record: the focus when the edit's command is handled.
    class FocusParent : public RecordingParent {
    public:
        using RecordingParent::RecordingParent;
        std::vector<HWND>* seen = nullptr;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            // Notes the focus before the base class handles the message, at the moment an owner
            // would see the command.
            if (m == WM_COMMAND && w == MAKEWPARAM(kEditId, 0)) seen->push_back(::GetFocus());
            return RecordingParent::WindowProc(m, w, l);
        }
    };
    FocusParent host(env);
    // Must be set before the first click, since WindowProc writes through the pointer without a
    // check.
    host.seen = &focusSeen;
    ASSERT_TRUE(host.Open());
    CNumEdit field;
    CEdit elsewhere;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, kEditId));
    ASSERT_TRUE(elsewhere.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 100, 60), &host, kOtherId));
    elsewhere.SetFocus();
    env.pump();
    env.click(field.m_hWnd, {5, 5});
    env.pump();
    ASSERT_EQ(focusSeen.size(), 1u);
    // While the command is handled the focus is still on the old control, so an owner can finish
    // work there; only afterwards does it reach the field.
    EXPECT_EQ(focusSeen[0], elsewhere.m_hWnd);
    EXPECT_EQ(::GetFocus(), field.m_hWnd);
}

TEST_F(NumEditTest, ADoubleByteCharacterInsertsNothing)
{
    Use(kGain, 100);
    edit.SetFocus();
    // With everything selected, the 5 replaces the old text. Had the character before it gone in,
    // the result would hold both.
    edit.SetSel(0, -1);
    env.commitText(QString::fromUtf8("中"));
    env.pressKey(Qt::Key_5, "5");
    env.pump();
    EXPECT_EQ(Text(), "5");
}

TEST_F(NumEditTest, FocusedItIsHighlightedOtherwiseWhiteOverTheSkin)
{
    Use(kGain, 120);  // "0.0dB"
    edit.SetFocus();
    env.pump();
    EXPECT_TRUE(edit.IsHighlighted());
    // The edit is 100 wide and its text short, so a pixel near the right end of the top is
    // background.
    EXPECT_EQ(ToColorref(env.pixel(edit.m_hWnd, {95, 2})), CNumEdit::kHighlightColour);
    env.saveSnapshots("numeric-edit-focused");

    Leave();
    EXPECT_FALSE(edit.IsHighlighted());
    EXPECT_EQ(ToColorref(env.pixel(edit.m_hWnd, {95, 2})), kSkin);
    // The glyphs show white over the skin.
    const QImage shot = env.snapshot(edit.m_hWnd);
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200 && qBlue(shot.pixel(x, y)) > 200) ++white;
    EXPECT_GT(white, 10);

    // Gives the focused look without the focus.
    edit.SetHighlight(TRUE);
    env.pump();
    EXPECT_EQ(ToColorref(env.pixel(edit.m_hWnd, {95, 2})), CNumEdit::kHighlightColour);
    // The highlight is still on here, so the check below shows that the system window colour wins
    // over it once the skin colours are off.
    edit.EnableSkinColors(FALSE);
    edit.Invalidate();
    env.pump();
    EXPECT_EQ(ToColorref(env.pixel(edit.m_hWnd, {95, 2})), ::GetSysColor(COLOR_WINDOW));
}

// Left and Right in the delay edits step their spin down and up; elsewhere they move the caret.
TEST_F(NumEditTest, LeftAndRightStepTheDelayEdits)
{
    // The first three ids are the delay edits and 3100 is an ordinary one. All four get the same
    // format, so it is the id that decides what the arrow keys do.
    for (const UINT id : {2580u, 2731u, 2768u, 3100u}) {
        CNumEdit delay;
        CNumSpin spin;
        ASSERT_TRUE(delay.Create(WS_CHILD | WS_VISIBLE, CRect(200, 20, 280, 42), &parent, id));
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(280, 20, 296, 42), &parent, id + 1000));
        spin.SetBuddy(&delay);
        delay.SetFormat(kNumDelayMs, "");
        // The range comes before the position, so that 48 already lies inside it.
        spin.SetRange32(0, 2646);
        spin.SetPos(48);
        delay.SetFocus();
        env.pump();
        env.pressKey(Qt::Key_Left);
        env.pressKey(Qt::Key_Left);
        env.pressKey(Qt::Key_Right);
        env.pump();
        const bool isDelay = id != 3100u;
        // Two steps down and one up from 48 give 47. In the ordinary edit the keys only move the
        // caret, and the value stays at 48.
        EXPECT_EQ(delay.GetValue(), isDelay ? 47 : 48) << id;
        // Both windows go before the next pass, which puts its own pair in the same place.
        delay.DestroyWindow();
        spin.DestroyWindow();
    }
}

}  // namespace
