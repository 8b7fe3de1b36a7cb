// The resource and memory functions the program uses to reach its pictures: FindResource /
// LoadResource / LockResource over the built-in resources (bitmaps are RT_BITMAP, pictures with
// alpha the type "PNG", icons RT_ICON; every one of them is a PNG byte stream), movable global memory
// blocks, and a stream over such a block for the image decoder.
#pragma once

#include "gdi/GdiPlus.h"

using HMODULE = HINSTANCE;
struct HRSRC__;
using HRSRC = HRSRC__*;
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using HRESULT = LONG;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// name is an id (MAKEINTRESOURCE); module null is the program. Null when there is no such resource.
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL loaded);

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // null when freed, the block itself when it was not one

// A stream reading the block's bytes as they are now; with deleteOnRelease the block is freed
// when the stream is released.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
