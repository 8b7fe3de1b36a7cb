// Preset files and the preset slot dialogs through the real InitInstance against the simulated
// board: what the slot dialogs send, the read-back of presets 1 to 6 into a file, a whole-device
// round trip a user would make, refused files, the name rules and pictures of the dialogs.
#include "InputSourceNameDlg.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"

#include "AppGlobals.h"
#include "DisplayDlg.h"

#include "AppTestBase.h"
#include "WindowShot.h"

#include "ControlMessages.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "FailureReport.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "TarselDocModel.h"
#include "UsbDspBoard.h"
#include "UsbLink.h"
#include "XTestKit.h"

#include "window/WindowSystem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::BoardRequest;
using testsupport::Bytes;
using Board = testsupport::UsbDspBoard;

// Size of the twelve output blocks of one slot as a single run of bytes. The tests compare this
// run directly with `CurrentPreset.outputs` and `StoredPresets[n].outputs`, so board and model
// must lay the blocks out byte for byte alike.
constexpr int kOutputsBytes = 12 * Board::kOutputBytes;

// Gives byte access to an output block, so a test can change it at an offset without knowing which
// field lies there. The offset must stay inside the block.
BYTE* Raw(OutputChannelImage& channel) { return reinterpret_cast<BYTE*>(&channel); }

// Fixture for the preset dialogs. A modal dialog blocks its caller, so the helpers queue what is
// to happen inside it first and open it afterwards; file dialogs, popups and message boxes are
// answered through `drivers`, and reported texts gather in `messages`.
class PresetFilesTest : public testsupport::AppTestBase {
protected:
    // The language flags are globals that outlive the fixture. Tests here set them to 0, so they
    // go back to 1 or the next test would start in the wrong language.
    ~PresetFilesTest() override
    {
        LanguageFlag = 1;
        LanguageMirror = 1;
    }

