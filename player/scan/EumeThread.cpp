/*
 * Queued devices are scanned one at a time. addDevice() appends to the work list and starts the
 * thread if no pass runs; run() takes the head item, lets FindFile() walk its tree, and removes
 * the item once that walk has returned. FindFile() sets up a Walk that scanFolder() carries
 * through the recursion and deliver() empties into signals. The mutex covers the work list and the
 * idle flag but is not held during a walk, so devices can be queued meanwhile.
 */
#include "EumeThread.h"

#include "AudioSuffix.h"
#include "FileNames.h"
#include "FolderListing.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirrun {

struct EumeThread::Walk {
    struct FolderId {
        dev_t device;
        ino_t inode;
        bool operator==(const FolderId&) const = default;
    };
    struct FolderIdHash {
        std::size_t operator()(const FolderId& id) const
        {
            return std::hash<ino_t>()(id.inode) * 31u + std::hash<dev_t>()(id.device);
        }
    };

    EumeThread* thread;
    QString device;
    QByteArray boundary; // canonical mount point
    std::unordered_set<FolderId, FolderIdHash> visited;
    QVector<FoundFile> batch;
    int batchLimit = 1; // the first file goes out alone
};

EumeThread::EumeThread()
{
    qRegisterMetaType<FoundFile>();
    qRegisterMetaType<QVector<FoundFile>>();
    // The signal spells its argument type this way, and a queued connection looks the type up by
    // that text.
    qRegisterMetaType<QVector<FoundFile>>("QVector<mirrun::FoundFile>");
}

EumeThread::~EumeThread()
{
    // The wait must end before the members are destroyed, because run() still uses the mutex and
    // the list.
    requestInterruption();
    wait();
}

bool EumeThread::getStop() const
{
    std::scoped_lock lock{mutex};
    return stopped;
}

void EumeThread::addDevice(const devInfo& item)
{
    bool startPass = false;
    {
        std::scoped_lock lock{mutex};
        workList.append(item);
        // Claiming the idle flag here means exactly one caller starts the next pass.
        startPass = stopped;
        stopped = false;
    }
    if (startPass) {
        // QThread::start() does nothing while the thread still runs, so without this wait the new
        // item could stay queued with no pass to take it.
        wait(); // a pass that has just set the flag is at most returning from run()
        start();
    }
}

void EumeThread::run()
{
    {
        std::scoped_lock lock{mutex};
        stopped = false;
    }
    for (;;) {
        {
            std::scoped_lock lock{mutex};
            // The emptiness test and the flag change share one lock: an item appended earlier is
            // seen here, one appended later finds the flag set and starts a new pass.
            if (workList.isEmpty() || isInterruptionRequested()) {
                stopped = true;
                return;
            }
        }
        // Items appended while the pass runs are taken by this same loop.
        QString lastDevice;
        for (;;) {
            devInfo item;
            {
                std::scoped_lock lock{mutex};
                if (workList.isEmpty() || isInterruptionRequested())
                    break;
                // Copied, not removed: addDevice() only appends, so the head is still this item
                // when removeFirst() runs after the walk.
                item = workList.first();
            }
            if (!item.folder.isEmpty() && !item.device.isEmpty())
                FindFile(item.folder, item.device);
            lastDevice = item.device;
            std::scoped_lock lock{mutex};
            workList.removeFirst();
        }
        if (isInterruptionRequested())
            continue; // ends the pass at the check above, without a report
        emit sendEumOver(lastDevice);
    }
}

int EumeThread::FindFile(const QString& folder, QString device)
{
    Walk walk;
    walk.thread = this;
    walk.device = std::move(device);
    walk.boundary = canonicalPath(encodeFileName(folder));
    if (walk.boundary.isEmpty())
        return -1;
    const int result = scanFolder(walk, folder, 0);
    // Sends the remainder that never reached the batch limit.
    deliver(walk);
    return result;
}

void EumeThread::deliver(Walk& walk)
{
    if (walk.batch.isEmpty())
        return;
    // Limits run 1, 2, 4 up to 256, so file 1 goes alone, then files 2-3, then 4-7.
    emit walk.thread->sendmediaFiles(std::exchange(walk.batch, {}));
    walk.batchLimit = std::min(2 * walk.batchLimit, int(kMaxBatchFiles));
    walk.batch.reserve(walk.batchLimit);
}

int EumeThread::scanFolder(Walk& walk, const QString& folder, int depth)
{
    if (isInterruptionRequested())
        return -1;
    const QByteArray path = encodeFileName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The identity is read from the open descriptor, so it belongs to the very folder that is
    // listed, whichever path or link led there.
    if (::fstat(fd, &st) != 0 || !walk.visited.insert({st.st_dev, st.st_ino}).second) {
        ::close(fd);
        return -1;
    }
    // The listing takes over fd and closes it before returning, so the recursion below holds no
    // descriptors open.
    const auto entries = listOpenedFolder(fd, path, walk.boundary);
    if (!entries || entries->isEmpty())
        return -1;
    for (const FolderEntry& entry : *entries) {
        const QString entryPath = joinPath(folder, entry.name);
        if (entry.isFolder) {
            // The result is ignored, so an unreadable or empty sub-folder does not end the scan of
            // its siblings.
            if (depth < kMaxFolderDepth)
                scanFolder(walk, entryPath, depth + 1);
            continue;
        }
        const QString suffix = fileSuffix(entry.name);
        if (!isAudioSuffix(suffix))
            continue;
        walk.batch.append({entry.name, entryPath, suffix, walk.device});
        if (walk.batch.size() >= walk.batchLimit)
            deliver(walk);
    }
    return 0;
}

} // namespace mirrun
