// Faults in an installer's session against the simulated board, through the windows a user works
// with: the board unplugged while a batch runs (the link fails once with its message, the transfer
// window goes, nothing waits for a board that is gone, plugging it in again connects and reads the
// whole device, and editing reaches the board again); corrupt preset and whole-device files (their
// message, and nothing changes on screen, in the model or on the board); saves the disk cannot take
// whole (their message, and the earlier file stays as it was).
#include "OutputPanelFixture.h"

#include "DisplayDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"

#include "DeviceNotice.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "TarselDocModel.h"
#include "UsbLink.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <memory>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

namespace {

using namespace outputpanel;
using Board = testsupport::UsbDspBoard;

constexpr const char* kBoardPath = "/dev/hidraw3";
constexpr int kOutputsBytes = kOutputChannels * Board::kOutputBytes;

class SessionFaults : public OutputPanelTest {
protected:
    ~SessionFaults() override
    {
        LanguageFlag = 1;
        LanguageMirror = 1;
    }
    std::string FilePath(const char* name) const { return dir.filePath(name).toStdString(); }
    void AnswerFileDialog(const std::string& path)
    {
        drivers->fileDialog = [path](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, path}; };
    }
    static void EndDialog(CWnd& dialog) { static_cast<CDialog&>(dialog).EndDialog(IDCANCEL); }
    // The sound-effect popup's load and save commands in the language shown.
    static UINT LoadCommand() { return LanguageFlag == 1 ? 32771 : 32826; }
    static UINT SaveCommand() { return LanguageFlag == 1 ? 32772 : 32827; }

    // Runs `step` in the modal window that opens next.
    void InWindow(std::function<void(CWnd& window)> step)
    {
        env.whenIdle([this, step] {
            CWnd* window = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(window, nullptr);
            ASSERT_NE(window->m_hWnd, Main()->m_hWnd) << "no window came up";
            step(*window);
        });
    }
    // Presses a button of a modal dialog; once the click has been handled, the dialog is left (the
    // transfer window may have taken the activation meanwhile).
    void PressAndLeave(UINT first, UINT second = 0)
    {
        InWindow([this, first, second](CWnd& dialog) {
            Press(dialog, first);
            if (second)
                env.whenIdle([this, &dialog, second] {
                    Press(dialog, second);
                    env.whenIdle([&dialog] { EndDialog(dialog); });
                });
            else
                env.whenIdle([&dialog] { EndDialog(dialog); });
        });
    }
    // A file imported through the load dialog, as the user picks it.
    void Import(const std::string& path)
    {
        AnswerFileDialog(path);
        PressAndLeave(CSourceLoadDlg::kImport);
        ClickPopup(3415, LoadCommand());
    }
    // Presets 1 to 6 read back into a whole-device file, through the save dialog.
    void SaveAll(const std::string& path)
    {
        AnswerFileDialog(path);
        PressAndLeave(CSourceSaveDlg::kMultipleFiles, CSourceSaveDlg::kSave);
        ClickPopup(3415, SaveCommand());
    }
    // What the board holds of every preset slot a file or a batch could reach.
    Bytes BoardPresets() const
    {
        Bytes all;
        for (int slot = 0; slot <= 6; ++slot) {
            const Bytes preset = plugged->board.PresetBytes(slot, 0, Board::kPresetBytes);
            all.insert(all.end(), preset.begin(), preset.end());
        }
        return all;
    }
    bool ModelHoldsTheBoardsOutputs()
    {
        const Bytes outputs = plugged->board.PresetBytes(0, Board::kOutputsAt, kOutputsBytes);
        CSingleLock lock(&ModelLock, TRUE);
        return std::memcmp(CurrentPreset.outputs, outputs.data(), outputs.size()) == 0;
    }
    bool LinkClosedAndIdle()
    {
        return !View()->IsConnected() && !View()->Link()->HasWorker() && BulkTransferActive.load() == 0;
    }
};

// Where two pictures of a window differ (empty when they are the same).
QRect ChangedArea(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return QRect(QPoint(0, 0), b.size());
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    return changed;
}

