// The single-line edit: typing, limit, modified flag, clipboard, selection by keys and mouse,
// read-only and password fields, and the order of its notices.
#include "ControlTestSupport.h"

#include "gdi/Gdi.h"
#include "window/WindowSystem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

using namespace ui::test;

namespace {

// Every expected notice in these tests is built with this id, so a notice from the button or the
// password field would not match.
constexpr UINT kId = 401;

// Both controls are created by member initialisers, so each test starts with a fresh, empty edit.
// The button gives the focus somewhere to go when a test takes it from the edit.
struct Edits : ControlTest {
    HWND edit = make(WC_EDIT, "", ES_AUTOHSCROLL | WS_BORDER, {20, 20, 220, 44}, kId);
    HWND other = make(WC_BUTTON, "Other", BS_PUSHBUTTON, {20, 60, 120, 90}, 402);

    // Letters become a Qt key by their distance from 'A', while the text keeps its case: 'q' is
    // upper-cased to 'Q', offset 16, giving Key_Q with the text "q". Other characters, such as the
    // "3" in the modified-flag test, go as Key_unknown and are carried by their text alone. Events
    // are pumped once, after the whole string.
    void type(const QString& s)
    {
        for (QChar c : s) env.pressKey(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown, QString(c));
        env.pump();
    }
    // The modifier is held by its own key-down around the press and is not passed to pressKey,
    // unlike in control().
    void withKey(int modifierKey, int key)
    {
        env.keyDown(modifierKey);
        env.pressKey(key);
        env.keyUp(modifierKey);
        env.pump();
    }
    // Takes an upper-case letter, since both values are counted from 'A': 'V' gives Key_V and the
    // control character 22, 'C' gives 3.
    void control(char letter)
    {
        env.keyDown(Qt::Key_Control);
        env.pressKey(Qt::Key_A + (letter - 'A'), QString(QChar(letter - 'A' + 1)), Qt::ControlModifier);
        env.keyUp(Qt::Key_Control);
        env.pump();
    }
    // EM_GETSEL fills two DWORDs through the pointers it is given. Equal values mean a bare caret
    // with nothing selected.
    std::pair<int, int> sel()
    {
        DWORD s = 0, e = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return {static_cast<int>(s), static_cast<int>(e)};
    }
};

TEST_F(Edits, TypingNotifiesUpdateThenChangeForEachCharacter)
{
    SetFocus(edit);
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, EN_SETFOCUS)}));
    type("ab");
    EXPECT_EQ(textOf(edit), "ab");
    // Holds just the typing: the focus notice was taken by the call above, so each notices() call
    // starts from the one before it.
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, EN_UPDATE), Cmd(kId, EN_CHANGE), Cmd(kId, EN_UPDATE), Cmd(kId, EN_CHANGE)}));
    EXPECT_EQ(sel(), std::make_pair(2, 2));
    env.pressKey(Qt::Key_Backspace, "\b");
    env.pump();
    EXPECT_EQ(textOf(edit), "a");
    SetFocus(other);
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, EN_UPDATE), Cmd(kId, EN_CHANGE), Cmd(kId, EN_KILLFOCUS)}));
}

TEST_F(Edits, NotificationTable)
{
    struct Case {
        const char* what;
        std::function<void(Edits&)> input;
        std::vector<Notice> expected;
    };
    // The cases share one edit and run in order. The first gives the focus that the keyboard cases
    // rely on, and the last takes it away, so moving a case changes what the others see.
    const Case cases[] = {
        {"a press takes the focus", [](Edits& t) { t.env.click(t.edit, {10, 10}); }, {Cmd(kId, EN_SETFOCUS)}},
        {"a press and a release outside only select", [](Edits& t) {
             t.env.mouseDown(t.edit, {2, 10});
             t.env.mouseMove(t.edit, {400, 10});
             t.env.mouseUp(t.edit, {400, 10});
         }, {}},
        {"wheel", [](Edits& t) { t.env.wheel(t.edit, {10, 10}, -120); }, {}},
        {"arrow and Home keys", [](Edits& t) {
             t.env.pressKey(Qt::Key_Left);
             t.env.pressKey(Qt::Key_Home);
         }, {}},
        {"a typed letter", [](Edits& t) { t.type("q"); }, {Cmd(kId, EN_UPDATE), Cmd(kId, EN_CHANGE)}},
        {"Backspace at the start changes nothing", [](Edits& t) {
             // Home also drops any selection, which leaves Backspace neither selected text nor a
             // character to its left.
             t.env.pressKey(Qt::Key_Home);
             t.env.pressKey(Qt::Key_Backspace, "\b");
         }, {}},
        {"the focus goes", [](Edits& t) { SetFocus(t.other); }, {Cmd(kId, EN_KILLFOCUS)}},
    };
    SetWindowText(edit, "some text");
    env.pump();
    // Setting the text sends notices of its own; they are dropped here so that the first case
    // starts empty.
    notices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.input(*this);
        env.pump();
        EXPECT_EQ(notices(), c.expected);
    }
}

