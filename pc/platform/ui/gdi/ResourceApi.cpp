// Built-in resources and global memory blocks in the shapes the program's loaders use.
#include "gdi/ResourceApi.h"

#include "Resources.h"

#include <cstring>
#include <strings.h>
#include <unordered_set>
#include <vector>

namespace {

// Serves built-in pictures and heap blocks through handles that are plain object addresses cast to
// handle types. A resource handle is the address of a picture in the built-in table, and it passes
// unchanged from FindResource through LoadResource to LockResource, so nothing is copied. Memory
// blocks are heap objects whose addresses sit in one shared set from GlobalAlloc until GlobalFree.
// Both kinds of handle are looked up before use, so an unknown one gives null or zero.
struct GlobalBlock {
    std::vector<std::uint8_t> bytes;
};

std::unordered_set<const void*>& liveBlocks()
{
    static std::unordered_set<const void*> s;
    return s;
}

GlobalBlock* blockOf(HGLOBAL h)
{
    return h && liveBlocks().count(h) ? reinterpret_cast<GlobalBlock*>(h) : nullptr;
}

// Compares addresses without reading through h, so a null or foreign handle just matches nothing.
const res::Picture* pictureOf(const void* h)
{
    const auto all = res::AllPictures();
    for (const res::Picture& p : all)
        if (&p == h) return &p;
    return nullptr;
}

}  // namespace

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    if (module || !name || !type || !IS_INTRESOURCE(name)) return nullptr;
    res::PictureType kind;
    if (type == RT_BITMAP) kind = res::PictureType::Bitmap;
    else if (type == RT_ICON) kind = res::PictureType::Icon;
    else if (!IS_INTRESOURCE(type) && strcasecmp(type, "PNG") == 0) kind = res::PictureType::Png;
    else return nullptr;
    const res::Picture* p = res::FindPicture(kind, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)));
    return reinterpret_cast<HRSRC>(const_cast<res::Picture*>(p));
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    const res::Picture* p = pictureOf(resource);
    return p ? static_cast<DWORD>(p->bytes.size()) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    return pictureOf(resource) ? reinterpret_cast<HGLOBAL>(resource) : nullptr;
}

const void* LockResource(HGLOBAL loaded)
{
    const res::Picture* p = pictureOf(loaded);
    return p ? p->bytes.data() : nullptr;
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    // Exactly 268435456 bytes still pass; one more returns null.
    if (bytes > 256u * 1024 * 1024) return nullptr;
    auto* b = new GlobalBlock;
    b->bytes.assign(bytes, 0);  // zeroed whatever the flags say
    liveBlocks().insert(b);
    return reinterpret_cast<HGLOBAL>(b);
}

void* GlobalLock(HGLOBAL block)
{
    GlobalBlock* b = blockOf(block);
    // A zero-byte block may lock to null, as an empty vector's data() may.
    return b ? b->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block) { return FALSE; }  // no lock count is kept: blocks never move

std::size_t GlobalSize(HGLOBAL block)
{
    GlobalBlock* b = blockOf(block);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    GlobalBlock* b = blockOf(block);
    if (!b) return block;
    // Leaves the set before the delete, so blockOf no longer accepts the freed address.
    liveBlocks().erase(b);
    delete b;
    return nullptr;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream)
{
    GlobalBlock* b = blockOf(block);
    if (!b || !stream) return E_INVALIDARG;
    auto* s = new IStream;
    s->bytes = b->bytes;
    // Without deleteOnRelease the caller still has to free the block.
    if (deleteOnRelease) s->onRelease = [block] { GlobalFree(block); };
    *stream = s;
    return S_OK;
}
