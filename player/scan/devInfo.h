// One enumeration work item: a mounted storage device waiting to be scanned.
#pragma once

#include <QString>

namespace mirrun {

struct devInfo {
    QString folder; // the device's mount point
    QString device; // its file-system UUID, passed on unchanged with every file found on it
};

} // namespace mirrun
