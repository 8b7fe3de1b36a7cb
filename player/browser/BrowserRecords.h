// The folder browser's plain records: one row of a listing, and the page that a panel shows.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace mirrun {

// One entry of a listing: a folder (also a storage device in the device list) or an audio file.
struct BriwserFileInfo {
    static constexpr quint8 kFolder = 0;
    static constexpr quint8 kFile = 1;

    quint8 type = kFolder;
    QString name; // file name with its suffix; for a device its display name
    QString path; // the listed folder's path, "/", the name; for a device its mount point
};

// The page a panel shows: seven rows of a listing.
struct BriwserSend {
    static constexpr int kRows = 7;
    static constexpr int kNameUnits = 40; // names are cut to this many UTF-16 units

    struct Row {
        quint8 type = 0;
        quint8 nameLength = 0; // units kept, at most 40
        std::array<quint16, kNameUnits> name{};
    };

    quint32 lastPage = 0;   // (entries - 1) div 7
    quint32 page = 0;       // the page shown
    quint8 selectedRow = 0; // the row to highlight, stored as given (6 and 9 have meanings to the panels)
    quint8 rowCount = 0;    // rows on this page; rows past it keep an earlier page's content and are not sent
    quint8 depth = 0;       // 0 for the device list, 1 for a device's top folder, one more per level below
    std::array<Row, kRows> rows{};
};

} // namespace mirrun
