/*
 * Turns the command line into the daemon's settings and answers questions about paths relative to
 * the media root. parse works on local values and assigns the fields only after every check has
 * passed. depthBase and isMediaRoot then rely on the form in which parse stores the root:
 * absolute, below "/" and without a final slash.
 */
#include "Settings.h"

#include <QCommandLineParser>

namespace mirrun {

namespace {

// Removes repeated final slashes too, so "/run/media//" becomes "/run/media". A lone "/" stays as
// it is, which lets parse recognise and refuse it.
QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

Settings::Result Settings::parse(const QStringList& arguments, const QString& programFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mirrun, the player-board daemon."));
    const QCommandLineOption help = parser.addHelpOption();
    // The current field values serve as the defaults of most options, so an option that is not
    // given writes its old value back at the end. The exceptions are program-dir, which falls back
    // to programFolder, and audio-output, which falls back to alsa.
    const QCommandLineOption panel(QStringLiteral("panel-port"),
                                   QStringLiteral("Serial device of the front-panel link."), QStringLiteral("device"),
                                   panelPort);
    const QCommandLineOption dsp(QStringLiteral("dsp-port"), QStringLiteral("Serial device of the DSP link."),
                                 QStringLiteral("device"), dspPort);
    const QCommandLineOption tcp(QStringLiteral("tcp-port"),
                                 QStringLiteral("TCP port of the command server (0: any free port)."),
                                 QStringLiteral("port"), QString::number(tcpPort));
    const QCommandLineOption media(QStringLiteral("media-root"),
                                   QStringLiteral("Folder under which USB storage is mounted."),
                                   QStringLiteral("folder"), mediaRoot);
    const QCommandLineOption watch(QStringLiteral("watch-dir"),
                                   QStringLiteral("Folder whose changes start a USB rescan."), QStringLiteral("folder"),
                                   watchDir);
    const QCommandLineOption program(QStringLiteral("program-dir"),
                                     QStringLiteral("Working folder of the daemon (default: its own folder)."),
                                     QStringLiteral("folder"), programFolder);
    const QCommandLineOption player(QStringLiteral("mplayer"), QStringLiteral("The mplayer program."),
                                    QStringLiteral("program"), mplayer);
    const QCommandLineOption upgrade(QStringLiteral("upgrade-program"),
                                     QStringLiteral("The program that installs a front-panel upgrade."),
                                     QStringLiteral("program"), upgradeProgram);
    const QCommandLineOption audio(QStringLiteral("audio-output"),
                                   QStringLiteral("alsa, or null to play nothing and keep time."),
                                   QStringLiteral("output"), QStringLiteral("alsa"));
    parser.addOptions({panel, dsp, tcp, media, watch, program, player, upgrade, audio});

    // QCommandLineParser::parse only reports the outcome, where process would print a message and
    // end the program; the caller decides what to do with the text.
    if (!parser.parse(arguments))
        return {Parse::Error, parser.errorText()};
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return {Parse::Help, parser.helpText()};
    if (!parser.positionalArguments().isEmpty())
        return {Parse::Error, QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first())};

    bool portOk = false;
    // toUInt refuses empty, negative and non-numeric text. The upper limit keeps the later cast to
    // quint16 from wrapping: 65536 would otherwise become 0, which means any free port.
    const uint port = parser.value(tcp).toUInt(&portOk);
    if (!portOk || port > 65535)
        return {Parse::Error, QStringLiteral("Not a TCP port: %1").arg(parser.value(tcp))};
    const QString audioName = parser.value(audio);
    if (audioName != QLatin1String("alsa") && audioName != QLatin1String("null"))
        return {Parse::Error, QStringLiteral("Unknown audio output: %1 (alsa or null)").arg(audioName)};
    // The slashes are removed before the test, so "//" is reduced to "/" and refused like "/"
    // itself.
    const QString root = withoutFinalSlash(parser.value(media));
    if (!root.startsWith(QLatin1Char('/')) || root == QLatin1String("/"))
        return {Parse::Error, QStringLiteral("The media root must be an absolute folder below /: %1").arg(root)};

    // No step from here on can fail, which is what keeps the settings unchanged on Help and Error.
    panelPort = parser.value(panel);
    dspPort = parser.value(dsp);
    tcpPort = quint16(port);
    mediaRoot = root;
    watchDir = parser.value(watch);
    programDir = parser.value(program);
    mplayer = parser.value(player);
    upgradeProgram = parser.value(upgrade);
    audioOutput = audioName == QLatin1String("null") ? AudioOutput::Null : AudioOutput::Alsa;
    return {};
}

// With the root "/run/media" the base is 3 + 1 = 4, so "/run/media/sda1/Music" with its 5
// components lies at depth 1. A final slash in mediaRoot would add an empty component and shift
// every depth by one.
int Settings::depthBase() const
{
    // "/run/media" splits into "", "run", "media"; a mount point adds one component.
    return int(mediaRoot.split(QLatin1Char('/')).size()) + 1;
}

// A plain text comparison: "/run/media/" with its final slash does not count as the root.
bool Settings::isMediaRoot(const QString& path) const
{
    return path == mediaRoot;
}

} // namespace mirrun
