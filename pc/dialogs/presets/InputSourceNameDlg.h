// The preset name dialog: one edit for the name of a sound preset. The caller hands it a 20-byte
// buffer of GBK text holding the current caption and reads the edited name back from it after IDOK;
// the dialog checks nothing, but never writes more than the buffer holds nor half a character.
#pragma once

#include "afx/Controls.h"
#include "afx/Dialog.h"

class CInputSourceNameDlg : public CDialog {
public:
    enum { IDD = 520 };
    static constexpr int kBufferBytes = 20;

    explicit CInputSourceNameDlg(CWnd* pParent = nullptr);

    // The caller's buffer of kBufferBytes bytes, kept alive for the whole modal run.
    void SetNameBuffer(char* buffer) { m_buffer = buffer; }

    // The longest start of gbk that fits into `bytes` bytes without cutting a character.
    static std::size_t FittingGbkBytes(const std::string& gbk, std::size_t bytes);

    CButton m_ok;
    CButton m_cancel;
    CStatic m_label;
    CEdit m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    char* m_buffer = nullptr;
};
