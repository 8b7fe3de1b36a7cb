/*
 * Parses the text that describes the skin pictures into a list of SkinEntry values. SplitLines
 * supplies the words, and a LineContext per line checks ids, sizes and colours and reports errors
 * with their line number. Picture lines are expanded to one entry per id first. Panel, car and
 * label lines are held back and then attached to the background entries they name, so they may
 * stand before those backgrounds in the text. The first error throws, so a caller never receives a
 * partial list.
 */
#include "SkinDescription.h"

#include <algorithm>
#include <array>
#include <set>

namespace res {
namespace {

// Two kinds have rules of their own below: decorations can be placed on a "background" alone, and
// a "speaker" cannot be a bitmap.
constexpr std::array<std::string_view, 9> kKinds = {"background", "button",   "combo", "channel", "thumb",
                                                    "speaker",    "progress", "icon",  "logo"};
constexpr std::array<std::string_view, 10> kStates = {"normal",   "hover",          "pressed",         "checked",
                                                      "checked-hover", "checked-pressed", "disabled", "active",
                                                      "locked",   "bar"};

// Compares whole words exactly, including case. N is deduced, so lists of different lengths share
// this one function.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& list, const std::string& s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

// "panel|car <ids> at=X,Y size=WxH" or "label <ids> at=X,Y size=WxH captions [text= font= align=]", where
// <ids> lists backgrounds ("285,962") or a Chinese/English pair of lists ("285,962/284,963").
void AddDecoration(std::vector<SkinEntry>& entries, const LineContext& ctx)
{
    // ParseSkinDescription has already checked that w[0] exists and is panel, car or label.
    const auto& w = ctx.line().words;
    const bool panel = w[0].value != "label"; // panels and cars carry no text
    if (w.size() < 2 || !w[1].key.empty() || w[1].quoted)
        ctx.Fail("expected the background ids");
    const std::string& idText = w[1].value;
    const std::size_t slash = idText.find('/');
    // Without a slash, substr takes the whole text. IdList throws rather than return an empty
    // list, so enIds is empty exactly when there is no slash.
    const std::vector<unsigned> zhIds = ctx.IdList(idText.substr(0, slash));
    std::vector<unsigned> enIds;
    if (slash != std::string::npos)
        enIds = ctx.IdList(idText.substr(slash + 1));

    SkinDecoration d;
    d.kind = w[0].value == "panel" ? SkinDecoration::Kind::Panel
             : w[0].value == "car" ? SkinDecoration::Kind::Car
                                   : SkinDecoration::Kind::Label;
    std::vector<std::string> captions;
    bool haveAt = false, haveSize = false;
    // Options and captions may come in any order, and a repeated option overwrites the earlier
    // one. A quoted word counts as a caption only when it has no key.
    for (std::size_t n = 2; n < w.size(); ++n) {
        const Word& opt = w[n];
        if (opt.key.empty() && opt.quoted) {
            captions.push_back(opt.value);
        } else if (opt.key == "at") {
            std::tie(d.x, d.y) = ctx.Pair(opt.value, "position");
            haveAt = true;
        } else if (opt.key == "size") {
            std::tie(d.width, d.height) = ctx.Size(opt.value, 4096);
            haveSize = true;
        } else if (opt.key == "text" && !panel) {
            d.textColour = ctx.Colour(opt.value);
        } else if (opt.key == "font" && !panel) {
            d.fontPixels = static_cast<int>(ctx.Number(opt.value, 6, 200, "font size"));
        } else if (opt.key == "align" && !panel) {
            if (opt.value == "left") d.align = -1;
            else if (opt.value == "center") d.align = 0;
            else if (opt.value == "right") d.align = 1;
            else ctx.Fail("bad alignment '" + opt.value + "' (want left, center or right)");
        } else {
            ctx.Fail("unknown option '" + (opt.key.empty() ? opt.value : opt.key) + "'");
        }
    }
    // Tracked by flags because the fields alone cannot tell a missing position from a written
    // at=0,0.
    if (!haveAt || !haveSize)
        ctx.Fail("a " + w[0].value + " needs at= and size=");
    // A label needs one caption for a plain id list and two for a Chinese/English pair.
    const std::size_t wantCaptions = panel ? 0 : enIds.empty() ? 1 : 2;
    if (captions.size() != wantCaptions)
        ctx.Fail(panel ? "a " + w[0].value + " has no caption"
                       : enIds.empty() ? "a label on shared backgrounds has one caption"
                                       : "a label on Chinese/English backgrounds needs two captions");
    // Attaches a copy of the decoration to one background. Each call makes its own copy because
    // the caption can differ between backgrounds while position, size and style are shared.
    auto apply = [&](unsigned id, const std::string& caption) {
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const SkinEntry& e) {
            return e.type == PictureType::Bitmap && e.id == id;
        });
        // A missing entry and a bitmap of another kind give the same error. The end() test has to
        // come first, since it->kind may not be read otherwise.
        if (it == entries.end() || it->kind != "background")
            ctx.Fail("bitmap " + std::to_string(id) + " is not a described background");
        // The whole rectangle must lie inside the bitmap: at=10,5 size=100x20 needs one of at
        // least 110x25. Pair and Size keep the operands small enough that the sums cannot overflow
        // an int.
        if (d.x < 0 || d.y < 0 || d.x + d.width > it->width || d.y + d.height > it->height)
            ctx.Fail("the " + w[0].value + " does not fit into bitmap " +
                     std::to_string(id));
        SkinDecoration placed = d;
        placed.caption = caption;
        it->decorations.push_back(std::move(placed));
    };
    for (unsigned id : zhIds)
        apply(id, captions.empty() ? std::string() : captions[0]);
    for (unsigned id : enIds)
        apply(id, captions[1]);
}

} // namespace

