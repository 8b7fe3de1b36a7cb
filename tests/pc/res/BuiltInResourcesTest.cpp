// The validation test: loads every resource built into the program and checks it against what the
// application's windows ask of it.
#include "Resources.h"
#include "SkinDescription.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using res::Language;
using res::PictureType;

namespace {

// The WS_VISIBLE bit of a Win32 window style, used to tell shown controls from hidden ones in the
// main form.
constexpr std::uint32_t kVisible = 0x10000000;

// The format is fixed to PNG, so bitmaps and icons must also be stored as PNG bytes. Bytes that do
// not decode give a null image, not an exception.
QImage Decode(const res::Picture& p)
{
    return QImage::fromData(p.bytes.data(), static_cast<int>(p.bytes.size()), "PNG");
}

// Parses the description from the source tree, not a copy built into the program. The path is
// joined to the macro at compile time, so TESSARO_RES_SOURCE_DIR must be a string literal. Passing
// the path on as well lets the parser know which file the text came from.
std::vector<res::SkinEntry> Description()
{
    const std::string path = TESSARO_RES_SOURCE_DIR "/skins.desc";
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. A file that did not open gives an empty string here.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return res::ParseSkinDescription(text, path);
}

// Both ends are included: Range(2285, 2287) gives 2285, 2286, 2287. A first above last gives an
// empty list, and last must stay below the largest unsigned value or the loop cannot end.
std::vector<unsigned> Range(unsigned first, unsigned last)
{
    std::vector<unsigned> v;
    for (unsigned id = first; id <= last; ++id)
        v.push_back(id);
    return v;
}

} // namespace

// The first call to the resource set is wrapped so that an exception becomes a test failure. The
// pointer is declared outside the macro so the checks after it can use the result, and a failed
// assertion returns before it is dereferenced.
TEST(BuiltInResources, EveryTextLoads)
{
    const res::ResourceSet* set = nullptr;
    ASSERT_NO_THROW(set = &res::BuiltInResources());
    EXPECT_FALSE(set->dialogs().empty());
    EXPECT_FALSE(set->menus().empty());
    EXPECT_FALSE(set->accelerators().empty());
    EXPECT_FALSE(set->strings().empty());
    EXPECT_FALSE(set->cursors().empty());
}

TEST(BuiltInResources, EveryPictureDecodesAtItsSize)
{
    // Without this check an empty table would pass, because the loop below would have nothing to
    // test.
    ASSERT_FALSE(res::AllPictures().empty());
    for (const res::Picture& p : res::AllPictures()) {
        SCOPED_TRACE(std::string(res::PictureTypeName(p.type)) + " " + std::to_string(p.id));
        const QImage image = Decode(p);
        ASSERT_FALSE(image.isNull());
        // Other tests here compare only the width and height recorded in the table, so they depend
        // on those numbers matching the decoded image, which is proved here.
        EXPECT_EQ(image.width(), p.width);
        EXPECT_EQ(image.height(), p.height);
        // Bitmaps are opaque; PNG pictures and icons carry alpha.
        EXPECT_EQ(image.hasAlphaChannel(), p.type != PictureType::Bitmap);
        // Compares addresses, not contents: the lookup must lead back to this very entry. Two
        // entries with the same type and id would fail, since the lookup can return only one of
        // them.
        EXPECT_EQ(res::FindPicture(p.type, p.id), &p);
    }
    // An id that is not in the table must give a null pointer, which the callers in these tests
    // rely on to detect a missing picture.
    EXPECT_EQ(res::FindBitmap(1), nullptr);
    EXPECT_EQ(res::FindPng(285), nullptr); // types are separate name spaces
}