// ---------------------------------------------------------------- the board unplugged mid-batch

struct Batch {
    const char* name;
    int language;
    bool saveAll;  // presets 1 to 6 read back into a file; otherwise a whole-device file sent
};

class UnpluggedMidBatch : public SessionFaults, public ::testing::WithParamInterface<Batch> {};

TEST_P(UnpluggedMidBatch, FailsOnceClosesTheTransferWindowAndConnectsAgainWhenPluggedIn)
{
    const Batch& batch = GetParam();
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    if (batch.language == 0) ClickPopup(2065, 32774);
    ASSERT_EQ(LanguageFlag, batch.language);
    const std::string file = FilePath("device.dspa");
    if (!batch.saveAll) {
        // A whole-device file of the working data as they are, with names in slots 1 to 6.
        {
            CSingleLock lock(&ModelLock, TRUE);
            for (int slot = 1; slot <= 6; ++slot) std::snprintf(StoredPresets[slot - 1].name, 16, "Slot%d", slot);
        }
        AllMusicFilePath = file.c_str();
        AllMusicFileTitle = "device";
        ASSERT_EQ(View()->StoreAllMusicFiles(), 1);
        messages.clear();
    }
    const Bytes boardBefore = BoardPresets();

    // The batch is queued while the link's worker waits for the queue; once it goes out, the board
    // answers four requests, keeps the answer to the fifth back, and its plug is pulled. At most one
    // idle status read was queued before the batch.
    const std::size_t from = Sent();
    {
        CSingleLock queue(&SendLock, TRUE);
        if (batch.saveAll)
            SaveAll(FilePath("backup"));
        else
            Import(file);
        ASSERT_EQ(BulkTransferActive.load(), 1);
        ASSERT_TRUE(BusyPopup && BusyPopup->IsWindowVisible()) << "the transfer window shows the batch";
        plugged->board.Script(testsupport::ReplyFault{}, 4);
        plugged->board.Script(testsupport::ReplyFault::Hold());
    }
    ASSERT_TRUE(PumpUntil([&] { return plugged->board.ScriptedFaults() == 0; }));
    ASSERT_TRUE(View()->IsConnected());
    const std::size_t batchFramesSent = RequestsFrom(from).size();
    EXPECT_GE(batchFramesSent, 4u);
    EXPECT_LT(batchFramesSent, batch.saveAll ? 72u : 100u) << "the plug goes in the middle of the batch";
    env.saveSnapshots(std::string("unplug-") + batch.name + "-before");
    plugged->plug.Unplug();
    plugged->backend.Remove(kBoardPath);
    // The system's removal notice, as the device monitor posts it.
    View()->PostMessage(WM_DEVICECHANGE, device::DBT_DEVICEREMOVECOMPLETE, device::MakeDeviceNotice(kBoardPath));

    // One failure, told once; the worker is gone, nothing is queued, the transfer window is gone.
    ASSERT_TRUE(PumpUntil([&] { return LinkClosedAndIdle(); }));
    for (int i = 0; i < 20; ++i) {
        env.advance(100);
        env.pump();
    }
    const char* unable = batch.language ? "无法连接设备" : "unable to connect";
    EXPECT_EQ(messages, std::vector<std::string>{unable});
    EXPECT_FALSE(BusyPopup->IsWindowVisible());
    EXPECT_TRUE(Main()->IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd);
    EXPECT_EQ(RequestsFrom(from).size(), batchFramesSent) << "nothing went out after the unplug";
    if (batch.saveAll)
        EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("backup.dspa")))) << "no half file";
    else
        EXPECT_EQ(BoardPresets().size(), boardBefore.size());
    env.saveSnapshots(std::string("unplug-") + batch.name + "-after");

    // Plugged in again: the arrival notice connects, the whole device is read.
    messages.clear();
    const std::size_t replugged = Sent();
    plugged->plug.Replug();
    plugged->backend.Add({kBoardPath, 0x0483, 0x5750, 0x0200}, &plugged->plug);
    View()->PostMessage(WM_DEVICECHANGE, device::DBT_DEVICEARRIVAL, device::MakeDeviceNotice(kBoardPath));
    ASSERT_TRUE(PumpUntil([&] {
        return View()->IsConnected() && BulkTransferActive.load() == 0 && RequestsFrom(replugged).size() > 12 &&
               ModelHoldsTheBoardsOutputs();
    }));
    EXPECT_TRUE(messages.empty());
    for (const testsupport::BoardRequest& r : RequestsFrom(replugged))
        EXPECT_FALSE(r.type == Board::kWrite || (r.block == BlockType::Output && r.slot != 0))
            << "the rest of the batch is dropped: " << int(r.type) << " block " << int(r.block) << " slot " << int(r.slot);

    // Editing goes on: a gain typed into the panel reaches the board.
    constexpr int kChannel = 2;
    env.advance(600);
    env.click(View()->m_channelButtons[kChannel].m_hWnd, {6, 6});
    env.pump();
    ASSERT_EQ(CurrentChannel, kChannel);
    Type(COutputDlg::kGainEdit + 7, "4.5");
    EXPECT_EQ(Band(kChannel, 7).GetGainCode(), 200 + 45);
    const int at = Board::kOutputsAt + kChannel * Board::kOutputBytes + 7 * 8 + kBandGainOffset;
    EXPECT_TRUE(PumpUntil([&] { return plugged->board.PresetBytes(0, at, 2) == Bytes{(200 + 45 + 400) & 0xFF, (200 + 45 + 400) >> 8}; }));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Batches, UnpluggedMidBatch,
                         ::testing::Values(Batch{"SaveAll", 1, true}, Batch{"WholeDeviceSend", 0, false}),
                         [](const ::testing::TestParamInfo<Batch>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the picture after the connect

// While the whole device is read, the form is refreshed and the board's status moves the master
// volume slider, which repaints at once: the form's own repaint must not cover it afterwards.
TEST_F(SessionFaults, AfterTheConnectTheMasterVolumeSliderShowsWhatARepaintShows)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    // A few of the idle status reads after it, whose answers bring the board's volume.
    const std::size_t mark = Sent();
    ASSERT_TRUE(PumpUntil([&] { return Sent() >= mark + 4; }));
    env.pump();
    const HWND slider = View()->m_masterVolumeSlider.m_hWnd;
    const QImage shown = env.snapshot(slider);
    ::RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    env.pump();
    const QRect changed = ChangedArea(env.snapshot(slider), shown);
    EXPECT_TRUE(changed.isEmpty()) << "stale: " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                                   << changed.height();
}

