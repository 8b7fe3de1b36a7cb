// The tables that the build generates: skin pictures (painted by tools/SkinGen) and the resource texts
// (embedded by tools/ResEmbed). Only BuiltIn.cpp reads them.
#pragma once

#include "Resources.h"

#include <cstddef>
#include <cstdint>

namespace res::builtin {

struct PictureRecord {
    PictureType type;
    unsigned id;
    int width;
    int height;
    const std::uint8_t* data;
    std::size_t size;
};

struct TextRecord {
    const char* name;
    const std::uint8_t* data;
    std::size_t size;
};

// Each table ends with one empty record after its `Count` entries.
extern const PictureRecord kPictures[];
extern const std::size_t kPictureCount;
extern const TextRecord kTexts[];
extern const std::size_t kTextCount;

} // namespace res::builtin