// Goes from the description to the built-in table, resolving each entry by type and id, and then
// compares the counts to cover the other direction.
TEST(BuiltInResources, EveryDescribedIdResolves)
{
    const auto entries = Description();
    for (const res::SkinEntry& e : entries) {
        SCOPED_TRACE("skins.desc:" + std::to_string(e.line) + " id " + std::to_string(e.id));
        const res::Picture* p = res::FindPicture(e.type, e.id);
        // The pointer is used right after this, so a missing picture ends the test instead of
        // being dereferenced. The trace above names the description line at fault.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, e.width);
        EXPECT_EQ(p->height, e.height);
        if (e.kind == "thumb") {
            // The slider masks out the colour of pixel (0, 0).
            const QImage image = Decode(*p);
            // pixel() returns alpha in the top byte. The mask drops it because the key colour is
            // held as plain 24-bit RGB.
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, e.keyColour);
            // No pixel blends into the key colour: the mask would leave such a fringe visible.
            const QColor key(QRgb(0xFF000000 | e.keyColour));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c(image.pixel(x, y));
                    // Sum of the three channel differences, from 0 to 765. With a key of (255, 0,
                    // 255), a pixel of (230, 30, 240) gives 25 + 30 + 15 = 70 and fails: it is
                    // close to the key but not equal, so the mask would not remove it. Only an
                    // exact match or a sum of at least 97 passes.
                    const int distance = std::abs(c.red() - key.red()) + std::abs(c.green() - key.green()) +
                                         std::abs(c.blue() - key.blue());
                    EXPECT_TRUE(distance == 0 || distance > 96) << "pixel " << x << "," << y;
                }
            }
        }
    }
    // Each entry was found above, so equal counts mean that no built-in picture lacks a
    // description, as long as no entry repeats a type and id.
    EXPECT_EQ(entries.size(), res::AllPictures().size());
}

TEST(BuiltInResources, EveryTemplateImageResolves)
{
    for (const auto& [id, dialog] : res::BuiltInResources().dialogs()) {
        for (const res::DialogControl& c : dialog.controls) {
            // Zero means the control has no image.
            if (c.image) {
                // The control holds a bare number without a picture type, so a match in either
                // name space is accepted.
                EXPECT_TRUE(res::FindBitmap(c.image) || res::FindIcon(c.image))
                    << "dialog " << id << " control " << c.id << " image " << c.image;
            }
        }
    }
}

