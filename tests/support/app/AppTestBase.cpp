/*
 * Runs the whole application inside a test, with a simulated board in place of the USB device. A
 * test may plug a board and fill it, then starts the application, clicks and types through the
 * simulated input, and looks at the requests the board received. The HID backend is global to the
 * view class and points to objects owned here, so it is switched before they go away. Waiting is
 * done by pumping events, since the link works in a thread of its own while the windows need this
 * one.
 */
#include "AppTestBase.h"

#include "AppGlobals.h"
#include "ComBoxBtn.h"
#include "DisplayDlg.h"
#include "DropListBox.h"
#include "DropWnd.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "LinkState.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "Resources.h"
#include "WaitClock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace testsupport {

PluggedBoard::PluggedBoard(const std::string& socketFolder)
    : plug(board, device::SystemWaitClock()), backend(socketFolder)
{
    backend.Add({"/dev/hidraw3", 0x0483, 0x5750, 0x0200}, &plug);
}

PluggedBoard::~PluggedBoard() = default;

// Puts values into the board directly, by the same kind of write frame and reports that a host
// would send, so a test can prepare it before the application starts.
void PluggedBoard::Write(std::uint8_t block, std::uint8_t channel, std::uint8_t unit, const Bytes& data)
{
    const Bytes frame = UsbDspBoard::Frame(UsbDspBoard::kWrite, 0, block, channel, unit, data);
    // Each report carries up to 64 bytes of the frame after its first byte, which stays 0. A frame
    // of 70 bytes would take two reports, the second with 6 bytes and zeros behind them.
    for (std::size_t at = 0; at < frame.size(); at += 64) {
        std::uint8_t report[UsbDspBoard::kReportBytes] = {};
        std::memcpy(report + 1, frame.data() + at, std::min<std::size_t>(64, frame.size() - at));
        board.ReceiveOutputReport(report);
    }
    // Takes out whatever the board answered, so that the application does not later read these
    // replies as answers to its own requests.
    while (board.TakeInputReport()) {
    }
}

// Gives a null image for an unknown id. The fixed pixel format lets callers compare pixels without
// regard to how the PNG was stored.
QImage SkinPicture(UINT id)
{
    const res::Picture* picture = res::FindBitmap(id);
    if (!picture) return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(picture->bytes.data()),
                            static_cast<int>(picture->bytes.size()), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

AppTestBase::AppTestBase()
{
    settingsFile = dir.filePath("settings.ini").toStdString();
    // Has to be set before an application starts, so that it uses the file in the test's own
    // folder.
    setenv("TESSARO_SETTINGS", settingsFile.c_str(), 1);
    CTarselView::SetHidBackend(&noDevices);
    // Records the text and answers at once, so no message box waits for a user. A test can change
    // the answer beforehand.
    drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
        messages.push_back(r.text);
        return messageAnswer;
    };
}

AppTestBase::~AppTestBase()
{
    // The order matters: the application stops while its board still exists, then the view class
    // lets go of the backend, and only then is the board that owns that backend destroyed.
    if (app) Stop();
    CTarselView::SetHidBackend(nullptr);
    plugged.reset();
    unsetenv("TESSARO_SETTINGS");
}

BOOL AppTestBase::Start(std::vector<const char*> args)
{
    app = std::make_unique<CTarselApp>();
    app->SetCommandLine(static_cast<int>(args.size()), args.data());
    const BOOL started = app->InitInstance();
    env.pump();
    return started;
}

