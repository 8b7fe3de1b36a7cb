// The root of the class library's object tree and its owning object array.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <vector>

class CArchive;
class CObject;

// The run-time record of a class: its name, size, schema, base class and, for classes the
// framework makes by record (documents, frames, views), how to make one. Records are plain
// constant data, so they are ready before any constructor of a static object runs.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                      // 0xFFFF for classes that are not serializable
    CObject* (*m_pfnCreateObject)();     // null for classes that cannot be made by record
    const CRuntimeClass* m_pBaseClass;   // null only for CObject

    // A new object of the class, or null when the class cannot be made by record.
    CObject* CreateObject() const;
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// The record of a class: RUNTIME_CLASS(CTarselView).
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static const CRuntimeClass class##class_name;   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                           \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         schema, create, RUNTIME_CLASS(base_class_name)};  \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)            \
    CObject* class_name::CreateObject() { return new class_name; }  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)       \
    CObject* class_name::CreateObject() { return new class_name; }  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // TRUE when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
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
