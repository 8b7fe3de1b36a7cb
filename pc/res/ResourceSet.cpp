// Parser of the resource script blocks: dialog, menu, accelerators, strings, cursor.
#include "Resources.h"

#include "window/WindowDefs.h"

#include <algorithm>
#include <array>
#include <set>

namespace res {
namespace {

// The words of one line after its leading positional words: key=value options and bare flag words.
// Every option must be taken, so that a misspelt key is reported instead of ignored.
class Options {
public:
    // Sorts the words into two groups: key=value pairs go to values_, bare unquoted words to
    // flags_. A quoted word without a key fits neither and fails, as does a repeated key or flag.
    // The line context is kept by reference, so it has to outlive this object.
    Options(const LineContext& ctx, std::size_t firstOption) : ctx_(ctx)
    {
        const auto& words = ctx.line().words;
        for (std::size_t i = firstOption; i < words.size(); ++i) {
            const Word& w = words[i];
            if (w.key.empty() && !w.quoted) {
                if (!flags_.insert(w.value).second)
                    ctx.Fail("'" + w.value + "' given twice");
            } else if (w.key.empty()) {
                ctx.Fail("unexpected text \"" + w.value + "\"");
            } else if (!values_.emplace(w.key, w.value).second) {
                ctx.Fail("'" + w.key + "' given twice");
            }
        }
    }
    // Removes the option as it hands it out. What is still in values_ when Finish runs is
    // therefore a key that no caller asked for.
    std::optional<std::string> Take(const std::string& key)
    {
        const auto it = values_.find(key);
        if (it == values_.end())
            return std::nullopt;
        // Copied before the erase, which destroys the stored string.
        std::string v = it->second;
        values_.erase(it);
        return v;
    }
    // Fail does not return, so the dereference is reached only with a value present.
    std::string Require(const std::string& key)
    {
        auto v = Take(key);
        if (!v)
            ctx_.Fail("'" + key + "=' is missing");
        return *v;
    }
    // Tests and consumes the word in one step, since erase returns how many entries it removed.
    bool Flag(const std::string& name) { return flags_.erase(name) > 0; }
    // Call this after the last Take, Require and Flag for the line; an option that is read later
    // would already have been reported as unknown.
    void Finish() const
    {
        if (!values_.empty())
            ctx_.Fail("unknown key '" + values_.begin()->first + "'");
        if (!flags_.empty())
            ctx_.Fail("unknown word '" + *flags_.begin() + "'");
    }

private:
    const LineContext& ctx_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

// Positional word n of a line: present, unquoted and without a key.
const std::string& Positional(const LineContext& ctx, std::size_t n, const char* what)
{
    const auto& words = ctx.line().words;
    if (n >= words.size() || !words[n].key.empty() || words[n].quoted)
        ctx.Fail(std::string("expected ") + what);
    return words[n].value;
}

// Counterpart of Positional for display text: here the quotes are required, so an unquoted word in
// the text's place is an error.
const std::string& QuotedPositional(const LineContext& ctx, std::size_t n, const char* what)
{
    const auto& words = ctx.line().words;
    if (n >= words.size() || !words[n].key.empty() || !words[n].quoted)
        ctx.Fail(std::string("expected ") + what + " in quotes");
    return words[n].value;
}

// The word has to stand alone and unquoted. A quoted "end" or an 'end' followed by further words
// does not close a block.
bool IsEnd(const Line& line)
{
    return line.words.size() == 1 && line.words[0].key.empty() && !line.words[0].quoted && line.words[0].value == "end";
}

// Reports the line that opened the block, because the input has run out by then and the header
// shows which block is meant.
[[noreturn]] void FailUnclosed(std::string_view origin, const Line& header)
{
    LineContext(origin, header).Fail("block has no 'end'");
}

// Has to run before the map's emplace, which would silently keep the old entry when the id exists.
// As a template it serves every block type's map.
template <typename Map>
void CheckNew(const LineContext& ctx, const Map& map, unsigned id, const char* what)
{
    if (map.count(id))
        ctx.Fail(std::string(what) + " " + std::to_string(id) + " is defined twice");
}

// ---- dialog ----

// Style bits the control lines set themselves.
constexpr std::uint32_t kWsChild = WS_CHILD;
constexpr std::uint32_t kWsVisible = WS_VISIBLE;
constexpr std::uint32_t kWsDisabled = WS_DISABLED;

struct ClassAlias {
    std::string_view alias;
    std::string_view className;
};
// Short names that scripts use for window classes. The match is exact and case-sensitive, and a
// class that is not listed here cannot be used in a dialog block.
constexpr std::array kClassAliases = std::to_array<ClassAlias>({
    {"button", "Button"}, {"static", "Static"}, {"edit", "Edit"}, {"listbox", "ListBox"},
    {"combobox", "ComboBox"}, {"scrollbar", "ScrollBar"}, {"updown", "msctls_updown32"},
    {"progress", "msctls_progress32"}, {"tab", "SysTabControl32"}, {"listview", "SysListView32"},
});

std::string ClassName(const LineContext& ctx, const std::string& alias)
{
    for (const ClassAlias& a : kClassAliases)
        if (a.alias == alias)
            return std::string(a.className);
    ctx.Fail("unknown control class '" + alias + "'");
}

// The options that a control line and a family line share.
DialogControl ControlOptions(const LineContext& ctx, Options& opts)
{
    // Leaves id and className to the caller and does not call Finish, because a family line still
    // has to take step, columns, rowstep, skip and hide from the same options.
    DialogControl c;
    std::tie(c.x, c.y) = ctx.Pair(opts.Require("at"), "position");
    std::tie(c.cx, c.cy) = ctx.Size(opts.Require("size"), 32767);
    c.text = opts.Take("text").value_or("");
    // Child and visible are the starting point, and 'style' only adds bits to them. The flag words
    // come afterwards, so 'hidden' clears the visible bit even if the style text sets it.
    c.style = kWsChild | kWsVisible;
    if (auto s = opts.Take("style"))
        c.style |= ctx.Flags(*s);
    if (auto s = opts.Take("exstyle"))
        c.exStyle = ctx.Flags(*s);
    if (opts.Flag("hidden"))
        c.style &= ~kWsVisible;
    if (opts.Flag("disabled"))
        c.style |= kWsDisabled;
    if (auto s = opts.Take("image"))
        c.image = ctx.Id(*s);
    return c;
}

// Keeps named ids unique within one dialog; ids holds those seen so far, from both control and
// family lines. kUnnamedControl is exempt and may occur repeatedly.
void AddControl(const LineContext& ctx, DialogTemplate& dlg, std::set<unsigned>& ids, DialogControl c)
{
    if (c.id != kUnnamedControl && !ids.insert(c.id).second)
        ctx.Fail("control " + std::to_string(c.id) + " appears twice in dialog " + std::to_string(dlg.id));
    dlg.controls.push_back(std::move(c));
}

// Expects i at the header line and returns the index just past 'end', where AddText goes on with
// the next block. The dialog enters the map only once its 'end' is reached.
std::size_t ParseDialog(std::map<unsigned, DialogTemplate>& dialogs, const std::vector<Line>& lines, std::size_t i,
                        std::string_view origin)
{
    const std::size_t start = i;
    const LineContext head(origin, lines[i]);
    DialogTemplate dlg;
    dlg.id = head.Id(Positional(head, 1, "a dialog id"));
    CheckNew(head, dialogs, dlg.id, "dialog");
    Options opts(head, 2);
    std::tie(dlg.cx, dlg.cy) = head.Size(opts.Require("size"), 32767);
    if (auto s = opts.Take("style"))
        dlg.style = head.Flags(*s);
    if (auto s = opts.Take("exstyle"))
        dlg.exStyle = head.Flags(*s);
    dlg.caption = opts.Take("caption").value_or("");
    // 'points' is read only together with 'face'. Given alone it stays in opts, and Finish rejects
    // it as an unknown key.
    if (auto face = opts.Take("face")) {
        dlg.fontFace = *face;
        dlg.fontPoints = static_cast<int>(head.Number(opts.Require("points"), 1, 72, "point size"));
    }
    opts.Finish();

    std::set<unsigned> ids;
    for (++i; i < lines.size(); ++i) {
        const LineContext ctx(origin, lines[i]);
        if (IsEnd(lines[i])) {
            dialogs.emplace(dlg.id, std::move(dlg));
            return i + 1;
        }
        const std::string& kind = Positional(ctx, 0, "'control', 'family' or 'end'");
        if (kind == "control") {
            const std::string& idText = Positional(ctx, 1, "a control id");
            const std::string className = ClassName(ctx, Positional(ctx, 2, "a control class"));
            Options o(ctx, 3);
            DialogControl c = ControlOptions(ctx, o);
            o.Finish();
            // 'none' marks a control without an id of its own, which AddControl lets through
            // without a uniqueness check.
            c.id = idText == "none" ? kUnnamedControl : ctx.Id(idText);
            c.className = className;
            AddControl(ctx, dlg, ids, std::move(c));
        } else if (kind == "family") {
            const auto [first, last] = ctx.IdRange(Positional(ctx, 1, "an id range"));
            const std::string className = ClassName(ctx, Positional(ctx, 2, "a control class"));
            Options o(ctx, 3);
            // Serves as the pattern for the whole family; each member copies it and then gets its
            // own id, position and text.
            const DialogControl proto = ControlOptions(ctx, o);
            const auto [dx, dy] = ctx.Pair(o.Require("step"), "step");
            // Zero columns means a single run along 'step'. A given count is at least 1, so zero
            // cannot come from the script, and the divisions below run only when there is a grid.
            int columns = 0, rdx = 0, rdy = 0;
            if (auto c = o.Take("columns")) {
                columns = static_cast<int>(ctx.Number(*c, 1, 1000, "column count"));
                // 'rowstep' is required with 'columns' and rejected by Finish without it.
                std::tie(rdx, rdy) = ctx.Pair(o.Require("rowstep"), "row step");
            }
            std::set<unsigned> skip, hide;
            if (auto s = o.Take("skip"))
                for (unsigned id : ctx.IdList(*s))
                    skip.insert(id);
            if (auto s = o.Take("hide"))
                for (unsigned id : ctx.IdList(*s))
                    hide.insert(id);
            o.Finish();
            // Ids outside the range would have no effect in the loop below, so they are reported
            // here as mistakes. For the same reason an id may not be both skipped and hidden.
            for (unsigned id : skip)
                if (id < first || id > last)
                    ctx.Fail("skipped id " + std::to_string(id) + " is not in the family");
            for (unsigned id : hide)
                if (id < first || id > last || skip.count(id))
                    ctx.Fail("hidden id " + std::to_string(id) + " is not a member of the family");
            for (unsigned id = first; id <= last; ++id) {
                if (skip.count(id))
                    continue;
                // The position comes from the id, not from the number of controls placed, so a
                // skipped id leaves a gap. In a family 100 to 104 that skips 102, id 103 still has
                // k = 3.
                const int k = static_cast<int>(id - first);
                const int col = columns ? k % columns : k;
                const int row = columns ? k / columns : 0;
                DialogControl c = proto;
                c.id = id;
                c.className = className;
                // With start (10, 20), step (30, 0), 3 columns and row step (0, 15), k = 4 gives
                // col 1 and row 1, so the control lands at x = 10 + 30 + 0 = 40 and y = 20 + 0 +
                // 15 = 35.
                c.x = proto.x + col * dx + row * rdx;
                c.y = proto.y + col * dy + row * rdy;
                c.text = ExpandFamilyText(proto.text, static_cast<unsigned>(k));
                if (hide.count(id))
                    c.style &= ~kWsVisible;
                AddControl(ctx, dlg, ids, std::move(c));
            }
        } else {
            ctx.Fail("expected 'control', 'family' or 'end', not '" + kind + "'");
        }
    }
    FailUnclosed(origin, lines[start]);
}

// ---- menu ----

std::size_t ParseMenuItems(std::vector<MenuItem>& items, const std::vector<Line>& lines, std::size_t i,
                           std::string_view origin, const Line& header, int depth)
{
    // The menu itself is depth 0 and each popup adds one, so eight popups can sit inside each
    // other and a ninth fails. This bounds the recursion.
    if (depth > 8)
        LineContext(origin, header).Fail("menus nest too deep");
    for (; i < lines.size(); ++i) {
        const LineContext ctx(origin, lines[i]);
        if (IsEnd(lines[i]))
            return i + 1;
        const std::string& kind = Positional(ctx, 0, "'item', 'popup', 'separator' or 'end'");
        MenuItem item;
        // Index of the first word after the positional ones. It differs by kind: 1 for a
        // separator, 2 for a popup with its text, 3 for an item with id and text.
        std::size_t firstOption = 1;
        if (kind == "separator") {
            item.kind = MenuItem::Kind::Separator;
        } else if (kind == "item") {
            item.kind = MenuItem::Kind::Command;
            item.id = ctx.Id(Positional(ctx, 1, "a command id"));
            item.text = QuotedPositional(ctx, 2, "the item text");
            firstOption = 3;
        } else if (kind == "popup") {
            item.kind = MenuItem::Kind::Popup;
            item.text = QuotedPositional(ctx, 1, "the popup text");
            firstOption = 2;
        } else {
            ctx.Fail("expected 'item', 'popup', 'separator' or 'end', not '" + kind + "'");
        }
        Options o(ctx, firstOption);
        item.grayed = o.Flag("grayed");
        item.disabled = o.Flag("disabled");
        item.checked = o.Flag("checked");
        o.Finish();
        if (item.kind == MenuItem::Kind::Popup) {
            // The recursive call consumes the popup's lines up to its own 'end' and returns the
            // index after it. The loop's ++i would skip a line, hence the - 1: for an 'end' at
            // index 9 the call returns 10, i becomes 9, and the loop continues at 10.
            i = ParseMenuItems(item.items, lines, i + 1, origin, lines[i], depth + 1) - 1;
        }
        items.push_back(std::move(item));
    }
    // header is the line of the innermost open menu or popup, so the message points at the one
    // that lacks its 'end'.
    FailUnclosed(origin, header);
}

std::size_t ParseMenu(std::map<unsigned, Menu>& menus, const std::vector<Line>& lines, std::size_t i,
                      std::string_view origin)
{
    const LineContext head(origin, lines[i]);
    Menu menu;
    menu.id = head.Id(Positional(head, 1, "a menu id"));
    CheckNew(head, menus, menu.id, "menu");
    // No options are defined for a menu header. Building Options and finishing it at once rejects
    // any extra word.
    Options(head, 2).Finish();
    const std::size_t next = ParseMenuItems(menu.items, lines, i + 1, origin, lines[i], 0);
    menus.emplace(menu.id, std::move(menu));
    return next;
}

// ---- accelerators ----

struct KeyName {
    std::string_view name;
    std::uint16_t vk;
};
constexpr std::array kKeyNames = std::to_array<KeyName>({
    {"Backspace", VK_BACK}, {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"End", VK_END}, {"Home", VK_HOME}, {"Left", VK_LEFT},
    {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
});

// Accepts one capital letter or digit, F1 to F24, or a name from kKeyNames. A lone "F" is the
// letter, since the first test catches it before the function key branch.
std::uint16_t VirtualKey(const LineContext& ctx, const std::string& name)
{
    // Virtual key codes of A to Z and 0 to 9 equal their ASCII codes. Lower case must not pass
    // here, because those values belong to other keys: 'p' is the code of F1.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<std::uint16_t>(name[0]);
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        const auto n = ctx.Number(name.substr(1), 1, 24, "function key");
        // For "F12" n is 12, which gives VK_F1 + 11, the code of F12.
        return static_cast<std::uint16_t>(VK_F1 + n - 1);
    }
    for (const KeyName& k : kKeyNames)
        if (k.name == name)
            return k.vk;
    ctx.Fail("unknown key '" + name + "'");
}

std::size_t ParseAccelerators(std::map<unsigned, AcceleratorTable>& tables, const std::vector<Line>& lines,
                              std::size_t i, std::string_view origin)
{
    // i moves on through the block, so the header's index is kept for FailUnclosed.
    const std::size_t start = i;
    const LineContext head(origin, lines[i]);
    AcceleratorTable table;
    table.id = head.Id(Positional(head, 1, "an accelerator table id"));
    CheckNew(head, tables, table.id, "accelerator table");
    Options(head, 2).Finish();
    for (++i; i < lines.size(); ++i) {
        const LineContext ctx(origin, lines[i]);
        if (IsEnd(lines[i])) {
            tables.emplace(table.id, std::move(table));
            return i + 1;
        }
        std::string keys = Positional(ctx, 0, "a key such as Ctrl+N");
        Accelerator a;
        for (;;) {
            // The search starts at index 1, so a '+' in first place counts as the key and not as a
            // separator. "Ctrl+N" splits at 4 into "Ctrl" and "N"; the loop ends when no further
            // '+' is found.
            const std::size_t plus = keys.find('+', 1);
            if (plus == std::string::npos)
                break;
            const std::string mod = keys.substr(0, plus);
            std::uint8_t bit = mod == "Ctrl" ? FCONTROL : mod == "Shift" ? FSHIFT : mod == "Alt" ? FALT : 0;
            if (!bit)
                ctx.Fail("unknown modifier '" + mod + "'");
            // Modifiers are collected as bits, so their order does not matter, but naming one
            // twice is an error.
            if (a.fVirt & bit)
                ctx.Fail("modifier '" + mod + "' given twice");
            a.fVirt |= bit;
            keys = keys.substr(plus + 1);
        }
        a.key = VirtualKey(ctx, keys);
        a.cmd = static_cast<std::uint16_t>(ctx.Id(Positional(ctx, 1, "a command id")));
        Options(ctx, 2).Finish();
        // Compares the parsed key and bits instead of the text, so Ctrl+Shift+N and Shift+Ctrl+N
        // count as the same key. The message reads the first word again because keys has lost its
        // modifiers by now.
        for (const Accelerator& other : table.entries)
            if (other.key == a.key && other.fVirt == a.fVirt)
                ctx.Fail("key '" + Positional(ctx, 0, "") + "' appears twice");
        table.entries.push_back(a);
    }
    FailUnclosed(origin, lines[start]);
}

// ---- strings ----

std::size_t ParseStrings(std::map<unsigned, std::pair<std::string, std::string>>& strings,
                         const std::vector<Line>& lines, std::size_t i, std::string_view origin)
{
    const std::size_t start = i;
    const LineContext head(origin, lines[i]);
    // A strings header carries no id. Several such blocks can follow each other, and all add to
    // the same map.
    Options(head, 1).Finish();
    for (++i; i < lines.size(); ++i) {
        const LineContext ctx(origin, lines[i]);
        if (IsEnd(lines[i]))
            return i + 1;
        const unsigned id = ctx.Id(Positional(ctx, 0, "a string id"));
        // The map also holds strings from earlier blocks and texts, so an id has to be unique
        // across all of them.
        CheckNew(ctx, strings, id, "string");
        const auto& words = ctx.line().words;
        std::pair<std::string, std::string> texts;
        // A lone quoted text serves both languages. In the other form zh and en are both required,
        // so no string ends up with just one of them.
        if (words.size() == 2 && words[1].key.empty() && words[1].quoted) {
            texts = {words[1].value, words[1].value};
        } else {
            Options o(ctx, 1);
            // Chinese goes first and English second; FindString picks by this order.
            texts = {o.Require("zh"), o.Require("en")};
            o.Finish();
        }
        strings.emplace(id, std::move(texts));
    }
    FailUnclosed(origin, lines[start]);
}

// ---- cursor ----

std::size_t ParseCursor(std::map<unsigned, Cursor>& cursors, const std::vector<Line>& lines, std::size_t i,
                        std::string_view origin)
{
    const std::size_t start = i;
    const LineContext head(origin, lines[i]);
    Cursor cur;
    cur.id = head.Id(Positional(head, 1, "a cursor id"));
    CheckNew(head, cursors, cur.id, "cursor");
    Options opts(head, 2);
    std::tie(cur.width, cur.height) = head.Size(opts.Require("size"), 256);
    std::tie(cur.hotX, cur.hotY) = head.Pair(opts.Require("hotspot"), "hot spot");
    opts.Finish();
    // Passing this test also proves that width and height are at least 1, which the division by
    // width in the row count message relies on.
    if (cur.hotX < 0 || cur.hotY < 0 || cur.hotX >= cur.width || cur.hotY >= cur.height)
        head.Fail("the hot spot lies outside the cursor");
    for (++i; i < lines.size(); ++i) {
        const LineContext ctx(origin, lines[i]);
        if (IsEnd(lines[i])) {
            // Each stored row has exactly cur.width pixels, so the division gives whole rows: 960
            // pixels at width 32 are reported as 30 rows.
            if (static_cast<int>(cur.pixels.size()) != cur.width * cur.height)
                ctx.Fail("cursor " + std::to_string(cur.id) + " has " +
                         std::to_string(cur.pixels.size() / cur.width) + " of its " + std::to_string(cur.height) +
                         " rows");
            cursors.emplace(cur.id, std::move(cur));
            return i + 1;
        }
        const std::string& row = Positional(ctx, 0, "a row of '.', 'B' and 'W'");
        Options(ctx, 1).Finish();
        // Checked before any pixel is appended, which keeps the pixels in row order with column x
        // of row y at index y * width + x.
        if (static_cast<int>(row.size()) != cur.width)
            ctx.Fail("row is " + std::to_string(row.size()) + " pixels wide, not " + std::to_string(cur.width));
        if (static_cast<int>(cur.pixels.size()) >= cur.width * cur.height)
            ctx.Fail("too many rows");
        for (char c : row) {
            switch (c) {
            case '.': cur.pixels.push_back(0x00000000); break;
            case 'B': cur.pixels.push_back(0xFF000000); break;
            case 'W': cur.pixels.push_back(0xFFFFFFFF); break;
            default: ctx.Fail(std::string("unknown pixel '") + c + "'");
            }
        }
    }
    FailUnclosed(origin, lines[start]);
}

} // namespace

// Reads one script text block by block and adds its contents to the set, all or nothing. Pointers
// and string views from earlier Find calls must not be used afterwards, since the maps they point
// into are replaced.
void ResourceSet::AddText(std::string_view text, std::string_view origin)
{
    // The parsers work on a copy, so a failure halfway leaves this set as it was. Because the copy
    // already holds the earlier contents, an id repeated from a previous text is caught too.
    ResourceSet staged = *this;
    const std::vector<Line> lines = SplitLines(text, origin);
    std::size_t i = 0;
    while (i < lines.size()) {
        const LineContext ctx(origin, lines[i]);
        const std::string& kind = Positional(ctx, 0, "a block keyword");
        if (kind == "dialog")
            i = ParseDialog(staged.dialogs_, lines, i, origin);
        else if (kind == "menu")
            i = ParseMenu(staged.menus_, lines, i, origin);
        else if (kind == "accelerators")
            i = ParseAccelerators(staged.accelerators_, lines, i, origin);
        else if (kind == "strings")
            i = ParseStrings(staged.strings_, lines, i, origin);
        else if (kind == "cursor")
            i = ParseCursor(staged.cursors_, lines, i, origin);
        else
            ctx.Fail("unknown block '" + kind + "'");
    }
    *this = std::move(staged);
}

// Returns null when no control has the id. Unnamed controls share kUnnamedControl, so a search for
// that value finds just the first of them.
const DialogControl* DialogTemplate::FindControl(unsigned controlId) const
{
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [controlId](const DialogControl& c) { return c.id == controlId; });
    return it == controls.end() ? nullptr : &*it;
}

namespace {
// The pointer refers to the entry inside the map and is null for an unknown id; nothing is copied.
template <typename Map>
const typename Map::mapped_type* FindIn(const Map& map, unsigned id)
{
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

const DialogTemplate* ResourceSet::FindDialog(unsigned id) const { return FindIn(dialogs_, id); }
const Menu* ResourceSet::FindMenu(unsigned id) const { return FindIn(menus_, id); }
const AcceleratorTable* ResourceSet::FindAccelerators(unsigned id) const { return FindIn(accelerators_, id); }
const Cursor* ResourceSet::FindCursor(unsigned id) const { return FindIn(cursors_, id); }

// An unknown id gives nullopt, which stays distinct from a string that is defined but empty. The
// view refers to text owned by this set.
std::optional<std::string_view> ResourceSet::FindString(unsigned id, Language language) const
{
    const auto* texts = FindIn(strings_, id);
    if (!texts)
        return std::nullopt;
    return language == Language::Chinese ? std::string_view(texts->first) : std::string_view(texts->second);
}

} // namespace res