// Needs a started application. The main window may already have been closed by the test, hence the
// check before destroying it. Events are pumped before the exit and again after the application
// object is gone, so that nothing queued is left for a later start.
void AppTestBase::Stop()
{
    if (app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
    env.pump();
    app->ExitInstance();
    app.reset();
    env.pump();
    // The views' link is gone with the frame; later starts find no device unless one is plugged again.
    CTarselView::SetHidBackend(&noDevices);
}

// Keeps one board for the whole test: a second call returns the same one with its contents.
// Calling it again is still needed after Stop, which sets the backend back to the one without
// devices.
PluggedBoard& AppTestBase::PlugBoard()
{
    if (!plugged) plugged = std::make_unique<PluggedBoard>(dir.path().toStdString());
    CTarselView::SetHidBackend(&plugged->backend);
    return *plugged;
}

void AppTestBase::PutInputsInRange(PluggedBoard& board)
{
    // Level, polarity, flag byte, on, delay and gain of the microphone (block 1, channel 0) and
    // of the music input (block 2, channel 2) at their defaults.
    board.Write(BlockType::Mic, 0, 9, Bytes{0, 0, 1, 1, 0, 0, 40, 0});
    board.Write(BlockType::Music, 2, 9, Bytes{0, 0, 0, 0, 0, 0, 60, 0});
}

// Gives each output channel values of its own, so that a mix-up of channels shows up in a
// comparison.
PluggedBoard& AppTestBase::PlugBoardWithValuesInRange()
{
    PluggedBoard& p = PlugBoard();
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto channel = static_cast<std::uint8_t>(c);
        const int gain = 100 + c, delay = 40 * c, phase = 30 * c;
        // Delay and phase go low byte first. For c = 7 the gain is 107, the delay 280 (0x0118) is
        // sent as 18 01 and the phase 210 as D2 00.
        p.Write(BlockType::Output, channel, 31,
                Bytes{1, static_cast<std::uint8_t>(c % 2), static_cast<std::uint8_t>(gain), 0,
                      static_cast<std::uint8_t>(delay & 0xFF), static_cast<std::uint8_t>(delay >> 8),
                      static_cast<std::uint8_t>(phase & 0xFF), static_cast<std::uint8_t>(phase >> 8)});
        // Mix levels 0..19 (0..100), then phase-filter type, bandwidth index and frequency.
        Bytes mix(kMixArrayBytes);
        // The remainder keeps the level within 0..100: channel 11 at level 5 gives 77 + 25 = 102,
        // which becomes 1.
        for (int level = 0; level < kMixLevels; ++level)
            mix[level] = static_cast<std::uint8_t>((7 * c + 5 * level) % 101);
        mix[kMixPhaseFilterType] = static_cast<std::uint8_t>(c % 3);
        mix[kMixPhaseFilterBandwidth] = 27;
        mix[kMixPhaseFilterFreq] = static_cast<std::uint8_t>(20 + c);
        // The array goes out in pieces of 8 bytes: bytes 0..7 to unit 33, 8..15 to unit 34 and
        // 16..23 to unit 35.
        for (int unit = 0; unit < 3; ++unit)
            p.Write(BlockType::Output, channel, static_cast<std::uint8_t>(33 + unit),
                    Bytes(mix.begin() + 8 * unit, mix.begin() + 8 * unit + 8));
    }
    PutInputsInRange(p);
    return p;
}

bool AppTestBase::StartConnected()
{
    PluggedBoard& p = PlugBoard();
    if (!Start()) return false;
    // The bytes of the twelfth channel (index 11) as the board holds them are what the model must
    // contain once the read is complete.
    const auto channel12 = p.board.PresetBytes(0, offsetof(PresetImage, outputs) + 11 * sizeof(OutputChannelImage),
                                               sizeof(OutputChannelImage));
    // A short answer would make the memcmp below read past its end.
    if (channel12.size() != sizeof(OutputChannelImage)) return false;
    // The read has begun once the board was asked for the last output channel: before the identity's
    // answer a sane board already matches the model, and nothing is busy yet. It is over when the
    // transfer window has gone too: the link clears its busy flag when the data are in, a moment
    // before the window hides and gives the view back its input (until then it lies over the view
    // and takes the pointer there). The send queue and the windows are looked at outside the
    // model's lock, which the link's thread takes while it holds the queue's.
    const auto lastChannelAsked = [&] {
        const auto asked = p.board.Requests();
        return std::any_of(asked.begin(), asked.end(), [](const BoardRequest& r) {
            return r.type == UsbDspBoard::kRead && r.block == BlockType::Output && r.channel == kOutputChannels - 1;
        });
    };
    return PumpUntil([&] {
        if (!lastChannelAsked()) return false;
        {
            CSingleLock lock(&ModelLock, TRUE);
            if (!View()->IsConnected() || BulkTransferActive.load() != 0 ||
                std::memcmp(&CurrentPreset.outputs[11], channel12.data(), channel12.size()) != 0)
                return false;
        }
        return View()->Channel().GetCount() == 0 && TransferWindowGone();
    });
}

// A popup that was never created or is already destroyed counts as gone. The view and its
// top-level window must both accept input again, or a click that follows would be lost.
bool AppTestBase::TransferWindowGone() const
{
    const bool shown = BusyPopup && ::IsWindow(BusyPopup->m_hWnd) && BusyPopup->IsWindowVisible();
    return !shown && View()->IsWindowEnabled() && View()->GetTopLevelParent()->IsWindowEnabled();
}

