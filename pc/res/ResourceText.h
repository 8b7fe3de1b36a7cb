// The line and word layer shared by every text resource format of pc/res: comments, quoted words,
// key=value words, numbers, ranges, sizes and style expressions. Errors name the file and the line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace res {

// A resource text that does not follow its format. The message starts with "origin:line: ".
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One word of a line. `key` is the part before an unquoted '=' (empty when there is none); `value`
// is the rest with quotes removed and escapes (\n \t \" \\) resolved.
struct Word {
    std::string key;
    std::string value;
    bool quoted = false; // the value came from a quoted string
};

struct Line {
    int number = 0;
    std::vector<Word> words;
};

// Splits a text into its non-empty lines. '#' outside quotes starts a comment. The text must be UTF-8.
std::vector<Line> SplitLines(std::string_view text, std::string_view origin);

// Reading helpers; each throws ResourceError with origin and line number on bad input.
class LineContext {
public:
    LineContext(std::string_view origin, const Line& line) : origin_(origin), line_(line) {}
    [[noreturn]] void Fail(const std::string& message) const;
    const Line& line() const { return line_; }

    // A decimal or 0x-hexadecimal number in [min, max].
    std::int64_t Number(const std::string& text, std::int64_t min, std::int64_t max, const char* what) const;
    unsigned Id(const std::string& text) const; // 1..65535
    // "a" or "a..b" with a <= b, each 1..65535.
    std::pair<unsigned, unsigned> IdRange(const std::string& text) const;
    // "a,b" (signed); "WxH" (positive).
    std::pair<int, int> Pair(const std::string& text, const char* what) const;
    std::pair<int, int> Size(const std::string& text, int max) const;
    // A list of ids and ranges: "2335..2338,2340".
    std::vector<unsigned> IdList(const std::string& text) const;
    // "NAME|NAME|0x10" with names from the style table.
    std::uint32_t Flags(const std::string& text) const;
    // "#RRGGBB" as 0xRRGGBB.
    std::uint32_t Colour(const std::string& text) const;

private:
    std::string_view origin_;
    const Line& line_;
};

// The style and flag names that resource texts may use, with their values. Null when unknown.
const std::uint32_t* FindStyleName(std::string_view name);

// Replaces {n} by index + 1 and {i} by index: the member text of a family line.
std::string ExpandFamilyText(std::string_view text, unsigned index);

} // namespace res
