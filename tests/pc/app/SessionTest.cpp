// An installer's session against the simulated board, by injected mouse and keyboard input only
// (file dialogs, message boxes and popup menus answered by the test drivers): the start-up
// connects and reads the whole device, a channel is chosen, a band is dragged on the graph, a gain
// typed, a crossover dragged, a delay set in the delay window, a mix level typed in the mix grid, a
// FIR filter designed and applied, the data locked and unlocked, the working data stored into a
// preset slot, the whole device saved to a file, the board reset to its factory state, the file
// loaded and sent, the firmware updated, the language switched, and the program closed. The
// board's whole memory then holds exactly what the edits and the whole-device send say, and
// nothing else has changed since the reset.
#include "OutputPanelFixture.h"

#include "CFStatic.h"
#include "DelayDlg.h"
#include "Encrypt.h"
#include "LimiterDlg.h"
#include "MainFrm.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "SvolumeDLG.h"
#include "ComBoxBtn.h"
#include "TestDlg.h"
#include "UpgradeDlg.h"
#include "WindowShot.h"

#include "FirmwarePackets.h"
#include "FirmwareUpdate.h"
#include "TarselDocModel.h"
#include "window/WindowSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace {

using namespace outputpanel;
using Board = testsupport::UsbDspBoard;

Bytes ChannelMemory(const testsupport::UsbDspBoard& board, int channel)
{
    return board.PresetBytes(0, offsetof(PresetImage, outputs) + channel * sizeof(OutputChannelImage),
                             sizeof(OutputChannelImage));
}

constexpr std::size_t kFirUnit = 36 * 8;

void PutWord(Bytes& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

class Session : public OutputPanelTest {
protected:
    // A drag on the graph from a point by an offset, as a mouse does it.
    void Drag(POINT from, int dx, int dy)
    {
        HWND graph = View()->m_graph.m_hWnd;
        env.advance(600);
        env.mouseMove(graph, from);
        env.mouseDown(graph, from);
        env.mouseMove(graph, {from.x + dx, from.y + dy});
        env.advance(60);
        env.mouseUp(graph, {from.x + dx, from.y + dy});
        env.advance(60);
        env.pump();
    }
    static POINT Centre(const CRect& r) { return {r.CenterPoint().x, r.CenterPoint().y}; }

    // A view button clicked as the user clicks it.
    void ClickView(int id)
    {
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(id));
        env.pump();
    }
    // Clicks into an edit of a window, selects its text with Ctrl+A, types over it and leaves it with Enter.
    void TypeInto(CWnd& window, UINT edit, const std::string& text)
    {
        ClickControl(window, edit);
        SelectAllKeys();
        TypeKeys(text);
        env.pressKey(Qt::Key_Return);
        env.pump();
    }
    // The window of the modal dialog that runs now.
    static CWnd& ActiveDialog() { return *CWnd::FromHandle(::GetActiveWindow()); }
    // Inside a modal loop: runs `then` once `done` holds (the link works in real time), or fails
    // after a generous deadline and runs it all the same.
    void WhenInLoop(std::function<bool()> done, std::function<void()> then)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        auto wait = std::make_shared<std::function<void()>>();
        *wait = [this, done, then, deadline, wait] {
            if (!done() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                env.whenIdle(*wait);
                return;
            }
            EXPECT_TRUE(done()) << "not reached in time";
            *wait = nullptr;
            then();
        };
        env.whenIdle(*wait);
    }
    // The lock button's dialog, answered with a number typed into it and its confirm button.
    void LockWith(const char* number)
    {
        env.whenIdle([this] {
            ASSERT_NE(dynamic_cast<CEncrypt*>(&ActiveDialog()), nullptr);
            Press(ActiveDialog(), CEncrypt::kEditId);
        });
        env.whenIdle([this, number] {
            TypeKeys(number);
            Press(ActiveDialog(), CEncrypt::kConfirmId);
        });
        ClickView(3419);
    }
    // A dialog step: once the batch the dialog started has ended, the dialog is closed by the
    // window manager's close box.
    void CloseWhenBatchDone()
    {
        env.whenIdle([this] {
            WhenInLoop([this] { return BulkTransferActive.load() == 0 && View()->Channel().GetCount() == 0; },
                       [this] { env.requestClose(ActiveDialog().m_hWnd); });
        });
    }
    std::string FilePath(const char* name) const { return dir.filePath(name).toStdString(); }
    void ChooseFile(const std::string& path)
    {
        drivers->fileDialog = [path](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, path}; };
    }
};

