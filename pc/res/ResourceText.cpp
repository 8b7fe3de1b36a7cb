/*
 * Cuts resource text into lines of words and turns single words into checked numbers, ids, colours
 * and style bits. SplitLines does the cutting; a parser then wraps a Line in a LineContext and
 * passes word values to its readers, whose numeric parts all go through Number for syntax and
 * range checks. The readers reject bad input by throwing, so a value they return has passed its
 * checks. A LineContext borrows both the line and the origin text, so these must outlive it. The
 * style table is constant and nothing is kept between calls.
 */
#include "ResourceText.h"

#include "window/WindowDefs.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace res {
namespace {

// The view points at a string literal, so it stays valid for the whole run.
struct StyleName {
    std::string_view name;
    std::uint32_t value;
};

// The style names a template may use, with the window system's own values.
#define S(name) StyleName{#name, name}
// The # operator takes its argument unexpanded, so the text stays the style's name even where that
// name is a macro. std::to_array deduces the length, so adding an entry needs no count to be
// changed.
constexpr std::array kStyleNames = std::to_array<StyleName>({
    S(WS_OVERLAPPED), S(WS_POPUP), S(WS_CHILD),
    S(WS_MINIMIZE), S(WS_VISIBLE), S(WS_DISABLED),
    S(WS_CLIPSIBLINGS), S(WS_CLIPCHILDREN), S(WS_MAXIMIZE),
    S(WS_CAPTION), S(WS_BORDER), S(WS_DLGFRAME),
    S(WS_VSCROLL), S(WS_HSCROLL), S(WS_SYSMENU),
    S(WS_THICKFRAME), S(WS_GROUP), S(WS_TABSTOP),
    S(WS_MINIMIZEBOX), S(WS_MAXIMIZEBOX),
    S(WS_EX_DLGMODALFRAME), S(WS_EX_NOPARENTNOTIFY), S(WS_EX_TOPMOST),
    S(WS_EX_TRANSPARENT), S(WS_EX_TOOLWINDOW), S(WS_EX_WINDOWEDGE),
    S(WS_EX_CLIENTEDGE), S(WS_EX_CONTROLPARENT), S(WS_EX_STATICEDGE),
    S(WS_EX_APPWINDOW),
    S(DS_ABSALIGN), S(DS_SYSMODAL), S(DS_3DLOOK), S(DS_FIXEDSYS),
    S(DS_SETFONT), S(DS_MODALFRAME), S(DS_NOIDLEMSG), S(DS_SETFOREGROUND),
    S(DS_CONTROL), S(DS_CENTER), S(DS_CENTERMOUSE), S(DS_CONTEXTHELP),
    S(BS_PUSHBUTTON), S(BS_DEFPUSHBUTTON), S(BS_CHECKBOX), S(BS_AUTOCHECKBOX),
    S(BS_RADIOBUTTON), S(BS_3STATE), S(BS_AUTO3STATE), S(BS_GROUPBOX),
    S(BS_USERBUTTON), S(BS_AUTORADIOBUTTON), S(BS_OWNERDRAW), S(BS_LEFTTEXT),
    S(BS_BITMAP), S(BS_LEFT), S(BS_RIGHT), S(BS_CENTER), S(BS_TOP),
    S(BS_BOTTOM), S(BS_VCENTER), S(BS_PUSHLIKE), S(BS_MULTILINE),
    S(BS_NOTIFY), S(BS_FLAT),
    S(SS_LEFT), S(SS_CENTER), S(SS_RIGHT), S(SS_ICON), S(SS_BLACKRECT),
    S(SS_GRAYRECT), S(SS_WHITERECT), S(SS_BLACKFRAME), S(SS_GRAYFRAME),
    S(SS_WHITEFRAME), S(SS_SIMPLE), S(SS_LEFTNOWORDWRAP), S(SS_OWNERDRAW),
    S(SS_BITMAP), S(SS_ETCHEDHORZ), S(SS_ETCHEDVERT), S(SS_ETCHEDFRAME),
    S(SS_NOPREFIX), S(SS_NOTIFY), S(SS_CENTERIMAGE), S(SS_RIGHTJUST),
    S(SS_SUNKEN), S(SS_ENDELLIPSIS), S(SS_PATHELLIPSIS), S(SS_WORDELLIPSIS),
    S(ES_LEFT), S(ES_CENTER), S(ES_RIGHT), S(ES_MULTILINE), S(ES_UPPERCASE),
    S(ES_LOWERCASE), S(ES_PASSWORD), S(ES_AUTOVSCROLL), S(ES_AUTOHSCROLL),
    S(ES_NOHIDESEL), S(ES_READONLY), S(ES_WANTRETURN), S(ES_NUMBER),
    S(CBS_SIMPLE), S(CBS_DROPDOWN), S(CBS_DROPDOWNLIST), S(CBS_OWNERDRAWFIXED),
    S(CBS_OWNERDRAWVARIABLE), S(CBS_AUTOHSCROLL), S(CBS_SORT), S(CBS_HASSTRINGS),
    S(CBS_NOINTEGRALHEIGHT), S(CBS_DISABLENOSCROLL),
    S(LBS_NOTIFY), S(LBS_SORT), S(LBS_NOREDRAW), S(LBS_MULTIPLESEL),
    S(LBS_OWNERDRAWFIXED), S(LBS_OWNERDRAWVARIABLE), S(LBS_HASSTRINGS),
    S(LBS_USETABSTOPS), S(LBS_NOINTEGRALHEIGHT), S(LBS_MULTICOLUMN),
    S(LBS_WANTKEYBOARDINPUT), S(LBS_EXTENDEDSEL), S(LBS_DISABLENOSCROLL),
    S(LBS_NOSEL),
    S(UDS_WRAP), S(UDS_SETBUDDYINT), S(UDS_ALIGNRIGHT), S(UDS_ALIGNLEFT),
    S(UDS_AUTOBUDDY), S(UDS_ARROWKEYS), S(UDS_HORZ), S(UDS_NOTHOUSANDS),
    S(UDS_HOTTRACK),
    S(PBS_SMOOTH), S(PBS_VERTICAL),
    S(TCS_FLATBUTTONS), S(TCS_BUTTONS), S(TCS_MULTILINE), S(TCS_FIXEDWIDTH),
    S(TCS_OWNERDRAWFIXED), S(TCS_TOOLTIPS), S(TCS_FOCUSNEVER),
    S(LVS_ICON), S(LVS_REPORT), S(LVS_SMALLICON), S(LVS_LIST), S(LVS_SINGLESEL),
    S(LVS_SHOWSELALWAYS), S(LVS_SORTASCENDING), S(LVS_EDITLABELS),
    S(LVS_OWNERDRAWFIXED), S(LVS_NOCOLUMNHEADER), S(LVS_NOSORTHEADER),
    S(SBS_HORZ), S(SBS_VERT),
});
#undef S

// Takes the character after the backslash. An unlisted letter comes back unchanged, so \q reads as
// q and no escape is an error.
char Unescape(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    default: return c; // \" and \\ stand for themselves
    }
}

} // namespace

