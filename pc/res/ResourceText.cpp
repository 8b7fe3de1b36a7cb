#include "ResourceText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace res {
namespace {

struct StyleName {
    std::string_view name;
    std::uint32_t value;
};

// Window, dialog and control style bits with the values the window system gives them.
constexpr std::array kStyleNames = std::to_array<StyleName>({
    {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_EX_DLGMODALFRAME", 0x00000001}, {"WS_EX_NOPARENTNOTIFY", 0x00000004}, {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_TRANSPARENT", 0x00000020}, {"WS_EX_TOOLWINDOW", 0x00000080}, {"WS_EX_WINDOWEDGE", 0x00000100},
    {"WS_EX_CLIENTEDGE", 0x00000200}, {"WS_EX_CONTROLPARENT", 0x00010000}, {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_APPWINDOW", 0x00040000},
    {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_3DLOOK", 0x04}, {"DS_FIXEDSYS", 0x08},
    {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200},
    {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800}, {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000},
    {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
    {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
    {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400},
    {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
    {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
    {"SS_WHITEFRAME", 0x9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
    {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
    {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400},
    {"SS_SUNKEN", 0x1000}, {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
    {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
    {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
    {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
    {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
    {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
    {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NOSEL", 0x4000},
    {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_ALIGNLEFT", 0x8},
    {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
    {"UDS_HOTTRACK", 0x100},
    {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
    {"TCS_FLATBUTTONS", 0x8}, {"TCS_BUTTONS", 0x100}, {"TCS_MULTILINE", 0x200}, {"TCS_FIXEDWIDTH", 0x400},
    {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_TOOLTIPS", 0x4000}, {"TCS_FOCUSNEVER", 0x8000},
    {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3}, {"LVS_SINGLESEL", 0x4},
    {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_EDITLABELS", 0x200},
    {"LVS_OWNERDRAWFIXED", 0x400}, {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
    {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
});

char Unescape(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    default: return c; // \" and \\ stand for themselves
    }
}

} // namespace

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
        pos = end + 1;
        ++number;
        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#')
                break;
            Word word;
            bool haveKey = false;
            std::string current;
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
                        if (raw[i] == '\\' && i + 1 < raw.size()) {
                            current += Unescape(raw[i + 1]);
                            i += 2;
                            continue;
                        }
                        current += raw[i++];
                    }
                    if (!closed)
                        throw ResourceError(std::string(origin) + ":" + std::to_string(number) +
                                            ": a quoted text is not closed");
                    continue;
                }
                if (d == '=' && !haveKey && !word.quoted) {
                    haveKey = true;
                    word.key = std::move(current);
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

std::int64_t LineContext::Number(const std::string& text, std::int64_t min, std::int64_t max, const char* what) const
{
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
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
    const unsigned first = Id(text.substr(0, dots));
    const unsigned last = Id(text.substr(dots + 2));
    if (last < first)
        Fail("id range '" + text + "' runs backwards");
    return {first, last};
}

std::pair<int, int> LineContext::Pair(const std::string& text, const char* what) const
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        Fail(std::string("bad ") + what + " '" + text + "' (want a,b)");
    return {static_cast<int>(Number(text.substr(0, comma), -32768, 32767, what)),
            static_cast<int>(Number(text.substr(comma + 1), -32768, 32767, what))};
}

std::pair<int, int> LineContext::Size(const std::string& text, int max) const
{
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
    while (pos <= text.size()) {
        std::size_t bar = text.find('|', pos);
        if (bar == std::string::npos)
            bar = text.size();
        const std::string part = text.substr(pos, bar - pos);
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
    if (text.size() != 7 || text[0] != '#')
        Fail("bad colour '" + text + "' (want #RRGGBB)");
    return static_cast<std::uint32_t>(Number("0x" + text.substr(1), 0, 0xFFFFFF, "colour"));
}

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
