/*
 * Walks through folders and shows them in pages of seven rows. ScanFileDier() or showDevices()
 * fills browseList, ShowGroupdata() copies one slice of it into browsePage, and page() turns that
 * into bytes, so each step lists first and shows afterwards. browsePath is the position in the
 * tree, and side_ decides which form it takes after a step.
 */
#include "FolderBrowser.h"

#include "AudioSuffix.h"
#include "FileNames.h"
#include "FolderListing.h"

#include <algorithm>

namespace mirrun {

namespace {

constexpr QLatin1Char kSlash('/');

// Lowest byte first: 0x0102 gives 02 01 00 00.
void appendLittleEndian32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char(value >> shift & 0xFF));
}

} // namespace

FolderBrowser::FolderBrowser(const Settings& settings, Side side) : settings_(settings), side_(side) {}

void FolderBrowser::setPlaying(const MediaObjectInfo& track)
{
    playingName = track.name;
    playingPath = track.path;
    playingSuffix = track.suffix;
    playingDevice = track.device;
    // The panel's position follows the playing file to its folder: /media/usb/a.mp3 gives
    // /media/usb.
    if (side_ == Side::Panel)
        browsePath = track.path.left(track.path.lastIndexOf(kSlash));
}

// ---- listing and pages ----

int FolderBrowser::ScanFileDier(const QString& path)
{
    // Lists what stands before the last slash, so a file's path lists the folder it is in. To list
    // a folder itself the caller must add a slash; without it the parent is listed.
    const int slash = path.lastIndexOf(kSlash);
    const QString folder = slash < 0 ? path : path.left(slash);
    const auto listing = listFolder(folder, canonicalPath(settings_.mediaRoot.toUtf8()));
    if (!listing || listing->isEmpty())
        return -1;
    QVector<BriwserFileInfo> kept;
    kept.reserve(listing->size());
    for (const FolderEntry& entry : *listing) {
        if (entry.isFolder)
            kept.append({BriwserFileInfo::kFolder, entry.name, joinPath(folder, entry.name)});
        else if (isAudioSuffix(fileSuffix(entry.name)))
            kept.append({BriwserFileInfo::kFile, entry.name, joinPath(folder, entry.name)});
    }
    // Without a folder or audio file to show, the earlier list stays. Once filled, browseList is
    // therefore never empty, which playerGroudID() relies on when it reads the first entry.
    if (!kept.isEmpty())
        browseList = std::move(kept);
    return 1;
}

// With the root /media and a depthBase() of 3, the device /media/usb has depth 0 and
// /media/usb/a.mp3 has depth 1.
quint8 FolderBrowser::StatisticalSeries(const QString& path) const
{
    return quint8(path.split(kSlash).size() - settings_.depthBase());
}

void FolderBrowser::ShowGroupdata(quint32 page, quint8 row)
{
    if (browseList.isEmpty())
        return;
    const auto entries = quint64(browseList.size());
    // Page number and last page are set before the range check, so a page past the end changes
    // them but keeps the earlier rows. 15 entries give a last page of 2 with one row on it.
    browsePage.page = page;
    browsePage.lastPage = quint32((entries - 1) / BriwserSend::kRows);
    if (page > browsePage.lastPage)
        return;
    browsePage.selectedRow = row;
    const quint64 first = quint64(page) * BriwserSend::kRows;
    browsePage.rowCount = quint8(std::min<quint64>(entries - first, BriwserSend::kRows));
    browsePage.depth = StatisticalSeries(browseList.first().path);
    for (int r = 0; r < browsePage.rowCount; ++r) {
        const BriwserFileInfo& entry = browseList[int(first) + r];
        BriwserSend::Row& out = browsePage.rows[std::size_t(r)];
        out.type = entry.type;
        const QString shown = shownName(entry.name);
        out.nameLength = quint8(std::min<qsizetype>(shown.size(), BriwserSend::kNameUnits));
        for (int u = 0; u < out.nameLength; ++u)
            out.name[std::size_t(u)] = shown.at(u).unicode();
    }
}

// Shows the page that holds the first entry of this name: index 9 is row 2 of page 1. An unknown
// or empty name gives the first page.
void FolderBrowser::separationGroup(const QString& name)
{
    for (int i = 0; i < browseList.size(); ++i) {
        if (browseList[i].name == name) {
            ShowGroupdata(quint32(i / BriwserSend::kRows), quint8(i % BriwserSend::kRows));
            return;
        }
    }
    ShowGroupdata(0, 0);
}

void FolderBrowser::previousPage()
{
    if (browsePage.page > 0)
        --browsePage.page;
    // 9 is no row of the page, whose rows are 0 to 6; it is passed on as given. On the first page
    // the same page is built again.
    ShowGroupdata(browsePage.page, 9);
}

void FolderBrowser::nextPage()
{
    if (browsePage.page < browsePage.lastPage)
        ++browsePage.page;
    ShowGroupdata(browsePage.page, 0);
}

// ---- choosing, going up, opening at the playing file ----

