// The serial-number field of the version dialog: a plain edit that answers Ctrl+A (select all),
// Ctrl+C (copy the whole text) and Ctrl+V (paste) itself, before the dialog's key handling.
#pragma once

#include "afx/Controls.h"

class CSN_Edit : public CEdit {
public:
    CSN_Edit() = default;
    ~CSN_Edit() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
};
