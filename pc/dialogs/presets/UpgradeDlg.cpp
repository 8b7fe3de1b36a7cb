/*
 * Connects the firmware engine to a modal window and keeps the chosen file's path in the settings.
 * OnInitDialog attaches the controls, shows the engine's path and then makes the dialog the
 * engine's view. From there Start hands the edit's text to the engine, and progress comes back
 * through the three view calls that move the bar and fill the status line. Choosing a file,
 * resetting and closing all pass RefuseWhileRunning first, because the engine and the link are
 * shared with the rest of the program. OnDestroy detaches the view, and the destructor does so
 * again.
 */
#include "UpgradeDlg.h"

#include "ControlGlobals.h"
#include "DialogPicture.h"

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "ParameterImage.h"
#include "SettingsStore.h"
#include "UsbLink.h"

#include "afx/CommonDialogs.h"
#include "afx/DDX.h"
#include "dialogs/MessageBox.h"

#include <filesystem>

namespace {

// LanguageFlag is read at each call, so message boxes follow a language change at once, while
// captions and button pictures keep the language OnInitDialog found.
const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

const char* RunningText() { return Text("更新中 请勿关闭!", "Don't close up the update!"); }

} // namespace

void LoadFirmwareSettings(const device::CSettingsStore& settings, CFirmwareUpdate& engine)
{
    if (settings.HasValue(kFirmwareSettingsKey, kFirmwareNameValue))
        engine.SetUpgradeFilePath(settings.GetString(kFirmwareSettingsKey, kFirmwareNameValue));
}

void SaveFirmwareSettings(device::CSettingsStore& settings, const CFirmwareUpdate& engine,
                          const std::string& folderPattern)
{
    settings.WriteString(kFirmwareSettingsKey, kFirmwareNameValue, engine.UpgradeFilePath());
    settings.WriteString(kFirmwareSettingsKey, kFirmwarePathValue, folderPattern);
}

BEGIN_MESSAGE_MAP(CUpgradeDlg, CDialog)
    ON_BN_CLICKED(CUpgradeDlg::kStartId, &CUpgradeDlg::OnStartUpdate)
    ON_BN_CLICKED(CUpgradeDlg::kChooseId, &CUpgradeDlg::OnChooseFile)
    ON_BN_CLICKED(CUpgradeDlg::kFactoryResetId, &CUpgradeDlg::OnFactoryReset)
    ON_BN_CLICKED(CUpgradeDlg::kCloseId, &CUpgradeDlg::OnCloseButton)
    ON_BN_CLICKED(CUpgradeDlg::kCloseSmallId, &CUpgradeDlg::OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CUpgradeDlg::CUpgradeDlg(CWnd* pParent, CFirmwareUpdate& engine, CUsbLink& link, CKTVCommand& channel,
                         device::CSettingsStore& settings)
    : CDialog(IDD, pParent), m_engine(engine), m_link(link), m_channel(channel), m_settings(settings)
{
}

CUpgradeDlg::~CUpgradeDlg()
{
    // A late step of the update must not reach a dialog that is gone.
    m_engine.SetView(nullptr);
}

void CUpgradeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kProgressId, m_progress);
    DDX_Control(pDX, kStatusId, m_status);
    DDX_Control(pDX, kStartId, m_start);
    DDX_Control(pDX, kPathId, m_path);
    DDX_Control(pDX, kChooseId, m_choose);
    DDX_Control(pDX, kGroupId, m_group);
    DDX_Control(pDX, kCloseId, m_close);
    DDX_Control(pDX, kFactoryResetId, m_factoryReset);
    DDX_Control(pDX, kCloseSmallId, m_closeSmall);
}

BOOL CUpgradeDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the controls; all that follows needs their
    // windows.
    CDialog::OnInitDialog();
    m_backgroundChinese.LoadBitmap(488);
    m_backgroundEnglish.LoadBitmap(489);
    // The window's size comes from the Chinese picture in either language, and so do the button
    // sizes below (494, 503, 500); an English picture has to match its Chinese counterpart.
    FitClientToPicture(*this, m_backgroundChinese);

    const bool chinese = LanguageFlag == 1;
    m_group.SetText(Text("文件", "Update File"));
    SetWindowText(Text("设备固件更新", "Device Firmware Update"));
    if (chinese) {
        m_factoryReset.SetBitmaps(500, 499, 501);
        m_closeSmall.SetBitmaps(497, 496, 498);
        m_choose.SetBitmaps(494, 493, 495);
        m_start.SetBitmaps(503, 502, 504);
        m_close.SetBitmaps(491, 490, 492);
    } else {
        m_factoryReset.SetBitmaps(515, 514, 516);
        m_closeSmall.SetBitmaps(512, 511, 513);
        m_choose.SetBitmaps(509, 508, 510);
        m_start.SetBitmaps(518, 517, 519);
        m_close.SetBitmaps(506, 505, 507);
    }
    // Each button takes its picture's size before the first paint (Browse's template is larger).
    SizeToPicture(m_choose, 494);
    SizeToPicture(m_start, 503);
    SizeToPicture(m_factoryReset, 500);

    m_path.SetWindowText(m_engine.UpgradeFilePath().c_str());
    m_progress.ShowPercent(TRUE);
    m_status.SetTextColor(RGB(0, 0, 255));
    m_status.SetWindowText("");
    m_engine.SetView(this);
    // An update still running from before (the dialog was closed some other way) keeps its bar.
    if (m_engine.IsRunning()) {
        // Steps counted while no view was attached are not replayed, so the bar is set from the
        // engine's own counters.
        m_progress.SetRange(0, m_engine.ProgressMaximum());
        m_progress.SetPos(m_engine.ProgressPosition());
    }
    return TRUE;
}

