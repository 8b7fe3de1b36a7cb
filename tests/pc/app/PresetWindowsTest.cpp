// The preset group manager (button 8801) through the real InitInstance against the simulated board:
// its list and keys, what it stores, recalls and clears, its name rules, its file commands and its
// pictures; which preset commands act while the device's data are not read back; the genre
// window's drag.
#include "ProgramDlg.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"

#include "AppTestBase.h"
#include "WindowShot.h"

#include "ControlGlobals.h"
#include "ControlMessages.h"
#include "FailureReport.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "TarselDocModel.h"
#include "UsbDspBoard.h"
#include "UsbLink.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::BoardRequest;
using testsupport::Bytes;
using Board = testsupport::UsbDspBoard;

// Size of all twelve output blocks taken together. It is used both to read a slot's outputs back
// from the board and to compare them with the outputs of CurrentPreset, so those comparisons need
// both sides to have the same byte layout.
constexpr int kOutputsBytes = 12 * Board::kOutputBytes;

// Returns the window text as a std::string, so that a failed comparison prints it readably next to
// the literal.
std::string TextOf(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text.str();
}

// Writes a name straight into the model, under its lock, and sends nothing to the board. Groups
// count from 1 and the array from 0, so group 4 is StoredPresets[3]. The field is zeroed first
// because memcpy copies no terminator; a name of up to 15 bytes therefore stays terminated, and ""
// leaves sixteen zeros.
void SetName(int group, const char* gbk)
{
    CSingleLock lock(&ModelLock, TRUE);
    std::memset(StoredPresets[group - 1].name, 0, 16);
    std::memcpy(StoredPresets[group - 1].name, gbk, std::strlen(gbk));
}

// The length is bounded by the 16 bytes of the field, so a full field without a terminating zero
// is not read past its end.
std::string GbkName(const char* field) { return CString::FromGbk(field, strnlen(field, 16)).str(); }

class PresetWindowsTest : public testsupport::AppTestBase {
protected:
    // The language flags are globals that outlive the test, so a test that ends in English must
    // not pass that on to the next one.
    ~PresetWindowsTest() override
    {
        LanguageFlag = 1;
        LanguageMirror = 1;
    }

    // Sets both flags together so that they agree: 1 gives the Chinese texts and 0 the English
    // ones.
    void SetLanguage(int language)
    {
        LanguageFlag = language;
        LanguageMirror = language;
    }

