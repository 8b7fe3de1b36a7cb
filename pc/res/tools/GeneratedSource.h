// Writing of the generated C++ sources that carry resource bytes into the program.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace res::tools {

// Appends "static const std::uint8_t <name>[] = {...};" holding the bytes.
inline void WriteByteArray(std::ostream& out, const std::string& name, std::string_view bytes)
{
    out << "static const std::uint8_t " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0)
            out << "\n";
        out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ",";
    }
    out << (bytes.empty() ? "0" : "") << "\n};\n";
}

// A C++ string literal for a file name.
inline std::string Quote(std::string_view s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

inline bool ReadFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the file only when its contents change, so that an unchanged resource rebuilds nothing.
inline bool WriteIfChanged(const std::string& path, const std::string& contents)
{
    std::string old;
    if (ReadFile(path, old) && old == contents)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out.flush());
}

} // namespace res::tools