// Works in one pass: the outer loop cuts at newlines, the next one finds where a word starts, the
// innermost ones collect it. The line size=10x20 "a b" # x gives two words: key size with value
// 10x20, and a quoted word with value a b.
std::vector<Line> SplitLines(std::string_view text, std::string_view origin)
{
    std::vector<Line> lines;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        // Steps over the newline. After a last line without one, pos is text.size() + 1, which
        // ends the loop as well.
        pos = end + 1;
        // Counted before blank and comment lines are dropped, so the numbers in messages match the
        // text itself, starting at 1.
        ++number;
        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            // Treating '\r' as a blank keeps CRLF line ends out of the last word.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // A comment starts only where a word would begin. Inside a word '#' is kept, which
            // lets color=#FF8000 through without quotes.
            if (c == '#')
                break;
            Word word;
            bool haveKey = false;
            std::string current;
            // Quoted and bare pieces that touch form one word: ab"c d"e gives abc de, marked as
            // quoted. Blanks inside quotes do not end the word, because the quote loop consumes
            // them.
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') {
                const char d = raw[i];
                if (d == '"') {
                    word.quoted = true;
                    ++i;
                    bool closed = false;
                    while (i < raw.size()) {
                        if (raw[i] == '"') {
                            closed = true;
                            ++i;
                            break;
                        }
                        // The backslash takes the next character with it, so \" does not close the
                        // text. A backslash at the very end of the line is added as it is, and the
                        // missing quote is then reported.
                        if (raw[i] == '\\' && i + 1 < raw.size()) {
                            current += Unescape(raw[i + 1]);
                            i += 2;
                            continue;
                        }
                        current += raw[i++];
                    }
                    // raw holds a single line, so a quoted text cannot run on into the next one; a
                    // line break has to be written as \n.
                    if (!closed)
                        throw ResourceError(std::string(origin) + ":" + std::to_string(number) +
                                            ": a quoted text is not closed");
                    continue;
                }
                // The first bare '=' splits the word and later ones belong to the value: a=b=c
                // gives key a and value b=c. After a quoted piece, '=' is plain text too.
                if (d == '=' && !haveKey && !word.quoted) {
                    haveKey = true;
                    word.key = std::move(current);
                    // A moved-from string has unspecified contents, so it is cleared before the
                    // value is collected.
                    current.clear();
                    ++i;
                    continue;
                }
                current += d;
                ++i;
            }
            word.value = std::move(current);
            line.words.push_back(std::move(word));
        }
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

void LineContext::Fail(const std::string& message) const
{
    throw ResourceError(std::string(origin_) + ":" + std::to_string(line_.number) + ": " + message);
}