    // Opens the manager by its button's command and runs `step` inside it (`manager` points to
    // it meanwhile); the steps close it.
    void OpenManager(std::function<void()> step)
    {
        // The step has to be queued before the command is sent, because the manager runs modally
        // inside SendMessage and no later line of this function is reached until it closes.
        env.whenIdle([this, step] {
            ASSERT_NE(ActiveProgramWnd, nullptr) << "no manager came up";
            ASSERT_EQ(ActiveProgramWnd->m_hWnd, ::GetActiveWindow());
            manager = static_cast<CProgramDlg*>(ActiveProgramWnd);
            step();
        });
        // Returns only when the step, or one that it queued in turn, has closed the manager.
        // Callers can therefore check the results right after OpenManager, and their steps may
        // refer to locals of the test body.
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(8801, BN_CLICKED), 0);
        manager = nullptr;
        EXPECT_EQ(ActiveProgramWnd, nullptr) << "the view forgets the closed manager";
    }
    // Runs `step` inside the modal dialog a command of the view opens; the step closes it.
    void Command(UINT id, std::function<void(CWnd& dialog)> step)
    {
        // Queued ahead of the command for the same reason as in OpenManager: the modal dialog
        // keeps SendMessage from returning.
        env.whenIdle([this, step] {
            // No global points to these dialogs, so the active window is taken, and the check
            // against the main window catches a command that opened nothing.
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->m_hWnd, Main()->m_hWnd) << "no dialog came up";
            step(*dialog);
        });
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    // The genre window, opened by its button's command.
    CSourceChangeDlg* GenreWindow()
    {
        // A window that is already open is used again. Unlike the manager it does not hold up
        // SendMessage, so it can be returned to the caller while open.
        if (!View()->SourceWindow) View()->SendMessage(WM_COMMAND, MAKEWPARAM(8805, BN_CLICKED), 0);
        env.pump();
        return View()->SourceWindow;
    }
    // A genre button's menu answered with `command`.
    void GenreCommand(UINT command)
    {
        CSourceChangeDlg* window = GenreWindow();
        ASSERT_NE(window, nullptr);
        // The command is captured by value because the driver keeps this function after
        // GenreCommand has returned.
        drivers->popupMenu = [command](const ui::PopupMenuRequest&) { return command; };
        // Each genre button owns three consecutive menu commands, so the offset divided by 3 gives
        // the button. Offsets 9, 10 and 11 all give 3, the fourth button, which is why the genre
        // cases below expect slot 4.
        const UINT button = CSourceChangeDlg::kPop + (command - CSourceChangeDlg::kFirstMenuCommand) / 3;
        window->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                            reinterpret_cast<LPARAM>(window->GetDlgItem(static_cast<int>(button))->m_hWnd));
        env.pump();
    }
    // The next step of a modal run, once the input given so far has been handled.
    void Then(std::function<void()> step) { env.whenIdle(std::move(step)); }
    // Inside a modal run: `then` once `done` holds (the link works in real time).
    void WaitThen(std::function<bool()> done, std::function<void()> then,
                  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() +
                                                                   std::chrono::seconds(60))
    {
        // Polls by queuing itself again instead of looping, so that the dialog's messages are
        // handled between two looks at the condition.
        env.whenIdle([this, done, then, deadline] {
            if (done() || std::chrono::steady_clock::now() > deadline) {
                // After the deadline the failure is recorded but the next step still runs, since
                // that step closes the dialog; without it the modal run would never end.
                EXPECT_TRUE(done()) << "waited in vain";
                then();
                return;
            }
            // The pause leaves real time for the link to work, as advancing the simulated clock
            // would not move it on.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The deadline is handed on unchanged. Left to its default it would be set anew, 60
            // seconds ahead, in each round and would never be reached.
            WaitThen(done, then, deadline);
        });
    }
    // Sends the command straight to the dialog without any mouse input. The handler has finished
    // when this returns, so its effects can be checked on the next line, and the command arrives
    // even if the button is disabled.
    static void Click(CWnd& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(static_cast<int>(id))->m_hWnd));
    }
    // Ends the modal run, which lets the SendMessage that opened the dialog return. The cast is
    // unchecked, so the window passed in must be a CDialog.
    static void Close(CWnd& dialog) { static_cast<CDialog&>(dialog).EndDialog(IDCANCEL); }
    // A real click in the middle of a list row.
    void ClickRow(CProgramDlg& dialog, int row)
    {
        // Rows count from 0, so group 4 is row 3.
        CRect r;
        ASSERT_TRUE(dialog.m_groups.GetItemRect(row, &r, LVIR_BOUNDS));
        env.advance(600); // never a double click with the click before
        // With a number column 30 wide and a name column 176 wide, 100 pixels from the left falls
        // into the name. The click is real input, so callers look at its effect in a later step.
        env.click(dialog.m_groups.m_hWnd, {r.left + 100, r.CenterPoint().y});
    }
    // A real click on a control of the manager, inside its modal run.
    void PressIn(UINT id)
    {
        // Simulated time passes first so that two presses in a row on the same control do not
        // count as a double click.
        env.advance(600);
        Press(*manager, id);
    }
    std::string FilePath(const char* name) const { return dir.filePath(name).toStdString(); }
    // Valid only inside the modal run of OpenManager, and null outside it.
    CProgramDlg* manager = nullptr;
    // Texts the model and the link report (name length, no connection), beside the message boxes.
    ScopedFailureReporter reports{[this](const CString& text) { messages.push_back(text.str()); }};
};

// ---------------------------------------------------------------- the manager

