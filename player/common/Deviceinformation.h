// One mounted USB storage partition, as the media library's storage scan finds it.
#pragma once

#include <QMetaType>
#include <QString>

namespace mirrun {

struct Deviceinformation {
    QString deviceName;  // kernel name of the partition, such as sda1
    QString fsType;      // file-system type
    QString displayName; // name shown on the front panel and to remote clients
    QString uuid;        // file-system UUID: the device identifier inside the daemon
    QString mountPoint;  // folder where the partition is mounted
};

} // namespace mirrun

Q_DECLARE_METATYPE(mirrun::Deviceinformation)
