// The main view's side of the block windows: its buttons open the delay and mix windows once each,
// beside channel button 6703 and without an edge; every modeless window shows its first frame at its
// final place, size and style, on the work area wherever the main window stands; their close notices
// let the view destroy them and they open again; a whole-device read and a role change reach the
// open windows; the hidden "System" button's handler runs the limiter dialog.
#include "CurSYSDlg.h"
#include "DelayDlg.h"
#include "LimiterDlg.h"
#include "SoungPhase.h"
#include "TestDlg.h"
#include "mNosieDialog.h"

#include "window/HostWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include "BlockWindowTestKit.h"
#include "ControlMessages.h"
#include "LinkMessages.h"
#include "ViewMessages.h"

namespace blocktest {
namespace {

class ViewBlockWindowsTest : public BlockWindowTest {
protected:
    void TearDown() override
    {
        for (int i = 0; i < 12; ++i) SystemBlock[kSysRoles + i] = 0;
        BlockWindowTest::TearDown();
    }
    CRect Anchor() const
    {
        CRect r;
        View()->GetDlgItem(6703)->GetWindowRect(&r);
        return r;
    }
    static CRect WindowRect(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
};

TEST_F(ViewBlockWindowsTest, TheDelayButtonOpensOneWindowThatComesBackAfterItsClose)
{
    Out(3)->SetDelay(480);
    Command(*View(), 3416);
    env.pump();
    CDelayDlg* w = View()->DelayWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WindowRect(*w), CRect(Anchor().left + 160, Anchor().bottom - 60, Anchor().left + 160 + 938,
                                    Anchor().bottom - 60 + 665));
    EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);
    EXPECT_TRUE(w->IsWindowVisible());
    EXPECT_EQ(w->m_sliders[3].GetPos(), 480);
    Command(*View(), 3416);
    env.pump();
    EXPECT_EQ(View()->DelayWindow, w) << "a second click opens nothing";

    const HWND hwnd = w->m_hWnd;
    env.click(w->m_close.m_hWnd, {3, 3});
    env.pump();
    env.pump();
    EXPECT_EQ(View()->DelayWindow, nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    // A late second notice does nothing.
    View()->SendMessage(WM_DELAY_WINDOW_CLOSED, 0, 0);
    env.pump();

    Command(*View(), 3416);
    env.pump();
    ASSERT_NE(View()->DelayWindow, nullptr);
    EXPECT_FALSE(View()->DelayWindow->GetLinkFlag(0, 0)) << "a new window starts without links";
}

TEST_F(ViewBlockWindowsTest, TheMixButtonOpensOneGridAtThePictureSizeThatComesBackAfterItsClose)
{
    Command(*View(), 3418);
    env.pump();
    CLimiterDlg* w = View()->MixWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WindowRect(*w), CRect(Anchor().left - 8, Anchor().bottom - 20, Anchor().left - 8 + 1268,
                                    Anchor().bottom - 20 + 639));
    EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);
    Command(*View(), 3418);
    env.pump();
    EXPECT_EQ(View()->MixWindow, w);

    env.click(w->m_close.m_hWnd, {3, 3});
    env.pump();
    env.pump();
    EXPECT_EQ(View()->MixWindow, nullptr);

    BYTE levels[kMixArrayBytes] = {};
    levels[2] = 66;
    Out(1)->SetMixLevels1(levels);
    Command(*View(), 3418);
    env.pump();
    ASSERT_NE(View()->MixWindow, nullptr);
    EXPECT_EQ(Text(View()->MixWindow->m_edits[20 + 2]), "66") << "built anew from the model";
}