TEST_F(PresetWindowsTest, ManagerOpensOnTheGroupNamesInBothLanguages)
{
    ASSERT_TRUE(StartConnected());
    // Start from empty names so that the list depends only on the names set here and not on what
    // the board delivered.
    for (int g = 1; g <= 6; ++g) SetName(g, "");
    SetName(2, "Vocal");
    // Thirteen letters and two spaces; the list and the name field are both expected to show it
    // without the spaces.
    SetName(5, "ABCDEFGHIJKLM  "); // as the device reports a name
    SetName(6, "\xD6\xD0\xCE\xC4"); // 中文
    for (int language : {1, 0}) {
        SetLanguage(language);
        // Shows that the step really ran; otherwise a manager that never became idle could pass
        // with none of the checks below made.
        bool ran = false;
        OpenManager([&] {
            ran = true;
            CRect window;
            manager->GetWindowRect(&window);
            EXPECT_EQ(window.Width(), 505);
            EXPECT_EQ(window.Height(), 348);
            EXPECT_EQ(TextOf(*manager), language ? "存储" : "Store");
            ASSERT_EQ(manager->m_groups.GetItemCount(), 6);
            const char* names[6] = {"", "Vocal", "", "", "ABCDEFGHIJKLM", "中文"};
            for (int g = 1; g <= 6; ++g) {
                EXPECT_EQ(manager->m_groups.GetItemText(g - 1, 0).str(), std::to_string(g));
                EXPECT_EQ(manager->m_groups.GetItemText(g - 1, 1).str(), names[g - 1]) << "group " << g;
            }
            LVCOLUMN column{};
            char title[32] = {};
            // GetColumn fills in only the members named in the mask, and the text needs a buffer
            // supplied by the caller.
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = title;
            column.cchTextMax = sizeof title;
            ASSERT_TRUE(manager->m_groups.GetColumn(1, &column));
            EXPECT_STREQ(title, language ? "组名" : "Name");
            EXPECT_EQ(column.cx, 176);
            EXPECT_EQ(manager->m_groups.GetColumnWidth(0), 30);
            EXPECT_EQ(manager->m_groups.GetTextColor(), RGB(0, 0, 255));
            EXPECT_EQ(manager->m_groups.GetBkColor(), RGB(247, 247, 255));
            // Group 1 is current; the device radios open on recall.
            EXPECT_EQ(manager->CurrentGroup(), 1);
            EXPECT_EQ(TextOf(manager->m_groupNumber), "1");
            EXPECT_EQ(manager->m_deviceRecallMode.GetCheck(), BST_CHECKED);
            EXPECT_TRUE(manager->m_recallGroup.IsWindowVisible());
            EXPECT_FALSE(manager->m_storeGroup.IsWindowVisible());
            EXPECT_EQ(TextOf(manager->m_recallGroup), language ? "调用" : "UpLoad");
            EXPECT_EQ(manager->m_computerRecallAll.GetCheck(), BST_CHECKED);
            EXPECT_EQ(manager->m_computerStoreAll.GetCheck(), BST_CHECKED);
            // All four are enabled because the connected device's data have been read back; the
            // test with DataSynced cleared expects the same controls to be disabled.
            for (CWnd* w : std::initializer_list<CWnd*>{&manager->m_recallGroup, &manager->m_clearGroup,
                                                        &manager->m_storeGroup, &manager->m_name})
                EXPECT_TRUE(w->IsWindowEnabled());
            if (language) {
                EXPECT_EQ(TextOf(manager->m_computerRecallAll), "从电脑调用所有组数据");
                EXPECT_EQ(TextOf(manager->m_deviceStoreMode), "存储单组数据到设备");
                EXPECT_EQ(manager->m_computerFrame.GetText().str(), "电脑程序");
                EXPECT_EQ(TextOf(manager->m_clearGroup), "删除");
                EXPECT_EQ(TextOf(manager->m_nameLabel), "组名：");
            }
            // A click on group 5 shows its name; the pictures show group 5 in store mode.
            ClickRow(*manager, 4);
            // This step runs after the enclosing lambda has returned. It may refer to locals of
            // the test body, but not to those of the enclosing lambda, such as window or column.
            Then([&, language] {
                EXPECT_EQ(manager->CurrentGroup(), 5);
                EXPECT_EQ(TextOf(manager->m_name), "ABCDEFGHIJKLM");
                PressIn(CProgramDlg::kDeviceStoreMode);
                Then([&, language] {
                    EXPECT_TRUE(manager->m_storeGroup.IsWindowVisible());
                    EXPECT_FALSE(manager->m_recallGroup.IsWindowVisible());
                    // Paints what is still pending, so that the picture shows store mode and not
                    // the state before the press.
                    manager->UpdateWindow();
                    EXPECT_TRUE(SaveWindowShot(env, manager->m_hWnd, language ? "preset_group_cn" : "preset_group_en"));
                    env.requestClose(manager->m_hWnd); // the close box is the way out
                });
            });
        });
        EXPECT_TRUE(ran);
    }
}

