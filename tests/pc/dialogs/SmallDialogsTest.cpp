// The small modal dialogs on their own: the data-lock password dialog against typed numbers and the
// master code of a temporary settings file, the About box, the channel link choice, the whole-car
// link, the help and version dialog and the custom audio sources, each with its result table, its
// keys and screenshots in both languages.
#include "AboutSoftDlg.h"
#include "All_Link_Dlg.h"
#include "CVersionDlg.h"
#include "ChLinkDialog.h"
#include "Encrypt.h"
#include "Sourcedialong.h"

#include "AppGlobals.h"
#include "FontStatic.h"
#include "ParameterImage.h"
#include "SettingsStore.h"
#include "UiTestEnv.h"

#include "dialogs/ModalDrivers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* Lang(int language) { return language ? "zh" : "en"; }

// Each test runs with English texts, a settings file of its own and message boxes that are
// recorded instead of shown. The dialogs read and write program globals, so the fixture copies
// what its tests overwrite and puts it back afterwards.
class SmallDialogTest : public ::testing::Test {
protected:
    SmallDialogTest()
    {
        // SetMasterCode writes to this same path. The variable has to name it before a dialog
        // opens, so that the dialog and the test look at one file and the settings of the machine
        // stay out of it.
        settingsFile = dir.filePath("settings.ini").toStdString();
        setenv("TESSARO_SETTINGS", settingsFile.c_str(), 1);
        // Answers at once with IDOK, so a message box cannot stop a test, and keeps the texts in
        // the order they came up.
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        };
        savedInfo = DeviceInfo;
        savedSources = SystemBlock[kSysSourceEnable];
        LanguageFlag = 0;
    }
    // The two records go back to their copies, but the language is set to 1 whatever it was
    // before. SystemLcid is not handled here, so the test that changes it resets it itself. The
    // body runs before the members are destroyed, so the variable is gone before the temporary
    // directory is.
    ~SmallDialogTest() override
    {
        DeviceInfo = savedInfo;
        SystemBlock[kSysSourceEnable] = savedSources;
        LanguageFlag = 1;
        unsetenv("TESSARO_SETTINGS");
    }

    // Writes the code the next dialog will find. Null deletes the entry rather than writing an
    // empty one: the file lives through a whole table, so a row without a code would otherwise
    // inherit that of the row before.
    void SetMasterCode(const char* code)
    {
        device::CSettingsStore store(settingsFile);
        if (code)
            store.WriteString(kMasterCodeKey, kMasterCodeValue, code);
        else
            store.DeleteValue(kMasterCodeKey, kMasterCodeValue);
    }

    // A real click in the middle of a control of dlg.
    void ClickItem(CWnd& dlg, UINT id)
    {
        CWnd* item = dlg.GetDlgItem(static_cast<int>(id));
        // A failed ASSERT returns from this helper alone, and the calling test runs on without the
        // click.
        ASSERT_NE(item, nullptr) << id;
        RECT r;
        item->GetClientRect(&r);
        // A client rectangle starts at 0,0, so half of right and bottom is the middle, in the
        // control's own coordinates.
        env.click(item->m_hWnd, {r.right / 2, r.bottom / 2});
    }
    // Sends the button's command directly. SendMessage returns after the handler has run, so the
    // result can be checked on the next line, where the tests wait for an idle step after a
    // ClickItem. The control must exist, as its handle is read without a check.
    static void Command(CWnd& dlg, UINT id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dlg.GetDlgItem(static_cast<int>(id))->m_hWnd));
    }
    static std::string Text(CWnd* wnd)
    {
        CString text;
        wnd->GetWindowText(text);
        return text.str();
    }
    // Presses Enter and Escape on the focused control, then checks the dialog still stands and runs next.
    void KeysCloseNothing(CDialog& dlg, CWnd* focus, std::function<void()> next)
    {
        focus->SetFocus();
        env.pressKey(Qt::Key_Return);
        env.pressKey(Qt::Key_Escape);
        // The check waits for an idle step so that both keys have been dealt with first. By then
        // this function has returned, hence next is copied; dlg is only referred to and must still
        // exist, which holds while its DoModal runs.
        env.whenIdle([&dlg, next] {
            EXPECT_TRUE(dlg.IsWindowVisible()) << "neither Enter nor Escape ends the dialog";
            next();
        });
    }

    ui::test::UiTestEnv env;
    ui::ScopedModalDrivers drivers;
    QTemporaryDir dir;
    std::string settingsFile;
    // Texts of the message boxes so far. Tests that run several cases either clear it for each or
    // expect it to stay empty throughout.
    std::vector<std::string> boxes;
    DeviceInfoRecord savedInfo{};
    BYTE savedSources = 0;
};

