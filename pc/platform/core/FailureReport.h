// How code below the window system tells the user that something failed. The application connects
// the reporter to its message box at start-up; tests put a recorder in its place. Until one is
// connected, reports go to standard error.
#pragma once

#include "CString.h"

#include <functional>

using FailureReporter = std::function<void(const CString& text)>;

// Shows text to the user through the connected reporter. Safe to call from any thread; the
// reporter runs on the calling thread.
void ReportFailure(const CString& text);

// Connects a reporter (an empty one restores the default) and returns the previous one.
FailureReporter SetFailureReporter(FailureReporter reporter);

// Puts a reporter in place for a scope and restores the previous one after it.
class ScopedFailureReporter {
public:
    explicit ScopedFailureReporter(FailureReporter reporter) : previous_(SetFailureReporter(std::move(reporter))) {}
    ~ScopedFailureReporter() { SetFailureReporter(std::move(previous_)); }
    ScopedFailureReporter(const ScopedFailureReporter&) = delete;
    ScopedFailureReporter& operator=(const ScopedFailureReporter&) = delete;

private:
    FailureReporter previous_;
};
