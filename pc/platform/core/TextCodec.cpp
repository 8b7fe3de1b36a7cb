#include "TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// One converter per conversion: iconv descriptors carry state and must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("text conversion unavailable: ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    enum class Result { Done, Invalid, Incomplete };

    // Converts as much of [in, in + left) as it can, appending to out; in and left move past what was used.
    Result Run(const char*& in, std::size_t& left, std::string& out)
    {
        char buf[256];
        while (left > 0) {
            char* src = const_cast<char*>(in);
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, dst - buf);
            in = src;
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            return errno == EINVAL ? Result::Incomplete : Result::Invalid;
        }
        return Result::Done;
    }

private:
    iconv_t cd_;
};

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the UTF-8 sequence starting with lead byte c (1 for a byte that cannot start one).
std::size_t Utf8SequenceLength(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Converts UTF-8 to GBK; a character that cannot be converted is replaced by '?' when lossy,
// otherwise the whole conversion fails.
std::optional<std::string> ToGbk(std::string_view utf8, bool lossy)
{
    Converter conv("GBK", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
        if (conv.Run(in, left, out) == Converter::Result::Done)
            break;
        if (!lossy)
            return std::nullopt;
        const std::size_t skip = std::min(Utf8SequenceLength(static_cast<unsigned char>(*in)), left);
        out += '?';
        in += skip;
        left -= skip;
    }
    return out;
}

} // namespace

namespace TextCodec {

std::string GbkToUtf8(std::string_view gbk)
{
    Converter conv("UTF-8", "GBK");
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    const char* in = gbk.data();
    std::size_t left = gbk.size();
    while (left > 0) {
        const Converter::Result r = conv.Run(in, left, out);
        if (r == Converter::Result::Done || r == Converter::Result::Incomplete)
            break; // an incomplete tail is half a character: drop it
        out += kReplacement;
        ++in;
        --left;
    }
    return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) { return ToGbk(utf8, false); }

std::string Utf8ToGbkLossy(std::string_view utf8) { return *ToGbk(utf8, true); }

std::size_t GbkLength(std::string_view utf8) { return Utf8ToGbkLossy(utf8).size(); }

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += kReplacement;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

} // namespace TextCodec