TEST_F(ViewBlockWindowsTest, AWholeDeviceReadReachesTheOpenWindows)
{
    Command(*View(), 3416);
    Command(*View(), 3418);
    env.pump();
    CDelayDlg* delay = View()->DelayWindow;
    CLimiterDlg* mix = View()->MixWindow;
    ASSERT_TRUE(delay && mix);
    {
        CSingleLock lock(&ModelLock, TRUE);
        CurrentPreset.outputs[5].delay = 1234;
        CurrentPreset.outputs[7].mix[17] = 88;
        SystemBlock[kSysRoles + 5] = 24;
    }
    // As the parser announces the end of a whole-device read.
    View()->SendMessage(WM_ALL_DATA_RECEIVED, 0, 0);
    env.pump();
    EXPECT_EQ(Out(5)->GetDelay(), 1234);
    EXPECT_EQ(delay->m_sliders[5].GetPos(), 1234);
    EXPECT_EQ(delay->m_msSpins[5].GetPos(), 1234);
    EXPECT_TRUE(delay->m_icons[17].IsWindowVisible()) << "icon 2917 for the subwoofer";
    EXPECT_EQ(Text(mix->m_edits[20 * 7 + 17]), "88");

    // After a role change the view reloads the grid and the speaker picture.
    SystemBlock[kSysRoles + 5] = 0;
    SystemBlock[kSysRoles + 2] = 19;
    BYTE levels[kMixArrayBytes] = {};
    levels[0] = 5;
    Out(2)->SetMixLevels1(levels);
    View()->ReloadBlockWindowsAfterRoles();
    EXPECT_FALSE(delay->m_icons[17].IsWindowVisible());
    EXPECT_TRUE(delay->m_icons[12].IsWindowVisible()) << "icon 2912 for the centre tweeter";
    EXPECT_EQ(Text(mix->m_edits[40]), "5");
}

TEST_F(ViewBlockWindowsTest, TheViewHearsOfEveryDelayTheWindowApplies)
{
    Command(*View(), 3416);
    env.pump();
    CDelayDlg* w = View()->DelayWindow;
    ASSERT_NE(w, nullptr);
    Out(4)->SetGain(50);  // not shown by the form yet
    w->m_sliders[4].SetPos(96);
    w->SendMessage(WM_SLIDER_CHANGED, CDelayDlg::kSliderBase + 4, 96);
    env.pump();
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 1);
    EXPECT_EQ(Out(4)->GetDelay(), 96);
    EXPECT_EQ(View()->m_gainSpins[4].GetPos(), 50) << "the view refreshed its channel values";
    // And the window follows a delay the view set.
    Out(9)->SetDelay(300);
    w->RefreshChannelDelay(9);
    EXPECT_EQ(w->m_inchSpins[9].GetPos(), 300);
}

TEST_F(ViewBlockWindowsTest, TheHiddenSystemButtonsHandlerRunsTheLimiterDialog)
{
    CWnd* button = View()->GetDlgItem(8802);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsWindowVisible()) << "no user path reaches it";
    CString title;
    int level = -1;
    env.whenIdle([&] {
        auto* dlg = dynamic_cast<CCurSYSDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_NE(dlg, nullptr);
        dlg->GetWindowText(title);
        Type(*dlg, dlg->m_levelEdits[2], "-3");
        level = Out(2)->GetLimitThreshold();
        env.requestClose(dlg->m_hWnd);
    });
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8802, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    EXPECT_EQ(title, "设置");
    EXPECT_EQ(level, 270);
    EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd);
}

// What each top-level window was when its host first put it on the screen (its rectangle and edge),
// and how often the window system moved or resized it after that. (A window manager reports passing
// positions of its own while it frames a window; those are not the window's moves.)
class FirstShowRecorder : public QObject {
public:
    struct Shown {
        HWND hwnd = nullptr;
        CRect rect;
        DWORD exStyle = 0;
        int changesAfter = 0;
        CRect last;  // the window system's rectangle when last seen
    };
    FirstShowRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstShowRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }
    const Shown* Find(HWND hwnd) const
    {
        for (const Shown& s : shown)
            if (s.hwnd == hwnd) return &s;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* host = dynamic_cast<ui::HostWidget*>(object);
        if (!host || !host->window()) return false;
        const HWND hwnd = host->window();
        if (event->type() == QEvent::Show && !Find(hwnd)) {
            const QRect g = host->geometry();
            const CRect first(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
            shown.push_back({hwnd, first, static_cast<DWORD>(::GetWindowLong(hwnd, GWL_EXSTYLE)), 0, first});
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && host->isVisible()) {
            CRect now;
            ::GetWindowRect(hwnd, &now);
            for (Shown& s : shown)
                if (s.hwnd == hwnd && now != s.last) {
                    ++s.changesAfter;
                    s.last = now;
                }
        }
        return false;
    }

private:
    std::vector<Shown> shown;
};