// ---------------------------------------------------------------- password dialog

struct PasswordCase {
    const char* typed;
    int mode;             // 1 set, 0 verify
    int stored;           // the password handed in
    const char* master;   // the settings value, or null
    int result;           // -1: stays open (closed by the test with the close box afterwards)
    int password;         // the password value afterwards
    const char* message;  // the message shown, or null
};

const char* const kBlank = "Password cannot be blank!";
const char* const kWrong = "Wrong password!";

// The text must be six characters long, or the blank message comes: "12345" fails in both modes,
// "-12345" passes. Its number is what C reads from the front, so "12ab56" is 12 and "abcdef" is 0.
// Set mode refuses 0, while verify mode takes it when the stored number is 0. The master code is
// compared as text: with the code "012345", the text "12345a" fails although both read as 12345.
const PasswordCase kPasswordCases[] = {
    // set mode: the number as the C library reads it, but never 0
    {"123456", 1, 0, nullptr, 4, 123456, nullptr},
    {"000000", 1, 0, nullptr, -1, 0, kBlank},
    {"abcdef", 1, 0, nullptr, -1, 0, kBlank},
    {"12ab56", 1, 0, nullptr, 4, 12, nullptr},
    {"-12345", 1, 0, nullptr, 4, -12345, nullptr},
    {"", 1, 0, nullptr, -1, 0, kBlank},
    {"12345", 1, 0, nullptr, -1, 0, kBlank},
    {"654321", 1, 0, "111111", 4, 654321, nullptr},
    // verify mode: the stored number or the master code
    {"123456", 0, 123456, nullptr, 3, 123456, nullptr},
    {"654321", 0, 123456, nullptr, -1, 123456, kWrong},
    {"000000", 0, 123456, nullptr, -1, 123456, kWrong},
    {"12ab56", 0, 123456, nullptr, -1, 123456, kWrong},
    {"12ab56", 0, 12, nullptr, 3, 12, nullptr},
    {"-12345", 0, -12345, nullptr, 3, -12345, nullptr},
    {"", 0, 123456, nullptr, -1, 123456, kBlank},
    {"12345", 0, 123456, nullptr, -1, 123456, kBlank},
    {"abcdef", 0, 0, nullptr, 3, 0, nullptr},
    {"654321", 0, 123456, "654321", 3, 123456, nullptr},
    {"012345", 0, 123456, "012345", 3, 123456, nullptr},
    {"12345a", 0, 123456, "012345", -1, 123456, kWrong},  // reads 12345, but is not the code
    {"abcdef", 0, 123456, "000000", -1, 123456, kWrong},  // reads 0 like the code, but is not it
    {"000000", 0, 123456, "000000", 3, 123456, nullptr},
    {"123456", 0, 999999, "12345", -1, 999999, kWrong},    // five digits: no master code
    {"123456", 0, 999999, "1234567", -1, 999999, kWrong},  // seven digits: no master code
    {"12345a", 0, 999999, "12345a", -1, 999999, kWrong},   // not digits: no master code
};

