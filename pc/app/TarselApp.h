// The application object: start-up (profile, language, default image, shared fonts and brush, the
// one document template, the main frame, the first document) and exit.
#pragma once

#include "afx/WinApp.h"

class CMultiDocTemplate;

class CTarselApp : public CWinApp {
public:
    CTarselApp();

    static constexpr UINT kMainFrameIconId = 273;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Ends the program without a window when the command line ends in a registration switch
    // ("-RegServer", "/UnregServer", any case); there is nothing to register on this platform.
    BOOL InitComModule();

    CMultiDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bComModule = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool ownsFailureReporter_ = false;
};