TEST(BuiltInResources, SkinsOfTheMainViewResolve)
{
    // Bitmap ids that the main view and its windows pass to their skinned controls.
    std::vector<unsigned> bitmaps = {
        285, 284, 962, 963,                                          // form backgrounds
        451, 443, 777, 776, 783, 781, 784, 782, 692, 693, 775, 774,  // tool buttons
        694, 695, 771, 766, 696, 697, 767, 768, 780, 778, 961, 960, 970, 969, 972, 971,
        444, 445, 446, 447, 384, 383, 386, 385, 3362, 3361, 3360, 3365, 3364, 3363, 3330, 3331,
        392, 391, 393, 390, 389, 553, 554, 886, 885, 888, 887, 283, 281, 985, 394, 357, 681,
        238, 237, 239, 547, 449, 448, 684, 683, 682, 240, 241, 973, 976, 975, 974, 686, 685, 687,
        8700, 8710, 8720, 8730, 8751, 8740, 8741, 8750, 8753, 8742, 8743, 8752, 235, 234, 236, 548,
        461, 462, 460, 3318, 3319, 3316, 3317, 3312, 3313, 3310, 3311, 3302, 3303, 3300, 3301,
        430, 429, 422, 421, 549, 550, 551, 552, 8812, 8813, 8810, 8811, 8822, 8823, 8820, 8821,
        3352, 3353, 3350, 3351, 3324, 3327, 3326, 3325, 3320, 3323, 3322, 3321,
        891, 889, 893, 895, 892, 890, 894, 896, 990, 989, 755, 698, 699, 764, 765, 763,
        537, 536, 535, 540, 539, 538, 543, 542, 541, 546, 545, 544, 327, 307, 317, 328, 308, 318,
        837, 411, 410, // transfer window
        884,           // EQ graph watermark
        488, 489, 500, 499, 501, 515, 514, 516, 497, 496, 498, 512, 511, 513, // firmware update dialog
        494, 493, 495, 509, 508, 510, 503, 502, 504, 518, 517, 519, 491, 490, 492, 506, 505, 507,
    };
    // Adds three runs of twelve ids: 656 to 667, 640 to 651 and 615 to 626. One pass adds the
    // three ids with the same offset, so i = 4 gives 660, 644 and 619.
    for (unsigned i = 0; i < 12; ++i)
        bitmaps.insert(bitmaps.end(), {656 + i, 640 + i, 615 + i});
    // Same pattern for six offsets: 423 to 428, 403 to 408 and 413 to 418.
    for (unsigned i = 0; i < 6; ++i)
        bitmaps.insert(bitmaps.end(), {423 + i, 403 + i, 413 + i});
    // Here the ids lie in consecutive triples, so the step is 3: i = 0 gives 993, 992, 991 and i =
    // 10 gives 1023, 1022, 1021. Together they cover 991 to 1023 without a gap.
    for (unsigned i = 0; i < 11; ++i)
        bitmaps.insert(bitmaps.end(), {993 + 3 * i, 992 + 3 * i, 991 + 3 * i});
    // EXPECT instead of ASSERT, so one run reports all missing ids and not just the first.
    for (unsigned id : bitmaps)
        EXPECT_NE(res::FindBitmap(id), nullptr) << "bitmap " << id;
    // These four are looked up as PNG pictures. A bitmap with the same number would not satisfy
    // the check.
    for (unsigned id : {431u, 432u, 433u, 434u})
        EXPECT_NE(res::FindPng(id), nullptr) << "png " << id;
    for (unsigned id : {129u, 273u})
        EXPECT_NE(res::FindIcon(id), nullptr) << "icon " << id;

    // The sizes of these two pictures are fixed, so replacing either with one of another size
    // fails here even if its description was changed to match.
    const res::Picture* background = res::FindBitmap(285);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(std::make_pair(background->width, background->height), std::make_pair(1280, 726));
    const res::Picture* logo = res::FindBitmap(884);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(std::make_pair(logo->width, logo->height), std::make_pair(567, 198));
}

TEST(BuiltInResources, PicturesOfOneControlShareOneSize)
{
    // A button resizes itself to the picture of its state, and a slider asserts that its active pictures
    // match: every group below belongs to one control.
    const std::vector<std::vector<unsigned>> groups = {
        {285, 284, 962, 963}, {451, 443, 777, 776}, {783, 781, 784, 782}, {780, 778, 961, 960, 970, 969, 972, 971},
        {444, 445}, {446, 447}, {656, 640, 615, 423, 403, 413}, {660, 537, 536, 535, 543, 542, 541, 427, 407, 417, 327, 307, 317},
        {283, 281}, {394, 357}, {238, 237, 239, 547}, {235, 234, 236, 548}, {240, 241}, {684, 683, 682, 993, 992, 991},
        {8751, 8740, 8741, 8750, 8753, 8742, 8743, 8752}, {430, 429, 422, 421, 549, 550, 551, 552},
        {3324, 3327, 3326, 3325, 3320, 3323, 3322, 3321}, {891, 889, 893, 895, 892, 890, 894, 896},
        {686, 685, 687}, {461, 462, 460}, {755, 698, 699, 764, 765, 763}, {488, 489},
        {500, 499, 501, 515, 514, 516}, {497, 496, 498, 512, 511, 513}, {494, 493, 495, 509, 508, 510},
        {503, 502, 504, 518, 517, 519}, {491, 490, 492, 506, 505, 507},
    };
    // The first id of a group is the yardstick for the rest. Only sizes within a group are
    // compared, so two groups may differ freely, and a new state picture must be added to its
    // group to be covered.
    for (const auto& group : groups) {
        const res::Picture* first = res::FindBitmap(group[0]);
        ASSERT_NE(first, nullptr) << group[0];
        for (unsigned id : group) {
            const res::Picture* p = res::FindBitmap(id);
            ASSERT_NE(p, nullptr) << id;
            EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(first->width, first->height))
                << id << " against " << group[0];
        }
    }
    // Speaker positions: p + 1 and p (431 or 433) are the pictures of one button.
    for (unsigned p : {431u, 433u}) {
        // With p = 431 the pair is 431 and 432, with p = 433 it is 433 and 434.
        const res::Picture* lit = res::FindPng(p);
        const res::Picture* normal = res::FindPng(p + 1);
        ASSERT_TRUE(lit && normal) << p;
        EXPECT_EQ(std::make_pair(lit->width, lit->height), std::make_pair(normal->width, normal->height)) << p;
    }
}