    // Runs `step` inside the modal dialog the command opens; the step closes it.
    void Command(UINT id, std::function<void(CWnd& dialog)> step)
    {
        // Queued before the command is sent, because the SendMessage below does not return until
        // the dialog has ended. The lambda keeps its own copy of `step`.
        env.whenIdle([this, step] {
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            // With no dialog up, the active window would be the main window, and the step would
            // then act on the wrong one.
            ASSERT_NE(dialog->m_hWnd, Main()->m_hWnd) << "no dialog came up";
            step(*dialog);
        });
        // Sent straight to the view, so the command runs without its popup. Control comes back
        // once `step` has closed the dialog; a step that leaves it open would hang the test.
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    static void Click(CWnd& dialog, UINT id)
    {
        // The same notification a pressed button sends to its parent, with the control's handle in
        // LPARAM. It is handled before Click returns, so a click that opens another modal dialog
        // blocks here. The control must exist, since its handle is read unchecked.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(static_cast<int>(id))->m_hWnd));
    }
    // The cast is unchecked: the window handed in must really be a CDialog.
    static void Close(CWnd& dialog) { static_cast<CDialog&>(dialog).EndDialog(IDCANCEL); }
    // The name dialog, when it comes up next, takes `name` and OK.
    void AnswerName(const std::string& name)
    {
        // Call this before the click that opens the name dialog; that click blocks until the OK
        // sent here ends the dialog. The name is captured by value because it is used after
        // AnswerName has returned.
        env.whenIdle([name] {
            CWnd* names = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(names, nullptr);
            names->GetDlgItem(2412)->SetWindowText(name.c_str());
            names->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
    }
    // Texts the model and the link report (name length, no connection), beside the message boxes.
    ScopedFailureReporter reports{[this](const CString& text) { messages.push_back(text.str()); }};
    // The board's output blocks of slots 0..6 and name bytes 0..14 of slots 1..6.
    Bytes WholeDeviceImage() const
    {
        // Slot 0, the working preset, adds its outputs alone; slots 1 to 6 add outputs and name.
        // The order is fixed, so two images taken at different times can be compared as a whole.
        Bytes image;
        for (int slot = 0; slot <= 6; ++slot) {
            const Bytes outputs = plugged->board.PresetBytes(slot, Board::kOutputsAt, kOutputsBytes);
            image.insert(image.end(), outputs.begin(), outputs.end());
            if (slot > 0) {
                const Bytes name = plugged->board.PresetBytes(slot, 0, 15);
                image.insert(image.end(), name.begin(), name.end());
            }
        }
        return image;
    }
    std::string FilePath(const char* name) const { return dir.filePath(name).toStdString(); }
    // Saves presets 1..6 through the save dialog's all-presets choice, typed as `typed`.
    void SaveAllPresets(const std::string& typed)
    {
        // The name is typed without an ending; the view adds it, so "backup" becomes "backup.dspa"
        // on disk.
        drivers->fileDialog = [typed](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, typed}; };
        Command(32772, [](CWnd& dialog) {
            // The choice must come before Save, since the dialog starts on the single preset. The
            // presets are then read back from the board, which can go on after the dialog has
            // closed, so callers wait for the file to reach its full size.
            Click(dialog, CSourceSaveDlg::kMultipleFiles);
            Click(dialog, CSourceSaveDlg::kSave);
            Close(dialog);
        });
    }
    void Import(const std::string& path)
    {
        // Unlike saving, importing takes the path as it stands. Its ending decides how the file is
        // read, so it must be given in full. Callers wait with BatchDone for what the import
        // sends.
        drivers->fileDialog = [path](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, path}; };
        Command(32771, [](CWnd& dialog) {
            Click(dialog, CSourceLoadDlg::kImport);
            Close(dialog);
        });
    }
};

// Follows one store through the numbering: button `kFirstSlot + 4` is board slot 5 and
// `StoredPresets[4]`. It takes 13 requests, one for the name and twelve for the outputs.
TEST_F(PresetFilesTest, StoreIntoSlotFiveSendsTheNameThenTheTwelveBlocks)
{
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 0;
    // Marks how much was sent so far, so the traffic of connecting is left out of the count below.
    const std::size_t from = Sent();
    Command(32772, [this](CWnd& dialog) {
        AnswerName("Bass");
        Click(dialog, CSourceSaveDlg::kFirstSlot + 4);
        // Click has returned, so the name dialog is gone and the button must already carry the new
        // name while the save dialog is still open.
        CString caption;
        dialog.GetDlgItem(CSourceSaveDlg::kFirstSlot + 4)->GetWindowText(caption);
        EXPECT_EQ(caption.str(), "Bass");
        Close(dialog);
    });
    ASSERT_TRUE(BatchDone());
    const auto sent = RequestsFrom(from);
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent[0].type, Board::kWrite);
    EXPECT_EQ(sent[0].block, BlockType::System);
    EXPECT_EQ(sent[0].channel, Item::PresetName);
    EXPECT_EQ(sent[0].slot, 5);
    // The name travels as a 16-byte field: four letters here, then twelve zeros.
    Bytes name(16, 0);
    std::memcpy(name.data(), "Bass", 4);
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 16), name);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(sent[1 + c].type, Board::kWrite);
        EXPECT_EQ(sent[1 + c].block, BlockType::Output);
        EXPECT_EQ(sent[1 + c].slot, 5);
        EXPECT_EQ(sent[1 + c].channel, c);
    }
    CSingleLock lock(&ModelLock, TRUE);
    EXPECT_STREQ(StoredPresets[4].name, "Bass");
    EXPECT_STREQ(CurrentPreset.name, "Bass");
    // What lands in slot 5 is the working preset, not what the slot held before.
    EXPECT_EQ(0, std::memcmp(plugged->board.PresetBytes(5, Board::kOutputsAt, kOutputsBytes).data(),
                             CurrentPreset.outputs, kOutputsBytes));
}

// Both menu commands run in one session of the load dialog: slot 2 is deleted, then slot 4
// recalled. The 13 requests are one name write and twelve reads; no output block is written.
TEST_F(PresetFilesTest, DeleteSendsAnEmptyNameAndRecallReadsTheTwelveBlocks)
{
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 0;
    const Bytes slot2Before = plugged->board.PresetBytes(2, Board::kOutputsAt, kOutputsBytes);
    const std::size_t from = Sent();
    // Captured by reference below, so the same popup answer serves both menus: delete for the
    // first, load once it is reassigned.
    UINT choice = CSourceSlotDlg::kMenuDelete;
    drivers->popupMenu = [&choice](const ui::PopupMenuRequest& r) {
        EXPECT_EQ(r.items.size(), 3u);
        return choice;
    };
    Command(32771, [this, &choice](CWnd& dialog) {
        // The message carries the slot counted from 1, while the buttons count from 0: slot 2 is
        // `kFirstSlot + 1`.
        dialog.SendMessage(WM_SLOT_BUTTON_MENU, 2, 0);
        // Pumped before `choice` changes, so the first menu is still answered with delete.
        env.pump();
        CString caption;
        dialog.GetDlgItem(CSourceLoadDlg::kFirstSlot + 1)->GetWindowText(caption);
        // A slot without a name falls back to its numbered caption.
        EXPECT_EQ(caption.str(), "Source2");
        choice = CSourceSlotDlg::kMenuLoad;
        dialog.SendMessage(WM_SLOT_BUTTON_MENU, 4, 0);
        env.pump();
        Close(dialog);
    });
    ASSERT_TRUE(BatchDone());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Are you delete this Source Data?");
    const auto sent = RequestsFrom(from);
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent[0].type, Board::kWrite);
    EXPECT_EQ(sent[0].channel, Item::PresetName);
    EXPECT_EQ(sent[0].slot, 2);
    // A delete is a write of sixteen zero bytes to the name field.
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 16), Bytes(16, 0));
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(sent[1 + c].type, Board::kRead);
        EXPECT_EQ(sent[1 + c].block, BlockType::Output);
        EXPECT_EQ(sent[1 + c].slot, 4);
        EXPECT_EQ(sent[1 + c].channel, c);
    }
    // The outputs of the deleted slot stay on the board as they were; its name alone is cleared.
    EXPECT_EQ(plugged->board.PresetBytes(2, Board::kOutputsAt, kOutputsBytes), slot2Before);
}

