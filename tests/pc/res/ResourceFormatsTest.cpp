/*
 * Feeds small resource texts to ResourceSet::AddText and checks the records that the Find calls
 * hand back for dialogs, menus, accelerators, strings and cursors. Every test builds its own set,
 * so ids from one test cannot clash with those of another. Two tests at the end cover rejection:
 * ErrorOf turns a thrown ResourceError into its message for a table of faulty texts, and the last
 * test checks that a failed AddText adds nothing to the set. A lookup of an unknown id gives a
 * null pointer, or an empty optional for strings.
 */
#include "Resources.h"

#include <gtest/gtest.h>

using res::ResourceError;
using res::ResourceSet;

namespace {

// Win32's WS_CHILD, WS_VISIBLE and WS_DISABLED. Expected control styles are built from them,
// because a control gets child and visible even when its line names no style.
constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kDisabled = 0x08000000;

// Gives the message of the ResourceError that the text raises, or an empty string if the text is
// accepted, so an accepted text fails the comparison with its expected message. Other exception
// types pass through. The expected messages start with the fixed name x.rsc.
std::string ErrorOf(const std::string& text)
{
    ResourceSet set;
    try {
        set.AddText(text, "x.rsc");
    } catch (const ResourceError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(DialogFormat, ControlsAndHeader)
{
    ResourceSet set;
    set.AddText("dialog 104 size=223x30 style=WS_POPUP|DS_MODALFRAME|DS_SETFONT face=\"Arial\" points=10 caption=\"T\"\n"
                "  control 1414 progress at=23,10 size=137x12 style=WS_BORDER\n"
                "  control 1433 static at=148,32 size=29x9 hidden disabled text=\"a b\"\n"
                "  control none static at=1,1 size=5x5 style=SS_BITMAP image=837\n"
                "  control none static at=2,2 size=5x5\n"
                "end\n",
                "d.rsc");
    const res::DialogTemplate* d = set.FindDialog(104);
    // ASSERT ends the test on a null pointer, which the lines below would dereference.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cx, 223);
    EXPECT_EQ(d->cy, 30);
    // WS_POPUP 0x80000000, DS_MODALFRAME 0x80 and DS_SETFONT 0x40 together. Unlike a control, the
    // dialog gets no bits beyond those its line names.
    EXPECT_EQ(d->style, 0x800000C0u);
    EXPECT_EQ(d->fontFace, "Arial");
    EXPECT_EQ(d->fontPoints, 10);
    EXPECT_EQ(d->caption, "T");
    ASSERT_EQ(d->controls.size(), 4u);
    const res::DialogControl& bar = d->controls[0];
    EXPECT_EQ(bar.className, "msctls_progress32");
    // The WS_BORDER from style= is added to the default child and visible bits and does not
    // replace them.
    EXPECT_EQ(bar.style, kChild | kVisible | 0x00800000u);
    EXPECT_EQ(std::make_tuple(bar.x, bar.y, bar.cx, bar.cy), std::make_tuple(23, 10, 137, 12));
    const res::DialogControl* hidden = d->FindControl(1433);
    ASSERT_NE(hidden, nullptr);
    // The word hidden takes the visible bit away and disabled adds its own: 0x40000000 |
    // 0x08000000 = 0x48000000.
    EXPECT_EQ(hidden->style, kChild | kDisabled);
    EXPECT_EQ(hidden->text, "a b");
    // A control written with the id none gets this shared marker. The text has two such controls,
    // so the marker is exempt from the rule that an id appears once per dialog.
    EXPECT_EQ(d->controls[2].id, res::kUnnamedControl);
    EXPECT_EQ(d->controls[2].image, 837u);
    EXPECT_EQ(d->FindControl(9), nullptr);
    EXPECT_EQ(set.FindDialog(105), nullptr);
}

TEST(DialogFormat, FamilyLinesExpandInOrder)
{
    ResourceSet set;
    set.AddText("dialog 1 size=100x100\n"
                "  family 10..15 button at=5,7 size=4x3 step=10,0 columns=3 rowstep=1,20 skip=11 hide=14 text=\"CH{n}\"\n"
                "  family 20..22 edit at=0,50 size=9x9 step=0,12\n"
                "end\n",
                "d.rsc");
    const auto& c = set.FindDialog(1)->controls;
    // Ids 10..15 are six, less the skipped 11 makes five, and 20..22 add three.
    ASSERT_EQ(c.size(), 8u);
    struct Want {
        unsigned id;
        int x, y;
        const char* text;
        bool visible;
    };
    // Member k sits at column k % 3, row k / 3; a skipped id leaves its place empty.
    const Want want[] = {{10, 5, 7, "CH1", true},   {12, 25, 7, "CH3", true},   {13, 6, 27, "CH4", true},
                         {14, 16, 27, "CH5", false}, {15, 26, 27, "CH6", true},  {20, 0, 50, "", true},
                         {21, 0, 62, "", true},      {22, 0, 74, "", true}};
    for (std::size_t i = 0; i < c.size(); ++i) {
        SCOPED_TRACE(want[i].id);
        EXPECT_EQ(c[i].id, want[i].id);
        // Position is at + column * step + row * rowstep. Id 15 is member 5, so column 2 and row
        // 1: x = 5 + 2*10 + 1*1 = 26, y = 7 + 2*0 + 1*20 = 27. The second family has no columns=,
        // so its step applies per member: y is 50, 62, 74.
        EXPECT_EQ(c[i].x, want[i].x);
        EXPECT_EQ(c[i].y, want[i].y);
        // {n} counts the skipped member too: 11 would have been CH2, so 12 is CH3.
        EXPECT_EQ(c[i].text, want[i].text);
        // An id in hide= still yields a control, only without the visible bit; an id in skip=
        // yields none.
        EXPECT_EQ((c[i].style & kVisible) != 0, want[i].visible);
        EXPECT_EQ(c[i].cx, c[i].className == "Button" ? 4 : 9);
    }
}

TEST(MenuFormat, NestedPopupsAndFlags)
{
    ResourceSet set;
    set.AddText("menu 455\n"
                "  popup \"A\"\n"
                "    item 32777 \"固件更新\" grayed checked\n"
                "    separator\n"
                "    popup \"前置\"\n"
                "      item 32794 \"高频\" disabled\n"
                "    end\n"
                "  end\n"
                "  popup \"B\"\n"
                "  end\n"
                "end\n",
                "m.rsc");
    const res::Menu* m = set.FindMenu(455);
    ASSERT_NE(m, nullptr);
    // Only the outer level counts here; nested entries sit in the items of their popup.
    ASSERT_EQ(m->items.size(), 2u);
    const res::MenuItem& a = m->items[0];
    EXPECT_EQ(a.kind, res::MenuItem::Kind::Popup);
    ASSERT_EQ(a.items.size(), 3u);
    EXPECT_EQ(a.items[0].id, 32777u);
    EXPECT_EQ(a.items[0].text, "固件更新");
    EXPECT_TRUE(a.items[0].grayed);
    EXPECT_TRUE(a.items[0].checked);
    // Grayed and disabled are separate flags, and setting one must not set the other.
    EXPECT_FALSE(a.items[0].disabled);
    // A separator takes a place in the list, which puts the nested popup at index 2.
    EXPECT_EQ(a.items[1].kind, res::MenuItem::Kind::Separator);
    ASSERT_EQ(a.items[2].items.size(), 1u);
    EXPECT_EQ(a.items[2].items[0].id, 32794u);
    EXPECT_TRUE(a.items[2].items[0].disabled);
    // A popup closed straight away by its end is valid and has no items.
    EXPECT_TRUE(m->items[1].items.empty());
}

TEST(AcceleratorFormat, KeysModifiersAndCommands)
{
    ResourceSet set;
    set.AddText("accelerators 128\n  Ctrl+N 57600\n  Alt+Backspace 57643\n  Shift+F6 57681\n  Ctrl+Insert 57634\n"
                "  Shift+Delete 57635\n  F6 57680\nend\n",
                "a.rsc");
    const res::AcceleratorTable* t = set.FindAccelerators(128);
    ASSERT_NE(t, nullptr);
    // Flag bits and virtual-key codes as the window system numbers them.
    const res::Accelerator want[] = {{0x09, 'N', 57600}, {0x11, 0x08, 57643}, {0x05, 0x75, 57681},
                                     {0x09, 0x2D, 57634}, {0x05, 0x2E, 57635}, {0x01, 0x75, 57680}};
    ASSERT_EQ(t->entries.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        // FVIRTKEY 0x01 is set in each entry; Shift adds 0x04, Ctrl 0x08 and Alt 0x10. Ctrl+N is
        // thus 0x08 | 0x01 = 0x09. Entries keep the order of the text.
        EXPECT_EQ(t->entries[i].fVirt, want[i].fVirt) << i;
        // A letter's key code is its capital's character code. Function keys count up from F1 =
        // 0x70, so F6 is 0x75.
        EXPECT_EQ(t->entries[i].key, want[i].key) << i;
        EXPECT_EQ(t->entries[i].cmd, want[i].cmd) << i;
    }
}

TEST(StringFormat, SharedAndPerLanguageTexts)
{
    ResourceSet set;
    set.AddText("strings\n  128 \"VORN\"\n  105 zh=\"网络\" en=\"Network\"\n  7 \"a\\nb\"\nend\n", "s.rsc");
    EXPECT_EQ(set.FindString(128, res::Language::Chinese), "VORN");
    // A text without language keys answers for both languages.
    EXPECT_EQ(set.FindString(128, res::Language::English), "VORN");
    EXPECT_EQ(set.FindString(105, res::Language::Chinese), "网络");
    EXPECT_EQ(set.FindString(105, res::Language::English), "Network");
    // The resource text holds a backslash and an n, which the reader turns into one line break.
    EXPECT_EQ(set.FindString(7, res::Language::English), "a\nb");
    EXPECT_FALSE(set.FindString(106, res::Language::English).has_value());
}

TEST(CursorFormat, PixelsAndHotSpot)
{
    ResourceSet set;
    set.AddText("cursor 213 size=3x2 hotspot=1,0\n  .BW\n  WB.\nend\n", "c.rsc");
    const res::Cursor* c = set.FindCursor(213);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hotX, 1);
    EXPECT_EQ(c->hotY, 0);
    // Rows run from the top, each from left to right, one 0xAARRGGBB value per pixel: a dot is
    // fully transparent, B opaque black, W opaque white.
    EXPECT_EQ(c->pixels, (std::vector<std::uint32_t>{0, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0}));
}

TEST(ResourceFormats, BadTextIsRejectedWithItsLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A block without its end is reported at its opening line, a cursor short of rows at its end
    // line, and a duplicate at the second definition. In the menu case the only end closes the
    // popup, so the menu itself stays open. A hot spot of 2,0 is refused for width 2 because
    // columns run from 0 to 1.
    const Case cases[] = {
        {"dialog 1 size=10x10\n  control 5 button at=0,0 size=1x1\n", "x.rsc:1: block has no 'end'"},
        {"dialog 1 size=10x10\nend\ndialog 1 size=5x5\nend\n", "x.rsc:3: dialog 1 is defined twice"},
        {"dialog 1 size=10x10\n  control 5 button at=0,0 size=1x1\n  control 5 edit at=0,0 size=1x1\nend\n",
         "x.rsc:3: control 5 appears twice in dialog 1"},
        {"dialog 1 size=10x10\n  family 4..6 button at=0,0 size=1x1 step=1,0\n  control 5 edit at=0,0 size=1x1\nend\n",
         "x.rsc:3: control 5 appears twice in dialog 1"},
        {"dialog 1 size=10x10\n  control 5 slider at=0,0 size=1x1\nend\n", "x.rsc:2: unknown control class 'slider'"},
        {"dialog 1 size=10x10\n  control 5 button at=0,0 size=1x1 colour=red\nend\n", "x.rsc:2: unknown key 'colour'"},
        {"dialog 1 size=10x10\n  control 5 button at=0,0 size=1x1 hiden\nend\n", "x.rsc:2: unknown word 'hiden'"},
        {"dialog 1 size=10x10\n  control 5 button size=1x1\nend\n", "x.rsc:2: 'at=' is missing"},
        {"dialog 1 size=10x10\n  family 4..6 button at=0,0 size=1x1\nend\n", "x.rsc:2: 'step=' is missing"},
        {"dialog 1 size=10x10\n  family 4..6 button at=0,0 size=1x1 step=1,0 skip=9\nend\n",
         "x.rsc:2: skipped id 9 is not in the family"},
        {"dialog 1 size=10x10\n  family 4..6 button at=0,0 size=1x1 step=1,0 columns=2\nend\n",
         "x.rsc:2: 'rowstep=' is missing"},
        {"dialog 1 size=10x10 face=\"Arial\"\nend\n", "x.rsc:1: 'points=' is missing"},
        {"menu 5\n  item 7 \"a\"\n  popup \"b\"\n    item 8 \"c\"\nend\n", "x.rsc:1: block has no 'end'"},
        {"menu 5\n  item 7 a\nend\n", "x.rsc:2: expected the item text in quotes"},
        {"menu 5\n  command 7 \"a\"\nend\n", "x.rsc:2: expected 'item', 'popup', 'separator' or 'end', not 'command'"},
        {"accelerators 1\n  Ctrl+ 5\nend\n", "x.rsc:2: unknown key ''"},
        {"accelerators 1\n  Meta+Q 5\nend\n", "x.rsc:2: unknown modifier 'Meta'"},
        {"accelerators 1\n  Ctrl+Q 5\n  Ctrl+Q 6\nend\n", "x.rsc:3: key 'Ctrl+Q' appears twice"},
        {"accelerators 1\n  F25 5\nend\n", "x.rsc:2: function key 25 is outside 1..24"},
        {"strings\n  5 \"a\"\n  5 \"b\"\nend\n", "x.rsc:3: string 5 is defined twice"},
        {"strings\n  5 zh=\"a\"\nend\n", "x.rsc:2: 'en=' is missing"},
        {"cursor 1 size=2x2 hotspot=0,0\n  ..\nend\n", "x.rsc:3: cursor 1 has 1 of its 2 rows"},
        {"cursor 1 size=2x2 hotspot=0,0\n  ...\n", "x.rsc:2: row is 3 pixels wide, not 2"},
        {"cursor 1 size=2x1 hotspot=0,0\n  .x\nend\n", "x.rsc:2: unknown pixel 'x'"},
        {"cursor 1 size=2x1 hotspot=2,0\n  ..\nend\n", "x.rsc:1: the hot spot lies outside the cursor"},
        {"cursor 1 size=2x1 hotspot=0,0\n  ..\n  ..\nend\n", "x.rsc:3: too many rows"},
        {"bitmap 5\n", "x.rsc:1: unknown block 'bitmap'"},
        {"\"dialog\" 1\n", "x.rsc:1: expected a block keyword"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(ResourceFormats, AFailedTextLeavesTheSetUnchanged)
{
    ResourceSet set;
    set.AddText("strings\n  1 \"one\"\nend\n", "a.rsc");
    // The strings block is complete before the dialog fails on its unknown control class, so this
    // shows that blocks already read from the same text are dropped as well.
    EXPECT_THROW(set.AddText("strings\n  2 \"two\"\nend\ndialog 3 size=1x1\n  control 1 x\nend\n", "b.rsc"), ResourceError);
    EXPECT_EQ(set.FindString(1, res::Language::English), "one");
    EXPECT_FALSE(set.FindString(2, res::Language::English).has_value());
    EXPECT_EQ(set.FindDialog(3), nullptr);
    // Ids stay unique across texts.
    EXPECT_THROW(set.AddText("strings\n  1 \"again\"\nend\n", "c.rsc"), ResourceError);
}