TEST(BuiltInResources, SliderThumbsFitTheirChannels)
{
    // Channel and thumb are bitmap ids; the margins are pixels kept free at the channel's edges.
    // The vertical flag chooses the axis along which the thumb's travel is measured.
    struct Slider {
        unsigned channel, thumb;
        int marginLeft, marginTop, marginRight, marginBottom;
        bool vertical;
    };
    // Channel gain sliders (margins 3, 5, 0, 0, vertical) and the master volume (3, 8, 10, 0, horizontal).
    const Slider sliders[] = {{283, 985, 3, 5, 0, 0, true}, {394, 681, 3, 8, 10, 0, false}};
    for (const Slider& s : sliders) {
        const res::Picture* channel = res::FindBitmap(s.channel);
        const res::Picture* thumb = res::FindBitmap(s.thumb);
        ASSERT_TRUE(channel && thumb);
        // Thumb and margins must fit on both axes, not just the one the thumb moves along, or the
        // thumb would be larger than the area left for it.
        EXPECT_LE(s.marginLeft + thumb->width + s.marginRight, channel->width) << s.thumb;
        EXPECT_LE(s.marginTop + thumb->height + s.marginBottom, channel->height) << s.thumb;
        // Travel is what remains of the channel's length after both margins and the thumb itself.
        // A vertical channel 120 high with margins 5 and 0 and a thumb 30 high would leave 120 - 5
        // - 0 - 30 = 85.
        const int travel = s.vertical ? channel->height - s.marginTop - s.marginBottom - thumb->height
                                      : channel->width - s.marginLeft - s.marginRight - thumb->width;
        // Fitting alone would allow a thumb that fills the channel and cannot move, so at least 21
        // pixels of travel are required.
        EXPECT_GT(travel, 20) << s.channel;
    }
}