TEST_F(PresetFilesTest, SaveAllReadsSeventyTwoBlocksAndWritesWhatTheBoardHolds)
{
    ASSERT_TRUE(StartConnected());
    const std::size_t from = Sent();
    SaveAllPresets(FilePath("backup"));
    // The file is complete only after the read-back, so its full size is the sign that the
    // requests can be counted.
    ASSERT_TRUE(PumpUntil([this] { return QFile(QString::fromStdString(FilePath("backup.dspa"))).size() ==
                                          kDeviceFileBytes; }));
    const auto sent = RequestsFrom(from);
    ASSERT_EQ(sent.size(), 72u);
    for (int i = 0; i < 72; ++i) {
        EXPECT_EQ(sent[i].type, Board::kRead);
        // Six presets of twelve blocks, slot by slot: request 25 is slot 1 + 25 / 12 = 3, channel
        // 25 % 12 = 1. Slot 0 is not among them.
        EXPECT_EQ(sent[i].slot, 1 + i / 12);
        EXPECT_EQ(sent[i].channel, i % 12);
        EXPECT_EQ(sent[i].unit, 0xAB);
    }
    CSingleLock lock(&ModelLock, TRUE);
    // The read-back fills the stored presets of the model as well as the file; board slot n is
    // `StoredPresets[n - 1]`.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(0, std::memcmp(StoredPresets[slot - 1].outputs,
                                 plugged->board.PresetBytes(slot, Board::kOutputsAt, kOutputsBytes).data(),
                                 kOutputsBytes))
            << "slot " << slot;
}

// Saves the device to a file, alters model and board, imports the file and expects the board back
// at its first state, names included.
TEST_F(PresetFilesTest, WholeDeviceFileRoundTripAgainstTheBoard)
{
    PlugBoardWithValuesInRange(); // the files made here must load again
    ASSERT_TRUE(StartConnected());
    // The board first holds what a whole-device send carries: the working preset as the model
    // holds it, the stored presets as read.
    View()->SendPreset(0, 1);
    // The first send has to finish before the next starts, and both before the reference image is
    // taken, or `first` would hold a half-written board.
    ASSERT_TRUE(BatchDone());
    View()->SendAllPresets();
    ASSERT_TRUE(BatchDone());
    const Bytes first = WholeDeviceImage();
    SaveAllPresets(FilePath("backup"));
    ASSERT_TRUE(PumpUntil([this] { return QFile(QString::fromStdString(FilePath("backup.dspa"))).size() ==
                                          kDeviceFileBytes; }));
    ASSERT_TRUE(BatchDone());
    {
        CSingleLock lock(&ModelLock, TRUE);
        // XOR with a nonzero mask changes a byte whatever it held, so the difference is certain.
        // The changes are spread over the working preset, slot 3, the last channel of slot 6 and
        // the name of slot 1, so an import that skips one of these parts fails.
        Raw(CurrentPreset.outputs[3])[40] ^= 0x5A;
        Raw(StoredPresets[2].outputs[5])[100] ^= 0x33;
        Raw(StoredPresets[5].outputs[11])[200] ^= 0x11;
        // Eight bytes: the seven letters and the terminating zero.
        std::memcpy(StoredPresets[0].name, "Changed", 8);
    }
    View()->SendAllPresets();
    ASSERT_TRUE(BatchDone());
    // Proves that the changes reached the board. Without it the last comparison would pass even if
    // the import did nothing.
    ASSERT_NE(WholeDeviceImage(), first);

    Import(FilePath("backup.dspa"));
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    // The test sends nothing itself after the import, so the import must have written the board.
    EXPECT_EQ(WholeDeviceImage(), first);
}

