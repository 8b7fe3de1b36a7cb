/*
 * Checks how resource text is taken apart: SplitLines cuts it into numbered lines of words, and
 * LineContext turns single values into numbers, id ranges, sizes, flags and colours. A LineContext
 * is made from a file name and a line, which lets a bad value be reported with the same prefix as
 * a splitting fault. ExpandFamilyText puts a member's position into its caption.
 */
#include "ResourceText.h"

#include <gtest/gtest.h>

#include <functional>

using res::ResourceError;

TEST(ResourceText, SplitsWordsQuotesKeysAndComments)
{
    const auto lines = res::SplitLines("# heading\n\n  control 12 text=\"a # b\" \"x\\\"y\\n\" # tail\r\nend", "t.rsc");
    ASSERT_EQ(lines.size(), 2u);
    // The heading and the blank line yield no entry but still count, so numbers match the source
    // text.
    EXPECT_EQ(lines[0].number, 3);
    ASSERT_EQ(lines[0].words.size(), 4u);
    EXPECT_EQ(lines[0].words[0].value, "control");
    EXPECT_EQ(lines[0].words[1].value, "12");
    EXPECT_EQ(lines[0].words[2].key, "text");
    // Inside quotes a # is plain text; outside them it starts a comment.
    EXPECT_EQ(lines[0].words[2].value, "a # b");
    EXPECT_TRUE(lines[0].words[2].quoted);
    EXPECT_EQ(lines[0].words[3].key, "");
    EXPECT_EQ(lines[0].words[3].value, "x\"y\n");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].words[0].value, "end");
}

TEST(ResourceText, EqualsInsideQuotesIsText)
{
    const auto lines = res::SplitLines("\"a=b\" k=\"c=d\"", "t");
    ASSERT_EQ(lines[0].words.size(), 2u);
    EXPECT_EQ(lines[0].words[0].key, "");
    EXPECT_EQ(lines[0].words[0].value, "a=b");
    EXPECT_EQ(lines[0].words[1].key, "k");
    EXPECT_EQ(lines[0].words[1].value, "c=d");
}

TEST(ResourceText, UnclosedQuoteNamesTheLine)
{
    try {
        res::SplitLines("ok\n  bad \"open", "file.rsc");
        FAIL() << "no error";
    } catch (const ResourceError& e) {
        EXPECT_STREQ(e.what(), "file.rsc:2: a quoted text is not closed");
    }
}

TEST(ResourceText, NumbersRangesSizesAndFlags)
{
    // The line needs no words, since each value is passed in directly; its number appears only in
    // error messages.
    const res::Line line{7, {}};
    const res::LineContext ctx("f", line);
    EXPECT_EQ(ctx.Number("0x1F", 0, 100, "n"), 31);
    EXPECT_EQ(ctx.Number("-5", -10, 10, "n"), -5);
    EXPECT_EQ(ctx.IdRange("2332..2351"), std::make_pair(2332u, 2351u));
    // A single id is a range whose two ends are equal.
    EXPECT_EQ(ctx.IdRange("9"), std::make_pair(9u, 9u));
    EXPECT_EQ(ctx.Pair("153,-4", "p"), std::make_pair(153, -4));
    EXPECT_EQ(ctx.Size("852x413", 32767), std::make_pair(852, 413));
    EXPECT_EQ(ctx.IdList("2335..2338,2340"), (std::vector<unsigned>{2335, 2336, 2337, 2338, 2340}));
    // The window system's values of these style bits.
    EXPECT_EQ(ctx.Flags("WS_CHILD|WS_BORDER|DS_SETFONT"), 0x40800040u);
    // SS_CENTERIMAGE is 0x200, and named and numeric parts may be mixed: 0x200 | 0x100 = 0x300.
    EXPECT_EQ(ctx.Flags("SS_CENTERIMAGE|0x100"), 0x300u);
    EXPECT_EQ(ctx.Colour("#EEE4E3"), 0xEEE4E3u);
}

TEST(ResourceText, BadValuesAreRejectedWithTheLine)
{
    const res::Line line{12, {}};
    const res::LineContext ctx("f.rsc", line);
    const std::vector<std::function<void()>> bad = {
        [&] { ctx.Number("12a", 0, 100, "n"); },   [&] { ctx.Number("", 0, 100, "n"); },
        [&] { ctx.Number("101", 0, 100, "n"); },   [&] { ctx.Id("0"); },
        [&] { ctx.Id("65536"); },                  [&] { ctx.IdRange("20..10"); },
        [&] { ctx.Pair("3", "p"); },               [&] { ctx.Size("0x5", 100); },
        [&] { ctx.Size("10x", 100); },             [&] { ctx.Flags("WS_CHILD|WS_NOPE"); },
        [&] { ctx.Colour("EEE4E3"); },             [&] { ctx.Colour("#EEE4G3"); },
        [&] { ctx.Number("99999999999999999999", 0, 100, "n"); },
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        try {
            bad[i]();
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "case " << i << " was accepted";
        } catch (const ResourceError& e) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("f.rsc:12: ", 0), 0u) << e.what();
        }
    }
}

TEST(ResourceText, FamilyTextCountsFromOneAndZero)
{
    EXPECT_EQ(res::ExpandFamilyText("CH{n}", 0), "CH1");
    EXPECT_EQ(res::ExpandFamilyText("{i}/{n}", 11), "11/12");
    // Unknown or unclosed placeholders stay as they are.
    EXPECT_EQ(res::ExpandFamilyText("{x} {n", 3), "{x} {n");
}
