// The folder browser: a panel walks the mounted USB storage folder by folder, seven rows per page, and
// picks an audio file to play. The front-panel link and the DSP link each have one; they share this class
// and differ only where their panels do (the Side): where going up starts from, what the position holds
// after a choice, and how the page is laid out in bytes.
//
// The browser reads one folder per command, with the daemon's one folder listing (confined to the media
// root), and keeps the sub-folders and the audio files. A folder that is missing, empty or holds nothing
// to show leaves the previous listing in place. Folder depths and the "up" targets are counted from the
// media-root setting, so another root behaves as the board's own "/run/media" does.
//
// Going up more levels than the position holds, or before there is any position, stops at the device
// list; opening at the playing file before anything has played shows the device list too.
#pragma once

#include "BrowserRecords.h"
#include "Deviceinformation.h"
#include "DspBrowser.h"
#include "MediaObjectInfo.h"
#include "PanelBrowser.h"
#include "Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace mirrun {

class FolderBrowser final : public PanelBrowser, public DspBrowser {
public:
    enum class Side { Panel, Dsp };

    FolderBrowser(const Settings& settings, Side side);

    // --- what the links ask (PanelBrowser, DspBrowser) ------------------------------------------------------
    void showPage(quint8 page, quint8 selectedRow) override { ShowGroupdata(page, selectedRow); }
    QString chooseRow(quint8 row) override { return playerGroudID(row); }
    bool folderEntered() const override { return folderEntered_; }
    void goUp(quint8 level) override { backUpperLevel(level); }
    void openAtPlaying() override;
    void previousPage() override; // shown with row 9 selected, also when it was already the first page
    void nextPage() override;     // shown with row 0 selected; stays on the last page
    QByteArray panelPage() const override;
    QByteArray dspPage() const override;

    // --- what the application object tells it --------------------------------------------------------------
    // On every track change. On the front panel the position becomes the playing file's folder.
    void setPlaying(const MediaObjectInfo& track);
    // Whenever the media library reports the devices; the listing shown is not changed by it.
    void setDevices(const QList<Deviceinformation>& devices) { deviceList = devices; }

    // --- the operations ------------------------------------------------------------------------------------
    // Lists the folder that contains `path` (the folder itself when `path` ends in "/"). -1 when that folder
    // is missing or holds no entries at all, else 1; the listing is replaced only when something was kept.
    int ScanFileDier(const QString& path);
    // The folder level of a path: its component count (split at "/", empty ones kept) less the media root's
    // depth base, modulo 256.
    quint8 StatisticalSeries(const QString& path) const;
    // Fills the page for a page index and a selected row. An empty listing changes nothing; a page past the
    // last stores the index and the last page and leaves the rest as it was.
    void ShowGroupdata(quint32 page, quint8 row);
    // Shows the page that holds the first entry of that name, with its row selected; the first page with
    // row 0 when there is none.
    void separationGroup(const QString& name);
    // Opens the folder of a row, or chooses its file and returns the file's path (empty otherwise).
    QString playerGroudID(quint8 row);
    // Lists the folder at a level of the position (0 = the device list) and selects the one that was left.
    void backUpperLevel(quint8 level);

    // --- state (read by tests) -------------------------------------------------------------------------------
    QVector<BriwserFileInfo> browseList;
    BriwserSend browsePage;
    QString browsePath; // the position
    QString playingName;
    QString playingPath;
    QString playingSuffix;
    QString playingDevice;
    QList<Deviceinformation> deviceList;

    Side side() const { return side_; }

private:
    void showDevices();
    QByteArray page(bool panelForm) const;

    Settings settings_;
    Side side_;
    bool folderEntered_ = true;
};

} // namespace mirrun
