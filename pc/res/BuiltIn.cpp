// Lookup of the resources compiled into the program.
#include "BuiltInData.h"
#include "Resources.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace res {
namespace {

// Collects the generated picture records into one vector on the first call and sorts it by type,
// then id. FindPicture's binary search needs exactly that order, and AllPictures hands out a view
// of the same vector. The static is initialised once, even if several threads arrive together.
const std::vector<Picture>& PictureIndex()
{
    static const std::vector<Picture> index = [] {
        std::vector<Picture> v;
        v.reserve(builtin::kPictureCount);
        // Stops at kPictureCount, so the empty record that closes the table stays out of the
        // index.
        for (std::size_t i = 0; i < builtin::kPictureCount; ++i) {
            const builtin::PictureRecord& r = builtin::kPictures[i];
            v.push_back({r.type, r.id, r.width, r.height, {r.data, r.size}});
        }
        std::sort(v.begin(), v.end(), [](const Picture& a, const Picture& b) {
            return std::tie(a.type, a.id) < std::tie(b.type, b.id);
        });
        return v;
    }();
    return index;
}

} // namespace

const Picture* FindPicture(PictureType type, unsigned id)
{
    const std::vector<Picture>& index = PictureIndex();
    // The result is the first picture not below the key, which can be a larger one or the end,
    // hence the equality test before its address is returned.
    const auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(type, id),
                                     [](const Picture& p, const std::pair<PictureType, unsigned>& key) {
                                         return std::tie(p.type, p.id) < std::tie(key.first, key.second);
                                     });
    return it != index.end() && it->type == type && it->id == id ? &*it : nullptr;
}

std::span<const Picture> AllPictures()
{
    return PictureIndex();
}

const ResourceSet& BuiltInResources()
{
    static const ResourceSet set = [] {
        ResourceSet s;
        for (std::size_t i = 0; i < builtin::kTextCount; ++i) {
            const builtin::TextRecord& t = builtin::kTexts[i];
            s.AddText(std::string_view(reinterpret_cast<const char*>(t.data), t.size), t.name);
        }
        return s;
    }();
    return set;
}

} // namespace res
