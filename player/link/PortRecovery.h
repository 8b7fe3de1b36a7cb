#pragma once
// Brings a link's port back after its device went away (the far end hung up, a USB-serial adapter was
// pulled), or opens it once it can be had when it did not open at start-up (a device that appears a moment
// after the daemon, a port locked by another program for a while). A lost port is closed at once, which also
// stops the port's own read notices; the link's poll ticks then try to open the same path again once a
// second, until the device is there.

#include "SerialLine.h"

#include <QString>

namespace mirrun {

class PortRecovery {
public:
    static constexpr int kRetryMs = 1000;

    explicit PortRecovery(SerialLine& line) : line_(line) {}

    // Opens the port at start-up and remembers the path. A port that does not open counts as lost from the
    // start (logged once, with the reason) and is tried again like one that went away.
    bool open(const QString& path);

    // Call after every read: clears a reported port error, and closes the port when the error means the
    // device is gone. True while the port is lost.
    bool afterRead();

    bool isLost() const { return lost_; }

    // One poll tick of tickMs while the port is lost: true on the tick that has opened it again.
    bool retry(int tickMs);

private:
    SerialLine& line_;
    QString path_;
    bool lost_ = false;
    bool everOpen_ = false;
    int waitedMs_ = 0;
};

} // namespace mirrun
