#pragma once
// What the front-panel link asks of the folder browser when the panel sends a browser command (group 8),
// and the page it sends back (group 8, command 0x86).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace mirrun {

class PanelBrowser {
public:
    virtual ~PanelBrowser() = default;

    virtual void showPage(quint8 page, quint8 selectedRow) = 0; // 0x86, action 2
    // 0x8A, action 0: enters a folder or chooses a file; returns the chosen file's full path, empty when none
    // was chosen. The link announces the file with sendTackpath.
    virtual QString chooseRow(quint8 row) = 0;
    // True when the last choice opened a folder (true before any choice).
    virtual bool folderEntered() const = 0;
    virtual void goUp(quint8 level) = 0; // 0x8A, action 1
    virtual void openAtPlaying() = 0;    // 0xA0: list the playing file's folder at its page
    // The current page in its front-panel form: 11 header bytes, then per row its type byte, its name's byte
    // count (16-bit little-endian) and the name's big-endian units.
    virtual QByteArray panelPage() const = 0;
};

} // namespace mirrun