// Checks the form's controls by id range, recording each id it finds, and finally compares the
// record with the control count so that an unlisted control is noticed. Positions and bounds
// follow.
TEST(BuiltInResources, MainFormHoldsEveryControlFamily)
{
    const res::DialogTemplate* form = res::FindDialog(101);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(std::make_pair(form->cx, form->cy), std::make_pair(852, 413));
    EXPECT_EQ(form->style, 0x40800040u); // WS_CHILD | WS_BORDER | DS_SETFONT
    EXPECT_EQ(form->fontFace, "Arial");
    EXPECT_EQ(form->fontPoints, 8);
    EXPECT_EQ(form->controls.size(), 519u);

    // An inclusive id range whose members share one window class and one visibility. A range with
    // exceptions does not fit here and is checked by the loops after the table.
    struct Family {
        unsigned first, last;
        const char* className;
        bool visible;
    };
    const Family families[] = {
        {1000, 1000, "Static", true},     {1368, 1368, "SysTabControl32", true}, {1413, 1413, "Button", true},
        {2225, 2225, "Edit", true},       {2226, 2226, "msctls_updown32", false}, {2227, 2227, "Static", true},
        {2280, 2280, "Button", true},     {2400, 2400, "Button", true},        {9400, 9400, "Button", true},
        {9300, 9300, "Edit", true},       {9301, 9301, "msctls_updown32", false}, {2285, 2287, "Button", true},
        {2307, 2309, "Button", false},    {2064, 2064, "Button", false},       {2065, 2065, "Button", true},
        {2281, 2282, "Button", true},     {3415, 3419, "Button", true},        {5714, 5714, "Button", true},
        {2247, 2247, "Button", true},     {2248, 2250, "Button", false},       {6703, 6714, "Button", true},
        {8650, 8661, "Static", true},     {8610, 8621, "Edit", true},          {8630, 8641, "msctls_updown32", false},
        {6042, 6053, "Button", true},     {1944, 1955, "Button", true},        {5690, 5701, "Button", false},
        {5702, 5713, "Button", true},     {5715, 5725, "Button", false},       {3400, 3411, "Button", true},
        {2428, 2439, "Static", false},    {2103, 2114, "Button", true},        {8600, 8605, "ComboBox", false},
        {2610, 2629, "msctls_updown32", false}, {2066, 2071, "Button", false}, {2072, 2072, "Static", false},
        {8914, 8925, "Button", false},    {2246, 2246, "Button", false},       {2384, 2387, "Edit", false},
        {8646, 8649, "msctls_updown32", false}, {5500, 5500, "Edit", true},    {5501, 5501, "msctls_updown32", false},
        {5502, 5502, "Edit", true},       {5503, 5503, "msctls_updown32", false}, {5510, 5513, "Button", true},
        {2331, 2331, "Button", true},     {2388, 2388, "Button", true},        {2228, 2228, "Button", false},
        {2299, 2299, "Button", false},    {2306, 2306, "Button", false},       {2321, 2330, "Button", false},
        {2352, 2381, "msctls_updown32", false}, {2382, 2383, "Button", false}, {7001, 7144, "Button", false},
        {8800, 8807, "Button", false},    {1873, 1873, "Static", false},       {2284, 2284, "Static", false},
        {1483, 1483, "Static", false},    {2440, 2441, "Static", false},       {1404, 1409, "Static", false},
        {2399, 2399, "Static", false},    {1414, 1414, "msctls_progress32", false},
        {2397, 2397, "msctls_progress32", false}, {1002, 1002, "Edit", false}, {1970, 1970, "Static", false},
        {8960, 8965, "Static", false},    {2417, 2417, "msctls_progress32", false},
    };
    std::set<unsigned> checked;
    // The assertion inside the lambda returns only from the lambda, so a missing id is reported
    // and the remaining ids are still checked. An id is recorded only once it has been found.
    auto check = [&](unsigned id, const char* className, bool visible) {
        const res::DialogControl* c = form->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->className, className) << id;
        // Tests the visible bit alone; the other style bits of the control are left open.
        EXPECT_EQ((c->style & kVisible) != 0, visible) << id;
        checked.insert(id);
    };
    for (const Family& f : families)
        for (unsigned id : Range(f.first, f.last))
            check(id, f.className, f.visible);
    // Families with members that are absent or hidden.
    for (unsigned id : Range(2700, 2719))
        check(id, "Button", id != 2707 && id != 2710);
    // The hidden edits 2587 and 2590 sit at offsets 7 and 10 of their range, the same offsets as
    // the hidden buttons 2707 and 2710 in theirs.
    for (unsigned id : Range(2580, 2599))
        check(id, "Edit", id != 2587 && id != 2590);
    // One set serves both edit ranges below: seven gaps lie in 2332 to 2351, and 1007 lies in 1004
    // to 1012. That leaves 13 and 8 controls to check.
    const std::set<unsigned> absentEdits = {2335, 2336, 2337, 2338, 2340, 2349, 2350, 1007};
    for (unsigned id : Range(2332, 2351))
        if (!absentEdits.count(id))
            check(id, "Edit", false);
    for (unsigned id : Range(1004, 1012))
        if (!absentEdits.count(id))
            check(id, "Edit", false);
    // The gaps are part of the expected form, so a control that appears under one of these ids is
    // a failure.
    for (unsigned id : absentEdits)
        EXPECT_EQ(form->FindControl(id), nullptr) << id;
    // The table covers 458 ids and the loops add 20 + 20 + 13 + 8, which makes 519. A control
    // added to the form without an entry above makes the two sizes differ, and so does an id used
    // twice, since the set holds it once.
    EXPECT_EQ(checked.size(), form->controls.size());

    // Places the form fixes.
    const res::DialogControl* graph = form->FindControl(1000);
    EXPECT_EQ(std::make_tuple(graph->x, graph->y, graph->cx, graph->cy), std::make_tuple(153, 124, 648, 146));
    const res::DialogControl* tab = form->FindControl(1368);
    // The tab ends exactly at the form's lower edge, 273 + 140 = 413, and starts just below the
    // graph, which ends at 124 + 146 = 270.
    EXPECT_EQ(std::make_tuple(tab->x, tab->y, tab->cx, tab->cy), std::make_tuple(150, 273, 700, 140));
    struct Row {
        unsigned first, last;
        int y;
    };
    // Members of one row share their top edge. Only y is compared, so their horizontal spacing can
    // change without failing here.
    for (const Row& r : {Row{6703, 6714, 26}, Row{6042, 6053, 64}, Row{1944, 1955, 80}, Row{5690, 5701, 71},
                         Row{5702, 5713, 95}, Row{5715, 5725, 111}, Row{3400, 3411, 108}})
        for (unsigned id : Range(r.first, r.last))
            EXPECT_EQ(form->FindControl(id)->y, r.y) << id;
    // These twelve form a column instead, so x is the shared coordinate.
    for (unsigned id : Range(2103, 2114))
        EXPECT_EQ(form->FindControl(id)->x, 818) << id;
    for (unsigned id : Range(7001, 7144))
        EXPECT_EQ(std::make_pair(form->FindControl(id)->cx, form->FindControl(id)->cy), std::make_pair(7, 7)) << id;
    // Right and bottom edges may touch the form's edge but not pass it, as the tab does at 413.
    for (const res::DialogControl& c : form->controls) {
        EXPECT_LE(c.x + c.cx, form->cx) << c.id;
        EXPECT_LE(c.y + c.cy, form->cy) << c.id;
    }
}

