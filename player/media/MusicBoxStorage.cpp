// USB storage discovery: after a change in the watched folder, take stock of the mounted partitions with
// lsblk and mount, drop the tracks of the devices that went, have the new ones scanned, and resume the
// last track when its device comes back.
#include "MusicBox.h"

#include "FileNames.h"
#include "FolderListing.h"
#include "QHttpServer.h"
#include "StorageListing.h"

#include <QDebug>
#include <QSet>

#include <sys/stat.h>

namespace mirrun {

namespace {

constexpr int kScanDelayMs = 800;
constexpr int kMountWaitMs = 1000;
constexpr int kMountWaits = 11; // waits for one partition before it counts as never mounting

bool containsMountPoint(const QList<Deviceinformation>& list, const QString& mountPoint)
{
    for (const Deviceinformation& device : list) {
        if (device.mountPoint == mountPoint)
            return true;
    }
    return false;
}

} // namespace

void MusicBox::refreshUSBdeviceList()
{
    enumerationTimer->start(kScanDelayMs);
}

void MusicBox::enumerationtiming()
{
    enumerationTimer->stop();
    updateUSBdeviceList();
}

void MusicBox::Losetiontiming()
{
    mountRetryTimer->stop();
    updateUSBdeviceList();
}

QStringList MusicBox::getDeviceInfopelt() const
{
    QStringList lines;
    const QStringList all =
        executeLinuxCmd(QStringLiteral("lsblk"), {QStringLiteral("-f"), QStringLiteral("-P")}).split(QLatin1Char('\n'));
    for (const QString& line : all) {
        if (line.contains(QLatin1String("sd")))
            lines.append(line);
    }
    return lines;
}

QStringList MusicBox::getDeviceInfo() const
{
    QStringList lines;
    const QStringList all = executeLinuxCmd(QStringLiteral("mount"), {QStringLiteral("-l")}).split(QLatin1Char('\n'));
    for (const QString& line : all) {
        if (line.contains(QLatin1String("/dev/sd")))
            lines.append(line);
    }
    return lines;
}

QString MusicBox::getdeviceName(const QString& mountPoint) const
{
    // Unlabelled sticks are numbered by their order among the mounts under the media root, so a system
    // disk named like a stick does not take a number.
    int number = 0;
    for (const QString& line : getDeviceInfo()) {
        const QString lineMountPoint = mountLineMountPoint(line);
        if (!lineMountPoint.startsWith(settings.mediaRoot + QLatin1Char('/')))
            continue;
        ++number;
        if (lineMountPoint != mountPoint)
            continue;
        if (const std::optional<QString> label = mountLineLabel(line))
            return *label;
        return (displayLanguage == 0 ? QStringLiteral("移动磁盘") : QStringLiteral("Disk")) + QString::number(number);
    }
    return QStringLiteral("null");
}

void MusicBox::updateUSBdeviceList()
{
    // 1. The partitions mounted under the media root, in lsblk order.
    QList<Deviceinformation> found;
    QSet<QString> listed;
    bool wait = false;
    const QString rootPrefix = settings.mediaRoot + QLatin1Char('/');
    for (const QString& line : getDeviceInfopelt()) {
        const LsblkLine entry = parseLsblkLine(line);
        if (entry.fsType.isEmpty() || entry.uuid.isEmpty())
            continue; // a whole disk, or a partition without a file system
        const QString key = entry.name + QLatin1Char('/') + entry.uuid;
        listed.insert(key);
        if (entry.mountPoint.isEmpty()) {
            // Present but not mounted yet: look again shortly, a limited number of times per partition.
            int& waits = mountRetries[key];
            if (waits < kMountWaits) {
                ++waits;
                wait = true;
            }
            continue;
        }
        mountRetries.remove(key);
        if (!entry.mountPoint.startsWith(rootPrefix))
            continue; // mounted elsewhere: not a stick
        Deviceinformation device;
        device.deviceName = entry.name;
        device.fsType = entry.fsType;
        device.uuid = entry.uuid;
        device.mountPoint = entry.mountPoint;
        device.displayName = getdeviceName(entry.mountPoint);
        found.append(device);
    }
    for (auto it = mountRetries.begin(); it != mountRetries.end();) {
        if (listed.contains(it.key()))
            ++it;
        else
            it = mountRetries.erase(it); // gone: it gets its full count again when it returns
    }
    if (wait)
        mountRetryTimer->start(kMountWaitMs);

    // 2. Devices that went.
    for (const Deviceinformation& device : std::as_const(deviceList)) {
        if (containsMountPoint(found, device.mountPoint))
            continue;
        if (!playList.isEmpty() && playList[currentIndex].device == device.uuid) {
            if (trackInfo.engine == QLatin1String("Mplayer"))
                stopMplayerOfRemovedDevice();
            player->setPlaying(false);
            currentIndex = 0;
            // A start of one of its tracks that is under way goes no further: mplayer may have ended by
            // itself as the stick went, before the stick was found gone, and the play mode moved on to the
            // next track of the stick.
            startDelayTimer->stop();
            startPhase = 0;
            startAwaitsReport = false;
            engineHasTrack = false;
        }
        delemediaList(device.uuid);
        qDebug().noquote() << device.deviceName + QStringLiteral("uninstall");
    }

    // 3. Devices that came.
    for (const Deviceinformation& device : std::as_const(found)) {
        if (containsMountPoint(deviceList, device.mountPoint))
            continue;
        qDebug().noquote() << device.mountPoint + QStringLiteral("install");
        if (device.uuid == resumeDevice)
            resumeOn(device);
        enumerator.addDevice(devInfo{device.mountPoint, device.uuid});
        scanUnderway = true;
        lastQueuedDevice = device.uuid;
    }

    // 4. The new list for the panels and the remote client.
    deviceList = found;
    emit UpateSerialDeviceinfor(deviceList);
    server->deviceList = deviceList;
}

void MusicBox::resumeOn(const Deviceinformation& device)
{
    // The saved path names the file under the mount folder it had then; the stick may now be mounted
    // under another name.
    const int below = int(resumePath.indexOf(QLatin1Char('/'), settings.resumePathOffset()));
    if (below < 0)
        return;
    const QString fullPath = device.mountPoint + resumePath.mid(below);
    // The path comes from the DSP: it must lead to a regular file on this stick and nowhere else.
    const QByteArray resolved = canonicalPath(encodeFileName(fullPath));
    const QByteArray mount = canonicalPath(encodeFileName(device.mountPoint));
    struct stat st {};
    if (resolved.isEmpty() || mount.isEmpty() || !liesWithin(resolved, mount) ||
        ::stat(resolved.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int dot = int(fullPath.lastIndexOf(QLatin1Char('.')));
    const QString suffix = dot >= 0 ? fullPath.mid(dot + 1) : QString();
    const QString name = resumePath.mid(resumePath.lastIndexOf(QLatin1Char('/')) + 1);
    trackChosen = true;
    currentTrack = {name, fullPath, suffix, device.uuid};
    emit UpdatePlayerInfor(currentTrack);
    resumeSeekPending = true;
    player->sampleFree();
    testPlay(fullPath, suffix);
    qDebug() << "updateUSBdeviceList";
}

void MusicBox::stopMplayerOfRemovedDevice()
{
    // Our own child, by its process handle: never another program's mplayer found by name.
    if (player->stopMplayerChild())
        qDebug() << "stopped the mplayer child playing from the removed device";
}

} // namespace mirrun