// The steps are nested because input is only queued: each key or click must be handled before its
// effect can be checked, and the manager stays open until the innermost step closes it.
TEST_F(PresetWindowsTest, ManagerGroupFollowsClicksAndArrowKeysAndNoKeyClosesIt)
{
    ASSERT_TRUE(StartConnected());
    for (int g = 1; g <= 6; ++g) SetName(g, "");
    SetName(3, "Rock");
    SetName(6, "Last");
    OpenManager([&] {
        // The arrow keys go to the window that has the focus, so the list must have it before each
        // of them.
        manager->m_groups.SetFocus();
        env.pressKey(Qt::Key_Up); // on row 1: stays
        Then([&] {
            EXPECT_EQ(manager->CurrentGroup(), 1);
            env.pressKey(Qt::Key_Down);
            // Two presses lead from group 1 to group 3, so each key moves exactly one row.
            env.pressKey(Qt::Key_Down);
            Then([&] {
                EXPECT_EQ(manager->CurrentGroup(), 3);
                EXPECT_EQ(TextOf(manager->m_name), "Rock");
                EXPECT_EQ(TextOf(manager->m_groupNumber), "3");
                ClickRow(*manager, 5);
                Then([&] {
                    EXPECT_EQ(manager->CurrentGroup(), 6);
                    manager->m_groups.SetFocus();
                    env.pressKey(Qt::Key_Down); // on row 6: stays
                    env.pressKey(Qt::Key_A, "a"); // other keys change nothing
                    Then([&] {
                        EXPECT_EQ(manager->CurrentGroup(), 6);
                        EXPECT_EQ(TextOf(manager->m_name), "Last");
                        // Store mode with group 6 current leaves the name read-only.
                        PressIn(CProgramDlg::kDeviceStoreMode);
                        Then([&] {
                            // The style bit is read because a read-only edit control still counts
                            // as enabled.
                            EXPECT_TRUE(manager->m_name.GetStyle() & ES_READONLY);
                            manager->m_groups.SetFocus();
                            env.pressKey(Qt::Key_Up);
                            Then([&] {
                                EXPECT_EQ(manager->CurrentGroup(), 5);
                                // Store mode is already chosen here. Pressing it again with group
                                // 5 current is what must open the name for typing and move the
                                // focus to it.
                                PressIn(CProgramDlg::kDeviceStoreMode);
                                Then([&] {
                                    EXPECT_FALSE(manager->m_name.GetStyle() & ES_READONLY);
                                    EXPECT_EQ(::GetFocus(), manager->m_name.m_hWnd) << "store mode focuses the name";
                                    // A Chinese character typed into the name is refused.
                                    manager->m_name.SetWindowText("");
                                    env.pressKey(Qt::Key_B, "B");
                                    // Committed text arrives as input method text and not as a key
                                    // press, so it tests another way in than the letters around
                                    // it. Of B, the character and x, only "Bx" may remain.
                                    env.commitText(QString::fromUtf8("中"));
                                    env.pressKey(Qt::Key_X, "x");
                                    env.pressKey(Qt::Key_Return);
                                    env.pressKey(Qt::Key_Escape);
                                    Then([&] {
                                        EXPECT_EQ(TextOf(manager->m_name), "Bx");
                                        EXPECT_TRUE(::IsWindow(manager->m_hWnd)) << "Enter and Escape close nothing";
                                        // Recall mode makes the name read-only again.
                                        PressIn(CProgramDlg::kDeviceRecallMode);
                                        Then([&] {
                                            EXPECT_TRUE(manager->m_name.GetStyle() & ES_READONLY);
                                            // The typed "Bx" was never stored, so the field goes
                                            // back to the name of group 5, which is empty.
                                            EXPECT_EQ(TextOf(manager->m_name), "");
                                            Close(*manager);
                                        });
                                    });
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    // The refused character must not raise a message either.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PresetWindowsTest, ManagerStoresTheNameThenTheTwelveBlocksWhileTheTransferWindowHoldsIt)
{
    ASSERT_TRUE(StartConnected());
    SetLanguage(0);
    // Remembers how many requests the board has received so far, so that RequestsFrom returns only
    // those caused by the store and not those of connecting.
    const std::size_t from = Sent();
    OpenManager([&] {
        ClickRow(*manager, 3);
        Then([&] {
            PressIn(CProgramDlg::kDeviceStoreMode);
            Then([&] {
                manager->m_name.SetWindowText("Bass");
                // Sent directly and not pressed, so that the next lines see the manager while the
                // transfer is still holding it.
                Click(*manager, CProgramDlg::kStoreGroup);
                EXPECT_FALSE(manager->IsWindowEnabled()) << "the transfer window holds the manager";
                EXPECT_TRUE(View()->IsWindowEnabled());
                EXPECT_EQ(manager->m_groups.GetItemText(3, 1).str(), "Bass");
                // Waits for both the end of the transfer and the release of the manager, so that a
                // transfer which leaves the manager disabled is noticed.
                WaitThen([&] { return BulkTransferActive.load() == 0 && manager->IsWindowEnabled(); },
                         [&] { Close(*manager); });
            });
        });
    });
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    const auto sent = RequestsFrom(from);
    // One request for the name and twelve for the output blocks.
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent[0].type, Board::kWrite);
    EXPECT_EQ(sent[0].block, BlockType::System);
    EXPECT_EQ(sent[0].channel, Item::PresetName);
    EXPECT_EQ(sent[0].slot, 4);
    // The name travels as a fixed field of 16 bytes: four letters followed by twelve zeros.
    Bytes name(16, 0);
    std::memcpy(name.data(), "Bass", 4);
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 16), name);
    // The blocks must arrive in channel order, 0 to 11, all addressed to slot 4.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(sent[1 + c].type, Board::kWrite);
        EXPECT_EQ(sent[1 + c].block, BlockType::Output);
        EXPECT_EQ(sent[1 + c].slot, 4);
        EXPECT_EQ(sent[1 + c].channel, c);
    }
    EXPECT_EQ(TextOf(View()->m_fontEdit), "Bass");
    CSingleLock lock(&ModelLock, TRUE);
    EXPECT_STREQ(StoredPresets[3].name, "Bass");
    EXPECT_STREQ(CurrentPreset.name, "Bass");
    // What slot 4 holds afterwards must be the working preset byte for byte, so the store takes
    // its data from CurrentPreset.
    EXPECT_EQ(0, std::memcmp(plugged->board.PresetBytes(4, Board::kOutputsAt, kOutputsBytes).data(),
                             CurrentPreset.outputs, kOutputsBytes));
}

TEST_F(PresetWindowsTest, ManagerNameRules)
{
    // One name typed for group 1 and what must come of it. The limit is 15 bytes in the device's
    // encoding, where a Chinese character takes two: seven characters and a letter make 7 * 2 + 1
    // = 15 and just fit.
    struct Case {
        const char* typed;
        bool stored;
        const char* message; // null: none
        const char* editAfter;
    };
    const Case cases[] = {
        {"", false, "The name can not be empty!", ""},
        {"   ", false, "The name can not be all spaces!", ""},
        {"NOPQRSTUVWXYZAB", true, nullptr, "NOPQRSTUVWXYZAB"},           // 15 bytes
        {"NOPQRSTUVWXYZABC", false, "char Len error!", "NOPQRSTUVWXYZABC"}, // 16 bytes
        {"ABCDEFGHIJKLMXY", false, "Have been the same name!", ""},       // group 5's first 13 bytes
        {"ABCDEFGHIJKL", true, nullptr, "ABCDEFGHIJKL"},                 // 12 of them differ
        {"Bass", false, "Have been the same name!", ""},                  // group 6 is Bass
        {"中文名字测试组A", true, nullptr, "中文名字测试组A"},           // seven characters and a letter
    };
    ASSERT_TRUE(StartConnected());
    SetLanguage(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // Each case starts from the same names, since a name stored by an earlier case could
        // otherwise count as a duplicate in a later one.
        for (int g = 1; g <= 6; ++g) SetName(g, "");
        SetName(1, "Old");
        SetName(5, "ABCDEFGHIJKLM  ");
        SetName(6, "Bass");
        const std::size_t from = Sent();
        OpenManager([&] {
            PressIn(CProgramDlg::kDeviceStoreMode);
            Then([&] {
                manager->m_name.SetWindowText(c.typed);
                Click(*manager, CProgramDlg::kStoreGroup);
                // A name that is too long stays in the field to be shortened, while a duplicate or
                // a name of spaces is wiped from it.
                EXPECT_EQ(TextOf(manager->m_name), c.editAfter);
                // Row 0 is the group being stored, as the manager opens on group 1. A refused name
                // must leave "Old" in the list.
                EXPECT_EQ(manager->m_groups.GetItemText(0, 1).str(), c.stored ? c.typed : "Old");
                // Closed without waiting, although the blocks of an accepted name may still be on
                // their way; the requests are counted only after BatchDone.
                Close(*manager);
            });
        });
        ASSERT_TRUE(BatchDone());
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        CSingleLock lock(&ModelLock, TRUE);
        EXPECT_EQ(GbkName(StoredPresets[0].name), c.stored ? c.typed : "Old");
        // A refused name must send nothing at all, not even the output blocks without the name.
        EXPECT_EQ(RequestsFrom(from).size(), c.stored ? 13u : 0u);
    }
}

TEST_F(PresetWindowsTest, ManagerRecallsAndClearsAGroup)
{
    ASSERT_TRUE(StartConnected());
    SetLanguage(0);
    SetName(4, "Four");
    // Slot 4 holds what the model holds; the working image then differs from it.
    View()->SendPreset(4, 1);
    // The store must be complete before the slot is read, or slot4 would hold the board's earlier
    // bytes.
    ASSERT_TRUE(BatchDone());
    const Bytes slot4 = plugged->board.PresetBytes(4, Board::kOutputsAt, kOutputsBytes);
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Flipping bits with a value other than zero changes the byte whatever it was, so the
        // comparison after the recall can only succeed if the data really came back.
        reinterpret_cast<BYTE*>(&CurrentPreset.outputs[7])[16] ^= 0x3C;
        // Eight bytes are the seven letters and the terminating zero.
        std::memcpy(CurrentPreset.name, "Working", 8);
    }
    std::size_t from = Sent();
    OpenManager([&] {
        ClickRow(*manager, 3);
        Then([&] {
            PressIn(CProgramDlg::kRecallGroup);
            WaitThen([&] { return BulkTransferActive.load() == 0 && manager->IsWindowEnabled(); },
                     [&] { Close(*manager); });
        });
    });
    ASSERT_TRUE(BatchDone());
    auto sent = RequestsFrom(from);
    // Twelve reads and nothing else: the recall asks for the output blocks but sends no separate
    // request for the name.
    ASSERT_EQ(sent.size(), 12u);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(sent[c].type, Board::kRead);
        EXPECT_EQ(sent[c].block, BlockType::Output);
        EXPECT_EQ(sent[c].slot, 4);
        EXPECT_EQ(sent[c].channel, c);
    }
    {
        CSingleLock lock(&ModelLock, TRUE);
        EXPECT_STREQ(CurrentPreset.name, "Four");
        EXPECT_EQ(0, std::memcmp(CurrentPreset.outputs, slot4.data(), kOutputsBytes));
    }
    EXPECT_EQ(DataSynced.load(), 1) << "the recall ends read back";

    // Clear: asked first; Cancel leaves the group, OK sends an empty name and keeps the data.
    from = Sent();
    // Cancel comes first because OK empties the name, after which "Four" could no longer be seen
    // to survive.
    for (int answer : {IDCANCEL, IDOK}) {
        // The answer that the next message box returns, set before the manager opens because the
        // question comes up inside the modal run.
        messageAnswer = answer;
        OpenManager([&] {
            ClickRow(*manager, 3);
            Then([&] {
                PressIn(CProgramDlg::kClearGroup);
                Then([&] {
                    EXPECT_EQ(manager->m_groups.GetItemText(3, 1).str(), answer == IDOK ? "" : "Four");
                    EXPECT_EQ(TextOf(manager->m_name), answer == IDOK ? "" : "Four");
                    Close(*manager);
                });
            });
        });
    }
    ASSERT_TRUE(BatchDone());
    // The question was asked in both rounds, once answered with Cancel and once with OK.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Are you delete this Source Data?");
    sent = RequestsFrom(from);
    // Only the round answered with OK reached the board, with a single write of sixteen zeros as
    // the name.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, Board::kWrite);
    EXPECT_EQ(sent[0].channel, Item::PresetName);
    EXPECT_EQ(sent[0].slot, 4);
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 16), Bytes(16, 0));
    // Clearing a group leaves its output blocks in the slot as they were.
    EXPECT_EQ(plugged->board.PresetBytes(4, Board::kOutputsAt, kOutputsBytes), slot4);
}

// Saving all groups to a file and loading it back, and one preset, as a user would do it with
// the manager's computer controls.
TEST_F(PresetWindowsTest, ManagerFileCommandsRoundTrip)
{
    PlugBoardWithValuesInRange(); // the files made here must load again
    ASSERT_TRUE(StartConnected());
    SetLanguage(0);
    SetName(2, "Two");
    View()->SendAllPresets(); // the board holds the names the model holds
    ASSERT_TRUE(BatchDone());
    // Given without an extension; the file is expected to appear as groups.vrel, so the store adds
    // the extension itself.
    std::string path = FilePath("groups");
    // The path is captured by reference, so assigning a new one later changes the answer of this
    // same function.
    drivers->fileDialog = [&path](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, path}; };
    const std::size_t from = Sent();
    OpenManager([&] {
        Click(*manager, CProgramDlg::kComputerStore); // all groups is the first choice
        Close(*manager);
    });
    // Saving all groups first reads them from the board and goes on after the manager has closed,
    // so the file is awaited until it has its full size.
    ASSERT_TRUE(PumpUntil([this] { return QFile(QString::fromStdString(FilePath("groups.vrel"))).size() ==
                                          kDeviceFileBytes; }));
    ASSERT_TRUE(BatchDone());
    const auto reads = RequestsFrom(from);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(reads.empty());
    for (const BoardRequest& r : reads) EXPECT_EQ(r.type, Board::kRead);

    // The names change in the model; loading the file brings them back into the list and sends them.
    SetName(2, "Changed");
    const std::size_t loadFrom = Sent();
    path = FilePath("groups.vrel");
    OpenManager([&] {
        EXPECT_EQ(manager->m_groups.GetItemText(1, 1).str(), "Changed");
        Click(*manager, CProgramDlg::kComputerRecall);
        // Checked directly after the click, so the list must be refreshed before the command
        // returns and not when the sending ends.
        EXPECT_EQ(manager->m_groups.GetItemText(1, 1).str(), "Two");
        Close(*manager);
    });
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    // Six groups of twelve output blocks alone make 72 requests; the names and the rest come on
    // top of that.
    EXPECT_GT(RequestsFrom(loadFrom).size(), 72u);
    // The name stands at the start of a slot, so its first four bytes are the three letters and
    // the terminating zero.
    EXPECT_EQ(plugged->board.PresetBytes(2, 0, 4), (Bytes{'T', 'w', 'o', 0}));

    // One group: the working preset to a *.dsps file and back.
    path = FilePath("one");
    OpenManager([&] {
        PressIn(CProgramDlg::kComputerStoreOne);
        Then([&] {
            Click(*manager, CProgramDlg::kComputerStore);
            Close(*manager);
        });
    });
    // One preset comes from the working image in memory and needs no reading from the board, so
    // the file must be complete as soon as the manager has closed.
    ASSERT_EQ(QFile(QString::fromStdString(FilePath("one.dsps"))).size(), kPresetFileBytes);
    Bytes first;
    {
        CSingleLock lock(&ModelLock, TRUE);
        first.assign(reinterpret_cast<const BYTE*>(CurrentPreset.outputs),
                     reinterpret_cast<const BYTE*>(CurrentPreset.outputs) + kOutputsBytes);
        // The working image is changed after the copy was taken, so only a real load from the file
        // can bring the first bytes back.
        reinterpret_cast<BYTE*>(&CurrentPreset.outputs[2])[50] ^= 0x5A;
    }
    path = FilePath("one.dsps");
    OpenManager([&] {
        PressIn(CProgramDlg::kComputerRecallOne);
        Then([&] {
            Click(*manager, CProgramDlg::kComputerRecall);
            Close(*manager);
        });
    });
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    // Slot 0 of the board is the working preset, so the load must also have been sent there and
    // not only have changed the model.
    EXPECT_EQ(plugged->board.PresetBytes(0, Board::kOutputsAt, kOutputsBytes), first);
}

// ---------------------------------------------------------------- before the data are read back

// Which preset commands act while DataSynced is clear (a bulk read runs or failed): the slot
// dialogs' slot click, the genre window's read and every clear wait for the read-back; the slot
// menus' load and store, the genre store and the file loads act at once.
TEST_F(PresetWindowsTest, PresetCommandsWhileTheDataAreNotReadBack)
{
    PlugBoardWithValuesInRange(); // the files made here must load again
    ASSERT_TRUE(StartConnected());
    SetLanguage(0);
    const std::string presetFile = FilePath("working.dsps");
    // Written before the first case, as the last one loads it.
    ASSERT_EQ(View()->WritePresetFile(presetFile.c_str(), "working"), 1);
    // Slot menus of the load dialog, answered with `command`, on slot 4.
    auto slotMenu = [this](UINT command) {
        // Answers any menu that opens with this command, so the menu needs no mouse input.
        drivers->popupMenu = [command](const ui::PopupMenuRequest&) { return command; };
        Command(32771, [this](CWnd& dialog) {
            // The message carries the slot number, counted from 1.
            dialog.SendMessage(WM_SLOT_BUTTON_MENU, 4, 0);
            env.pump();
            Close(dialog);
        });
    };
    // Checks that the manager disables the button and the name, and then sends the command all the
    // same: the command must refuse to act by itself and not rely on the disabled button.
    auto managerButton = [this](UINT button, bool enabled) {
        OpenManager([this, button, enabled] {
            EXPECT_EQ(manager->GetDlgItem(static_cast<int>(button))->IsWindowEnabled() != FALSE, enabled);
            EXPECT_EQ(manager->m_name.IsWindowEnabled() != FALSE, enabled);
            // The command as a keyboard or a stale click could still bring it.
            Click(*manager, button);
            Close(*manager);
        });
    };
    // One command issued with DataSynced clear. The slot is compared only if requests were sent,
    // so in rows with 0 frames its value has no meaning.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::size_t frames; // requests the board receives
        int slot;           // of the first of them
        bool asked;         // the delete question came up
    };
    const Case cases[] = {
        {"load dialog: slot button",
         [&] {
             Command(32771, [](CWnd& dialog) {
                 // The slot buttons have consecutive ids, so the first one plus 3 is slot 4.
                 Click(dialog, CSourceLoadDlg::kFirstSlot + 3);
                 Close(dialog);
             });
         },
         0, 0, false},
        {"slot menu: load", [&] { slotMenu(CSourceSlotDlg::kMenuLoad); }, 12, 4, false},
        {"slot menu: delete", [&] { slotMenu(CSourceSlotDlg::kMenuDelete); }, 0, 0, true},
        {"save dialog: slot button (store under a name)",
         [&] {
             Command(32772, [this](CWnd& dialog) {
                 // The slot button opens a second modal dialog that asks for the name, so the step
                 // answering it must be queued before the click, which returns only after that
                 // dialog has closed.
                 env.whenIdle([] {
                     CWnd* names = CWnd::FromHandle(::GetActiveWindow());
                     names->GetDlgItem(2412)->SetWindowText("Gate");
                     names->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                 });
                 Click(dialog, CSourceSaveDlg::kFirstSlot + 3);
                 Close(dialog);
             });
         },
         13, 4, false},
        {"genre window: read", [&] { GenreCommand(CSourceChangeDlg::kFirstMenuCommand + 9); }, 0, 0, false},
        {"genre window: store", [&] { GenreCommand(CSourceChangeDlg::kFirstMenuCommand + 10); }, 13, 4, false},
        {"genre window: clear", [&] { GenreCommand(CSourceChangeDlg::kFirstMenuCommand + 11); }, 0, 0, true},
        {"manager: recall", [&] { managerButton(CProgramDlg::kRecallGroup, false); }, 0, 0, false},
        {"manager: clear", [&] { managerButton(CProgramDlg::kClearGroup, false); }, 0, 0, true},
        {"manager: store", [&] {
             OpenManager([this] {
                 EXPECT_FALSE(manager->m_storeGroup.IsWindowEnabled());
                 Close(*manager);
             });
         }, 0, 0, false},
        {"preset file load", [&] { EXPECT_EQ(View()->ImportPresetFile(presetFile.c_str(), "working"), 1); }, 37, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case must be finished first, so that none of its requests is counted here
        // and nothing still running sets DataSynced again.
        ASSERT_TRUE(BatchDone());
        messages.clear();
        // Cleared anew for each case, because a command may set it again; a recall, for example,
        // ends with it set.
        DataSynced = 0;
        const std::size_t from = Sent();
        c.act();
        ASSERT_TRUE(BatchDone());
        const auto sent = RequestsFrom(from);
        // A delete shows that asking and acting are separate: its question comes up once, yet no
        // request may reach the board.
        ASSERT_EQ(sent.size(), c.frames);
        if (!sent.empty()) EXPECT_EQ(sent[0].slot, c.slot);
        EXPECT_EQ(messages.size(), c.asked ? 1u : 0u);
        if (c.asked && !messages.empty()) EXPECT_EQ(messages[0], "Are you delete this Source Data?");
    }
}

// ---------------------------------------------------------------- genre window

TEST_F(PresetWindowsTest, GenreWindowDragsByItsTitleStripOnly)
{
    // The window is dragged by real mouse input, first from inside the strip and then from two
    // points below it.
    ASSERT_TRUE(StartConnected());
    CSourceChangeDlg* window = GenreWindow();
    ASSERT_NE(window, nullptr);
    CRect before;
    window->GetWindowRect(&before);
    // The top 30 pixels, clear of the close button.
    env.mouseDown(window->m_hWnd, {60, 12});
    // The pointer moves by 40 and 25, which is exactly the shift expected below. It ends at y 37,
    // outside the strip, so only the press has to lie within it.
    env.mouseMove(window->m_hWnd, {100, 37});
    env.mouseUp(window->m_hWnd, {100, 37});
    env.pump();
    CRect after;
    window->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(40, 25));
    // A drag moves the window and must not resize it.
    EXPECT_EQ(after.Size(), before.Size());
    // Below the strip, on the picture between the buttons, nothing moves.
    for (POINT below : {POINT{60, 31}, POINT{20, 130}}) {
        // Keeps each press apart from the one before, so that it is not taken as a double click.
        env.advance(600);
        env.mouseDown(window->m_hWnd, below);
        // A move this large would show clearly if the press at y 31, just below the strip, had
        // started a drag.
        env.mouseMove(window->m_hWnd, {below.x + 50, below.y + 40});
        env.mouseUp(window->m_hWnd, {below.x + 50, below.y + 40});
        env.pump();
        CRect still;
        window->GetWindowRect(&still);
        // Compared with the position after the first drag, as the window is not put back in
        // between.
        EXPECT_EQ(still, after) << below.x << ", " << below.y;
    }
    EXPECT_EQ(View()->SourceWindow, window) << "a drag keeps the window open";
}

} // namespace