TEST(BuiltInResources, TransferWindowTemplate)
{
    const res::DialogTemplate* d = res::FindDialog(104);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::make_pair(d->cx, d->cy), std::make_pair(223, 30));
    // The mask keeps WS_POPUP, WS_CHILD, both bits of WS_CAPTION and DS_MODALFRAME. The expected
    // value has only the first and last of them set.
    EXPECT_EQ(d->style & 0xC0C00080u, 0x80000080u); // pop-up with a modal frame, no caption, not visible
    EXPECT_EQ(d->fontFace, "Arial");
    EXPECT_EQ(d->fontPoints, 10);
    const res::DialogControl* bar = d->FindControl(1414);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::make_tuple(bar->x, bar->y, bar->cx, bar->cy), std::make_tuple(23, 10, 137, 12));
    // The WS_BORDER bit: the bar must have a thin border.
    EXPECT_TRUE(bar->style & 0x00800000u);
    const res::DialogControl* label = d->FindControl(1433);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::make_tuple(label->x, label->y, label->cx, label->cy), std::make_tuple(148, 32, 29, 9));
    // The mask picks WS_VISIBLE and WS_DISABLED, and only the second may be set.
    EXPECT_EQ(label->style & 0x18000000u, 0x08000000u); // hidden and disabled
}

