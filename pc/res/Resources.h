// The tuning application's resources: skin pictures painted at build time, and the dialog templates,
// menus, accelerator tables, string tables and cursors written as text in pc/res. Everything is compiled
// into the program; the text is parsed once, on first use. docs/ARCHITECTURE.md ("Resources") describes
// the formats.
#pragma once

#include "ResourceText.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace res {

enum class Language { Chinese, English };

// ---- Pictures --------------------------------------------------------------------------------------

enum class PictureType { Bitmap, Png, Icon };

// One skin picture. `bytes` is a PNG stream: bitmaps are opaque RGB, PNG pictures and icons carry alpha.
struct Picture {
    PictureType type = PictureType::Bitmap;
    unsigned id = 0;
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bytes;
};

const Picture* FindPicture(PictureType type, unsigned id);
inline const Picture* FindBitmap(unsigned id) { return FindPicture(PictureType::Bitmap, id); }
inline const Picture* FindPng(unsigned id) { return FindPicture(PictureType::Png, id); }
inline const Picture* FindIcon(unsigned id) { return FindPicture(PictureType::Icon, id); }
std::span<const Picture> AllPictures();

// ---- Dialog templates --------------------------------------------------------------------------------

// Control id of statics that nobody addresses (the template writes "none").
constexpr unsigned kUnnamedControl = 0xFFFF;

// One control; coordinates and sizes are dialog units of the template's font.
struct DialogControl {
    unsigned id = 0;
    std::string className; // the window class: "Button", "Static", "Edit", "msctls_updown32", ...
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0; // always holds WS_CHILD; WS_VISIBLE unless the line says hidden
    std::uint32_t exStyle = 0;
    unsigned image = 0; // bitmap or icon id shown by an SS_BITMAP / SS_ICON static, else 0
};

struct DialogTemplate {
    unsigned id = 0;
    int cx = 0, cy = 0; // dialog units
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    std::string fontFace; // empty when the template names no font
    int fontPoints = 0;
    std::vector<DialogControl> controls; // in template order (the tab and Z order)

    const DialogControl* FindControl(unsigned controlId) const;
};

// ---- Menus and accelerators --------------------------------------------------------------------------

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    unsigned id = 0; // command id; 0 for separators and popups
    std::string text;
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    std::vector<MenuItem> items; // the sub-menu of a popup
};

struct Menu {
    unsigned id = 0;
    std::vector<MenuItem> items; // top level; GetSubMenu(n) is items[n]
};

// Flag bits of an accelerator entry, with the window system's values.
constexpr std::uint8_t FVIRTKEY = 0x01;
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

struct Accelerator {
    std::uint8_t fVirt = FVIRTKEY;
    std::uint16_t key = 0; // virtual-key code
    std::uint16_t cmd = 0;
};

struct AcceleratorTable {
    unsigned id = 0;
    std::vector<Accelerator> entries;
};

// ---- Cursors ------------------------------------------------------------------------------------------

struct Cursor {
    unsigned id = 0;
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row; alpha 0 is transparent
};

// ---- The parsed set ----------------------------------------------------------------------------------

// Every text resource, parsed. Adding a text that breaks its format or repeats an id throws
// ResourceError and leaves the set as it was.
class ResourceSet {
public:
    void AddText(std::string_view text, std::string_view origin);

    const DialogTemplate* FindDialog(unsigned id) const;
    const Menu* FindMenu(unsigned id) const;
    const AcceleratorTable* FindAccelerators(unsigned id) const;
    const Cursor* FindCursor(unsigned id) const;
    // The text of a string-table entry in the given language; nullopt when there is no such entry.
    std::optional<std::string_view> FindString(unsigned id, Language language) const;

    const std::map<unsigned, DialogTemplate>& dialogs() const { return dialogs_; }
    const std::map<unsigned, Menu>& menus() const { return menus_; }
    const std::map<unsigned, AcceleratorTable>& accelerators() const { return accelerators_; }
    const std::map<unsigned, Cursor>& cursors() const { return cursors_; }
    const std::map<unsigned, std::pair<std::string, std::string>>& strings() const { return strings_; }

private:
    std::map<unsigned, DialogTemplate> dialogs_;
    std::map<unsigned, Menu> menus_;
    std::map<unsigned, AcceleratorTable> accelerators_;
    std::map<unsigned, Cursor> cursors_;
    std::map<unsigned, std::pair<std::string, std::string>> strings_; // Chinese, English
};

// The resources built into the program. Parsed on first use (thread-safe); a built-in text that does not
// parse is a build fault and throws ResourceError (the validation test loads everything).
const ResourceSet& BuiltInResources();

inline const DialogTemplate* FindDialog(unsigned id) { return BuiltInResources().FindDialog(id); }
inline const Menu* FindMenu(unsigned id) { return BuiltInResources().FindMenu(id); }
inline const AcceleratorTable* FindAccelerators(unsigned id) { return BuiltInResources().FindAccelerators(id); }
inline const Cursor* FindCursor(unsigned id) { return BuiltInResources().FindCursor(id); }
inline std::optional<std::string_view> FindString(unsigned id, Language language)
{
    return BuiltInResources().FindString(id, language);
}

} // namespace res