// ---------------------------------------------------------------- corrupt files

// The model as image bytes: what it would send or save, taken without changing the image.
std::unique_ptr<ParameterImageBlocks> ModelAsImage(CKTV_Data& model)
{
    auto kept = std::make_unique<ParameterImageBlocks>();
    auto modelImage = std::make_unique<ParameterImageBlocks>();
    CSingleLock lock(&ModelLock, TRUE);
    std::memcpy(kept.get(), &ParameterImage, sizeof ParameterImage);
    model.StoreToImage();
    std::memcpy(modelImage.get(), &ParameterImage, sizeof ParameterImage);
    std::memcpy(&ParameterImage, kept.get(), sizeof ParameterImage);
    return modelImage;
}

testing::AssertionResult SameImage(const ParameterImageBlocks& a, const ParameterImageBlocks& b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof a; ++i)
        if (x[i] != y[i])
            return testing::AssertionFailure() << "byte " << i << " was " << int(x[i]) << ", is " << int(y[i]);
    return testing::AssertionSuccess();
}

TEST_F(SessionFaults, CorruptFilesShowTheirMessageAndChangeNothingOnScreenInTheModelOrOnTheBoard)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    // An edit first, so the working data differ from every default.
    constexpr int kChannel = 4;
    env.advance(600);
    env.click(View()->m_channelButtons[kChannel].m_hWnd, {6, 6});
    env.pump();
    Type(COutputDlg::kGainEdit + 3, "-6");
    const int at = Board::kOutputsAt + kChannel * Board::kOutputBytes + 3 * 8 + kBandGainOffset;
    ASSERT_TRUE(PumpUntil([&] { return plugged->board.PresetBytes(0, at, 2) == Bytes{(200 - 60 + 400) & 0xFF, (200 - 60 + 400) >> 8}; }));
    // The board's status (volume 60, sound on) reaches the image one value per status poll; the whole
    // image is compared below, so every value must be in before that.
    ASSERT_TRUE(PumpUntil([] {
        CSingleLock lock(&ModelLock, TRUE);
        return SystemBlock[kSysMasterVolume] == 60 && SystemBlock[kSysMasterVolume + 1] == 0 && SystemBlock[kSysMasterMute] == 1;
    }));

    // Good files to cut and spoil, made by the program itself.
    AllMusicFilePath = FilePath("good.dspa").c_str();
    ASSERT_EQ(View()->StoreAllMusicFiles(), 1);
    ASSERT_EQ(View()->WritePresetFile(FilePath("good.dsps").c_str(), "good"), 1);
    auto read = [this](const char* name) {
        QFile f(QString::fromStdString(FilePath(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto write = [this](const char* name, const QByteArray& data) {
        QFile f(QString::fromStdString(FilePath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    const QByteArray device = read("good.dspa"), preset = read("good.dsps");
    ASSERT_EQ(device.size(), kDeviceFileBytes);
    ASSERT_EQ(preset.size(), kPresetFileBytes);
    write("cut.dsps", preset.left(kPresetFileBytes - 1));
    write("headonly.dsps", preset.left(20));
    QByteArray foreignTag = preset;
    foreignTag[5] = 'X';  // inside the tag
    write("foreign.dsps", foreignTag);
    write("text.dsps", QByteArray("name=Bass\ngain=-3\n"));
    write("empty.dsps", QByteArray());
    write("cut.dspa", device.left(kDeviceFileBytes / 2));
    write("preset-as-device.dspa", preset);
    QByteArray longTag = device;
    longTag[0] = '\xFF';  // a length prefix far beyond any tag
    write("longtag.dspa", longTag);
    // One field of the working preset beyond its range (offsets within the preset; output c at
    // 408 + 296 c): a gain code of 65291 (0..120) in output 6, an on flag of 2 (0, 1) and a delay
    // of 2647 (0..2646) in output 12, a mix level of 101 (0..100) in output 4, a phase-filter type
    // of 3 (0..2) in output 1, a microphone delay of 2647.
    auto spoil = [](QByteArray file, int working, int at, std::initializer_list<int> bytes) {
        int i = working + at;
        for (int b : bytes) file[i++] = static_cast<char>(b);
        return file;
    };
    write("gain.dsps", spoil(preset, 20, 408 + 296 * 5 + 251, {0xFF}));
    write("on.dsps", spoil(preset, 20, 408 + 296 * 11 + 248, {2}));
    write("delay.dspa", spoil(device, 79244, 408 + 296 * 11 + 252, {2647 & 0xFF, 2647 >> 8}));
    write("mix.dsps", spoil(preset, 20, 408 + 296 * 3 + 264 + 7, {101}));
    write("phasefilter.dsps", spoil(preset, 20, 408 + 284, {3}));
    write("micdelay.dspa", spoil(device, 79244, 184 + 76, {2647 & 0xFF, 2647 >> 8}));

    // The screen as the user sees it after an import that was cancelled in the file dialog: the
    // pointer went the same way.
    drivers->fileDialog = [](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{false, {}}; };
    PressAndLeave(CSourceLoadDlg::kImport);
    ClickPopup(3415, LoadCommand());
    env.pump();
    const QImage screenBefore = env.snapshot(Main()->m_hWnd);
    auto imageBefore = std::make_unique<ParameterImageBlocks>();
    std::memcpy(imageBefore.get(), &ParameterImage, sizeof ParameterImage);
    const auto modelBefore = ModelAsImage(*View()->Model());
    const Bytes boardBefore = BoardPresets();
    const std::size_t from = Sent();

    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"cut.dsps", "文件错误!"}, Case{"headonly.dsps", "文件错误!"},
                          Case{"foreign.dsps", "文件错误!"}, Case{"text.dsps", "文件错误!"},
                          Case{"empty.dsps", "文件错误!"}, Case{"cut.dspa", "读所有音乐文件错误!"},
                          Case{"preset-as-device.dspa", "读所有音乐文件错误!"},
                          Case{"longtag.dspa", "读所有音乐文件错误!"}, Case{"gain.dsps", "文件错误!"},
                          Case{"on.dsps", "文件错误!"}, Case{"delay.dspa", "读所有音乐文件错误!"},
                          Case{"mix.dsps", "文件错误!"}, Case{"phasefilter.dsps", "文件错误!"},
                          Case{"micdelay.dspa", "读所有音乐文件错误!"}}) {
        SCOPED_TRACE(c.file);
        messages.clear();
        Import(FilePath(c.file));
        env.pump();
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(BulkTransferActive.load(), 0);
        EXPECT_TRUE(SameImage(*imageBefore, ParameterImage)) << "the image is untouched";
        EXPECT_TRUE(SameImage(*modelBefore, *ModelAsImage(*View()->Model()))) << "the model is untouched";
        const QRect changed = ChangedArea(screenBefore, env.snapshot(Main()->m_hWnd));
        EXPECT_TRUE(changed.isEmpty()) << "the window shows what it showed; changed: " << changed.x() << ","
                                       << changed.y() << " " << changed.width() << "x" << changed.height();
    }
    // Long enough for anything queued to have gone out: the idle status reads go on meanwhile.
    const std::size_t mark = Sent();
    ASSERT_TRUE(PumpUntil([&] { return Sent() >= mark + 4; }));
    EXPECT_TRUE(RequestsFrom(from).empty()) << "nothing reached the board";
    EXPECT_EQ(BoardPresets(), boardBefore);
    EXPECT_TRUE(View()->IsConnected());
}

// ---------------------------------------------------------------- saves the disk cannot take

// The process may write files no longer than `bytes` while it lives: the kernel refuses the rest
// of a write as it would on a full disk, for root as for anyone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit saved_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(SessionFaults, ASaveTheDiskCannotTakeWholeKeepsTheEarlierFile)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    struct Case {
        const char* typed;
        const char* file;
        bool wholeDevice;
        const char* message;
        qint64 size;
    };
    for (const Case& c : {Case{"one", "one.dsps", false, "保存音乐文件错误!", kPresetFileBytes},
                          Case{"all", "all.dspa", true, "保存文件错误!", kDeviceFileBytes}}) {
        SCOPED_TRACE(c.file);
        QFile file(QString::fromStdString(FilePath(c.file)));
        auto save = [&] {
            if (c.wholeDevice) {
                SaveAll(FilePath(c.typed));
            } else {
                AnswerFileDialog(FilePath(c.typed));
                PressAndLeave(CSourceSaveDlg::kSave);
                ClickPopup(3415, SaveCommand());
            }
        };
        // The user's good file, saved the same way.
        save();
        ASSERT_TRUE(PumpUntil([&] { return file.size() == c.size; }));
        ASSERT_TRUE(BatchDone());
        ASSERT_TRUE(messages.empty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        auto listing = [this] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
        };
        const std::string folder = listing();
        {
            // Room for the start of the file only.
            const FileSizeLimit full(1000);
            save();
            ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
            ASSERT_TRUE(BatchDone());
        }
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        messages.clear();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == good) << "the earlier file is whole";
        file.close();
        EXPECT_EQ(listing(), folder) << "nothing is left beside it";
    }
}