QString FolderBrowser::playerGroudID(quint8 row)
{
    // An empty result means that a folder was opened or the row was refused; a file gives its
    // path.
    if (browseList.isEmpty() || row >= browsePage.rowCount)
        return {};
    // Limited to the last entry, because the page number can lie past the end of the list.
    const quint64 index =
        std::min<quint64>(quint64(browsePage.page) * BriwserSend::kRows + row, quint64(browseList.size() - 1));
    // The entry decides, not the page's copy of it: after a page past the last one the page's rows are
    // those of an earlier page.
    const BriwserFileInfo entry = browseList[int(index)];
    if (entry.type != BriwserFileInfo::kFolder) {
        if (side_ == Side::Panel)
            folderEntered_ = false;
        else
            browsePath = entry.path;
        return entry.path;
    }
    if (side_ == Side::Panel) {
        folderEntered_ = true;
        browsePath = entry.path + kSlash;
    }
    // Can replace browseList, so entry has to be a copy and not a reference into it.
    ScanFileDier(entry.path + kSlash);
    ShowGroupdata(0, 0);
    if (side_ == Side::Dsp)
        browsePath = browseList.first().path;
    return {};
}

void FolderBrowser::backUpperLevel(quint8 level)
{
    // level is the depth to go to, not the number of steps: from /media/usb/Rock/Live/ under the
    // root /media, level 2 leads to /media/usb/Rock and level 0 to the devices.
    const QString source = side_ == Side::Panel ? browsePath : playingPath;
    const QString& root = settings_.mediaRoot;
    const QStringList parts = source.split(kSlash);
    // Components of the root itself, with the empty one before its leading "/".
    const int rootParts = settings_.depthBase() - 1;
    // Only the folders the position names can be gone up to: more levels than that stop at its deepest
    // one, and no position at all (nothing played, nothing chosen) at the device list.
    int available = 0;
    if (source.startsWith(root + kSlash)) {
        // A trailing slash leaves an empty last part, which ends the count.
        while (rootParts + available < parts.size() && !parts[rootParts + available].isEmpty())
            ++available;
    }
    QString target = root;
    for (int i = 0; i < std::min<int>(level, available); ++i)
        target += kSlash + parts[rootParts + i];

    if (settings_.isMediaRoot(target)) {
        showDevices();
    } else {
        ScanFileDier(target + kSlash);
        // From /media/usb/Rock/ the last part but one is Rock, so going up to /media/usb
        // highlights the folder just left.
        const QStringList before = browsePath.split(kSlash);
        separationGroup(before.size() < 2 ? QString() : before[before.size() - 2]);
    }
    // Set last, because the old position was needed above to find the row.
    browsePath = side_ == Side::Panel ? target + kSlash : target;
}

void FolderBrowser::openAtPlaying()
{
    if (playingPath.isEmpty()) {
        // Nothing has played yet: there is no folder to open, so the devices are shown.
        showDevices();
        browsePath = side_ == Side::Panel ? settings_.mediaRoot + kSlash : settings_.mediaRoot;
        return;
    }
    // The path names a file, so this lists its folder, and the next call turns to the page with
    // that file.
    ScanFileDier(playingPath);
    separationGroup(playingName);
    browsePath = playingPath;
}

void FolderBrowser::showDevices()
{
    QVector<BriwserFileInfo> devices;
    for (const Deviceinformation& device : std::as_const(deviceList))
        devices.append({BriwserFileInfo::kFolder, device.displayName, device.mountPoint});
    // With no devices the earlier list stays and its first page is shown.
    if (!devices.isEmpty())
        browseList = std::move(devices);
    // Selects the last device in the list: the eighth is row 0 of page 1.
    separationGroup(deviceList.isEmpty() ? QString() : deviceList.last().displayName);
}

// ---- the page in bytes ----

QByteArray FolderBrowser::panelPage() const
{
    return page(true);
}

QByteArray FolderBrowser::dspPage() const
{
    return page(false);
}

// Writes 11 bytes of header, then type, name length and name for each row. The numbers go out
// lowest byte first, but the name's UTF-16 units highest byte first.
QByteArray FolderBrowser::page(bool panelForm) const
{
    QByteArray out;
    appendLittleEndian32(out, browsePage.lastPage);
    appendLittleEndian32(out, browsePage.page);
    out.append(char(browsePage.selectedRow));
    out.append(char(browsePage.rowCount));
    out.append(char(browsePage.depth));
    for (int r = 0; r < std::min<int>(browsePage.rowCount, BriwserSend::kRows); ++r) {
        const BriwserSend::Row& row = browsePage.rows[std::size_t(r)];
        out.append(char(row.type));
        // The length counts bytes, at most 80 for 40 units. The panel form gives it two bytes and
        // the other form one: AB is 04 00 00 41 00 42 for a panel and 04 00 41 00 42 otherwise.
        const int bytes = 2 * row.nameLength;
        out.append(char(bytes & 0xFF));
        if (panelForm)
            out.append(char(bytes >> 8));
        for (int u = 0; u < row.nameLength; ++u) {
            out.append(char(row.name[std::size_t(u)] >> 8));
            out.append(char(row.name[std::size_t(u)] & 0xFF));
        }
    }
    return out;
}

} // namespace mirrun
