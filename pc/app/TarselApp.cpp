#include "TarselApp.h"

#include "AppGlobals.h"
#include "ChildFrm.h"
#include "MainFrm.h"
#include "TarselDoc.h"
#include "TarselView.h"

#include "afx/AfxRes.h"
#include "afx/DocTemplate.h"
#include "dialogs/MessageBox.h"
#include "gdi/Gdi.h"

#include "FailureReport.h"
#include "ParameterImage.h"
#include "Resources.h"
#include "window/WindowSystem.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPoint>

#include <chrono>
#include <strings.h>

namespace {

// A cursor of the program's resources, as the window system asks for it.
bool CursorFromResources(UINT id, QImage* image, QPoint* hotSpot)
{
    const res::Cursor* cursor = res::FindCursor(id);
    if (!cursor) return false;
    *image = QImage(cursor->width, cursor->height, QImage::Format_ARGB32);
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x)
            image->setPixel(x, y, cursor->pixels[static_cast<std::size_t>(y * cursor->width + x)]);
    *hotSpot = QPoint(cursor->hotX, cursor->hotY);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTarselApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CTarselApp::CTarselApp() = default;

BOOL CTarselApp::InitComModule()
{
    m_bComModule = TRUE;
    const char* line = m_lpCmdLine ? static_cast<const char*>(m_lpCmdLine) : "";
    for (const char* p = line; *p; ++p) {
        if (*p != '-' && *p != '/') continue;
        if (strcasecmp(p + 1, "UnregServer") == 0 || strcasecmp(p + 1, "RegServer") == 0) {
            m_bComModule = FALSE;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTarselApp::InitInstance()
{
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);  // nothing of it is acted on
    AfxEnableControlContainer();
    if (!AfxSocketInit()) {
        AfxMessageBox(105);
        return FALSE;
    }
    if (!InitComModule()) return FALSE;
    Enable3dControlsStatic();
    ui::PinDeviceCaps(96);
    // Cursors of the program's resources (the skinned controls' hand, 213) load from here on.
    ui::SetCursorResourceLoader(&CursorFromResources);
    // Failures the link and the model report reach the user as message boxes, always on this thread
    // (a report from the link's worker is handed over through the event loop). A reporter already
    // connected, as a test's recorder, is kept.
    if (FailureReporter previous = SetFailureReporter([](const CString& text) {
            if (ui::ws().onUiThread()) {
                AfxMessageBox(text);
                return;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [text] { AfxMessageBox(text); }, Qt::QueuedConnection);
        }))
        SetFailureReporter(std::move(previous));
    else
        ownsFailureReporter_ = true;
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    // The locale's LCID; the program always starts in Chinese whatever it is.
    SystemLcid = QLocale::system().language() == QLocale::Chinese ? 2052 : 1033;
    LanguageFlag = 1;
    LanguageMirror = 1;
    PerfFrequency = std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;
    InitData();
    CreateSharedGdiObjects();
    CurrentBlockType = 3;
    CurrentChannel = 0;

    m_pDocTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CTarselDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CTarselView));
    AddDocTemplate(m_pDocTemplate);

    auto* frame = new CMainFrame;
    // A frame that fails to load has already deleted itself (its creation ends in PostNcDestroy).
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    m_pMainWnd = frame;
    // Icon 273 is the main window's small icon: the one the window manager and the task bar show.
    frame->SetIcon(LoadIcon(kMainFrameIconId), FALSE);
    OnFileNew();
    frame->SetMenu(nullptr);
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    if (CMDIChildWnd* child = frame->MDIGetActive()) child->ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

int CTarselApp::ExitInstance()
{
    m_bComModule = FALSE;
    if (ownsFailureReporter_) {
        SetFailureReporter({});
        ownsFailureReporter_ = false;
    }
    const int code = CWinApp::ExitInstance();
    DeleteSharedGdiObjects();
    ui::PinDeviceCaps(0);
    ui::SetCursorResourceLoader(nullptr);
    return code;
}