// Gives the same words that the description text uses, so messages match what was written. The "?"
// covers a value outside the enumeration.
const char* PictureTypeName(PictureType type)
{
    switch (type) {
    case PictureType::Bitmap: return "bitmap";
    case PictureType::Png: return "png";
    case PictureType::Icon: return "icon";
    }
    return "?";
}

std::vector<SkinEntry> ParseSkinDescription(std::string_view text, std::string_view origin)
{
    std::vector<SkinEntry> entries;
    // Keyed by type and id together, so a bitmap and a png may share a number while two bitmaps
    // may not.
    std::set<std::pair<int, unsigned>> seen;
    const std::vector<Line> lines = SplitLines(text, origin);
    // Points into lines, which is const and lives until the function returns, so the pointers stay
    // valid.
    std::vector<const Line*> decorationLines;
    for (const Line& line : lines) {
        const LineContext ctx(origin, line);
        const auto& w = line.words;
        // Reads one of the fixed leading words. A missing, quoted or key=value word in that place
        // is an error, so options cannot slip in before the state. The reference points into the
        // line and is not a copy.
        auto positional = [&](std::size_t n, const char* what) -> const std::string& {
            if (n >= w.size() || !w[n].key.empty() || w[n].quoted)
                ctx.Fail(std::string("expected ") + what);
            return w[n].value;
        };
        const std::string& first = positional(0, "'bitmap', 'png', 'icon', 'panel' or 'label'");
        if (first == "panel" || first == "car" || first == "label") {
            decorationLines.push_back(&line); // applied once every background is known
            continue;
        }
        // Collects what all ids of the line share; add copies it for each id.
        SkinEntry proto;
        proto.line = line.number;
        const std::string& type = first;
        if (type == "bitmap")
            proto.type = PictureType::Bitmap;
        else if (type == "png")
            proto.type = PictureType::Png;
        else if (type == "icon")
            proto.type = PictureType::Icon;
        else
            ctx.Fail("unknown picture type '" + type + "'");

        // Ids: "N", "N..M", or a Chinese/English pair "N/M", "N..M/P..Q".
        const std::string& idText = positional(1, "an id or id range");
        const std::size_t slash = idText.find('/');
        std::pair<unsigned, unsigned> zhIds = ctx.IdRange(idText.substr(0, slash));
        std::optional<std::pair<unsigned, unsigned>> enIds;
        if (slash != std::string::npos) {
            enIds = ctx.IdRange(idText.substr(slash + 1));
            // Ids are paired by their offset, so both ranges must be equally long: 10..12/20..22
            // pairs 10 with 20, 11 with 21 and 12 with 22.
            if (enIds->second - enIds->first != zhIds.second - zhIds.first)
                ctx.Fail("the Chinese and English id ranges differ in length");
        }
        std::tie(proto.width, proto.height) = ctx.Size(positional(2, "a size WxH"), 4096);
        proto.kind = positional(3, "a kind");
        if (!OneOf(kKinds, proto.kind))
            ctx.Fail("unknown kind '" + proto.kind + "'");
        proto.state = positional(4, "a state");
        if (!OneOf(kStates, proto.state))
            ctx.Fail("unknown state '" + proto.state + "'");

        std::vector<std::string> captions;
        std::size_t n = 5;
        // Captions must directly follow the state. A quoted word after the first option falls
        // through to the option loop and is refused there.
        for (; n < w.size() && w[n].key.empty() && w[n].quoted; ++n)
            captions.push_back(w[n].value);
        // A pair needs exactly two captions, even if one is just "". A picture without a pair may
        // have one or none.
        if (enIds ? captions.size() != 2 : captions.size() > 1)
            ctx.Fail(enIds ? "a Chinese/English id pair needs two captions" : "a shared picture has one caption");
        for (; n < w.size(); ++n) {
            const Word& opt = w[n];
            if (opt.key == "color")
                proto.colour = ctx.Colour(opt.value);
            else if (opt.key == "text")
                proto.textColour = ctx.Colour(opt.value);
            else if (opt.key == "key")
                proto.keyColour = ctx.Colour(opt.value);
            else if (opt.key == "font")
                proto.fontPixels = static_cast<int>(ctx.Number(opt.value, 6, 200, "font size"));
            else if (opt.key == "band")
                proto.bandPixels = static_cast<int>(ctx.Number(opt.value, 1, 200, "band height"));
            else
                ctx.Fail("unknown option '" + (opt.key.empty() ? opt.value : opt.key) + "'");
        }
        // Bitmaps are opaque, so this combination could not hold the alpha. Icons pass the check
        // as well as png pictures.
        if (proto.type == PictureType::Bitmap && proto.kind == "speaker")
            ctx.Fail("speaker pictures carry alpha: make them png");

        // The insert both tests and records the id, so repeats are caught within a line as well as
        // between lines; 5/5 fails on its English half. index is the offset in the range: for ids
        // 100..102 the caption "Key {n}" becomes Key 1, Key 2 and Key 3.
        auto add = [&](unsigned id, std::optional<Language> language, const std::string& caption, unsigned index) {
            if (!seen.insert({static_cast<int>(proto.type), id}).second)
                ctx.Fail(std::string(PictureTypeName(proto.type)) + " " + std::to_string(id) + " is described twice");
            SkinEntry e = proto;
            e.id = id;
            e.language = language;
            e.caption = ExpandFamilyText(caption, index);
            entries.push_back(std::move(e));
        };
        // IdRange guarantees first <= last, so the unsigned difference cannot wrap, and a single
        // id runs the loop once.
        for (unsigned k = 0; k <= zhIds.second - zhIds.first; ++k) {
            if (enIds) {
                // The two languages alternate in the result: the Chinese entry of a member is
                // followed by its English one.
                add(zhIds.first + k, Language::Chinese, captions[0], k);
                add(enIds->first + k, Language::English, captions[1], k);
            } else {
                // No language marks a picture that both languages share.
                add(zhIds.first + k, std::nullopt, captions.empty() ? std::string() : captions[0], k);
            }
        }
    }
    // Runs after all pictures are in entries, since AddDecoration looks backgrounds up there.
    // Decorations are appended in text order.
    for (const Line* line : decorationLines)
        AddDecoration(entries, LineContext(origin, *line));
    return entries;
}

} // namespace res