TEST_F(Edits, UpdateComesBeforeTheNewTextIsShownAndChangeAfter)
{
    SetFocus(edit);
    env.pump();
    // Taken after the focus has arrived, so that the focus itself is no part of the difference.
    const QImage before = env.snapshot(edit);
    QImage atUpdate, atChange;
    std::string textAtUpdate;
    // The pictures have to be taken inside the notices: once type() has returned, the new text is
    // already drawn. At EN_UPDATE the text is "W" already while the picture still equals the old
    // one.
    react = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_COMMAND && HIWORD(w) == EN_UPDATE) {
            atUpdate = env.snapshot(edit);
            textAtUpdate = textOf(edit);
        }
        if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE) atChange = env.snapshot(edit);
        return std::nullopt;
    };
    type("W");
    EXPECT_EQ(textAtUpdate, "W");
    EXPECT_EQ(atUpdate, before);
    EXPECT_NE(atChange, before);
}

TEST_F(Edits, LimitCutsTypedAndPastedTextAndReportsIt)
{
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(edit);
    type("abcd");
    EXPECT_EQ(textOf(edit), "abc");
    auto n = notices();
    EXPECT_EQ(n.back(), Cmd(kId, EN_MAXTEXT));
    // Four letters against a limit of three give three changes, and the fourth gives EN_MAXTEXT.
    // The list also holds the focus notice, hence a count and a look at the last entry.
    EXPECT_EQ(std::count(n.begin(), n.end(), Cmd(kId, EN_CHANGE)), 3);
    // Characters, not bytes: three Chinese characters fit a limit of three.
    SetWindowText(edit, "");
    // Four characters on the clipboard: the first three are pasted and the fourth is cut, so a
    // paste that is too long is shortened and not refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("数据错误"));
    control('V');
    EXPECT_EQ(textOf(edit), "数据错");
    EXPECT_EQ(notices().back(), Cmd(kId, EN_MAXTEXT));
}

TEST_F(Edits, ModifiedFlagSetByTypingAndClearedBySettingTheText)
{
    SetWindowText(edit, "12");
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    SetFocus(edit);
    // Puts the caret behind "12", so the typed "3" is appended.
    SendMessage(edit, EM_SETSEL, 2, 2);
    type("3");
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
    EXPECT_EQ(textOf(edit), "123");
    notices();
    SetWindowText(edit, "7");
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    // Text set by the program sends the same pair as typing does, although the modified flag ends
    // up cleared.
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, EN_UPDATE), Cmd(kId, EN_CHANGE)}));
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(Edits, ClipboardCutCopyPasteAndUndo)
{
    SetWindowText(edit, "hello world");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, 5);
    control('C');
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    // An end of -1 means the end of the text, so 6 to -1 covers "world". After the cut the caret
    // stands at 6, where the later paste goes in.
    SendMessage(edit, EM_SETSEL, 6, -1);
    control('X');
    EXPECT_EQ(textOf(edit), "hello ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
    // A pasted line break ends what a single-line edit takes.
    QGuiApplication::clipboard()->setText(QStringLiteral("there\nand more"));
    control('V');
    EXPECT_EQ(textOf(edit), "hello there");
    // One undo takes back the whole pasted text, not a single character.
    control('Z');
    EXPECT_EQ(textOf(edit), "hello ");
    control('A');
    EXPECT_EQ(sel(), std::make_pair(0, 6));
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(textOf(edit), "x");
}

