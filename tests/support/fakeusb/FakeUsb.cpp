/*
 * Imitates USB partitions with a temporary folder tree and a text file that lists them. The
 * constructor creates the folders, puts the tools folder at the front of PATH and names the list
 * in FAKEUSB_STATE; the destructor puts both variables back. Adding, mounting and unplugging
 * change partitions_ and then rewrite the file through writeState, so the list on disk follows the
 * one in memory. The environment belongs to the whole process, so overlapping instances would
 * disturb each other.
 */
#include "FakeUsb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <stdexcept>

namespace testsupport {

namespace {

// Throws, so a failed setup step ends the test at once instead of showing up later as a puzzling
// result.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

} // namespace

FakeUsb::FakeUsb()
{
    check(dir_.isValid(), "no temporary folder");
    const QDir root(dir_.path());
    check(root.mkpath(QStringLiteral("media")) && root.mkpath(QStringLiteral("dev")) && root.mkpath(QStringLiteral("program")),
          "cannot create the fake folders");
    check(QFile::copy(QStringLiteral(FAKEUSB_TOOLS_DIR "/rm.sh"), programDir() + QStringLiteral("/rm.sh")),
          "cannot copy rm.sh");
    oldPath_ = qgetenv("PATH");
    // qgetenv returns an empty value for an unset variable as well, so this flag is what lets the
    // destructor choose between restoring and unsetting.
    hadState_ = qEnvironmentVariableIsSet("FAKEUSB_STATE");
    oldState_ = qgetenv("FAKEUSB_STATE");
    qputenv("PATH", QByteArray(FAKEUSB_TOOLS_DIR ":") + oldPath_);
    qputenv("FAKEUSB_STATE", QFile::encodeName(dir_.path() + QStringLiteral("/state")));
    writeState();
}

FakeUsb::~FakeUsb()
{
    qputenv("PATH", oldPath_);
    if (hadState_)
        qputenv("FAKEUSB_STATE", oldState_);
    else
        qunsetenv("FAKEUSB_STATE");
}

QString FakeUsb::mediaRoot() const { return dir_.path() + QStringLiteral("/media"); }
QString FakeUsb::watchDir() const { return dir_.path() + QStringLiteral("/dev"); }
QString FakeUsb::programDir() const { return dir_.path() + QStringLiteral("/program"); }

int FakeUsb::cleanUpRuns() const
{
    // Counts the lines of a file next to the copied script; while that file does not exist, the
    // count is 0.
    QFile file(programDir() + QStringLiteral("/rm.sh.ran"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

QString FakeUsb::plug(const QString& name, const QString& uuid, const QString& label, const QString& mountName)
{
    // Must come before mount, which sets the mount point only on partitions already in the list.
    add({name, QStringLiteral("vfat"), label, uuid, QString()});
    return mount(name, mountName);
}

void FakeUsb::add(const Partition& partition)
{
    partitions_.append(partition);
    writeState();
}

void FakeUsb::unplug(const QString& name, bool removeFiles)
{
    for (int i = 0; i < partitions_.size(); ++i) {
        if (partitions_[i].name != name)
            continue;
        // Without removeFiles the mount folder and its contents stay on disk although the
        // partition leaves the list.
        if (removeFiles && !partitions_[i].mountPoint.isEmpty())
            QDir(partitions_[i].mountPoint).removeRecursively();
        partitions_.removeAt(i);
        // Stops at the first match, since removeAt shifts the later entries down.
        break;
    }
    writeState();
}

QString FakeUsb::mount(const QString& name, const QString& mountName)
{
    const QString mountPoint = mediaRoot() + QLatin1Char('/') + mountName;
    check(QDir().mkpath(mountPoint), "cannot create the mount folder");
    for (Partition& partition : partitions_) {
        if (partition.name == name)
            partition.mountPoint = mountPoint;
    }
    writeState();
    return mountPoint;
}

QString FakeUsb::addFile(const QString& mountPoint, const QString& relative, const QByteArray& content)
{
    const QString path = mountPoint + QLatin1Char('/') + relative;
    check(QDir().mkpath(QFileInfo(path).path()), "cannot create the file's folder");
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), "cannot write the file");
    return path;
}

void FakeUsb::touchWatchDir()
{
    // The counter gives a new name on each call (sd1, sd2, ...), so the folder itself gains an
    // entry every time.
    QFile file(watchDir() + QStringLiteral("/sd%1").arg(++touches_));
    check(file.open(QIODevice::WriteOnly), "cannot touch the watched folder");
}

void FakeUsb::writeState() const
{
    QByteArray text;
    // One line per partition with five fields, the mount point last and empty while unmounted, as
    // in sda1|vfat|STICK|1234-ABCD| for example. The fields are not escaped, so none may contain a
    // '|' or a line break.
    for (const Partition& p : partitions_)
        text += QStringList{p.name, p.fsType, p.label, p.uuid, p.mountPoint}.join(QLatin1Char('|')).toUtf8() + '\n';
    QFile file(dir_.path() + QStringLiteral("/state"));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size(),
          "cannot write the state file");
}

} // namespace testsupport
