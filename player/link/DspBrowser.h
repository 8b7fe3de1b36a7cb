#pragma once
// What the DSP link asks of the folder browser when the DSP reports a browser operation in its heartbeat
// reply (codes 6 to 9), and the page it sends back (group 5, command 0x82).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace mirrun {

class DspBrowser {
public:
    virtual ~DspBrowser() = default;

    virtual void openAtPlaying() = 0;         // code 6: list the playing file's folder at its page
    virtual void previousPage() = 0;          // code 7, argument 0
    virtual void nextPage() = 0;              // code 7, argument 1
    // Code 8: enters a folder or chooses a file; returns the chosen file's full path, empty when none was
    // chosen. The link announces the file with sendPathPlay.
    virtual QString chooseRow(quint8 row) = 0;
    virtual void goUp(quint8 level) = 0;      // code 9: up to a folder level
    // The current page in its DSP form: 11 header bytes, then per row its type byte, its name's byte count
    // and the name's big-endian units.
    virtual QByteArray dspPage() const = 0;
};

} // namespace mirrun