TEST_F(Edits, SelectionByKeysAndMouse)
{
    SetWindowText(edit, "abcdef");
    SetFocus(edit);
    env.pressKey(Qt::Key_End);
    env.pump();
    EXPECT_EQ(sel(), std::make_pair(6, 6));
    withKey(Qt::Key_Shift, Qt::Key_Left);
    withKey(Qt::Key_Shift, Qt::Key_Left);
    // The anchor is at 6 and the caret has moved to 4; EM_GETSEL reports the lower position first,
    // whichever end the caret is on.
    EXPECT_EQ(sel(), std::make_pair(4, 6));
    withKey(Qt::Key_Shift, Qt::Key_Home);
    EXPECT_EQ(sel(), std::make_pair(0, 6));  // the anchor stays at the end
    env.pressKey(Qt::Key_Right);
    env.pump();
    EXPECT_EQ(sel(), std::make_pair(6, 6));  // collapses to the selection's end
    env.pressKey(Qt::Key_Home);
    env.pressKey(Qt::Key_Delete);
    env.pump();
    EXPECT_EQ(textOf(edit), "bcdef");
    // Drag from before the first letter to past the end.
    env.mouseDown(edit, {1, 10});
    env.mouseMove(edit, {190, 10});
    env.mouseUp(edit, {190, 10});
    env.pump();
    EXPECT_EQ(sel(), std::make_pair(0, 5));
    // The mouse capture must be gone once the button is up, or later mouse input would still go to
    // the edit.
    EXPECT_EQ(GetCapture(), nullptr);
    // With -1, EM_LINELENGTH counts the unselected characters of the lines that hold the
    // selection. All five are selected, so the count is 0.
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 0);
}

TEST_F(Edits, ReadOnlyRefusesTheUserButNotTheProgram)
{
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    SetWindowText(edit, "fixed");
    SetFocus(edit);
    env.pump();
    notices();
    type("x");
    env.pressKey(Qt::Key_Backspace, "\b");
    control('X');
    env.pump();
    EXPECT_EQ(textOf(edit), "fixed");
    EXPECT_EQ(notices(), std::vector<Notice>{});
    SendMessage(edit, EM_SETSEL, 0, -1);
    // EM_REPLACESEL is the program's own way in and works on a read-only edit, where the three
    // keyboard attempts above changed nothing.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("new"));
    EXPECT_EQ(textOf(edit), "new");
    // A read-only edit asks for the static colours.
    log.clear();
    InvalidateRect(edit, nullptr, TRUE);
    env.pump();
    EXPECT_NE(std::find(log.begin(), log.end(), Notice{WM_CTLCOLORSTATIC, kId, 0}), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), Notice{WM_CTLCOLOREDIT, kId, 0}), log.end());
}

TEST_F(Edits, PasswordFieldHidesItsTextAndKeepsItOffTheClipboard)
{
    HWND pw = make(WC_EDIT, "", ES_PASSWORD | ES_AUTOHSCROLL, {20, 100, 220, 124}, 403);
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(pw);
    for (int i = 0; i < 3; ++i) env.pressKey(Qt::Key_A + i, QString(QChar('a' + i)));
    env.pump();
    char buffer[16] = {};
    GetWindowText(pw, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
    // A known text on the clipboard shows that WM_COPY left it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    SendMessage(pw, EM_SETSEL, 0, -1);
    SendMessage(pw, WM_COPY, 0, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(Edits, ThePointerOverTheFieldIsTheTextCursor)
{
    // The parent's class cursor is the arrow: a parent that chooses none leaves the edit its own.
    env.mouseMove(top, {300, 200});
    env.pump();
    EXPECT_EQ(ui::CursorShape(GetCursor()), static_cast<int>(Qt::ArrowCursor));
    env.mouseMove(edit, {5, 5});
    env.pump();
    EXPECT_EQ(ui::CursorShape(GetCursor()), static_cast<int>(Qt::IBeamCursor));
    // GetCursor tells what the window system holds; the host widget's cursor is what Qt displays.
    // Both have to change.
    EXPECT_EQ(ui::HostWidgetOf(top)->cursor().shape(), Qt::IBeamCursor) << "what the screen shows";
}

TEST_F(Edits, ColoursComeFromTheParent)
{
    HBRUSH field = CreateSolidBrush(RGB(137, 172, 209));
    react = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(field);
        return std::nullopt;
    };
    InvalidateRect(edit, nullptr, TRUE);
    env.pump();
    // The mask drops the alpha byte. RGB() and qRgb() store red and blue in opposite order, and
    // three different components make a swapped pair show up.
    EXPECT_EQ(env.pixel(edit, {3, 3}) & 0xFFFFFF, qRgb(137, 172, 209) & 0xFFFFFF);
    DeleteObject(field);
}

}  // namespace