// Unlike pollUntil this runs events between the checks, for conditions that depend on windows or
// timers. The short sleep leaves time to the link's thread. After 60 seconds it gives up and
// returns false.
bool AppTestBase::PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        env.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Turns an offset from the control's top left corner into the view's client coordinates, by way of
// the screen. The control must exist, as the pointer is used unchecked.
POINT AppTestBase::ViewPoint(int id, int dx, int dy) const
{
    RECT r;
    ::GetWindowRect(View()->GetDlgItem(id)->m_hWnd, &r);
    POINT p{r.left + dx, r.top + dy};
    View()->ScreenToClient(&p);
    return p;
}

// All three conditions also hold before a transfer has begun, so call this after the action that
// starts one.
bool AppTestBase::BatchDone()
{
    return PumpUntil([this] { return BulkTransferActive.load() == 0 && View()->Channel().GetCount() == 0 && TransferWindowGone(); });
}

// Take this count before an action and give it to RequestsFrom afterwards to get what the action
// caused. Both need a plugged board.
std::size_t AppTestBase::Sent() const { return plugged->board.Requests().size(); }

std::vector<testsupport::BoardRequest> AppTestBase::RequestsFrom(std::size_t from) const
{
    using Board = testsupport::UsbDspBoard;
    const auto all = plugged->board.Requests();
    std::vector<testsupport::BoardRequest> found;
    // Reads of the status item are left out, so an expected list need not contain them. A start at
    // or beyond the end gives an empty list.
    for (std::size_t i = from; i < all.size(); ++i)
        if (!(all[i].type == Board::kRead && all[i].block == BlockType::System && all[i].channel == Item::Status))
            found.push_back(all[i]);
    return found;
}

ui::PopupMenuRequest AppTestBase::ClickPopup(int button, UINT choose)
{
    ui::PopupMenuRequest seen;
    int shown = 0;
    drivers->popupMenu = [&](const ui::PopupMenuRequest& r) {
        seen = r;
        ++shown;
        return choose;
    };
    env.advance(600);
    env.click(View()->m_hWnd, ViewPoint(button));
    env.pump();
    // The handler refers to local variables of this call, so it must not stay installed after the
    // return.
    drivers->popupMenu = nullptr;
    EXPECT_EQ(shown, 1) << "button " << button;
    return seen;
}

void AppTestBase::ClickControl(CWnd& window, UINT id)
{
    env.advance(600);
    Press(window, id);
    env.pump();
}

// Clicks the middle of the control but neither advances the clock nor pumps afterwards, which
// ClickControl adds. An assertion that fails here ends only this function, and the caller goes on.
void AppTestBase::Press(CWnd& window, UINT id)
{
    CWnd* control = window.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(control, nullptr) << id;
    CRect r;
    control->GetClientRect(&r);
    env.click(control->m_hWnd, {r.Width() / 2, r.Height() / 2});
}

// Opens the list by a click on it, then clicks the row in the dropped window. Nothing here
// scrolls, so the row has to be in the visible part.
void AppTestBase::Pick(CComBoxBtn& list, int index)
{
    ASSERT_NE(list.GetParent(), nullptr);
    ClickControl(*list.GetParent(), static_cast<UINT>(list.GetDlgCtrlID()));
    CDropListBox* box = list.GetDropWnd()->GetListBox();
    ASSERT_TRUE(box->IsWindowVisible());
    CRect item;
    box->GetItemRect(index, &item);
    env.click(box->m_hWnd, {item.left + 5, item.top + item.Height() / 2});
    env.pump();
}

void AppTestBase::SelectAllKeys()
{
    env.keyDown(Qt::Key_Control, {}, Qt::ControlModifier);
    // The text is the control character 1, which is what Ctrl+A yields on a keyboard.
    env.pressKey(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    env.keyUp(Qt::Key_Control);
}

void AppTestBase::TypeKeys(const std::string& text)
{
    for (char c : text) {
        int key = Qt::Key_unknown;
        // Both cases of a letter share one key code, and the case travels in the text: 'b' and 'B'
        // are both Key_B. No Shift is reported. Characters without a branch here are sent as an
        // unknown key with their text.
        if (c >= '0' && c <= '9') key = Qt::Key_0 + (c - '0');
        else if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
        else if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c - 'A');
        else if (c == '.') key = Qt::Key_Period;
        else if (c == '-') key = Qt::Key_Minus;
        else if (c == ' ') key = Qt::Key_Space;
        env.pressKey(key, QString(QChar(c)));
    }
}

}  // namespace testsupport