// The same round trip for a single preset, which touches slot 0 alone: save, alter, send, import,
// compare.
TEST_F(PresetFilesTest, PresetFileRoundTripAgainstTheBoard)
{
    PlugBoardWithValuesInRange(); // the files made here must load again
    ASSERT_TRUE(StartConnected());
    // The working preset on the board as the model holds it.
    View()->SendPreset(0, 1);
    ASSERT_TRUE(BatchDone());
    const Bytes first = plugged->board.PresetBytes(0, Board::kOutputsAt, kOutputsBytes);
    drivers->fileDialog = [this](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, FilePath("one")}; };
    Command(32772, [](CWnd& dialog) {
        Click(dialog, CSourceSaveDlg::kSave); // single preset is the default choice
        Close(dialog);
    });
    // Checked without waiting: the single preset must be on disk by the time the dialog has
    // closed, unlike the whole-device file.
    ASSERT_EQ(QFile(QString::fromStdString(FilePath("one.dsps"))).size(), kPresetFileBytes);
    {
        CSingleLock lock(&ModelLock, TRUE);
        Raw(CurrentPreset.outputs[0])[60] ^= 0x5A;
        Raw(CurrentPreset.outputs[9])[120] ^= 0x21;
    }
    View()->SendPreset(0, 0);
    ASSERT_TRUE(BatchDone());
    // As above, the board must differ first, or equality after the import would prove nothing.
    ASSERT_NE(plugged->board.PresetBytes(0, Board::kOutputsAt, kOutputsBytes), first);

    Import(FilePath("one.dsps"));
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(plugged->board.PresetBytes(0, Board::kOutputsAt, kOutputsBytes), first);
}

