/*
 * Copies a resource into a global block and has GDI+ decode it through a stream. The object ends
 * up holding either a picture with status Ok or nothing.
 */
#include "PngResource.h"

#include <cstring>

bool CPngResource::Load(UINT id, LPCTSTR type, HMODULE module)
{
    Empty();
    HRSRC found = ::FindResource(module, MAKEINTRESOURCE(id), type);
    if (!found) return false;
    const DWORD size = ::SizeofResource(module, found);
    if (size == 0) return false;
    const void* bytes = ::LockResource(::LoadResource(module, found));
    if (!bytes) return false;

    m_block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!m_block) return false;
    void* copy = ::GlobalLock(m_block);
    if (copy) {
        std::memcpy(copy, bytes, size);
        IStream* stream = nullptr;
        // FALSE leaves the block with this object, so releasing the stream does not free it.
        if (::CreateStreamOnHGlobal(m_block, FALSE, &stream) == S_OK && stream) {
            m_bitmap = Gdiplus::Bitmap::FromStream(stream, FALSE);
            stream->Release();
            if (m_bitmap && m_bitmap->GetLastStatus() == Gdiplus::Ok) return true;
        }
    }
    Empty();
    return false;
}

void CPngResource::Empty()
{
    // The picture goes first because GDI+ may still read from the block.
    delete m_bitmap;
    m_bitmap = nullptr;
    if (m_block) {
        ::GlobalUnlock(m_block);
        ::GlobalFree(m_block);
        m_block = nullptr;
    }
}