// ---------------------------------------------------------------- saves over what the user has

// The view's own save commands change the file the user named, as it is: a link's target (the
// link stays), a file with a second hard link (both names keep sharing it), another user's file
// in the sticky folder that user made (its owner stays), the longest name a folder entry takes. A
// read-only file is refused with the save's message and stays as it was. Nothing is left beside.
TEST_F(SessionFaults, SavesChangeTheFileTheUserNamed)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    messageAnswer = IDYES;
    namespace fs = std::filesystem;
    const fs::path top = dir.path().toStdString();
    const std::string old = "the user's good file";
    auto put = [&](const fs::path& p, fs::perms mode) {
        std::ofstream(p) << old;
        fs::permissions(p, mode);
        return p;
    };
    auto contents = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto listing = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    constexpr fs::perms rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    struct Case {
        const char* what;
        std::function<fs::path()> arrange; // the path the user gives; files beside it share the folder
        bool wholeDevice;
        const char* refusal; // the message, when the save is refused
        bool needsRoot = false; // giving a file to another user takes root
    };
    const Case cases[] = {
        {"a symbolic link, whole device",
         [&] {
             fs::create_directory(top / "real");
             put(top / "real" / "all.dspa", rw);
             fs::create_symlink("real/all.dspa", top / "all.dspa");
             return top / "all.dspa";
         },
         true, nullptr},
        {"a file with a second hard link",
         [&] {
             fs::create_hard_link(put(top / "first.dsps", rw), top / "second.dsps");
             return top / "second.dsps";
         },
         false, nullptr},
        {"another user's file in the sticky folder that user made",
         [&] {
             fs::permissions(top, fs::perms::all | fs::perms::sticky_bit);
             const std::string folder = (top / "theirs").string();
             EXPECT_EQ(std::system(("setpriv --reuid=nobody --regid=nogroup --clear-groups mkdir -m 1777 " + folder).c_str()), 0);
             const fs::path f = put(top / "theirs" / "shared.dsps", rw | fs::perms::group_write | fs::perms::others_write);
             EXPECT_EQ(chown(f.c_str(), getpwnam("nobody")->pw_uid, getgrnam("nogroup")->gr_gid), 0);
             return f;
         },
         false, nullptr, true},
        {"a name of 255 bytes", [&] { return put(top / (std::string(250, 'n') + ".dsps"), rw); }, false, nullptr},
        {"a read-only file",
         [&] { return put(top / "kept.dsps", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
         false, "保存音乐文件错误!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue;
        const fs::path typed = c.arrange();
        const bool link = fs::is_symlink(typed);
        const fs::path real = fs::canonical(typed);
        struct stat before {};
        ASSERT_EQ(stat(real.c_str(), &before), 0);
        const auto folder = listing(real.parent_path());
        messages.clear();
        const std::string given = (typed.parent_path() / typed.stem()).string(); // the save adds the extension
        if (c.wholeDevice) {
            SaveAll(given);
        } else {
            AnswerFileDialog(given);
            PressAndLeave(CSourceSaveDlg::kSave);
            ClickPopup(3415, SaveCommand());
        }
        // The file dialog first asks whether the file is to be replaced; the user says yes.
        auto said = [&] {
            std::vector<std::string> rest;
            for (const std::string& m : messages)
                if (m.find("要替换它吗") == std::string::npos)
                    rest.push_back(m);
            return rest;
        };
        ASSERT_TRUE(PumpUntil([&] { return !said().empty() || contents(real) != old; }));
        ASSERT_TRUE(BatchDone());
        const std::string now = contents(real);
        if (c.refusal) {
            EXPECT_EQ(said(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(now, old);
        } else {
            EXPECT_TRUE(said().empty());
            EXPECT_EQ(now.size(), static_cast<std::size_t>(c.wholeDevice ? kDeviceFileBytes : kPresetFileBytes));
        }
        EXPECT_EQ(fs::is_symlink(typed), link);
        EXPECT_TRUE(fs::equivalent(typed, real));
        struct stat after {};
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        auto kept = [](const struct stat& st) { return std::tuple(st.st_uid, st.st_gid, st.st_mode, st.st_nlink); };
        EXPECT_EQ(kept(after), kept(before)) << "owner, group, permissions and links";
        if (before.st_nlink > 1) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the other name shares the new content";
        }
        EXPECT_EQ(listing(real.parent_path()), folder) << "nothing is left beside the file";
    }
}

}  // namespace