void CUpgradeDlg::SetUpgradeRange(int maximum)
{
    // A call made while the bar has no window is dropped without loss: OnInitDialog reads range
    // and position from the engine if an update is running.
    if (m_progress.m_hWnd)
        m_progress.SetRange(0, maximum);
}

void CUpgradeDlg::SetUpgradePosition(int position)
{
    if (m_progress.m_hWnd)
        m_progress.SetPos(position);
}

void CUpgradeDlg::ShowUpgradeStatus(const char* text)
{
    if (!m_status.m_hWnd)
        return;
    // Null clears the text instead of reaching the control.
    m_status.SetWindowText(text ? text : "");
    // The template keeps the status hidden; an update that has something to say shows it.
    if (!m_status.IsWindowVisible()) {
        m_status.EnableWindow(TRUE);
        m_status.ShowWindow(SW_SHOW);
    }
}

bool CUpgradeDlg::RefuseWhileRunning()
{
    if (!m_engine.IsRunning())
        return false;
    AfxMessageBox(RunningText());
    return true;
}

void CUpgradeDlg::OnStartUpdate()
{
    // A second click is ignored without a message, unlike the other buttons, which say why they
    // refuse.
    if (m_engine.IsRunning())
        return;
    // The edit's text is taken as it stands, so a typed path works too; it is not written to the
    // settings, which only OnChooseFile does here.
    CString path;
    m_path.GetWindowText(path);
    m_engine.SetUpgradeFilePath(static_cast<const char*>(path));
    UpdateData(TRUE);
    // Start returns after the device search, so this handler blocks until the device is found or
    // the search times out. It gives 0 for a refused file as well as for a device that was not
    // found.
    m_startResult = m_engine.Start();
    if (!m_startResult) {
        // A refused file is forgotten by the engine; the edit shows what is left.
        m_path.SetWindowText(m_engine.UpgradeFilePath().c_str());
        return;
    }
    m_progress.SetRange(0, m_engine.ProgressMaximum());
    m_progress.SetPos(0);
}

void CUpgradeDlg::OnChooseFile()
{
    if (RefuseWhileRunning())
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                       "*.contr;*.dsp|*.contr;*.dsp||", this);
    if (dialog.DoModal() == IDOK) {
        m_engine.SetUpgradeFilePath(static_cast<const char*>(dialog.GetPathName()));
        std::error_code ec;
        const std::string folder = std::filesystem::current_path(ec).string();
        SaveFirmwareSettings(m_settings, m_engine, folder + "/DataFile/*.bin");
    }
    // Chosen or not, the edit shows the file the update would take.
    m_path.SetWindowText(m_engine.UpgradeFilePath().c_str());
}

void CUpgradeDlg::OnFactoryReset()
{
    if (RefuseWhileRunning())
        return;
    const char* question =
        Text("恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ 选择'是'则清除数据，选择'否'则不进行操作",
             "After restoring the factory settings, all your data will be lost. This process is not recoverable!  "
             "Choose 'YES' to clear the data, and choose 'NO' to do nothing.");
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    // The connection is tested after the question is answered, since it can change while the box
    // is open. The frame is only queued here; the link sends it later.
    if (m_link.IsConnected())
        m_channel.AddFrame(BuildSystemFrame(kFactoryResetItem, 0));
    else
        AfxMessageBox(Text("设备未连接", "The device is not connected"));
    // The dialog closes whether the frame was queued or the device was missing; only the answer No
    // keeps it open.
    EndDialog(IDOK);
}

// Both close buttons and WM_CLOSE end up here, so the refusal during an update stands in one
// place.
void CUpgradeDlg::OnCancel()
{
    if (RefuseWhileRunning())
        return;
    CDialog::OnCancel();
}

void CUpgradeDlg::OnCloseButton() { OnCancel(); }

void CUpgradeDlg::OnClose() { OnCancel(); }

BOOL CUpgradeDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys never reach the dialog's own keyboard handling: each goes to its control. Enter and
    // Escape go to the dialog itself, where they do nothing: neither closes it or starts anything,
    // and no refusal comes up for a key.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
            // Changing the message's window as well as the focus matters: the key already in hand
            // would otherwise still be dispatched to the button or edit it was meant for.
            SetFocus();
            pMsg->hwnd = m_hWnd;
        }
        // Leaving out the base call skips the dialog key handling, so Tab does not move the focus
        // and Enter does not press a default button.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CUpgradeDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

void CUpgradeDlg::OnDestroy()
{
    // The controls lose their windows from here on, so the engine is detached now and not only in
    // the destructor.
    m_engine.SetView(nullptr);
    CDialog::OnDestroy();
}

HBRUSH CUpgradeDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The shared brush stays with its owner, as Windows does not delete a brush returned here;
    // without one the default colours apply.
    if (nCtlColor == CTLCOLOR_STATIC && DialogBrush)
        return DialogBrush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
