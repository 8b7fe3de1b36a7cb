// The tuning application started through its own InitInstance on the offscreen host, for tests of
// the main view and of the windows it opens: a temporary settings file, message boxes answered and
// recorded, no USB device unless a test plugs in the simulated board.
#pragma once

#include "MainFrm.h"
#include "TarselApp.h"
#include "TarselView.h"

#include "dialogs/ModalDrivers.h"
#include "BoardSocketLink.h"
#include "UiTestEnv.h"
#include "UsbDspBoard.h"

#include <QImage>
#include <QTemporaryDir>

class CComBoxBtn;

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A HID backend that finds nothing.
class NoDevices final : public HidBackend {
public:
    std::vector<device::HidDeviceInfo> Enumerate() override
    {
        ++enumerations;
        return {};
    }
    bool Open(const std::string&, device::CHidDevice&) override { return false; }
    int enumerations = 0;
};

// The simulated board plugged in behind a HID backend the views' links use.
struct PluggedBoard {
    explicit PluggedBoard(const std::string& socketFolder);
    ~PluggedBoard();
    // Writes data into the board's working memory through its own USB side (its answer is dropped),
    // as if a program had sent it: for a board set up before the application starts.
    void Write(std::uint8_t block, std::uint8_t channel, std::uint8_t unit, const Bytes& data);
    UsbDspBoard board;
    BoardSocketLink plug;
    BoardHidBackend backend;
};

// A skin bitmap as the resources hold it, for pixel comparisons.
QImage SkinPicture(UINT id);

class AppTestBase : public ::testing::Test {
protected:
    AppTestBase();
    ~AppTestBase() override;

    // Runs the real InitInstance with this command line and pumps once.
    BOOL Start(std::vector<const char*> args = {"tessaro"});
    void Stop();
    // Plugs the simulated board in (before Start, so the auto-connect finds it).
    PluggedBoard& PlugBoard();
    // Starts with the board plugged in and waits until the whole device has been read.
    bool StartConnected();
    // Plugs the board in with the values a load judges in range in its working preset (the twelve
    // outputs' main values and mix arrays varied by channel, the inputs' main values at their
    // defaults), written through its own frames before Start: the fresh board's fill holds codes
    // no device has, and a file holding them is refused on load.
    PluggedBoard& PlugBoardWithValuesInRange();
    // The working microphone and music main values (level, polarity, on, delay, gain) at their
    // defaults, for the same reason.
    static void PutInputsInRange(PluggedBoard& board);

    CMainFrame* Main() const { return static_cast<CMainFrame*>(app->m_pMainWnd); }
    CTarselView* View() const { return static_cast<CTarselView*>(Main()->GetActiveView()); }
    // Pumps with a generous deadline until a state the link worker reaches in real time holds.
    bool PumpUntil(const std::function<bool()>& done);
    // A point inside control `id` of the view, in the view's client coordinates.
    POINT ViewPoint(int id, int dx = 4, int dy = 4) const;
    // Until the batch the view queued has left the command channel and its end has been taken.
    bool BatchDone();
    // The transfer window is hidden and the view and the main window take input again.
    bool TransferWindowGone() const;
    // How many requests the board has received so far.
    std::size_t Sent() const;
    // What the board received from index `from` on, the link's idle status reads left out.
    std::vector<testsupport::BoardRequest> RequestsFrom(std::size_t from) const;

    // ---- input as a user gives it ----
    // Clicks a button of the view; the popup it shows is recorded and answered with `choose`
    // (0: dismissed). The command chosen arrives posted and has run when this returns.
    ui::PopupMenuRequest ClickPopup(int button, UINT choose = 0);
    // Clicks the middle of control `id` of a window, apart in time from any earlier click.
    void ClickControl(CWnd& window, UINT id);
    // The click alone, for a step inside a modal loop (which delivers it).
    void Press(CWnd& window, UINT id);
    // Opens a list button by a click and picks entry `index` with the mouse.
    void Pick(CComBoxBtn& list, int index);
    // Ctrl+A: the focused edit selects its whole text.
    void SelectAllKeys();
    // Key presses for the text (digits, letters, '.', '-', space) into the focused control.
    void TypeKeys(const std::string& text);

    ui::test::UiTestEnv env;
    ui::ScopedModalDrivers drivers;
    QTemporaryDir dir;
    std::string settingsFile;
    NoDevices noDevices;
    std::unique_ptr<PluggedBoard> plugged;
    std::unique_ptr<CTarselApp> app;
    // Texts of the message boxes shown; each is answered with `messageAnswer`.
    std::vector<std::string> messages;
    int messageAnswer = IDOK;
};

}  // namespace testsupport
