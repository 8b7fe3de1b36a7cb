/*
 * Runs ParseSkinDescription on short descriptions and checks the entries it returns. Picture lines
 * (bitmap and png) become one entry per id, while label, panel and car lines add decorations to
 * the background entries whose ids they list. Ids before a slash belong to Chinese and those after
 * it to English; pictures without a slash are shared by both. The last test compares complete
 * error messages, which begin with the file name handed to the parser and the line number.
 */
#include "SkinDescription.h"

#include <gtest/gtest.h>

using res::Language;
using res::PictureType;
using res::ResourceError;

TEST(SkinDescription, FamiliesAndLanguagePairsExpand)
{
    const auto entries = res::ParseSkinDescription(
        "bitmap 640..641 72x24 button normal \"CH{n}\"\n"
        "bitmap 403..404/656..657 72x24 button checked \"通道{n}\" \"Channel {n}\" color=#102030 text=#FFFFFF\n"
        "png 431 24x24 speaker hover\n"
        "bitmap 985 18x8 thumb normal key=#00FF00 font=9\n",
        "s.desc");
    struct Want {
        PictureType type;
        unsigned id;
        std::optional<Language> language;
        const char* caption;
    };
    // An id pair expands member by member, Chinese before English: 403, 656, 404, 657. {n} counts
    // within the range, so 403 and 656 both get 1. A shared picture has no language, and its
    // caption may be left out.
    const Want want[] = {{PictureType::Bitmap, 640, std::nullopt, "CH1"},
                         {PictureType::Bitmap, 641, std::nullopt, "CH2"},
                         {PictureType::Bitmap, 403, Language::Chinese, "通道1"},
                         {PictureType::Bitmap, 656, Language::English, "Channel 1"},
                         {PictureType::Bitmap, 404, Language::Chinese, "通道2"},
                         {PictureType::Bitmap, 657, Language::English, "Channel 2"},
                         {PictureType::Png, 431, std::nullopt, ""},
                         {PictureType::Bitmap, 985, std::nullopt, ""}};
    // Two shared buttons, two pairs of two, one png and one thumb: 2 + 4 + 1 + 1 = 8.
    ASSERT_EQ(entries.size(), std::size(want));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].type, want[i].type) << i;
        EXPECT_EQ(entries[i].id, want[i].id) << i;
        EXPECT_EQ(entries[i].language, want[i].language) << i;
        EXPECT_EQ(entries[i].caption, want[i].caption) << i;
    }
    EXPECT_EQ(entries[2].state, "checked");
    EXPECT_EQ(entries[2].colour, 0x102030u);
    // Entry 3 is 656, the English half of the first pair; options on the line apply to both
    // halves.
    EXPECT_EQ(entries[3].textColour, 0xFFFFFFu);
    EXPECT_EQ(entries[7].keyColour, 0x00FF00u);
    // Without key= the key colour is magenta.
    EXPECT_EQ(entries[0].keyColour, 0xFF00FFu);
    EXPECT_EQ(entries[7].fontPixels, 9);
    EXPECT_EQ(std::make_pair(entries[7].width, entries[7].height), std::make_pair(18, 8));
}

