/*
 * Keeps one process-wide failure reporter behind a mutex, calls it with the reported text, and
 * falls back to standard error while none is set.
 */
#include "FailureReport.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& ReporterMutex()
{
    static std::mutex m;
    return m;
}

FailureReporter& Reporter()
{
    static FailureReporter r;
    return r;
}

} // namespace

void ReportFailure(const CString& text)
{
    FailureReporter reporter;
    {
        // Copying under the lock keeps the callable alive if another thread swaps the reporter
        // during the call.
        std::lock_guard lock{ReporterMutex()};
        reporter = Reporter();
    }
    if (reporter)
        reporter(text); // outside the mutex: a message box may run a nested loop
    else
        std::fprintf(stderr, "%s\n", text.GetString());
}

FailureReporter SetFailureReporter(FailureReporter reporter)
{
    std::lock_guard lock{ReporterMutex()};
    FailureReporter previous = std::move(Reporter());
    Reporter() = std::move(reporter);
    return previous;
}
