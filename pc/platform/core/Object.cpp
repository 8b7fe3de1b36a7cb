/*
 * Finds out at run time what class an object is and keeps an array that owns the objects it points
 * to. A class test starts at the record GetRuntimeClass returns and follows the base links up to
 * CObject. In the array, RemoveAt, RemoveAll and SetAt delete what they drop, while Detach hands
 * the object to the caller.
 */
#include "Object.h"

#include "Archive.h"

#include <algorithm>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// Records are compared by address, not by name. A null pBaseClass gives FALSE, because the walk
// stops before null is compared.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == pBaseClass) return TRUE;
    }
    return FALSE;
}

void CObArray::SetAt(INT_PTR i, CObject* obj)
{
    if (!InRange(i)) {
        delete obj;
        return;
    }
    CObject*& slot = items_[static_cast<std::size_t>(i)];
    // Storing the pointer already held must do nothing, or the delete would leave the slot
    // pointing at a freed object.
    if (slot != obj) {
        delete slot;
        slot = obj;
    }
}

INT_PTR CObArray::Add(CObject* obj)
{
    items_.push_back(obj);
    return GetSize() - 1;
}

void CObArray::InsertAt(INT_PTR i, CObject* obj)
{
    // With three elements, index 7 becomes 3 (append) and index -2 becomes 0.
    const auto pos = static_cast<std::size_t>(std::clamp<INT_PTR>(i, 0, GetSize()));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), obj);
}

void CObArray::RemoveAt(INT_PTR i, INT_PTR count)
{
    if (!InRange(i) || count <= 0)
        return;
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(i);
    // With five elements, i = 3 and count = 10, min(10, 2) removes the last two.
    const auto last = first + static_cast<std::ptrdiff_t>(std::min<INT_PTR>(count, GetSize() - i));
    // Take the elements out first, so a destructor that looks at the array sees a consistent one.
    std::vector<CObject*> doomed(first, last);
    items_.erase(first, last);
    for (CObject* obj : doomed)
        delete obj;
}

void CObArray::RemoveAll()
{
    std::vector<CObject*> doomed;
    // The array is already empty when the first destructor runs.
    doomed.swap(items_);
    for (CObject* obj : doomed)
        delete obj;
}

CObject* CObArray::Detach(INT_PTR i)
{
    if (!InRange(i))
        return nullptr;
    CObject* obj = items_[static_cast<std::size_t>(i)];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    return obj;
}

// The elements serialize themselves in order; the array holds no count of its own in our files,
// so loading fills the elements that already exist.
void CObArray::Serialize(CArchive& ar)
{
    for (CObject* obj : items_)
        if (obj)
            obj->Serialize(ar);
}
