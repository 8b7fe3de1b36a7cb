// Stores an object into archive bytes and loads it back from them, through a file in memory.
#pragma once

#include "Archive.h"

#include <cstring>
#include <vector>

template <class T>
std::vector<BYTE> StoreToBytes(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    return file.Data();
}

template <class T>
void LoadFromBytes(T& object, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// Writes a number into archive bytes at a byte position.
template <class V>
void PutBytes(std::vector<BYTE>& bytes, std::size_t at, V value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}
