/*
 * Byte-level string operations over one std::string, s_. Slicing, Insert and Delete clamp their
 * positions and counts, so out-of-range values shorten the result rather than throw, while
 * searches turn npos into -1 through ToIndex. Editing methods change s_ in place and return a
 * count, the new length or the object itself for chaining. All formatting ends in FormatV, and
 * GetBuffer hands out s_'s own storage until ReleaseBuffer settles the length.
 */
#include "CString.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kWhitespace[] = " \t\r\n\v\f";

// Bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass through unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The sign is tested before the cast, since a negative int would become a huge size_t: with hi 5,
// -3 gives 0 and 9 gives 5.
std::size_t Clamp(int v, std::size_t hi) { return v <= 0 ? 0 : std::min(static_cast<std::size_t>(v), hi); }

int ToIndex(std::size_t pos) { return pos == std::string::npos ? -1 : static_cast<int>(pos); }

} // namespace

CString CString::FromGbk(std::string_view gbk) { return CString(TextCodec::GbkToUtf8(gbk)); }

std::string CString::ToGbk() const { return TextCodec::Utf8ToGbkLossy(s_); }

int CString::GetGbkLength() const { return static_cast<int>(TextCodec::GbkLength(s_)); }

int CString::Compare(const char* s) const { return std::strcmp(s_.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const
{
    const char* a = s_.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        // Unsigned bytes give strcmp's order, with UTF-8 bytes from 0x80 up sorting after ASCII.
        const unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        const unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both bytes are equal here, so a zero means both strings ended together; a shorter one
        // has already returned above, its zero being the lowest byte.
        if (ca == 0) return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    const std::size_t from = Clamp(first, s_.size());
    // For "hello", Mid(3, 10) gives from 3 and a count cut to 2, so "lo".
    return CString(s_.substr(from, Clamp(count, s_.size() - from)));
}

CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }

CString CString::Right(int count) const
{
    const std::size_t n = Clamp(count, s_.size());
    return CString(s_.substr(s_.size() - n));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) > s_.size()) return -1;
    return ToIndex(s_.find(ch, start));
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || static_cast<std::size_t>(start) > s_.size()) return -1;
    return ToIndex(s_.find(sub, start));
}

int CString::ReverseFind(char ch) const { return ToIndex(s_.rfind(ch)); }

int CString::FindOneOf(const char* chars) const { return chars ? ToIndex(s_.find_first_of(chars)) : -1; }

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : s_)
        if (c == from) { c = to; ++n; }
    return n;
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from) return 0;
    // Copies, because from or to may point into s_, which the loop rewrites.
    const std::string f(from), t(to ? to : "");
    int n = 0;
    // The search resumes after the inserted text, so replacing "a" with "aa" in "aba" ends with
    // "aabaa" and a count of 2.
    for (std::size_t pos = s_.find(f); pos != std::string::npos; pos = s_.find(f, pos + t.size())) {
        s_.replace(pos, f.size(), t);
        ++n;
    }
    return n;
}

int CString::Remove(char ch)
{
    const auto old = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(old - s_.size());
}

// Returns the new length; an index below 0 inserts at the front, one past the end appends.
int CString::Insert(int index, const char* s)
{
    s_.insert(Clamp(index, s_.size()), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const std::size_t from = Clamp(index, s_.size());
    s_.erase(from, Clamp(count, s_.size() - from));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft(const char* chars)
{
    // chars is a set, not a prefix: trimming "yx" from "xyxab" leaves "ab".
    const std::size_t pos = s_.find_first_not_of(chars ? chars : "");
    s_.erase(0, pos == std::string::npos ? s_.size() : pos);
    return *this;
}

CString& CString::TrimRight(const char* chars)
{
    const std::size_t pos = s_.find_last_not_of(chars ? chars : "");
    s_.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::Trim(char ch) { const char s[2] = {ch, 0}; return Trim(s); }
CString& CString::TrimLeft(char ch) { const char s[2] = {ch, 0}; return TrimLeft(s); }
CString& CString::TrimRight(char ch) { const char s[2] = {ch, 0}; return TrimRight(s); }

CString& CString::MakeUpper()
{
    std::transform(s_.begin(), s_.end(), s_.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(s_.begin(), s_.end(), s_.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

void CString::FormatV(const char* format, va_list args)
{
    // vsnprintf uses up a va_list, so the measuring pass gets a copy and the writing pass the
    // original.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) { s_.clear(); return; }
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    // s_ is replaced only after both passes, so arguments may point into this string's own text.
    s_ = std::move(out);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    s_ += tail.s_;
}

char* CString::GetBuffer(int minLength)
{
    // The length becomes minLength at once, padded with zeros, until ReleaseBuffer cuts it: on a
    // short string, GetBuffer(260), writing "xyz", then ReleaseBuffer() leaves length 3.
    if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength));
    return s_.data();
}

char* CString::GetBufferSetLength(int length)
{
    s_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return s_.data();
}

// Can only shorten: a newLength beyond the current size is capped.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        s_.resize(std::strlen(s_.c_str()));
    else
        s_.resize(std::min(static_cast<std::size_t>(newLength), s_.size()));
}

CString FormatString(const char* format, ...)
{
    CString s;
    va_list args;
    va_start(args, format);
    s.FormatV(format, args);
    va_end(args);
    return s;
}