TEST_F(SmallDialogTest, PasswordDialogTable)
{
    // Every row gets a fresh dialog, with the master code written before it opens and the mode and
    // stored number set before DoModal.
    for (const PasswordCase& c : kPasswordCases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" mode " + std::to_string(c.mode) + " master " +
                     (c.master ? c.master : "-"));
        SetMasterCode(c.master);
        boxes.clear();
        CEncrypt dlg;
        dlg.SetMode(static_cast<BYTE>(c.mode));
        dlg.SetPassword(c.stored);
        // DoModal does not return until the dialog ends, so the steps are queued beforehand and
        // run from inside its loop. The other tests here work the same way.
        env.whenIdle([&] {
            dlg.m_edit.SetWindowText(c.typed);
            ClickItem(dlg, CEncrypt::kConfirmId);
            // A refused password leaves the dialog open. Without the nested step that closes it,
            // DoModal would never return; the step also comes after the click has been handled, so
            // it sees the edit as the refusal left it.
            if (c.result < 0)
                env.whenIdle([&] {
                    EXPECT_TRUE(dlg.IsWindowVisible());
                    EXPECT_EQ(Text(&dlg.m_edit), c.typed) << "the edit keeps its text";
                    env.requestClose(dlg);
                });
        });
        // Rows marked -1 end through the close box, which gives IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), c.result < 0 ? IDCANCEL : c.result);
        // A refusal must not touch the number: typing "654321" against a stored 123456 still
        // leaves 123456. The master code does not replace it either; it opens the lock and the
        // stored number stays.
        EXPECT_EQ(dlg.GetPassword(), c.password);
        EXPECT_EQ(boxes, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(SmallDialogTest, PasswordEditTakesSixTypedDigitsAndIsMasked)
{
    CEncrypt dlg;
    dlg.SetMode(1);
    env.whenIdle([&] {
        EXPECT_TRUE(dlg.m_edit.GetStyle() & ES_PASSWORD);
        dlg.m_edit.SetFocus();
        // The digits go in as keys because this is about what the edit accepts from the keyboard;
        // the table above sets its text directly. '3' - '0' is 3, which gives Qt::Key_3.
        for (char c : std::string("1234567"))
            env.pressKey(Qt::Key_0 + (c - '0'), QString(QChar(c)));
        env.whenIdle([&] {
            EXPECT_EQ(Text(&dlg.m_edit), "123456") << "the seventh digit is refused";
            ClickItem(dlg, CEncrypt::kConfirmId);
        });
    });
    // The same ending as result 4 in the set rows of the table.
    EXPECT_EQ(dlg.DoModal(), CEncrypt::kNewPassword);
    EXPECT_EQ(dlg.GetPassword(), 123456);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SmallDialogTest, PasswordDialogButtonsKeysAndPictures)
{
    // The left button ends with 10 in set mode and with 0 in verify mode, while the close box
    // gives IDCANCEL in both.
    struct Case {
        int mode;
        bool closeBox;
        int result;
    };
    const Case cases[] = {{1, false, 10}, {0, false, 0}, {1, true, IDCANCEL}, {0, true, IDCANCEL}};
    for (int language : {1, 0}) {
        LanguageFlag = language;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Lang(language)) + " mode " + std::to_string(c.mode) +
                         (c.closeBox ? " close box" : " left button"));
            CEncrypt dlg;
            dlg.SetMode(static_cast<BYTE>(c.mode));
            dlg.SetPassword(c.mode ? 0 : 123456);
            env.whenIdle([&] {
                // A complete and correct number is in the edit, so if Enter were tied to the
                // confirm button the dialog would end here and the key check would notice.
                dlg.m_edit.SetWindowText("123456");
                KeysCloseNothing(dlg, &dlg.m_edit, [&] {
                    EXPECT_EQ(Text(&dlg), language ? "加密" : "Encryption");
                    if (!c.closeBox) {
                        env.saveSnapshots(std::string("PasswordDialog-") + (c.mode ? "set-" : "verify-") + Lang(language));
                        // The left button ends the dialog without judging the text, which is why
                        // no message may have been recorded at the end.
                        ClickItem(dlg, CEncrypt::kAltId);
                    } else {
                        env.requestClose(dlg);
                    }
                });
            });
            EXPECT_EQ(dlg.DoModal(), c.result);
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(MasterCode, OnlySixDigitsCount)
{
    // The code comes back as text, so leading zeros survive and "000000" is a valid code, unlike
    // the number 0 in set mode.
    EXPECT_EQ(ParseMasterCode("000000"), "000000");
    EXPECT_EQ(ParseMasterCode("987654"), "987654");
    // The last four are six characters long like a real code, so a check of the length alone would
    // let them through; a sign or a blank counts as no digit.
    for (const char* bad : {"", "12345", "1234567", "12345a", " 12345", "-12345", "+12345", "12 456"})
        EXPECT_FALSE(ParseMasterCode(bad).has_value()) << bad;
}

// A settings file written by hand, as the README tells an installer to: the code counts in the
// section of the program's USB settings (where the firmware file's entries are kept) and nowhere else.
TEST(MasterCode, CountsInTheProgramsSectionOfAHandWrittenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tessaro.ini");
    struct Case {
        const char* text;
        std::optional<std::string> code;
    };
    // The same entry counts under the first section and gives no code under [General] or with no
    // section at all.
    for (const Case& c : {Case{"[Software%255CDSP-MERRIK.exe%255CUSB]\nDataLockMasterCode=271828\n", "271828"},
                          Case{"[General]\nDataLockMasterCode=271828\n", std::nullopt},
                          Case{"DataLockMasterCode=271828\n", std::nullopt}}) {
        // The three texts share one path, so the file is truncated to leave nothing of the
        // previous one.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closing writes out what QFile still buffers; the store opened on the next line reads the
        // file from disk.
        file.close();
        // A new store for each text, so no value read for an earlier one can answer here.
        EXPECT_EQ(ReadMasterCode(device::CSettingsStore(path.toStdString())), c.code) << c.text;
    }
}

// ---------------------------------------------------------------- About

TEST_F(SmallDialogTest, AboutShowsBothVersionsAndEndsOnEscape)
{
    for (int language : {1, 0}) {
        SCOPED_TRACE(Lang(language));
        LanguageFlag = language;
        CAboutSoftDlg dlg;
        // The version is handed over before DoModal, as the labels are already checked in the
        // first idle step.
        dlg.SetDeviceVersion("DSP-KORV-31EQ-V2");
        env.whenIdle([&] {
            EXPECT_EQ(Text(&dlg), language ? "关于" : "About");
            EXPECT_EQ(Text(dlg.GetDlgItem(2604)), "Software Version:") << "the captions stay English";
            EXPECT_EQ(Text(dlg.GetDlgItem(2605)), "Device Version:");
            EXPECT_EQ(Text(dlg.GetDlgItem(2606)), "KEL-Q47-PC-V1.1.0");
            EXPECT_EQ(Text(dlg.GetDlgItem(2607)), "DSP-KORV-31EQ-V2");
            for (const CFontStatic& label : dlg.m_labels) {
                EXPECT_EQ(label.GetTextColor(), RGB(255, 255, 255));
                EXPECT_EQ(label.GetFontHeight(), 16);
            }
            env.saveSnapshots(std::string("AboutDialog-") + Lang(language));
            // Escape does end this dialog, unlike the others in this file that are put through
            // KeysCloseNothing.
            env.pressKey(Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // No SetDeviceVersion here: the label has to stay empty rather than show a version from the
    // dialogs before.
    CAboutSoftDlg dlg;
    env.whenIdle([&] {
        EXPECT_EQ(Text(dlg.GetDlgItem(2607)), "") << "nothing reported: an empty version";
        env.requestClose(dlg);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ---------------------------------------------------------------- channel link choice

TEST_F(SmallDialogTest, ChannelLinkChoiceResults)
{
    struct Case {
        const char* what;
        std::vector<UINT> clicks;
        bool closeBox;
        int result;
    };
    // Buttons 2802, 2803 and 2804 stand for results 0, 1 and 2, and the confirm button 2805
    // returns the last one picked, so 2803, 2802, 2805 gives 0. With nothing picked the result is
    // 0. The cancel button gives 255 and the close box IDCANCEL, whatever was picked before.
    const Case cases[] = {
        {"confirm untouched", {2805}, false, 0},
        {"right, confirm", {2803, 2805}, false, 1},
        {"no link, confirm", {2804, 2805}, false, 2},
        {"right, left, confirm", {2803, 2802, 2805}, false, 0},
        {"cancel", {2803, 2806}, false, 255},
        {"close box", {2804}, true, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChLinkDialog dlg;
        env.whenIdle([&] {
            // The picked choice shows its unchecked picture, the two others their checked ones.
            EXPECT_FALSE(dlg.m_buttons[0].GetCheck());
            EXPECT_TRUE(dlg.m_buttons[1].GetCheck());
            EXPECT_TRUE(dlg.m_buttons[2].GetCheck());
            for (int hidden = 5; hidden < 8; ++hidden)
                EXPECT_FALSE(dlg.m_buttons[hidden].IsWindowVisible());
            KeysCloseNothing(dlg, &dlg.m_buttons[0], [&] {
                for (UINT id : c.clicks) {
                    Command(dlg, id);
                    // Only a pick is checked this way, and only while the window exists, since
                    // confirm and cancel end the dialog. For 2803, k is 1, so buttons 0 and 2 must
                    // be checked and button 1 not.
                    if (id >= 2802 && id <= 2804 && ::IsWindow(dlg.m_hWnd)) {
                        const int k = static_cast<int>(id - 2802);
                        for (int i = 0; i < 3; ++i)
                            EXPECT_EQ(dlg.m_buttons[i].GetCheck(), i != k);
                    }
                }
                // This row has no confirm or cancel among its clicks, so the close box is what
                // ends DoModal.
                if (c.closeBox)
                    env.requestClose(dlg);
            });
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
}

TEST_F(SmallDialogTest, ChannelLinkChoiceTitlesAndPictures)
{
    for (int language : {1, 0}) {
        SCOPED_TRACE(Lang(language));
        LanguageFlag = language;
        ChLinkDialog dlg;
        env.whenIdle([&] {
            EXPECT_EQ(Text(&dlg), language ? "通道联调" : "Channel Link");
            ClickItem(dlg, 2803);
            // A real click is handled later than ClickItem returns, hence the extra idle step
            // before the picture and the check.
            env.whenIdle([&] {
                EXPECT_FALSE(dlg.m_buttons[1].GetCheck()) << "a real click picks the right channel";
                env.saveSnapshots(std::string("ChannelLinkChoice-") + Lang(language));
                ClickItem(dlg, ChLinkDialog::kConfirmId);
            });
        });
        EXPECT_EQ(dlg.DoModal(), 1);
    }
}

// ---------------------------------------------------------------- whole-car link

TEST_F(SmallDialogTest, WholeCarLinkReferenceAndTexts)
{
    // Of these, the first and the last are compared with the radio buttons below.
    const char* const chinese[6] = {"以CH1前左为基准?", "以CH2前右为基准?", "以CH3后左为基准?",
                                    "以CH4后右为基准?", "以CH5中置为基准?", "以CH6超低为基准?"};
    for (int language : {1, 0}) {
        SCOPED_TRACE(Lang(language));
        LanguageFlag = language;
        {
            CAll_Link_Dlg dlg;
            env.whenIdle([&] {
                EXPECT_EQ(Text(&dlg), language ? "整车联调" : "Whole Car Link");
                EXPECT_EQ(Text(dlg.GetDlgItem(2277)), language ? "选择哪个通道为基准?" : "Which channel is the reference?");
                EXPECT_EQ(Text(dlg.GetDlgItem(2251)), language ? chinese[0] : "CH1 front left as reference");
                EXPECT_EQ(Text(dlg.GetDlgItem(2256)), language ? chinese[5] : "CH6 subwoofer as reference");
                EXPECT_EQ(Text(dlg.GetDlgItem(IDOK)), language ? "确定" : "OK");
                env.saveSnapshots(std::string("WholeCarLink-") + Lang(language));
                ClickItem(dlg, IDOK);
            });
            EXPECT_EQ(dlg.DoModal(), IDOK);
            EXPECT_EQ(dlg.m_reference, 0) << "OK untouched: CH1";
        }
        // Radio 2251 + k selects index k, so the last one, 2256, gives 5. That round ends with
        // Cancel and m_reference is still 5: a caller has to go by the result of DoModal, not by
        // the index, to know whether the choice counts.
        for (int k = 0; k < 6; ++k) {
            CAll_Link_Dlg dlg;
            env.whenIdle([&] {
                ClickItem(dlg, 2251 + k);
                env.whenIdle([&] {
                    EXPECT_EQ(dlg.m_reference, k) << "the index follows the radio at once";
                    ClickItem(dlg, k == 5 ? IDCANCEL : IDOK);
                });
            });
            EXPECT_EQ(dlg.DoModal(), k == 5 ? IDCANCEL : IDOK);
            EXPECT_EQ(dlg.m_reference, k);
        }
    }
}

// ---------------------------------------------------------------- help and version

TEST_F(SmallDialogTest, HelpShowsIdentityAndSerial)
{
    struct Case {
        const char* what;
        std::string identity;   // 17 bytes at most
        std::string serial;     // 25 bytes at most
        const char* version;
        const char* sn;
    };
    // "DSP-KORV-31EQ-V2." is 17 bytes and the last serial 25, so both fill their fields and leave
    // no room for a closing zero: the dialog has to stop at the field's size. Blanks around a
    // shorter identity are cut off, and a missing serial leaves the bare "S/N:".
    const Case cases[] = {
        {"nothing reported", "", "", "", "S/N:"},
        {"the board's identity", "DSP-KORV-31EQ-V2.", "", "DSP-KORV-31EQ-V2.", "S/N:"},
        {"short, blank-padded", "  V1.2     ", "A1B2C3", "V1.2", "S/N:A1B2C3"},
        {"full serial field", "DSP-KORV-31EQ-V2.", std::string(25, '7'), "DSP-KORV-31EQ-V2.",
         "S/N:7777777777777777777777777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the record first removes the bytes of the row before and leaves zeros behind a
        // short text, as the copies below bring no terminator.
        std::memset(&DeviceInfo, 0, sizeof DeviceInfo);
        std::memcpy(DeviceInfo.identity, c.identity.data(), c.identity.size());
        std::memcpy(DeviceInfo.serialNumber, c.serial.data(), c.serial.size());
        CCVersionDlg dlg;
        env.whenIdle([&] {
            EXPECT_EQ(Text(&dlg.m_version), c.version);
            EXPECT_EQ(Text(&dlg.m_serial), c.sn);
            ClickItem(dlg, CCVersionDlg::kQuitButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(SmallDialogTest, HelpLanguageToggleAndEndings)
{
    struct Texts {
        const char* title;
        const char* quit;
        const char* update;
        const char* language;
    };
    // SystemLcid affects one caption here: in English the language button reads "中文" for 2052 and
    // "Chinese" for 1033. The Chinese texts are the same for both.
    for (int lcid : {2052, 1033}) {
        SCOPED_TRACE(lcid);
        SystemLcid = lcid;
        const Texts chineseOpen{"帮助", "退出", "设备固件更新", "English"};
        // Toggling back to Chinese does not restore the opening title: the dialog opens as "帮助"
        // but reads "关于" after the round trip.
        const Texts chineseToggled{"关于", "退出", "设备固件更新", "English"};
        const Texts english{"About", "Quit", "Firmware Update", lcid == 2052 ? "中文" : "Chinese"};
        auto expect = [&](CCVersionDlg& dlg, const Texts& t) {
            EXPECT_EQ(Text(&dlg), t.title);
            EXPECT_EQ(Text(&dlg.m_quit), t.quit);
            EXPECT_EQ(Text(&dlg.m_update), t.update);
            EXPECT_EQ(Text(&dlg.m_language), t.language);
        };
        LanguageFlag = 1;
        CCVersionDlg dlg;
        env.whenIdle([&] {
            expect(dlg, chineseOpen);
            // Pictures are taken in the first round alone, as the second would use the same names.
            if (lcid == 2052)
                env.saveSnapshots("HelpDialog-zh");
            ClickItem(dlg, CCVersionDlg::kLanguageButton);
            env.whenIdle([&] {
                EXPECT_EQ(LanguageFlag, 0);
                expect(dlg, english);
                if (lcid == 2052)
                    env.saveSnapshots("HelpDialog-en");
                // Sent as a command, so the flag and the texts can be checked straight away; the
                // first toggle was a real click and needed an idle step.
                Command(dlg, CCVersionDlg::kLanguageButton);
                EXPECT_EQ(LanguageFlag, 1);
                expect(dlg, chineseToggled);
                KeysCloseNothing(dlg, &dlg.m_language, [&] { ClickItem(dlg, CCVersionDlg::kUpdateButton); });
            });
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << "the update button ends with OK";
        EXPECT_EQ(LanguageFlag, 1);
    }
    // The fixture does not restore this global, so it is set back here, before the last dialog,
    // which shows that the close box ends with IDCANCEL where the update button gives IDOK.
    SystemLcid = 0;
    CCVersionDlg dlg;
    env.whenIdle([&] { env.requestClose(dlg); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ---------------------------------------------------------------- custom audio sources

TEST_F(SmallDialogTest, CustomSourceTogglesItsBitAndKeepsBitSeven)
{
    struct Case {
        BYTE start;
        int source;  // toggled once
        BYTE after;
    };
    // Bit n belongs to source n. 0x7F with source 2 loses 0x04 and becomes 0x7B; 0x80 with source
    // 3 gains 0x08 and becomes 0x88. The last two rows start with bit 7 set, which has no box and
    // must survive.
    const Case cases[] = {
        {0x7F, 2, 0x7B}, {0x7F, 0, 0x7E}, {0x00, 6, 0x40}, {0x80, 3, 0x88}, {0xFF, 6, 0xBF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " source " + std::to_string(c.source));
        // Set before the dialog opens, as the boxes take their first state from this byte.
        SystemBlock[kSysSourceEnable] = c.start;
        CSourcedialong dlg;
        env.whenIdle([&] {
            for (int b = 0; b < 7; ++b)
                EXPECT_EQ(dlg.m_boxes[b].GetCheck(), (c.start >> b) & 1) << "box " << b;
            ClickItem(dlg, CSourcedialong::kFirstBox + c.source);
            env.whenIdle([&] {
                // The byte changes with the click itself. Closing with IDCANCEL afterwards takes
                // nothing back.
                EXPECT_EQ(SystemBlock[kSysSourceEnable], c.after);
                EXPECT_EQ(dlg.m_boxes[c.source].GetCheck(), (c.after >> c.source) & 1);
                KeysCloseNothing(dlg, &dlg.m_boxes[0], [&] { env.requestClose(dlg); });
            });
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }

    // Many toggles of every box: bit 7 stays, and an even number of toggles leaves each bit as it was.
    for (BYTE start : {BYTE(0x80), BYTE(0x2A)}) {
        SystemBlock[kSysSourceEnable] = start;
        CSourcedialong dlg;
        env.whenIdle([&] {
            // Six toggles of each box cancel out, so the byte must end as it began. All 42 go
            // through Command and are therefore done within this one idle step.
            for (int round = 0; round < 6; ++round)
                for (int b = 0; b < 7; ++b) {
                    Command(dlg, CSourcedialong::kFirstBox + b);
                    EXPECT_EQ(SystemBlock[kSysSourceEnable] & 0x80, start & 0x80);
                }
            EXPECT_EQ(SystemBlock[kSysSourceEnable], start);
            Command(dlg, CSourcedialong::kFirstBox + 5);
            // A single toggle of source 5 flips 0x20: 0x80 becomes 0xA0 and 0x2A becomes 0x0A.
            EXPECT_EQ(SystemBlock[kSysSourceEnable], start ^ 0x20);
            env.requestClose(dlg);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(SmallDialogTest, CustomSourcePictures)
{
    for (int language : {1, 0}) {
        LanguageFlag = language;
        // Box 2 is off and the other six are on, so the picture shows both states.
        SystemBlock[kSysSourceEnable] = 0x7B;
        CSourcedialong dlg;
        env.whenIdle([&] {
            EXPECT_EQ(Text(&dlg), language ? "自定义音源" : "Customize sound source");
            env.saveSnapshots(std::string("CustomSource-") + Lang(language));
            env.requestClose(dlg);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

}  // namespace
