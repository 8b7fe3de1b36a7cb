// One play-list entry of the media library.
#pragma once

#include <QMetaType>
#include <QString>

namespace mirrun {

struct MediaObjectInfo {
    QString name;   // file name with suffix
    QString path;   // absolute path of the file
    QString suffix; // text after the last "." of the name, case kept
    QString device; // file-system UUID of the storage device that holds the file
};

} // namespace mirrun

Q_DECLARE_METATYPE(mirrun::MediaObjectInfo)
