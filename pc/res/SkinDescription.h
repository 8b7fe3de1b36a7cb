// The skin description: one file that names every skin picture (type, id, size, kind, state and the
// caption in Chinese and English). The generator paints from it; the validation test checks every id
// it names against the pictures built into the program.
#pragma once

#include "Resources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace res {

// A framed panel, a car seen from above, or a text painted onto a background picture, in its pixels.
struct SkinDecoration {
    enum class Kind { Panel, Car, Label };
    Kind kind = Kind::Panel;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;                     // labels: the text in the picture's language
    std::optional<std::uint32_t> textColour; // 0xRRGGBB
    int fontPixels = 0;                      // 0 = chosen from the height
    int align = 0;                           // labels: -1 left, 0 centre, 1 right
};

// One picture, with family lines and Chinese/English id pairs already expanded.
struct SkinEntry {
    PictureType type = PictureType::Bitmap;
    unsigned id = 0;
    int width = 0, height = 0;
    std::string kind;  // background, button, combo, channel, thumb, speaker, progress, icon, logo
    std::string state; // normal, hover, pressed, checked, checked-hover, checked-pressed, disabled, active,
                       // locked, bar
    std::optional<Language> language; // the language of the caption; none for pictures both languages use
    std::string caption;              // the text painted into the picture (may be empty)
    std::optional<std::uint32_t> colour;     // base colour 0xRRGGBB instead of the kind's own
    std::optional<std::uint32_t> textColour; // caption colour 0xRRGGBB
    std::uint32_t keyColour = 0xFF00FF;      // thumbs: the colour that the slider masks out
    int fontPixels = 0;                      // caption height in pixels; 0 = chosen from the size
    int bandPixels = 0;                      // backgrounds: height of the title band; 0 = from the height
    int line = 0;                            // line of the description, for messages
    std::vector<SkinDecoration> decorations; // backgrounds: panels and labels, in description order
};

// Parses the description; throws ResourceError (with origin and line) on any fault, including an id
// that appears twice for the same type.
std::vector<SkinEntry> ParseSkinDescription(std::string_view text, std::string_view origin);

const char* PictureTypeName(PictureType type);

} // namespace res
