// The one place that converts text encodings. Text in memory is UTF-8; the device image and the
// stored files hold names as GBK bytes, so conversion happens only where bytes enter or leave them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TextCodec {

// GBK bytes to UTF-8. Every whole character is kept; a lead byte cut off by the end of the bytes
// (a fixed field that split a Chinese character) is dropped, and any other byte that is not GBK
// becomes U+FFFD, so a damaged name still shows what it can.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK bytes; nothing when the text holds a character GBK cannot hold or is not UTF-8.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// UTF-8 to GBK bytes; a character GBK cannot hold becomes '?'.
std::string Utf8ToGbkLossy(std::string_view utf8);

// The number of GBK bytes the text takes (a Chinese character counts two), with '?' standing in
// for any character GBK cannot hold.
std::size_t GbkLength(std::string_view utf8);

// UTF-16 code units (as stored by 16-bit text in archives) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace TextCodec
