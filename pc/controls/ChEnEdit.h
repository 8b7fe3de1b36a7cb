// The name field for mixed Chinese and English text. Names are stored as GBK bytes, and the
// device shows them two bytes to a cell, so every double-byte character is kept on an even byte
// offset by putting a space in front of it where needed (while typing and when the field loses
// the focus). With double-byte input switched off it refuses double-byte characters instead.
#pragma once

#include "afx/Controls.h"

class CChEnEdit : public CEdit {
public:
    CChEnEdit() = default;
    ~CChEnEdit() override = default;

    // Takes effect with the next character and the next focus loss.
    void SetAllowDoubleByte(BOOL allow) { allowDoubleByte_ = allow ? TRUE : FALSE; }
    BOOL GetAllowDoubleByte() const { return allowDoubleByte_; }

    // The spacing pass on GBK bytes: a byte above 128 found after an odd run of single bytes gets
    // a space in front of it.
    static std::string SpaceDoubleBytes(std::string gbk);

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL allowDoubleByte_ = TRUE;
};