// A refused file must give one message, send no request and leave the parameter image untouched to
// the last byte.
TEST_F(PresetFilesTest, TruncatedOrForeignFilesChangeNothing)
{
    // The board's status (volume 50, sound on, source 2) reaches the image one value per status
    // poll; the whole image is compared below, so every value must be in before that.
    PlugBoard().board.SetStatus(50, 1, 2);
    ASSERT_TRUE(StartConnected());
    ASSERT_TRUE(PumpUntil([] {
        CSingleLock lock(&ModelLock, TRUE);
        // The volume takes two bytes with the low one first, so 50 is 50 followed by 0.
        return ReportedInputSource == 2 && SystemBlock[kSysMasterVolume] == 50 && SystemBlock[kSysMasterVolume + 1] == 0 &&
               SystemBlock[kSysMasterMute] == 1;
    }));
    LanguageFlag = 0;
    SaveAllPresets(FilePath("good"));
    ASSERT_TRUE(PumpUntil([this] { return QFile(QString::fromStdString(FilePath("good.dspa"))).size() ==
                                          kDeviceFileBytes; }));
    ASSERT_TRUE(BatchDone());
    QFile good(QString::fromStdString(FilePath("good.dspa")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // An ASSERT in here leaves the lambda, not the test. The file closes at the end of the lambda,
    // so its data are on disk before the import reads them.
    auto write = [this](const char* name, const QByteArray& data) {
        QFile f(QString::fromStdString(FilePath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    // Four ways to be wrong: the short files begin like a real file but end early, the foreign
    // ones have exactly the right size with meaningless content. A check of the size alone would
    // let the foreign ones through.
    write("short.dspa", bytes.left(bytes.size() / 2));
    write("foreign.dspa", QByteArray(kDeviceFileBytes, 'x'));
    write("short.dsps", bytes.left(100));
    write("foreign.dsps", QByteArray(kPresetFileBytes, '\x07'));

    struct Case {
        const char* file;
        const char* message;
    };
    // The wording follows the ending of the file: .dspa gives the whole-device message, .dsps the
    // single-preset one.
    for (const Case& c : {Case{"short.dspa", "Read all MusicFile Error"}, Case{"foreign.dspa", "Read all MusicFile Error"},
                          Case{"short.dsps", "error for file!"}, Case{"foreign.dsps", "error for file!"}}) {
        SCOPED_TRACE(c.file);
        messages.clear();
        // A fresh copy for each case, kept on the heap. It is compared as raw bytes, so a change
        // anywhere in the image shows.
        auto image = std::make_unique<decltype(ParameterImage)>();
        std::memcpy(image.get(), &ParameterImage, sizeof ParameterImage);
        const std::size_t from = Sent();
        Import(FilePath(c.file));
        // Gives a request queued by mistake the chance to go out before the count.
        env.pump();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(RequestsFrom(from).empty());
        EXPECT_EQ(0, std::memcmp(image.get(), &ParameterImage, sizeof ParameterImage));
    }
}

TEST_F(PresetFilesTest, SuffixRules)
{
    struct Case {
        const char* typed;
        const char* suffix;
        const char* path;
    };
    // The suffix counts when it is in the file name, even before another ending, so "a.dsps.bak"
    // stays as typed. In a directory name it does not count: "x.dsps/y" becomes "x.dsps/y.dsps".
    for (const Case& c : {Case{"backup", ".dsps", "backup.dsps"}, Case{"a.dsps.bak", ".dsps", "a.dsps.bak"},
                          Case{"x.dsps/y", ".dsps", "x.dsps/y.dsps"}, Case{"backup", ".vrel", "backup.vrel"},
                          Case{"/d/backup.vrel", ".vrel", "/d/backup.vrel"}})
        EXPECT_EQ(CTarselView::WithSuffix(c.typed, c.suffix).str(), c.path) << c.typed;
}

// The files are empty. A preset file that is too short gives an error message, as the test above
// shows, so silence here means that the ending alone turned these files away before their content
// mattered.
TEST_F(PresetFilesTest, ImportExtensionIsCaseSensitive)
{
    ASSERT_TRUE(StartConnected());
    const std::size_t from = Sent();
    for (const char* name : {"UP.DSPS", "noext", "other.dspx"}) {
        QFile f(QString::fromStdString(FilePath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        Import(FilePath(name));
        env.pump();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(RequestsFrom(from).empty());
}

// The limit is 15 bytes in GBK, not 15 characters.
TEST_F(PresetFilesTest, NameFieldRules)
{
    struct Case {
        const char* typed;
        bool stored;
        const char* message;
    };
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 0;
    LanguageMirror = 0;
    // Letters A to O are 15 bytes and fit; P makes 16 and is refused. Seven Chinese characters of
    // two bytes and one letter are 7 * 2 + 1 = 15, so they fit too.
    for (const Case& c : {Case{"   ", false, "The name can not be all spaces!"},
                          Case{"ABCDEFGHIJKLMNO", true, nullptr},
                          Case{"ABCDEFGHIJKLMNOP", false, "char Len error!"},
                          Case{"中文名字测试组A", true, nullptr}}) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        {
            CSingleLock lock(&ModelLock, TRUE);
            // A known name, copied with its terminator, so that a refused entry can be seen to
            // have left it alone.
            std::memcpy(StoredPresets[2].name, "Old", 4);
        }
        const std::size_t from = Sent();
        Command(32772, [this, &c](CWnd& dialog) {
            // One OK is sent, even for a name that is refused. The refusal must therefore also end
            // the name dialog, or the click below would not return.
            AnswerName(c.typed);
            Click(dialog, CSourceSaveDlg::kFirstSlot + 2);
            Close(dialog);
        });
        ASSERT_TRUE(BatchDone());
        CSingleLock lock(&ModelLock, TRUE);
        if (c.stored) {
            EXPECT_TRUE(messages.empty());
            // The length is bounded by the 16-byte field, and the GBK bytes are turned back into
            // the text typed for the comparison.
            EXPECT_EQ(CString::FromGbk(StoredPresets[2].name, strnlen(StoredPresets[2].name, 16)).str(), c.typed);
            EXPECT_EQ(RequestsFrom(from).size(), 13u);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_STREQ(StoredPresets[2].name, "Old");
            EXPECT_EQ(RequestsFrom(from).size(), 0u) << "nothing sent";
        }
    }
}

// Takes the window through its life: opened once below its button, a store, a question that must
// not close it, closing on lost activation, and closing by its own button.
TEST_F(PresetFilesTest, GenreWindowStoresOnRockAndClosesWhenItLosesTheActivation)
{
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 0;
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
    env.pump();
    CSourceChangeDlg* window = View()->SourceWindow;
    ASSERT_NE(window, nullptr);
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
    EXPECT_EQ(View()->SourceWindow, window) << "a second press opens nothing";
    CRect rect, anchor;
    window->GetWindowRect(&rect);
    View()->GetDlgItem(8805)->GetWindowRect(&anchor);
    // The window sits two pixels below the button, their left edges in line.
    EXPECT_EQ(rect.TopLeft(), CPoint(anchor.left, anchor.bottom + 2));
    EXPECT_EQ(rect.Width(), 258);
    EXPECT_EQ(rect.Height(), 148);
    window->UpdateWindow();
    env.pump();
    EXPECT_TRUE(SaveWindowShot(env, window->m_hWnd, "genre_presets_en"));

    // Store on Rock: slot 3 is named "3" and the working data go to it.
    const std::size_t from = Sent();
    // The popup is answered with 707, which stores the working data in the slot of the button
    // clicked, here Rock and slot 3.
    drivers->popupMenu = [](const ui::PopupMenuRequest& r) {
        EXPECT_EQ(r.items.size(), 3u);
        return UINT{707};
    };
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CSourceChangeDlg::kRock, BN_CLICKED),
                        reinterpret_cast<LPARAM>(window->GetDlgItem(CSourceChangeDlg::kRock)->m_hWnd));
    // Waits for 13 requests and then for the end of the batch, so that a fourteenth would still be
    // caught by the exact count below.
    ASSERT_TRUE(PumpUntil([&] { return RequestsFrom(from).size() >= 13; }));
    ASSERT_TRUE(BatchDone());
    const auto sent = RequestsFrom(from);
    ASSERT_EQ(sent.size(), 13u);
    Bytes name(16, 0);
    // The name is the slot's digit, not the genre on the button; the other fifteen bytes are zero.
    name[0] = '3';
    EXPECT_EQ(sent[0].channel, Item::PresetName);
    EXPECT_EQ(sent[0].slot, 3);
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 16), name);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(sent[1 + c].block, BlockType::Output);
        EXPECT_EQ(sent[1 + c].slot, 3);
    }
    {
        CSingleLock lock(&ModelLock, TRUE);
        EXPECT_STREQ(StoredPresets[2].name, "3");
        EXPECT_STREQ(CurrentPreset.name, "3");
    }

    // Once its transfer ended, the transfer window's going may have taken the activation with it.
    if (!View()->SourceWindow) View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
    // Read again, because the window may have been closed and opened anew; the old pointer may no
    // longer be valid.
    window = View()->SourceWindow;
    ASSERT_NE(window, nullptr);
    // Its own question keeps it open, even when the main window takes the activation meanwhile.
    drivers->popupMenu = [](const ui::PopupMenuRequest&) { return UINT{711}; };
    // The activation moves while the question is still open, and the pump lets the window see that
    // it lost it before the answer comes. Cancel then ends the question.
    drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
        messages.push_back(r.text);
        ::SetActiveWindow(Main()->m_hWnd);
        env.pump();
        return IDCANCEL;
    };
    ::SetActiveWindow(window->m_hWnd);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CSourceChangeDlg::kDance, BN_CLICKED),
                        reinterpret_cast<LPARAM>(window->GetDlgItem(CSourceChangeDlg::kDance)->m_hWnd));
    env.pump();
    // The list was never cleared, so one entry also shows that the store above reported nothing.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Are you delete this Source Data?");
    EXPECT_EQ(View()->SourceWindow, window);

    // Any other window taking the activation closes it.
    ::SetActiveWindow(window->m_hWnd);
    // The window must really hold the activation first; otherwise the next line would take nothing
    // from it and it would have no reason to close.
    env.pump();
    ::SetActiveWindow(Main()->m_hWnd);
    ASSERT_TRUE(PumpUntil([this] { return View()->SourceWindow == nullptr; }));

    // The close button too.
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
    ASSERT_NE(View()->SourceWindow, nullptr);
    // Set while the window is still open; the picture in the other language is taken from the
    // window opened after this one.
    LanguageFlag = 1;
    View()->SourceWindow->SendMessage(WM_COMMAND, MAKEWPARAM(CSourceChangeDlg::kClose, BN_CLICKED), 0);
    // The view must have dropped its pointer before the next press, since a press while the window
    // exists opens nothing.
    ASSERT_TRUE(PumpUntil([this] { return View()->SourceWindow == nullptr; }));
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
    ASSERT_NE(View()->SourceWindow, nullptr);
    View()->SourceWindow->UpdateWindow();
    env.pump();
    EXPECT_TRUE(SaveWindowShot(env, View()->SourceWindow->m_hWnd, "genre_presets_cn"));
}

