// The media enumeration thread: walks each queued storage device depth first and reports every audio
// file it finds, then announces that its work list has run empty. It only reads the file system and
// keeps no results.
//
// Files are reported in batches, in walk order: the first file of each device alone and at once (so
// the library can start playing while the walk goes on), then batches that double in size up to
// kMaxBatchFiles; a device's last batch goes out when its walk ends, before the next device's files
// and before the work-list-empty report. One queued call per batch instead of one per file keeps the
// delivery from costing more than the walk itself.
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

#include <QMetaType>
#include <QString>
#include <QThread>
#include <QVector>

#include <mutex>

namespace mirrun {

// One audio file found by the walk.
struct FoundFile {
    QString name;   // file name with suffix
    QString path;   // the scanned folder's path, "/", the name
    QString suffix; // the text after the name's last "."
    QString device; // the work item's device identifier
    bool operator==(const FoundFile&) const = default;
};

class EumeThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kMaxFolderDepth = 64;
    static constexpr int kMaxBatchFiles = 256;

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
    // Audio files in walk order, never empty.
    void sendmediaFiles(QVector<mirrun::FoundFile> files);
    // The work list has run empty; carries the identifier of the last item taken off it.
    void sendEumOver(QString device);

protected:
    void run() override;

private:
    struct Walk;
    int scanFolder(Walk& walk, const QString& folder, int depth);
    static void deliver(Walk& walk);

    mutable std::mutex mutex;
    QVector<devInfo> workList;
    bool stopped = true;
};

} // namespace mirrun

Q_DECLARE_METATYPE(mirrun::FoundFile)
Q_DECLARE_METATYPE(QVector<mirrun::FoundFile>)
