// The media enumeration thread: walks each queued storage device depth first and reports every audio
// file it finds, one signal per file, then announces that its work list has run empty. It only reads
// the file system and keeps no results.
//
// Order of the reports: within a folder, its sub-folders' trees first (ascending by name), then its own
// audio files (ascending by name); see FolderListing.h for the listing rules.
//
// The walk never leaves the device: links whose target lies outside the mount point are not followed,
// a folder already visited in this walk (same device and inode) is not entered again, and folders deeper
// than kMaxFolderDepth below the mount point are not entered. A link loop or a link to "/" therefore
// neither hangs the walk nor brings outside files into the play list.
//
// Threads: run() and FindFile() execute on the enumeration thread; addDevice() and getStop() are called
// from the event-loop thread. The work list and the idle flag are shared under one mutex; results cross
// only through the two signals (queued into the receivers' thread).
#pragma once

#include "devInfo.h"

#include <QString>
#include <QThread>
#include <QVector>

#include <mutex>

namespace mirrun {

class EumeThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kMaxFolderDepth = 64;

    EumeThread();
    // Stops a running pass at the next folder and waits for the thread.
    ~EumeThread() override;

    // True while no scan pass runs.
    bool getStop() const;

    // Queues a device and starts a pass when none runs. A pass that has just found the list empty but
    // has not yet finished is waited for and a new one started, so a device queued at that moment is
    // still scanned. Safe from any thread; from the enumeration thread (a receiver connected directly)
    // it only appends, since a pass is then running and takes the item itself.
    void addDevice(const devInfo& item);

    // Scans one device's folder tree, reporting its audio files with `device`. Returns -1 when the
    // folder is missing or holds no entries, else 0.
    int FindFile(const QString& folder, QString device);

signals:
    // One audio file: its name with suffix, its full path, its suffix and the device it lies on.
    void sendmediaInfo(QString name, QString path, QString suffix, QString device);
    // The work list has run empty; carries the identifier of the last item taken off it.
    void sendEumOver(QString device);

protected:
    void run() override;

private:
    struct Walk;
    int scanFolder(Walk& walk, const QString& folder, int depth);

    mutable std::mutex mutex;
    QVector<devInfo> workList;
    bool stopped = true;
};

} // namespace mirrun