// A slot named by typing into the name dialog, as a user names it: the dialog's title is empty (also
// as the window manager reads it), the pointer over its edit is the text cursor, and the fifteen
// wide letters typed are stored, sent and shown whole on the slot's button; the store's transfer
// window is its picture inside its frame.
TEST_F(PresetFilesTest, ASlotNamedByTypingKeepsTheWholeNameInView)
{
    // The data unlocked (password 0), so that the view shows the button of the sound-effect popup.
    PlugBoard().Write(BlockType::System, Item::Aux16, 0, Bytes(8, 0));
    ASSERT_TRUE(StartConnected());
    LanguageFlag = 0;
    const std::string name = "WWWWWWWWWWWWWWW";
    const std::size_t from = Sent();
    // The steps below are written last one first, because each queues the next by name. They run
    // as: save dialog, press on the slot, look at the name dialog, type, check the slot, close.
    // They capture these locals by reference, which holds because ClickPopup does not return
    // before the dialog has closed.
    HWND dialog = nullptr, names = nullptr;
    // A failed ASSERT leaves just its own callback, so these flags tell the test body that the
    // steps ran to their end.
    bool named = false, shown = false;
    // Once the name dialog is gone, the slot's caption, drawn without the pointer on it, shows the
    // picture at rest at both ends of the button.
    const std::function<void()> checkSlot = [&] {
        EXPECT_FALSE(::IsWindow(names)) << "the name dialog is gone";
        CWnd* slot = CWnd::FromHandle(::GetDlgItem(dialog, CSourceSaveDlg::kFirstSlot));
        CString caption;
        slot->GetWindowText(caption);
        EXPECT_EQ(caption.str(), name);
        // Takes the pointer off the button, which would otherwise be drawn in its hover look. The
        // drawing waits for the next idle time so that the move has been handled by then.
        env.mouseMove(dialog, {2, 2});
        env.whenIdle([&, slot] {
            slot->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            const QImage drawn = env.snapshot(slot->m_hWnd), picture = testsupport::SkinPicture(463);
            ASSERT_EQ(drawn.size(), picture.size());
            // Compares the three outermost columns on either side with the bare button picture; a
            // letter reaching the edge would differ there. The mask drops the alpha byte.
            for (int x : {0, 1, 2, picture.width() - 3, picture.width() - 2, picture.width() - 1})
                for (int y = 0; y < picture.height(); ++y)
                    ASSERT_EQ(drawn.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << "the name reaches column " << x;
            shown = true;
            // Ends the modal loop, so that ClickPopup in the test body can return.
            env.requestClose(dialog);
        });
    };
    // The text cursor over the edit; the name typed and taken with Enter.
    const std::function<void()> typeName = [&] {
        EXPECT_EQ(ui::CursorShape(::GetCursor()), static_cast<int>(Qt::IBeamCursor)) << "over the edit";
        EXPECT_EQ(ui::HostWidgetOf(names)->cursor().shape(), Qt::IBeamCursor);
        const HWND edit = ::GetDlgItem(names, 2412);
        env.click(edit, {6, 6});
        // The edit comes up filled with the slot's caption. Selecting it all makes the typed name
        // replace that text instead of being added to it.
        SelectAllKeys();
        TypeKeys(name);
        env.pressKey(Qt::Key_Return);
        named = true;
        env.whenIdle(checkSlot);
    };
    // The name dialog has no title, also where the window manager reads it.
    const std::function<void()> lookAtNameDialog = [&] {
        names = ::GetActiveWindow();
        ASSERT_NE(names, nullptr);
        // If the press had opened nothing, the active window would still be the save dialog.
        ASSERT_NE(names, dialog) << "the name dialog came up";
        CString title;
        CWnd::FromHandle(names)->GetWindowText(title);
        EXPECT_EQ(title.str(), "");
        // The property exists on a real X server only, so the check is left out elsewhere.
        if (ui::test::UiTestEnv::realX()) {
            // "_NET_WM_NAME(UTF8_STRING) = " and the name, quoted when there is one.
            const QString property = QString::fromStdString(
                testsupport::x11::XDisplay(QProcessEnvironment::systemEnvironment())
                    .xprop(std::to_string(ui::HostWidgetOf(names)->winId()), "_NET_WM_NAME"));
            // xprop prints no " = " for a property that is not set, so the title must be present
            // and empty, not missing.
            ASSERT_TRUE(property.contains(" = ")) << property.toStdString();
            const QString value = property.section(" = ", 1).trimmed();
            EXPECT_TRUE(value.isEmpty() || value == "\"\"") << "the window manager reads " << property.toStdString();
        }
        const HWND edit = ::GetDlgItem(names, 2412);
        ASSERT_NE(edit, nullptr);
        // The pointer moves first and the cursor is read at the next idle time, once the edit has
        // had its say on the shape.
        env.mouseMove(edit, {6, 6});
        env.whenIdle(typeName);
    };
    // Queued before the popup click, which blocks until the save dialog ends.
    env.whenIdle([&] {
        dialog = ::GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        // Here the press comes first and the step is queued after it, so Press must return before
        // the name dialog closes. The Click helper would block at this point.
        Press(*CWnd::FromHandle(dialog), CSourceSaveDlg::kFirstSlot);
        env.whenIdle(lookAtNameDialog);
    });
    ClickPopup(3415, 32827);  // "Source Save" of the English menu
    EXPECT_TRUE(named);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    const auto sent = RequestsFrom(from);
    ASSERT_EQ(sent.size(), 13u) << "the name, then the twelve outputs";
    ASSERT_GE(sent[0].data.size(), 15u);
    EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.begin() + 15), name);
    ASSERT_NE(BusyPopup, nullptr);
    CRect client;
    BusyPopup->GetClientRect(&client);
    const QImage transfer = testsupport::SkinPicture(CDisplayDlg::kBackground);
    // The client area has exactly the size of the background picture, so nothing is cut off and no
    // bare margin is left.
    EXPECT_EQ(client.Size(), CSize(transfer.width(), transfer.height())) << "the transfer window is its picture";
}