TEST_F(Session, AnInstallersEditsReachTheBoardExactlyAndTheProgramCloses)
{
    constexpr int kChannel = 3;
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    EXPECT_TRUE(messages.empty());
    Bytes before[kOutputChannels];
    for (int c = 0; c < kOutputChannels; ++c) before[c] = ChannelMemory(plugged->board, c);

    // The channel chosen by its selector.
    env.advance(600);
    env.click(View()->m_channelButtons[kChannel].m_hWnd, {6, 6});
    env.pump();
    ASSERT_EQ(CurrentChannel, kChannel);
    ASSERT_TRUE(Panel().IsWindowVisible());

    // Band 12 dragged up and to the right on the graph.
    Drag(Centre(Band(kChannel, 12).GetBandPointRect()), 25, -30);
    const int bandHz = Panel().m_freqSpins[12].GetPos();
    const int bandGain = Panel().m_gainSpins[12].GetPos();
    EXPECT_GT(bandGain, kFlatBandGainCode);
    EXPECT_EQ(Band(kChannel, 12).GetFreq(), bandHz);

    // A gain typed into band 5 of the panel: -3.5 dB.
    TypeInto(Panel(), COutputDlg::kGainEdit + 5, "-3.5");
    EXPECT_EQ(Band(kChannel, 5).GetGainCode(), 200 - 35);

    // The low-pass handle dragged to the left.
    Drag(Centre(Out(kChannel).GetLpf()->GetBandPointRect()), -80, 0);
    const int lpfHz = View()->m_lpfSpin.GetPos();
    EXPECT_LT(lpfHz, 20000);
    EXPECT_EQ(Out(kChannel).GetLpf()->GetFreq(), lpfHz);

    // A delay of 5 ms typed for the channel in the delay window, which is then closed.
    ClickView(3416);
    CDelayDlg* delay = View()->DelayWindow;
    ASSERT_NE(delay, nullptr);
    TypeInto(*delay, CDelayDlg::kMsEditBase + kChannel, "5");
    EXPECT_EQ(Out(kChannel).GetDelay(), 5 * 48);
    SaveWindowShot(env, delay->m_hWnd, "session-delay");
    ClickControl(*delay, CDelayDlg::kCloseId);
    EXPECT_EQ(View()->DelayWindow, nullptr);

    // Level 55 typed for the channel's fourth low-level input (input 10) in the mix grid, which is then closed.
    constexpr int kMixInput = 9;
    ClickView(3418);
    CLimiterDlg* mix = View()->MixWindow;
    ASSERT_NE(mix, nullptr);
    TypeInto(*mix, CLimiterDlg::kEditBase + CLimiterDlg::kInputs * kChannel + kMixInput, "55");
    EXPECT_EQ(Out(kChannel).GetMixLevels()[kMixInput], 55);
    SaveWindowShot(env, mix->m_hWnd, "session-mix");
    ClickControl(*mix, CLimiterDlg::kCloseId);
    EXPECT_EQ(View()->MixWindow, nullptr);

    // A low-pass FIR filter at 8000 Hz designed for the channel and applied, then the window closed.
    ClickView(5714);
    CTestDlg* fir = View()->FirWindow;
    ASSERT_NE(fir, nullptr);
    ClickControl(*fir, CTestDlg::kFirstChannelId + kChannel);
    Pick(fir->m_type, 1);
    TypeInto(*fir, CTestDlg::kLowPassEditId, "8000");
    ClickControl(*fir, CTestDlg::kApplyId);
    SaveWindowShot(env, fir->m_hWnd, "session-fir");
    ClickControl(*fir, CTestDlg::kCloseId);
    EXPECT_EQ(View()->FirWindow, nullptr);

    // What the board must hold: the channel's block with these fields, every other channel as it was.
    Bytes expected = before[kChannel];
    PutWord(expected, 12 * 8, bandHz);
    PutWord(expected, 12 * 8 + kBandGainOffset, bandGain + 400);
    PutWord(expected, 5 * 8 + kBandGainOffset, 200 - 35 + 400);
    PutWord(expected, offsetof(OutputChannelImage, crossover) + offsetof(CrossoverRecord, lpfFreq), lpfHz);
    PutWord(expected, offsetof(OutputChannelImage, delay), 5 * 48);
    expected[offsetof(OutputChannelImage, mix) + kMixInput] = 55;
    expected[kFirUnit] = 1;            // low-pass
    PutWord(expected, kFirUnit + 4, 8000);
    EXPECT_TRUE(PumpUntil([&] { return ChannelMemory(plugged->board, kChannel) == expected; }));
    EXPECT_EQ(ChannelMemory(plugged->board, kChannel), expected);
    for (int c = 0; c < kOutputChannels; ++c)
        if (c != kChannel) EXPECT_EQ(ChannelMemory(plugged->board, c), before[c]) << c;
    SaveWindowShot(env, Main()->m_hWnd, "session-after-edits");
    const Bytes working = [&] {
        Bytes all;
        for (int c = 0; c < kOutputChannels; ++c) {
            const Bytes& channel = c == kChannel ? expected : before[c];
            all.insert(all.end(), channel.begin(), channel.end());
        }
        return all;
    }();

    // Locked with a new number: the editing controls go; unlocked with it: they come back.
    LockWith("135790");
    EXPECT_FALSE(View()->IsDataUnlocked());
    EXPECT_FALSE(View()->m_graph.IsWindowVisible());
    SaveWindowShot(env, Main()->m_hWnd, "session-locked");
    LockWith("135790");
    EXPECT_TRUE(View()->IsDataUnlocked());
    EXPECT_TRUE(View()->m_graph.IsWindowVisible());
    EXPECT_TRUE(messages.empty());

    // The working data stored into preset slot 2 under the name "Session", from the save dialog.
    constexpr int kSlot = 2;
    env.whenIdle([this] {
        ASSERT_NE(dynamic_cast<CSourceSaveDlg*>(&ActiveDialog()), nullptr);
        SaveWindowShot(env, ActiveDialog().m_hWnd, "session-save-dialog");
        Press(ActiveDialog(), CSourceSaveDlg::kFirstSlot + kSlot - 1);
    });
    env.whenIdle([this] { Press(ActiveDialog(), 2412); });  // the name dialog's field
    env.whenIdle([this] {
        SelectAllKeys();
        TypeKeys("Session");
    });
    env.whenIdle([this] {
        SaveWindowShot(env, ActiveDialog().m_hWnd, "session-preset-name");
        Press(ActiveDialog(), IDOK);
    });
    CloseWhenBatchDone();
    ClickPopup(3415, 32772);
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(BatchDone());
    EXPECT_EQ(plugged->board.PresetBytes(kSlot, Board::kOutputsAt, int(working.size())), working);

    // The whole device saved to a file from the save dialog: presets 1 to 6 are read back first.
    const std::string file = FilePath("session.dspa");
    ChooseFile(FilePath("session"));
    env.whenIdle([this] { Press(ActiveDialog(), CSourceSaveDlg::kMultipleFiles); });
    env.whenIdle([this] { Press(ActiveDialog(), CSourceSaveDlg::kSave); });
    CloseWhenBatchDone();
    ClickPopup(3415, 32772);
    ASSERT_TRUE(PumpUntil([&] { return QFile(QString::fromStdString(file)).size() == kDeviceFileBytes; }));
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());

    // The factory reset from the firmware dialog, confirmed: the board holds its fresh memory again.
    const Board fresh;
    messageAnswer = IDYES;
    env.whenIdle([this] {
        ASSERT_NE(dynamic_cast<CUpgradeDlg*>(&ActiveDialog()), nullptr);
        Press(ActiveDialog(), CUpgradeDlg::kFactoryResetId);
    });
    ClickPopup(2065, 32777);
    messageAnswer = IDOK;
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    ASSERT_TRUE(PumpUntil(
        [&] { return plugged->board.Memory(Board::Preset0 + kSlot) == fresh.Memory(Board::Preset0 + kSlot); }));
    const std::size_t sentBeforeLoad = plugged->board.Requests().size();

    // The file loaded from the load dialog and sent: the working data, presets 1 to 6 and their names.
    ChooseFile(file);
    env.whenIdle([this] {
        ASSERT_NE(dynamic_cast<CSourceLoadDlg*>(&ActiveDialog()), nullptr);
        SaveWindowShot(env, ActiveDialog().m_hWnd, "session-load-dialog");
        Press(ActiveDialog(), CSourceLoadDlg::kImport);
    });
    CloseWhenBatchDone();
    ClickPopup(3415, 32771);
    ASSERT_TRUE(BatchDone());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(plugged->board.PresetBytes(0, Board::kOutputsAt, int(working.size())), working);
    SaveWindowShot(env, Main()->m_hWnd, "session-loaded");
    {
        // Every write since the reset is the whole-device send, in its order: the twelve working
        // outputs muted, sent whole (still muted) and unmuted, then for presets 1 to 6 the name and the twelve
        // outputs as the file holds them (read back from the board before the reset).
        std::vector<testsupport::BoardRequest> writes;
        const auto requests = plugged->board.Requests();
        for (std::size_t i = sentBeforeLoad; i < requests.size(); ++i)
            if (requests[i].type == Board::kWrite) writes.push_back(requests[i]);
        ASSERT_EQ(writes.size(), 36u + 6 * 13);
        auto expectWrite = [&](std::size_t i, int slot, int block, int channel, const Bytes& data) {
            SCOPED_TRACE(i);
            EXPECT_EQ(writes[i].slot, slot);
            EXPECT_EQ(writes[i].block, block);
            EXPECT_EQ(writes[i].channel, channel);
            EXPECT_EQ(writes[i].data, data);
        };
        const std::size_t mainUnit = kOutputOnByte;
        for (int c = 0; c < kOutputChannels; ++c) {
            const auto channel = working.begin() + c * sizeof(OutputChannelImage);
            Bytes unit(channel + mainUnit, channel + mainUnit + 8);
            expectWrite(24 + c, 0, 3, c, unit);
            unit[0] = 0;
            expectWrite(c, 0, 3, c, unit);
            Bytes whole(channel, channel + sizeof(OutputChannelImage));
            whole[mainUnit] = 0;  // sent while muted
            expectWrite(12 + c, 0, 3, c, whole);
        }
        for (int slot = 1; slot <= 6; ++slot) {
            const std::size_t at = 36 + (slot - 1) * 13;
            Bytes name = fresh.PresetBytes(slot, 0, 16);
            if (slot == kSlot) {
                name.assign(16, 0);
                std::memcpy(name.data(), "Session", 7);
            }
            expectWrite(at, slot, 4, 134, name);
            for (int c = 0; c < kOutputChannels; ++c) {
                const Bytes outputs = slot == kSlot ? working
                                                    : fresh.PresetBytes(slot, Board::kOutputsAt, int(working.size()));
                const auto channel = outputs.begin() + c * sizeof(OutputChannelImage);
                expectWrite(at + 1 + c, slot, 3, c, Bytes(channel, channel + sizeof(OutputChannelImage)));
            }
        }
    }

    // The firmware updated from the firmware dialog: a file chosen, the update started and ended.
    std::vector<std::uint8_t> firmware(100);
    for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const std::string firmwareFile = FilePath("board.dsp");
    {
        std::ofstream out(firmwareFile, std::ios::binary);
        out.write(reinterpret_cast<const char*>(firmware.data()), static_cast<std::streamsize>(firmware.size()));
    }
    ChooseFile(firmwareFile);
    CFirmwareUpdate* engine = View()->FirmwareUpdate();
    ASSERT_NE(engine, nullptr);
    env.whenIdle([this] { Press(ActiveDialog(), CUpgradeDlg::kChooseId); });
    env.whenIdle([this, engine] {
        Press(ActiveDialog(), CUpgradeDlg::kStartId);
        WhenInLoop([this, engine] { return !engine->IsRunning() && !plugged->board.FirmwareSteps().empty(); }, [this] {
            SaveWindowShot(env, ActiveDialog().m_hWnd, "session-firmware");
            env.requestClose(ActiveDialog().m_hWnd);
        });
    });
    ClickPopup(2065, 32777);
    EXPECT_EQ(messages, std::vector<std::string>{"固件更新完成!"});
    messages.clear();
    const std::vector<linktest::ExpectedPacket> packets = linktest::DspPackets(firmware);
    const auto steps = plugged->board.FirmwareSteps();
    ASSERT_EQ(steps.size(), packets.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, packets[i].step) << i;
        EXPECT_EQ(steps[i].second, packets[i].data) << i;
    }

    // The language switched from the main popup.
    ClickPopup(2065, 32774);
    EXPECT_EQ(LanguageFlag, 0);
    SaveWindowShot(env, Main()->m_hWnd, "session-english");

    // Closed as the window manager's close box closes it: the frame goes, no box is asked.
    const HWND frameWnd = Main()->m_hWnd;
    env.requestClose(frameWnd);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameWnd); }));
    EXPECT_TRUE(messages.empty()) << messages.front();

    // The board's whole memory: as the factory reset left it, but for what the whole-device send
    // carried: the working outputs, and the outputs and names of presets 1 to 6 as the file holds
    // them (slot 2 the stored working data under its name, the others as the board first held them).
    std::map<int, Bytes> want;
    for (int region : {Board::System, Board::Aux, Board::Info, Board::Limiter, Board::Status}) want[region] = {};
    for (int slot = 0; slot <= 20; ++slot) want[Board::Preset0 + slot] = {};
    for (int slot = 21; slot <= 40; ++slot) want[Board::EffectPreset21 + slot - 21] = {};
    for (auto& [region, bytes] : want) bytes = fresh.Memory(region);
    std::copy(working.begin(), working.end(), want[Board::Preset0].begin() + Board::kOutputsAt);
    Bytes& stored = want[Board::Preset0 + kSlot];
    std::copy(working.begin(), working.end(), stored.begin() + Board::kOutputsAt);
    std::fill(stored.begin(), stored.begin() + 16, 0);
    std::memcpy(stored.data(), "Session", 7);
    for (const auto& [region, bytes] : want) {
        const Bytes held = plugged->board.Memory(region);
        ASSERT_EQ(held.size(), bytes.size()) << "region " << region;
        const auto differs = std::mismatch(held.begin(), held.end(), bytes.begin());
        EXPECT_EQ(differs.first, held.end())
            << "region " << region << " differs from byte " << differs.first - held.begin();
    }
}

