/*
 * Producers append frames at the tail, and the reply parser pops or rewinds the head as answers
 * arrive. Each method locks only for its own duration, so a pointer from GetHead or GetAt stays
 * valid only while the caller holds SendLock itself. Clearing the queue also drops a half-gathered
 * answer.
 */
#include "KTVCommand.h"

#include "FailureReport.h"
#include "ParameterImage.h"
#include "window/WindowApi.h"

#include <mutex>

CCriticalSection SendLock;

namespace {
constexpr int kMaxRetriesBeforeWarning = 10;
}

CKTVCommand::CKTVCommand() : poster_(::PostMessage)
{
    // Values start at 1: entry 0 holds 1 and entry 249 holds 250.
    for (int i = 0; i < 250; ++i)
        DeviceIdTable[i] = static_cast<WORD>(i + 1);
}

CKTVCommand::~CKTVCommand()
{
    std::lock_guard lock{SendLock};
    queue_.RemoveAll();
}

void CKTVCommand::AddFrame(CSendData* frame)
{
    if (!frame)
        return;
    // Ten retries pass silently, the eleventh reports.
    if (frame->GetRetryCount() > kMaxRetriesBeforeWarning)
        ReportFailure("数据错误!"); // this message has no English form
    std::lock_guard lock{SendLock};
    queue_.Add(frame);
}

int CKTVCommand::GetCount() const
{
    std::lock_guard lock{SendLock};
    return static_cast<int>(queue_.GetCount());
}

CSendData* CKTVCommand::GetHead() const
{
    std::lock_guard lock{SendLock};
    return queue_.At(0);
}

CSendData* CKTVCommand::GetAt(int index) const
{
    std::lock_guard lock{SendLock};
    if (index < 0 || index >= queue_.GetCount())
        return nullptr;
    return queue_.At(index);
}

int CKTVCommand::PopHead()
{
    std::lock_guard lock{SendLock};
    if (queue_.IsEmpty())
        return 0;
    queue_.RemoveAt(0);
    return 1;
}

void CKTVCommand::RewindHead()
{
    std::lock_guard lock{SendLock};
    if (CSendData* head = queue_.At(0))
        head->Rewind();
}

void CKTVCommand::ClearQueue()
{
    std::lock_guard lock{SendLock};
    queue_.RemoveAll();
    // Otherwise the leftover bytes would be joined to the next answer's.
    ResetParser();
}