// Needs no application, as the function works on its arguments alone: it returns how many bytes of
// a GBK text fit a limit without splitting a two-byte character.
TEST(PresetNameDialog, CopiesNeverCutACharacterNorPassTheBuffer)
{
    struct Case {
        std::string gbk;
        std::size_t fits;
    };
    const std::string zhong = CString("中").ToGbk();
    // With a limit of 19, 25 letters are cut to 19. After 18 letters a two-byte character would
    // end at 20, so it is dropped whole and 18 remain; after 17 it ends at 19 and fits.
    for (const Case& c : {Case{"abc", 3}, Case{std::string(25, 'a'), 19}, Case{std::string(18, 'a') + zhong, 18},
                          Case{std::string(17, 'a') + zhong, 19}})
        EXPECT_EQ(CInputSourceNameDlg::FittingGbkBytes(c.gbk, 19), c.fits);
}

// Runs without a connected board, so the dialogs must come up and show their default slot names
// offline.
TEST_F(PresetFilesTest, DialogPicturesInBothLanguages)
{
    ASSERT_TRUE(Start());
    for (int language : {1, 0}) {
        LanguageFlag = language;
        const std::string suffix = language ? "_cn" : "_en";
        for (UINT command : {32771u, 32772u}) {
            Command(command, [this, command, suffix](CWnd& dialog) {
                dialog.UpdateWindow();
                env.pump();
                CString title;
                dialog.GetWindowText(title);
                const bool load = command == 32771u;
                EXPECT_EQ(title.str(), LanguageFlag ? (load ? "音效调用" : "音效保存") : (load ? "Source Load" : "Source Save"));
                CString caption;
                dialog.GetDlgItem(load ? CSourceLoadDlg::kFirstSlot : CSourceSaveDlg::kFirstSlot)->GetWindowText(caption);
                EXPECT_EQ(caption.str(), LanguageFlag ? "音效1" : "Source1");
                EXPECT_TRUE(SaveWindowShot(env, dialog.m_hWnd, (load ? "source_load" : "source_save") + suffix));
                if (!load) {
                    // The name dialog is reached through a slot of the save dialog, so it is
                    // pictured there. This is queued before the click below, which blocks until
                    // the Cancel.
                    env.whenIdle([this, suffix] {
                        CWnd* names = CWnd::FromHandle(::GetActiveWindow());
                        names->UpdateWindow();
                        env.pump();
                        CString text;
                        names->GetDlgItem(2412)->GetWindowText(text);
                        // The edit is offered the slot's present caption as the name to start
                        // from.
                        EXPECT_EQ(text.str(), LanguageFlag ? "音效1" : "Source1");
                        EXPECT_TRUE(SaveWindowShot(env, names->m_hWnd, "preset_name" + suffix));
                        names->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    });
                    Click(dialog, CSourceSaveDlg::kFirstSlot);
                    CString after;
                    dialog.GetDlgItem(CSourceSaveDlg::kFirstSlot)->GetWindowText(after);
                    EXPECT_EQ(after.str(), LanguageFlag ? "音效1" : "Source1") << "cancel changes nothing";
                }
                Close(dialog);
            });
        }
    }
}

} // namespace