// The smallest rectangle holding every pixel in which two pictures differ (empty: none).
QRect Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) r |= QRect(x, y, 1, 1);
    return r;
}

struct OpenerCase {
    const char* name;
    UINT button;      // the view's button (0: the command alone, no control carries it)
    UINT command;
    int dx, dy;       // its place from button 6703's left and bottom edges
    int width, height;
};

TEST_F(ViewBlockWindowsTest, EveryWindowShowsItsFirstFrameWhereAndAsLargeAsItStaysOnTheWorkArea)
{
    const OpenerCase cases[] = {
        {"Phase", 1944, 1944, 450, 200, 423, 210}, {"Delay", 3416, 3416, 160, -60, 938, 665},
        {"Mix", 3418, 3418, -8, -20, 1268, 639},   {"Fir", 5714, 5714, 150, 0, 1000, 535},
        {"Noise", 0, 32859, 450, 200, 474 - 100, 242 - 50},
    };
    CRect area;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    Main()->ShowWindow(SW_RESTORE);
    env.pump();
    CRect home;
    Main()->GetWindowRect(&home);
    // Where it opened, then most of it past the work area's bottom right corner, as a user may drag it
    // (its block buttons still on the screen, for the clicks).
    const CPoint places[] = {home.TopLeft(), CPoint(area.right - 520, area.bottom - 250)};
    for (const CPoint& place : places) {
        const bool nearEdge = place != home.TopLeft();
        Main()->SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        env.pump();
        for (const OpenerCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (nearEdge ? " near the edge" : ""));
            FirstShowRecorder recorder;
            if (c.button)
                ClickControl(*View(), c.button);
            else
                View()->SendMessage(WM_COMMAND, c.command, 0);
            env.pump();
            CWnd* w = nullptr;
            for (UINT notice : {WM_PHASE_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_LIMITER_WINDOW_CLOSED,
                                WM_FIR_WINDOW_CLOSED, WM_NOISE_WINDOW_CLOSED})
                if (!w) w = View()->ModelessWindow(notice);
            ASSERT_NE(w, nullptr);
            const FirstShowRecorder::Shown* first = recorder.Find(w->m_hWnd);
            ASSERT_NE(first, nullptr) << "shown";
            const QImage firstFrame = env.snapshot(w->m_hWnd);

            const CRect anchor = Anchor();
            const CRect rect = WindowRect(*w);
            EXPECT_EQ(rect.Size(), CSize(c.width, c.height));
            CRect client;
            w->GetClientRect(&client);
            EXPECT_EQ(client.Size(), rect.Size()) << "no edge: the picture is the whole window";
            if (nearEdge) {
                CRect inside;
                inside.IntersectRect(&rect, &area);
                EXPECT_EQ(inside, rect) << "on the work area";
            } else {
                EXPECT_EQ(rect.TopLeft(), CPoint(anchor.left + c.dx, anchor.bottom + c.dy));
            }
            EXPECT_EQ(first->rect, rect) << "first shown where and as large as it stays: " << first->rect.left << ","
                                         << first->rect.top << " " << first->rect.Width() << "x" << first->rect.Height()
                                         << " against " << rect.left << "," << rect.top << " " << rect.Width() << "x"
                                         << rect.Height();
            EXPECT_EQ(first->exStyle & WS_EX_STATICEDGE, 0u) << "first shown without an edge";
            EXPECT_EQ(first->changesAfter, 0) << "neither moved nor resized once shown";

            w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            env.pump();
            const QImage later = env.snapshot(w->m_hWnd);
            EXPECT_EQ(Differences(firstFrame, later), QRect()) << "the first frame is the window's final look";
            if (firstFrame != later) later.save(QString::fromStdString(SnapshotPath(std::string("LaterFrame-") + c.name)));
            firstFrame.save(QString::fromStdString(
                SnapshotPath(std::string("FirstFrame-") + c.name + (nearEdge ? "-edge" : ""))));

            // Closed as the window itself reports it.
            for (UINT notice : {WM_PHASE_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_LIMITER_WINDOW_CLOSED,
                                WM_FIR_WINDOW_CLOSED, WM_NOISE_WINDOW_CLOSED})
                if (View()->ModelessWindow(notice)) View()->SendMessage(notice, 0, 0);
            env.pump();
        }
    }
}

}  // namespace
}  // namespace blocktest