namespace {

// Collects command ids depth first, in menu order, with a submenu's commands placed where the
// submenu stands. A popup holding 5, a submenu of 6 and 7, and then 8 gives 5, 6, 7, 8. The tests
// compare whole lists, so the order matters as well as the ids.
std::vector<unsigned> CommandIds(const res::MenuItem& popup)
{
    std::vector<unsigned> ids;
    for (const res::MenuItem& item : popup.items) {
        if (item.kind == res::MenuItem::Kind::Command)
            ids.push_back(item.id);
        const auto inner = CommandIds(item);
        ids.insert(ids.end(), inner.begin(), inner.end());
    }
    return ids;
}

// The text path of the command with the given id, e.g. "前置/前左/中高频".
std::string PathOf(const res::MenuItem& popup, unsigned id, const std::string& prefix = "")
{
    // Depth-first search in which the first match wins. The text of the popup passed in is not
    // part of the path; only the texts of the items below it are joined.
    for (const res::MenuItem& item : popup.items) {
        if (item.kind == res::MenuItem::Kind::Command && item.id == id)
            return prefix + item.text;
        // The prefix grows by one level per call: "Front/", then "Front/Left/", and the command's
        // own text completes it.
        if (item.kind == res::MenuItem::Kind::Popup) {
            const std::string p = PathOf(item, id, prefix + item.text + "/");
            // An empty result means this submenu does not hold the id, so the search moves on to
            // the next item instead of returning.
            if (!p.empty())
                return p;
        }
    }
    // Not found. The comparisons below expect non-empty texts, so a missing command fails them and
    // prints an empty path.
    return "";
}

} // namespace

TEST(BuiltInResources, PopupMenusOfTheMainView)
{
    const res::Menu* zh = res::FindMenu(455);
    const res::Menu* en = res::FindMenu(456);
    ASSERT_TRUE(zh && en);
    // Asserted because the popups are picked by index below. The two menus order them differently:
    // the roles are at index 1 in the Chinese menu and at index 2 in the English one.
    ASSERT_EQ(zh->items.size(), 3u);
    ASSERT_EQ(en->items.size(), 3u);

    // Some commands have the same id in both menus, others a separate id per language, so each row
    // carries both.
    struct Item {
        unsigned zhId, enId;
        const char *zhText, *enText;
    };
    const Item main[] = {{32777, 32777, "固件更新", "Firmware Update"},
                         {32868, 32869, "自定义音源", "Custom audio source"},
                         {32864, 32865, "音源音量", "SourceVolume"},
                         {32774, 32774, "英文", "Chinese"},
                         {32776, 32776, "关于", "About"}};
    // The expected texts have no slash, so these commands must sit directly in the first popup and
    // not in a submenu.
    for (const Item& item : main) {
        EXPECT_EQ(PathOf(zh->items[0], item.zhId), item.zhText);
        EXPECT_EQ(PathOf(en->items[0], item.enId), item.enText);
    }
    EXPECT_EQ(CommandIds(zh->items[2]), (std::vector<unsigned>{32771, 32772}));
    EXPECT_EQ(CommandIds(en->items[1]), (std::vector<unsigned>{32826, 32827}));
    EXPECT_EQ(PathOf(zh->items[2], 32771), "音效调用");
    EXPECT_EQ(PathOf(en->items[1], 32827), "Save");

    // Role popups: command = base + role code, codes 0..26 in order.
    EXPECT_EQ(CommandIds(zh->items[1]), Range(32793, 32819));
    // 32832 + 26 = 32858, and in the Chinese menu 32793 + 26 = 32819. Comparing with the full
    // range proves there is no gap, no extra command and no change of order.
    EXPECT_EQ(CommandIds(en->items[2]), Range(32832, 32858));
    struct Role {
        unsigned code;
        const char *zhPath, *enPath;
    };
    const Role roles[] = {
        {0, "空", "Empty"},
        {4, "前置/前左/中高频", "Front/Left/Midrange Tweeter"},
        {12, "前置/前右/全频", "Front/Right/Full"},
        {14, "后置/后左/低频", "Rear/Left/Woofer"},
        {16, "后置/后右/高频", "Rear/Right/Tweeter"},
        {21, "中置/全频", "Center/Full"},
        {24, "超低/超低", "Subwoofer/Subwoofer"},
        {26, "环绕/右环绕", "Surround/Surround-R"},
    };
    // Spot checks that the code leads to the right text in both languages: code 14 is command
    // 32807 in the Chinese menu and 32846 in the English one. Role codes not listed here are
    // covered by id only.
    for (const Role& r : roles) {
        EXPECT_EQ(PathOf(zh->items[1], 32793 + r.code), r.zhPath) << r.code;
        EXPECT_EQ(PathOf(en->items[2], 32832 + r.code), r.enPath) << r.code;
    }
}

