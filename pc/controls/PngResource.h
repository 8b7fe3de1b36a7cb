// One "PNG" resource of the program decoded into a picture with alpha. The picture reads from a
// movable memory block holding a copy of the resource bytes, which lives as long as the picture.
#pragma once

#include "gdi/ResourceApi.h"

class CPngResource {
public:
    CPngResource() = default;
    ~CPngResource() { Empty(); }
    CPngResource(const CPngResource&) = delete;
    CPngResource& operator=(const CPngResource&) = delete;

    // Empties the object, then loads resource id of the type; false (holding nothing) on failure.
    bool Load(UINT id, LPCTSTR type = "PNG", HMODULE module = nullptr);
    Gdiplus::Bitmap* GetBitmap() const { return m_bitmap; }
    void Empty();

private:
    Gdiplus::Bitmap* m_bitmap = nullptr;
    HGLOBAL m_block = nullptr;
};