// A second click on a list's button closes the list it opened, and the next click opens it again,
// whichever window manager (or none) the desktop has.
TEST_F(Session, ASecondClickOnAListButtonClosesTheList)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    for (CComBoxBtn* list : {&View()->m_inputSource, &View()->m_auxSource}) {
        SCOPED_TRACE(list->GetDlgCtrlID());
        ASSERT_TRUE(list->IsWindowVisible());
        const HWND drop = list->GetDropWnd()->m_hWnd;
        for (int round = 0; round < 2; ++round) {
            ClickControl(*View(), static_cast<UINT>(list->GetDlgCtrlID()));
            EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(drop); })) << "the first click opens the list";
            ClickControl(*View(), static_cast<UINT>(list->GetDlgCtrlID()));
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(drop); })) << "the second click closes it";
        }
    }
}

// The name of the window with the X keyboard focus.
std::string FocusName()
{
    QProcess p;
    p.start("xdotool", {"getwindowfocus", "getwindowname"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

// A chord the window manager takes (Alt+Tab, Alt+F4) gives the program the press of Alt but not its
// release: the keys typed after it are plain keys all the same, in the main window's edits and in the
// dialogs opened after it.
TEST_F(Session, KeysTypedAfterAltChordsTheWindowManagerTookArePlainKeys)
{
    if (!ui::test::UiTestEnv::realX()) GTEST_SKIP() << "the chords are the window manager's: on a real X server only";
    constexpr int kChannel = 3;
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    env.advance(600);
    env.click(View()->m_channelButtons[kChannel].m_hWnd, {6, 6});
    env.pump();
    ASSERT_TRUE(Panel().IsWindowVisible());
    QWidget* mainHost = ui::HostWidgetOf(Main()->m_hWnd);
    ASSERT_NE(mainHost, nullptr);

    // Another program to switch to, in a corner of the screen the program leaves free.
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect mainRect;
    Main()->GetWindowRect(&mainRect);
    const QPoint corner(work.right - 70, work.bottom - 70);
    ASSERT_FALSE(mainRect.PtInRect(CPoint(corner.x(), corner.y()))) << "no free corner for another program";
    QProcess other;
    other.start("xlogo", {"-geometry", QString("60x60+%1+%2").arg(corner.x()).arg(corner.y())});
    ASSERT_TRUE(other.waitForStarted());
    struct Ender {
        QProcess& p;
        ~Ender()
        {
            p.kill();
            p.waitForFinished();
        }
    } ender{other};
    // It takes the keyboard once it is on the screen (a window manager may give it a new window or not).
    QProcess find;
    find.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^xlogo$", "windowactivate", "--sync"});
    ASSERT_TRUE(find.waitForFinished(60000)) << "the other program's window never showed";
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == nullptr; })) << "the other program took no keyboard";

    TypeInto(Panel(), COutputDlg::kGainEdit + 5, "-3.5");
    EXPECT_EQ(Band(kChannel, 5).GetGainCode(), 200 - 35);

    // Alt+Tab to the other program and back.
    env.windowManagerChord({Qt::Key_Alt, Qt::Key_Tab});
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == nullptr; })) << "Alt+Tab left the program active";
    env.windowManagerChord({Qt::Key_Alt, Qt::Key_Tab});
    ASSERT_TRUE(PumpUntil([&] { return mainHost->isActiveWindow(); })) << "Alt+Tab did not come back: the keyboard is on " << FocusName();
    TypeInto(Panel(), COutputDlg::kGainEdit + 6, "2.5");
    EXPECT_EQ(Band(kChannel, 6).GetGainCode(), 200 + 25) << "after Alt+Tab";

    // Alt+F4 on a block window (the delay window keeps itself open): its edits take digits and Enter.
    env.advance(600);
    env.click(View()->m_hWnd, ViewPoint(3416));
    env.pump();
    CDelayDlg* delay = View()->DelayWindow;
    ASSERT_NE(delay, nullptr);
    ClickControl(*delay, CDelayDlg::kMsEditBase + kChannel);
    env.windowManagerChord({Qt::Key_Alt, Qt::Key_F4});
    TypeInto(*delay, CDelayDlg::kMsEditBase + kChannel, "5");
    EXPECT_EQ(Out(kChannel).GetDelay(), 5 * 48) << "after Alt+F4 on a block window";
    ClickControl(*delay, CDelayDlg::kCloseId);
    EXPECT_EQ(View()->DelayWindow, nullptr);
    TypeInto(Panel(), COutputDlg::kGainEdit + 7, "1.5");
    EXPECT_EQ(Band(kChannel, 7).GetGainCode(), 200 + 15) << "after Alt+F4 on a block window";

    // Alt+F4 on the source-volume dialog closes it; opened again, Escape does.
    for (const bool chord : {true, false}) {
        SCOPED_TRACE(chord ? "Alt+F4" : "Escape");
        HWND dialog = nullptr;
        env.whenIdle([&, chord] {
            dialog = ::GetActiveWindow();
            ASSERT_NE(dynamic_cast<CSvolumeDLG*>(CWnd::FromHandle(dialog)), nullptr);
            if (!chord) {
                env.pressKey(Qt::Key_Escape);
                return;
            }
            env.windowManagerChord({Qt::Key_Alt, Qt::Key_F4});
            // The window manager's close request, which the dialog's loop takes next.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            const auto asked = [&] {
                for (const ui::InputEvent& e : ui::ws().input)
                    if (e.kind == ui::InputEvent::Close && e.top == dialog) return true;
                return false;
            };
            while (!asked() && std::chrono::steady_clock::now() < end) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(asked()) << "Alt+F4 never asked the dialog to close";
        });
        ClickPopup(2065, 32864);
        EXPECT_FALSE(::IsWindow(dialog)) << "the source-volume dialog is still open";
    }
    TypeInto(Panel(), COutputDlg::kGainEdit + 8, "-1");
    EXPECT_EQ(Band(kChannel, 8).GetGainCode(), 200 - 10) << "after the dialogs";
}

}  // namespace
