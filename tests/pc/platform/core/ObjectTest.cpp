/*
 * Exercises the object layer: a pointer array that deletes what it holds, a lock its holder may
 * take again, a failure reporter that nests by scope, and class records that answer kind queries
 * and create objects. Tracked counts its live instances in a static, so the array tests set it to
 * 0 before they begin. The small class family in rtc declares its records through macros, and the
 * RuntimeClass tests query and create through those records.
 */
#include "FailureReport.h"
#include "Lock.h"
#include "Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts live instances, so ownership mistakes show as a wrong count (and as leaks under the sanitizer).
struct Tracked : CObject {
    explicit Tracked(int v) : value(v) { ++alive; }
    ~Tracked() override { --alive; }
    int value;
    static inline int alive = 0;
};

// The cast is unchecked, and GetAt gives null out of range, so i must be a valid index into an
// array of Tracked.
int ValueAt(const CObArray& a, INT_PTR i) { return static_cast<Tracked*>(a.GetAt(i))->value; }

TEST(CObArray, OwnsItsElements)
{
    Tracked::alive = 0;
    {
        CObArray a;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(a.Add(new Tracked(i)), i);
        EXPECT_EQ(a.GetSize(), 5);
        EXPECT_EQ(a.GetUpperBound(), 4);
        // From values 0 1 2 3 4 the array goes to 1 2 3 4, then 1 4, 1 9 4 and 1 10 4; SetAt
        // deletes the 9 it replaces.
        a.RemoveAt(0);
        EXPECT_EQ(Tracked::alive, 4);
        EXPECT_EQ(ValueAt(a, 0), 1);
        a.RemoveAt(1, 2); // values 2 and 3
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_EQ(ValueAt(a, 1), 4);
        a.InsertAt(1, new Tracked(9));
        EXPECT_EQ(ValueAt(a, 1), 9);
        a.SetAt(1, new Tracked(10));
        EXPECT_EQ(Tracked::alive, 3);
        // Detach hands the element over without deleting it, so taken must own it; it and the two
        // left in the array bring the count to 0 when the block ends.
        std::unique_ptr<CObject> taken(a.Detach(0));
        EXPECT_EQ(static_cast<Tracked*>(taken.get())->value, 1);
        EXPECT_EQ(a.GetSize(), 2);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(CObArray, OutOfRangeIsRefused)
{
    Tracked::alive = 0;
    CObArray a;
    a.Add(new Tracked(1));
    EXPECT_EQ(a.GetAt(-1), nullptr);
    EXPECT_EQ(a.GetAt(1), nullptr);
    EXPECT_EQ(a[5], nullptr);
    EXPECT_EQ(a.Detach(1), nullptr);
    a.RemoveAt(1);
    a.RemoveAt(-1);
    // The count is cut to what is there, so the single element goes.
    a.RemoveAt(0, 100);
    EXPECT_TRUE(a.IsEmpty());
    a.SetAt(3, new Tracked(2)); // refused, and not leaked
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(CCriticalSection, ReentrantAndExclusive)
{
    CCriticalSection cs;
    {
        CSingleLock outer(&cs, TRUE);
        CSingleLock inner(&cs, TRUE); // the holder may take it again
        EXPECT_TRUE(inner.IsLocked());
        // The try has to come from another thread, since the holder's own would succeed.
        std::thread other([&] { EXPECT_FALSE(cs.try_lock()); });
        other.join();
    }
    std::thread other([&] {
        EXPECT_TRUE(cs.try_lock());
        cs.unlock();
    });
    other.join();

    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                std::lock_guard lock{cs};
                std::lock_guard again{cs};
                // The counter is a plain long kept whole only by the lock; without exclusion,
                // updates could be lost and the sum fall below 4 x 10000.
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(FailureReport, ReachesTheConnectedReporter)
{
    std::vector<CString> seen;
    {
        ScopedFailureReporter scope([&](const CString& text) { seen.push_back(text); });
        ReportFailure("数据错误!");
        {
            std::vector<CString> inner;
            // The innermost reporter alone receives "x"; when its scope ends the outer one is
            // connected again and gets "y".
            ScopedFailureReporter nested([&](const CString& text) { inner.push_back(text); });
            ReportFailure("x");
            EXPECT_EQ(inner.size(), 1u);
        }
        ReportFailure("y");
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "数据错误!");
    EXPECT_EQ(seen[1], "y");
}

} // namespace

// A small family: an abstract-by-record base, a class made by record, a serializable one, and a
// document-like class that also derives from a plain (non-object) model class.
namespace rtc {
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
};
IMPLEMENT_SERIAL(CSquare, CShape, 1)

struct PlainModel {
    virtual ~PlainModel() = default;
    int samples = 3;
};

// PlainModel comes first, so the CObject part does not sit at the start of the object and a
// CObject pointer differs from the object's own address. The record names CShape as the base, as
// PlainModel has no record.
class CModelShape : public PlainModel, public CShape {
    DECLARE_DYNCREATE(CModelShape)
};
IMPLEMENT_DYNCREATE(CModelShape, CShape)
}  // namespace rtc

TEST(RuntimeClass, KindFollowsTheDeclaredBases)
{
    using namespace rtc;
    CCircle circle;
    CSquare square;
    CModelShape model;
    struct Case {
        const CObject* object;
        const CRuntimeClass* asked;
        BOOL expected;
    } cases[] = {
        {&circle, RUNTIME_CLASS(CCircle), TRUE},  {&circle, RUNTIME_CLASS(CShape), TRUE},
        {&circle, RUNTIME_CLASS(CObject), TRUE},  {&circle, RUNTIME_CLASS(CSquare), FALSE},
        {&square, RUNTIME_CLASS(CSquare), TRUE},  {&square, RUNTIME_CLASS(CCircle), FALSE},
        {&model, RUNTIME_CLASS(CShape), TRUE},    {&model, RUNTIME_CLASS(CCircle), FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->IsKindOf(c.asked), c.expected) << c.object->GetRuntimeClass()->m_lpszClassName
                                                           << " as " << c.asked->m_lpszClassName;

    // A class without a record of its own answers with its nearest base's.
    Tracked plain(1);
    EXPECT_EQ(plain.GetRuntimeClass(), RUNTIME_CLASS(CObject));
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CShape)));
}

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase)
{
    using namespace rtc;
    EXPECT_STREQ(RUNTIME_CLASS(CCircle)->m_lpszClassName, "CCircle");
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pBaseClass, RUNTIME_CLASS(CShape));
    // 0xFFFF is the schema of a class not declared serializable; CSquare gets the 1 given to
    // IMPLEMENT_SERIAL.
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_wSchema, 1u);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, CreateObjectMakesTheRecordedClassOrNothing)
{
    using namespace rtc;
    // CShape is declared DYNAMIC only, so its record has no way to create an object and gives
    // null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);

    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(circle.get())->radius, 7);

    // The object pointer of a class with a plain first base still leads to the whole object.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CModelShape)->CreateObject());
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CModelShape)));
    // static_cast moves the pointer back to the whole object; a reinterpret_cast would leave it at
    // the CObject part, and samples would be read from the wrong place.
    auto* model = static_cast<CModelShape*>(made.get());
    EXPECT_EQ(static_cast<PlainModel*>(model)->samples, 3);
}
