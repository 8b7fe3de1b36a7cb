#pragma once
// The daemon's settings: every fixed path and port, each defaulting to the board's own value and taken from
// the command line. The values derived from the media root (folder depths, the resume-path offset, the
// comparisons with the root itself) come from here too, so another root behaves as the default one does.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace mirrun {

class Settings {
public:
    enum class AudioOutput { Alsa, Null }; // Null plays nothing and keeps time

    QString panelPort = QStringLiteral("/dev/ttyS1");
    QString dspPort = QStringLiteral("/dev/ttyS2");
    quint16 tcpPort = 8080; // 0 lets the system choose a free port
    QString mediaRoot = QStringLiteral("/run/media");
    QString watchDir = QStringLiteral("/dev");
    QString programDir;
    QString mplayer = QStringLiteral("/usr/bin/mplayer");
    QString upgradeProgram = QStringLiteral("/opt/UpgradeAPP");
    AudioOutput audioOutput = AudioOutput::Alsa;

    enum class Parse { Ok, Help, Error };
    struct Result {
        Parse outcome = Parse::Ok;
        QString text; // the help text or the error message
    };

    // Reads the options from a full argument list (program name first). programFolder is the default of
    // --program-dir: the folder of the program itself. On Help or Error the settings are left unchanged.
    // The help text names the program, so a QCoreApplication must exist.
    Result parse(const QStringList& arguments, const QString& programFolder);

    // "/run/media/sda1/Music" lies at depth 1 below its device: a path's component count (split at "/", empty
    // components kept) less this base gives 0 for a mount point, 1 for a device's top folder, and so on.
    int depthBase() const;
    // Where the part of a resume path below the old mount folder starts looking for its "/".
    int resumePathOffset() const { return int(mediaRoot.size()) + 1; }
    // True when the path is exactly the media root (which is held without a final "/").
    bool isMediaRoot(const QString& path) const;
};

} // namespace mirrun
