// The text edits: double-byte spacing of the name field and the serial field's own shortcuts.
#include "ChEnEdit.h"
#include "ControlsTestKit.h"
#include "SN_Edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

using namespace controls_test;

namespace {

// Drives two edit controls with injected keys, input-method commits and focus changes, then
// compares the window text, the selection or the clipboard. The fixture keeps the environment, an
// open parent and a second edit; each window test creates its own field as a local, so the field
// is destroyed before them. The spacing rule is checked as characters arrive, when focus leaves,
// and directly on bytes.
class TextEditTest : public ::testing::Test {
protected:
    // Declared first because parent is built from it, and so destroyed after the windows.
    ui::test::UiTestEnv env;
    RecordingParent parent{env};
    CEdit other;

    TextEditTest()
    {
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 200, 122), &parent, 3301));
        env.pump();
    }

    static std::string TextOf(const CWnd& w)
    {
        CString t;
        w.GetWindowText(t);
        return t.GetString();
    }

    void TypeText(const char* utf8)
    {
        // Each ASCII press carries the code Key_A; only its text tells the characters apart. The
        // loop goes by UTF-16 unit, so a character outside the basic plane would be committed in
        // two halves.
        for (const QChar c : QString::fromUtf8(utf8)) {
            if (c.unicode() < 0x80) env.pressKey(Qt::Key_A, QString(c));
            else env.commitText(QString(c));
        }
        env.pump();
    }
};

TEST_F(TextEditTest, ADoubleByteCharacterTypedAfterAnOddRunGetsASpaceBeforeIt)
{
    CChEnEdit name;
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 3300));
    name.SetFocus();
    TypeText("ab中");
    EXPECT_EQ(TextOf(name), "ab中");
    name.SetWindowText("");
    TypeText("abc中");
    EXPECT_EQ(TextOf(name), "abc 中");
    name.SetWindowText("");
    // The count restarts after a double-byte character: only the "a" lies between the two, a run
    // of one, so 文 gets a space.
    TypeText("中a文");
    EXPECT_EQ(TextOf(name), "中a 文");

    name.SetWindowText("");
    name.SetAllowDoubleByte(FALSE);
    TypeText("a中b");
    EXPECT_EQ(TextOf(name), "ab");
}

TEST_F(TextEditTest, LeavingTheFieldSpacesTheText)
{
    CChEnEdit name;
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 3300));
    struct Case {
        const char* set;
        const char* left;
    };
    const Case cases[] = {
        {"a中", "a 中"}, {"中文", "中文"}, {"ab中", "ab中"}, {"x中y文z", "x 中y 文z"}, {"Rock", "Rock"},
    };
    for (const Case& c : cases) {
        name.SetWindowText(c.set);
        name.SetFocus();
        other.SetFocus();
        env.pump();
        EXPECT_EQ(TextOf(name), c.left) << c.set;
    }
    // Switched off, leaving the field neither spaces the text nor removes the 中 that was set.
    name.SetAllowDoubleByte(FALSE);
    name.SetWindowText("a中");
    name.SetFocus();
    other.SetFocus();
    EXPECT_EQ(TextOf(name), "a中");
}

// The pass looks at byte values only: a GBK trail byte up to 0x7E counts as a single character.
TEST_F(TextEditTest, TheSpacingPassCountsGbkBytes)
{
    EXPECT_EQ(CChEnEdit::SpaceDoubleBytes("a\xD6\xD0"), "a \xD6\xD0");
    EXPECT_EQ(CChEnEdit::SpaceDoubleBytes("\xD6\xD0\xCE\xC4"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(CChEnEdit::SpaceDoubleBytes("\x81\x40\xD6\xD0"), "\x81\x40 \xD6\xD0");
    // The literal is split because a hex escape takes every hex digit after it, and "c" would be
    // read as part of \xD0.
    EXPECT_EQ(CChEnEdit::SpaceDoubleBytes("ab\xD6\xD0" "c"), "ab\xD6\xD0" "c");
    EXPECT_EQ(CChEnEdit::SpaceDoubleBytes(""), "");
}

TEST_F(TextEditTest, TheSerialFieldAnswersCtrlACAndV)
{
    CSN_Edit serial;
    ASSERT_TRUE(serial.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &parent, 3302));
    serial.SetWindowText("SN-2024-0042");
    serial.SetFocus();
    env.pump();
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));

    // Takes a capital letter: 'C' gives Key_A + 2 and the control character 3.
    const auto ctrl = [&](char letter) {
        env.keyDown(Qt::Key_Control, {}, Qt::ControlModifier);
        env.pressKey(Qt::Key_A + (letter - 'A'), QString(QChar(letter - 'A' + 1)), Qt::ControlModifier);
        env.keyUp(Qt::Key_Control);
        env.pump();
    };
    int start = -1, end = -1;
    serial.SetSel(3, 3);
    ctrl('C');  // nothing selected: the whole text is copied
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SN-2024-0042"));
    serial.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 12);

    serial.SetSel(0, 0);
    ctrl('A');
    serial.GetSel(start, end);
    EXPECT_EQ(end - start, 12);

    serial.SetSel(12, 12);
    // The caret stands at the end, so pasting twice would show as "-X-X".
    QGuiApplication::clipboard()->setText(QStringLiteral("-X"));
    ctrl('V');  // pasted once: the key is consumed before the edit sees it
    EXPECT_EQ(TextOf(serial), "SN-2024-0042-X");

    serial.SetSel(0, 3);
    ctrl('X');  // any other key is the edit's own
    EXPECT_EQ(TextOf(serial), "2024-0042-X");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SN-"));
}

}  // namespace