TEST(BuiltInResources, MainFrameAccelerators)
{
    const res::AcceleratorTable* t = res::FindAccelerators(128);
    ASSERT_NE(t, nullptr);
    // The main frame's menu has the same id as its accelerator table, so both are looked up under
    // 128.
    ASSERT_NE(res::FindMenu(128), nullptr);
    // The flags are the Win32 ones: 0x01 virtual key, 0x04 Shift, 0x08 Ctrl, 0x10 Alt. So 0x09 is
    // Ctrl, 0x05 is Shift and 0x11 is Alt, each with a virtual key code.
    struct Key {
        std::uint8_t fVirt;
        std::uint16_t key, cmd;
    };
    // Several commands have two shortcuts: Ctrl+Z and Alt+Backspace (0x08) both send 57643, Ctrl+X
    // and Shift+Delete (0x2E) both send 57635.
    const Key want[] = {{0x09, 'N', 57600},  {0x09, 'O', 57601},  {0x09, 'S', 57603},  {0x09, 'P', 57607},
                        {0x09, 'Z', 57643},  {0x11, 0x08, 57643}, {0x09, 'X', 57635},  {0x05, 0x2E, 57635},
                        {0x09, 'C', 57634},  {0x09, 0x2D, 57634}, {0x09, 'V', 57637},  {0x05, 0x2D, 57637},
                        {0x01, 0x75, 57680}, {0x05, 0x75, 57681}};
    // The wanted entries all differ, so equal counts plus finding each one below prove that the
    // table holds nothing else. The order of the entries is not tested.
    ASSERT_EQ(t->entries.size(), std::size(want));
    for (const Key& k : want) {
        const bool found = std::any_of(t->entries.begin(), t->entries.end(), [&](const res::Accelerator& a) {
            return a.fVirt == k.fVirt && a.key == k.key && a.cmd == k.cmd;
        });
        EXPECT_TRUE(found) << k.cmd << " key " << k.key;
    }
}

TEST(BuiltInResources, ApplicationStrings)
{
    EXPECT_EQ(res::FindString(57344, Language::Chinese), "VORN-TARSAV2.HI");
    EXPECT_EQ(res::FindString(128, Language::English), "VORN-TARSAV2.HI");
    // Six newlines separate seven fields, of which the first, fourth and fifth are empty. The
    // empty ones must stay, because dropping a newline would shift the fields after it.
    EXPECT_EQ(res::FindString(129, Language::English),
              "\nVORN-TARSAV2.HI\nVORN-TARSELV2.HI\n\n\nVORN-TARSAV2.HI.Document\nVORN-TARSAV2.HI Document");
}

TEST(BuiltInResources, HandCursor)
{
    const res::Cursor* hand = res::FindCursor(213);
    ASSERT_NE(hand, nullptr);
    // The pixel lookup below needs a full width by height array, so a short one ends the test
    // here.
    ASSERT_EQ(hand->pixels.size(), static_cast<std::size_t>(hand->width * hand->height));
    // The hot spot is on the drawn finger, not on a transparent pixel.
    EXPECT_EQ(hand->pixels[hand->hotY * hand->width + hand->hotX] >> 24, 0xFFu);
}