TEST(SkinDescription, DecorationsLandOnTheirBackgrounds)
{
    const auto entries = res::ParseSkinDescription(
        "label 1,3/2 at=10,20 size=100x14 \"分频\" \"Crossover\" align=left\n"
        "bitmap 1/2 200x100 background normal \"中\" \"En\"\n"
        "bitmap 3 200x100 background locked\n"
        "panel 1,2,3 at=0,0 size=200x100\n"
        "car 3 at=5,5 size=50x90\n",
        "s.desc");
    // Decoration lines create no entries, so only the three bitmaps count.
    ASSERT_EQ(entries.size(), 3u);
    using Kind = res::SkinDecoration::Kind;
    for (const res::SkinEntry& e : entries) {
        // The label and the panel name all three backgrounds, the car only 3. The label line
        // stands before the bitmap lines, so a decoration may refer to a picture described later.
        ASSERT_EQ(e.decorations.size(), e.id == 3 ? 3u : 2u) << e.id;
        const res::SkinDecoration& label = e.decorations[0];
        EXPECT_EQ(label.kind, Kind::Label);
        // The side of the slash in the label line picks the caption. Background 3 is shared, yet
        // it stands on the left in 1,3/2 and so gets the first text.
        EXPECT_EQ(label.caption, e.id == 2 ? "Crossover" : "分频");
        // Left alignment is stored as -1.
        EXPECT_EQ(label.align, -1);
        EXPECT_EQ(std::make_tuple(label.x, label.y, label.width, label.height), std::make_tuple(10, 20, 100, 14));
        // Decorations keep the order of their lines: label, panel, car.
        EXPECT_EQ(e.decorations[1].kind, Kind::Panel);
    }
    EXPECT_EQ(entries[2].decorations[2].kind, Kind::Car);
}

TEST(SkinDescription, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"gif 1 2x2 button normal\n", "s.desc:1: unknown picture type 'gif'"},
        {"bitmap 1 2x2 knob normal\n", "s.desc:1: unknown kind 'knob'"},
        {"bitmap 1 2x2 button lit\n", "s.desc:1: unknown state 'lit'"},
        {"bitmap 1 2x2 button\n", "s.desc:1: expected a state"},
        {"bitmap 1 0x2 button normal\n", "s.desc:1: width 0 is outside 1..4096"},
        {"bitmap 1 2x2 button normal \"a\" \"b\"\n", "s.desc:1: a shared picture has one caption"},
        {"bitmap 1/2 2x2 button normal \"a\"\n", "s.desc:1: a Chinese/English id pair needs two captions"},
        {"bitmap 1..3/5..6 2x2 button normal \"a\" \"b\"\n", "s.desc:1: the Chinese and English id ranges differ in length"},
        {"bitmap 1 2x2 button normal\npng 1 2x2 button normal\nbitmap 1 2x2 button hover\n",
         "s.desc:3: bitmap 1 is described twice"},
        {"bitmap 1/1 2x2 button normal \"a\" \"b\"\n", "s.desc:1: bitmap 1 is described twice"},
        {"bitmap 1 2x2 button normal shade=#000000\n", "s.desc:1: unknown option 'shade'"},
        {"bitmap 1 2x2 button normal bold\n", "s.desc:1: unknown option 'bold'"},
        {"bitmap 1 2x2 speaker normal\n", "s.desc:1: speaker pictures carry alpha: make them png"},
        {"bitmap 1 9x9 button normal\npanel 1 at=0,0 size=2x2\n", "s.desc:2: bitmap 1 is not a described background"},
        {"bitmap 1 9x9 background normal\npanel 2 at=0,0 size=2x2\n", "s.desc:2: bitmap 2 is not a described background"},
        {"bitmap 1 9x9 background normal\npanel 1 at=8,0 size=2x2\n", "s.desc:2: the panel does not fit into bitmap 1"},
        {"bitmap 1 9x9 background normal\npanel 1 at=0,0\n", "s.desc:2: a panel needs at= and size="},
        {"bitmap 1 9x9 background normal\npanel 1 at=0,0 size=2x2 \"x\"\n", "s.desc:2: a panel has no caption"},
        {"bitmap 1 9x9 background normal\ncar 1 at=0,0 size=20x2\n", "s.desc:2: the car does not fit into bitmap 1"},
        {"bitmap 1 9x9 background normal\nlabel 1 at=0,0 size=2x2\n", "s.desc:2: a label on shared backgrounds has one caption"},
        {"bitmap 1 9x9 background normal\nlabel 1 at=0,0 size=2x2 \"x\" align=top\n",
         "s.desc:2: bad alignment 'top' (want left, center or right)"},
    };
    for (const Case& c : cases) {
        try {
            res::ParseSkinDescription(c.text, "s.desc");
            // Reached only if the parser did not throw; the loop then goes on with the next case.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ResourceError& e) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
}
