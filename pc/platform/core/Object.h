// The root of the class library's object tree and its owning object array.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <vector>

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;
    // Writes or reads the object's own fields; the base has none.
    virtual void Serialize(CArchive& ar) {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// An array of object pointers that owns its elements: removing an element, replacing it, emptying
// the array or destroying it deletes the objects. Out-of-range indexes are refused (GetAt gives
// null, removals do nothing) rather than reaching outside the array.
class CObArray : public CObject {
public:
    CObArray() = default;
    ~CObArray() override { RemoveAll(); }
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return items_.empty(); }

    CObject* GetAt(INT_PTR i) const { return InRange(i) ? items_[static_cast<std::size_t>(i)] : nullptr; }
    CObject* operator[](INT_PTR i) const { return GetAt(i); }
    // Replaces element i, deleting the one it held. Refused (and obj deleted) when i is out of range.
    void SetAt(INT_PTR i, CObject* obj);

    // Appends and returns the new element's index.
    INT_PTR Add(CObject* obj);
    // Inserts at i (0..GetSize()); an index past the end appends.
    void InsertAt(INT_PTR i, CObject* obj);
    // Deletes count elements from i on; the part outside the array is ignored.
    void RemoveAt(INT_PTR i, INT_PTR count = 1);
    void RemoveAll();
    // Takes element i out without deleting it; the caller owns it. Null when i is out of range.
    CObject* Detach(INT_PTR i);

    void Serialize(CArchive& ar) override;

private:
    bool InRange(INT_PTR i) const { return i >= 0 && i < GetSize(); }
    std::vector<CObject*> items_;
};
