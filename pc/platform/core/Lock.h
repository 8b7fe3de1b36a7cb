// The class library's critical section: a lock the holding thread may take again (entries are
// counted), usable with std::lock_guard / std::unique_lock as well.
#pragma once

#include "WinTypes.h"

#include <mutex>

class CCriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock() { m_.lock(); return TRUE; }
    BOOL Unlock() { m_.unlock(); return TRUE; }

    void lock() { m_.lock(); }
    void unlock() { m_.unlock(); }
    bool try_lock() { return m_.try_lock(); }

private:
    std::recursive_mutex m_;
};

// Holds a critical section for a scope, as the class library's single lock does.
class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* cs, BOOL initialLock = FALSE) : cs_(cs)
    {
        if (initialLock) Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock()
    {
        if (!locked_ && cs_) { cs_->Lock(); locked_ = true; }
        return TRUE;
    }
    BOOL Unlock()
    {
        if (locked_) { cs_->Unlock(); locked_ = false; }
        return TRUE;
    }
    BOOL IsLocked() const { return locked_; }

private:
    CCriticalSection* cs_;
    bool locked_ = false;
};
