// The skin pictures of the block editor windows: the sizes the windows rely on, one size for the
// pictures of one control, and slider thumbs that fit their tracks with the margins the windows give.
#include "Resources.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks the dimensions of embedded pictures without opening a window. A picture is reduced to a
// width and height pair, and an id that is not found to 0 x 0, so a missing picture fails as a
// wrong size instead of being dereferenced. Two missing pictures would agree with each other,
// which is why the tests that compare pictures also check that they exist.
std::pair<int, int> Size(const res::Picture* p) { return p ? std::make_pair(p->width, p->height) : std::make_pair(0, 0); }

TEST(BlockWindowPictures, BackgroundsHaveTheSizesTheWindowsTake)
{
    const struct {
        unsigned id;
        int w, h;
    } backgrounds[] = {{841, 938, 665}, {842, 938, 665}, {737, 1268, 639}, {838, 1268, 639}, {875, 423, 210},
                       {876, 423, 210}, {836, 474, 242}, {934, 474, 242},  {979, 373, 207},  {980, 373, 207},
                       {880, 166, 133}, {881, 166, 133}, {745, 51, 14},    {744, 51, 14},    {740, 10, 12},
                       {743, 10, 12}};
    for (const auto& b : backgrounds) EXPECT_EQ(Size(res::FindBitmap(b.id)), std::make_pair(b.w, b.h)) << b.id;
}

TEST(BlockWindowPictures, PicturesOfOneControlShareOneSize)
{
    const std::vector<std::vector<unsigned>> bitmaps = {
        {843, 844}, {739, 738}, {700, 701, 702, 703, 704, 705, 712, 713, 714, 715, 716, 717, 725, 726, 727, 728, 729, 730},
        {846, 847, 845}, {878, 877, 879}, {947, 948}, {978, 981}, {240, 241}};
    for (const auto& group : bitmaps)
        for (unsigned id : group) {
            // The first member is compared with itself, so its absence is caught here before the
            // others are measured against it.
            ASSERT_NE(res::FindBitmap(id), nullptr) << id;
            EXPECT_EQ(Size(res::FindBitmap(id)), Size(res::FindBitmap(group[0]))) << id << " against " << group[0];
        }
    const std::vector<std::pair<unsigned, unsigned>> icons = {{851, 853}, {854, 852}, {855, 856}, {857, 858}, {859, 860},
                                                              {861, 862}, {863, 864}, {865, 866}, {867, 868}, {869, 871}};
    for (const auto& [normal, lit] : icons) {
        // Checking one of the two is enough: a missing lit picture has size 0 x 0 and fails the
        // comparison below.
        ASSERT_NE(res::FindPng(normal), nullptr) << normal;
        EXPECT_EQ(Size(res::FindPng(normal)), Size(res::FindPng(lit))) << normal << " and " << lit;
    }
}

TEST(BlockWindowPictures, ThumbsFitTheirTracks)
{
    // The four numbers after the ids are margins taken off the track; vertical tells along which
    // axis the thumb travels.
    const struct {
        unsigned track, thumb;
        int left, top, right, bottom;
        bool vertical;
    } sliders[] = {{843, 740, 0, 0, 1, 0, false},   // delay
                   {745, 740, 0, 1, 2, 0, false},   // mix grid
                   {882, 883, 26, 42, 43, 50, false}, // phase filter frequency
                   {978, 982, 5, 0, 2, 2, true}};   // source volume
    for (const auto& s : sliders) {
        const auto [tw, th] = Size(res::FindBitmap(s.track));
        const auto [mw, mh] = Size(res::FindBitmap(s.thumb));
        // A missing picture makes the product 0; without this a thumb of size 0 x 0 would pass as
        // fitting.
        ASSERT_GT(tw * mw, 0) << s.track;
        // Across its travel the thumb may fill the room, but along it at least one pixel must
        // remain to move. For the mix grid, 51 x 14 with a 10 x 12 thumb: 12 <= 14 - 1 - 0 = 13
        // and 10 < 51 - 0 - 2 = 49.
        if (s.vertical) {
            EXPECT_LE(mw, tw - s.left - s.right) << s.track;
            EXPECT_LT(mh, th - s.top - s.bottom) << s.track;
        } else {
            EXPECT_LE(mh, th - s.top - s.bottom) << s.track;
            EXPECT_LT(mw, tw - s.left - s.right) << s.track;
        }
    }
}

}  // namespace
