// The class library's string, holding UTF-8 text. Lengths and indexes count bytes, as the class
// library's 8-bit strings do; case changes and case-blind comparison touch ASCII letters only.
// GBK bytes (the device image, stored files) convert only through FromGbk and ToGbk.
#pragma once

#include "WinTypes.h"

#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const char* s, int length) : s_(s ? std::string(s, length > 0 ? length : 0) : std::string()) {}
    CString(const std::string& s) : s_(s) {}
    CString(std::string&& s) : s_(std::move(s)) {}
    explicit CString(std::string_view s) : s_(s) {}
    explicit CString(char ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}

    // Text from GBK bytes; a trailing half character is dropped, nothing else is lost.
    static CString FromGbk(std::string_view gbk);
    static CString FromGbk(const char* gbk, std::size_t length) { return FromGbk(std::string_view(gbk, length)); }
    // GBK bytes of the text; a character GBK cannot hold becomes '?'.
    std::string ToGbk() const;
    // How many GBK bytes the text takes (a Chinese character counts two).
    int GetGbkLength() const;

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int i) const { return s_.at(static_cast<std::size_t>(i)); }
    void SetAt(int i, char ch) { s_.at(static_cast<std::size_t>(i)) = ch; }
    template <std::integral I> char operator[](I i) const { return GetAt(static_cast<int>(i)); }

    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    CString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
    CString& operator=(const std::string& s) { s_ = s; return *this; }
    CString& operator=(char ch) { s_.assign(1, ch); return *this; }
    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    CString& operator+=(const char* s) { if (s) s_ += s; return *this; }
    CString& operator+=(char ch) { s_ += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator<(const CString& a, const char* b) { return a.s_ < (b ? b : ""); }
    friend bool operator<(const char* a, const CString& b) { return (a ? a : "") < b.s_; }

    // <0, 0 or >0 as strcmp; CompareNoCase folds ASCII letters.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    // Return the number of replacements or removals.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const char* chars);
    CString& TrimLeft(const char* chars);
    CString& TrimRight(const char* chars);
    CString& Trim(char ch);
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // printf-style formatting. Pass a CString as GetString() (it cannot go through "...").
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A writable buffer of at least minLength bytes plus a terminator; ReleaseBuffer(-1) takes the
    // length up to the first zero byte, another value sets it.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string s_;
};

// Format into a new string, for expressions.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <> struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
