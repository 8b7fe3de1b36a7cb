#include "FailureReport.h"
#include "Lock.h"
#include "Object.h"

#include <gtest/gtest.h>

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