// Sign and 0x prefix are removed by hand because std::from_chars does not accept a 0x prefix. For
// -0x10 it parses 10 in base 16, giving 16, and negates it; the range check then sees -16.
std::int64_t LineContext::Number(const std::string& text, std::int64_t min, std::int64_t max, const char* what) const
{
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare 0x is too short for this branch. It is read as decimal, parsing stops at the x, and
    // the text is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // Parsing must reach the end of the text, so 12px fails instead of reading as 12. A value too
    // large for 64 bits shows up in ec.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        Fail(std::string("bad ") + what + " '" + text + "'");
    if (negative)
        value = -value;
    if (value < min || value > max)
        Fail(std::string(what) + " " + text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return value;
}

unsigned LineContext::Id(const std::string& text) const
{
    return static_cast<unsigned>(Number(text, 1, 65535, "id"));
}

std::pair<unsigned, unsigned> LineContext::IdRange(const std::string& text) const
{
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) {
        const unsigned id = Id(text);
        return {id, id};
    }
    // Both ends are inclusive. Callers loop from first to last and subtract them as unsigned
    // values, so they depend on first <= last.
    const unsigned first = Id(text.substr(0, dots));
    const unsigned last = Id(text.substr(dots + 2));
    if (last < first)
        Fail("id range '" + text + "' runs backwards");
    return {first, last};
}

std::pair<int, int> LineContext::Pair(const std::string& text, const char* what) const
{
    // Splits at the first comma. In 1,2,3 the second part is 2,3, which Number refuses.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        Fail(std::string("bad ") + what + " '" + text + "' (want a,b)");
    return {static_cast<int>(Number(text.substr(0, comma), -32768, 32767, what)),
            static_cast<int>(Number(text.substr(comma + 1), -32768, 32767, what))};
}

std::pair<int, int> LineContext::Size(const std::string& text, int max) const
{
    // Splits at the first x, so the width has to be decimal: 0x10x20 gives width 0 and fails. The
    // height may be hexadecimal, as in 16x0x10.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        Fail("bad size '" + text + "' (want WxH)");
    return {static_cast<int>(Number(text.substr(0, x), 1, max, "width")),
            static_cast<int>(Number(text.substr(x + 1), 1, max, "height"))};
}

std::vector<unsigned> LineContext::IdList(const std::string& text) const
{
    std::vector<unsigned> ids;
    std::size_t pos = 0;
    // The <= gives an empty text or a trailing comma one more, empty part, which Number refuses.
    // The result therefore holds at least one id. Order and duplicates are kept: 5,3..4,5 gives 5,
    // 3, 4, 5.
    while (pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        const auto [first, last] = IdRange(text.substr(pos, comma - pos));
        for (unsigned id = first; id <= last; ++id)
            ids.push_back(id);
        pos = comma + 1;
    }
    return ids;
}

std::uint32_t LineContext::Flags(const std::string& text) const
{
    std::uint32_t flags = 0;
    std::size_t pos = 0;
    // As in IdList, <= makes an empty part visible, so a trailing bar is an error. Blanks around a
    // bar are not trimmed.
    while (pos <= text.size()) {
        std::size_t bar = text.find('|', pos);
        if (bar == std::string::npos)
            bar = text.size();
        const std::string part = text.substr(pos, bar - pos);
        // The lookup gives a pointer so that a known style with value 0, such as WS_OVERLAPPED,
        // differs from an unknown name. Numbers are simply or-ed in: 0x10|2 gives 0x12.
        if (const std::uint32_t* value = FindStyleName(part))
            flags |= *value;
        else if (!part.empty() && part[0] >= '0' && part[0] <= '9')
            flags |= static_cast<std::uint32_t>(Number(part, 0, 0xFFFFFFFF, "style"));
        else
            Fail("unknown style '" + part + "'");
        pos = bar + 1;
    }
    return flags;
}

std::uint32_t LineContext::Colour(const std::string& text) const
{
    // The fixed length rules out short forms such as #FFF. The digits then go to Number behind a
    // 0x prefix, so a character that is not a hex digit fails there.
    if (text.size() != 7 || text[0] != '#')
        Fail("bad colour '" + text + "' (want #RRGGBB)");
    return static_cast<std::uint32_t>(Number("0x" + text.substr(1), 0, 0xFFFFFF, "colour"));
}

// A linear search for the exact, case-sensitive name. The result points into the constant table,
// so it never dangles.
const std::uint32_t* FindStyleName(std::string_view name)
{
    const auto it = std::find_if(kStyleNames.begin(), kStyleNames.end(),
                                 [name](const StyleName& s) { return s.name == name; });
    return it == kStyleNames.end() ? nullptr : &it->value;
}

std::string ExpandFamilyText(std::string_view text, unsigned index)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the exact three characters {n} or {i} are replaced; other braces are copied. With
        // index 2, "No {n}/{i}" becomes "No 3/2". The loop's own ++i steps over the third
        // character.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && (text[i + 1] == 'n' || text[i + 1] == 'i')) {
            out += std::to_string(text[i + 1] == 'n' ? index + 1 : index);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace res
