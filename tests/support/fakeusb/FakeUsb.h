// USB sticks for the media library's tests: a temporary media root, watched folder and program folder,
// and a state file that the fake "lsblk" and "mount" of this folder read. While a FakeUsb lives, this
// folder comes first on the test program's PATH, so the code under test runs the fakes as it would run
// the real tools. The program folder holds the fake clean-up script, which records each run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

namespace testsupport {

class FakeUsb {
public:
    FakeUsb();
    ~FakeUsb();
    FakeUsb(const FakeUsb&) = delete;
    FakeUsb& operator=(const FakeUsb&) = delete;

    QString mediaRoot() const;  // no final "/"
    QString watchDir() const;   // stands for /dev
    QString programDir() const; // holds rm.sh
    int cleanUpRuns() const;    // how often rm.sh ran

    struct Partition {
        QString name;       // sda1
        QString fsType;     // vfat; empty for none
        QString label;      // empty for none
        QString uuid;       // empty for none
        QString mountPoint; // empty: present, not mounted
    };

    // A stick with one partition, mounted at mediaRoot()/mountName (created). Returns the mount point.
    QString plug(const QString& name, const QString& uuid, const QString& label, const QString& mountName);
    // Any block device line (a partition not mounted yet, one mounted elsewhere, ...).
    void add(const Partition& partition);
    // The partition's line goes; its mount folder and files stay unless removeFiles.
    void unplug(const QString& name, bool removeFiles = false);
    // Mounts a listed partition (again) at mediaRoot()/mountName; returns the mount point.
    QString mount(const QString& name, const QString& mountName);
    // A file on a mounted folder; parents are created. Returns its path.
    QString addFile(const QString& mountPoint, const QString& relative, const QByteArray& content = {});
    // Touches the watched folder, as the kernel does when a device node comes or goes.
    void touchWatchDir();

private:
    void writeState() const;

    QTemporaryDir dir_;
    QVector<Partition> partitions_;
    QByteArray oldPath_;
    QByteArray oldState_;
    bool hadState_ = false;
    int touches_ = 0;
};

} // namespace testsupport
