#include "ChEnEdit.h"

#include "TextCodec.h"

namespace {

// UTF-8 text less the code points [from, to), as the edit counts its positions.
std::string WithoutCodePoints(std::string_view utf8, int from, int to)
{
    std::string kept;
    int point = -1;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++point;
        if (point < from || point >= to) kept += c;
    }
    return kept;
}

}  // namespace

BEGIN_MESSAGE_MAP(CChEnEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

std::string CChEnEdit::SpaceDoubleBytes(std::string gbk)
{
    int count = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) > 128) {
            if (count % 2 == 1) {
                gbk.insert(i, 1, ' ');
                count = 0;
                ++i;  // the byte moved on by one; it is taken again as an even start
            }
        } else {
            ++count;
        }
    }
    return gbk;
}

void CChEnEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Characters arrive as code points; one beyond ASCII is a double-byte character in GBK.
    if (nChar > 0x7F) {
        if (!allowDoubleByte_) return;
        // The line as the edit counts it with the selection left out, in GBK bytes.
        CString text;
        GetWindowText(text);
        int start = 0, end = 0;
        GetSel(start, end);
        if (TextCodec::GbkLength(WithoutCodePoints(text.GetString(), start, end)) % 2 == 1) DefWindowProc(WM_CHAR, ' ', MAKELPARAM(1, 0x39));
        if (!::IsWindow(m_hWnd)) return;
    }
    Default();
}

void CChEnEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (!allowDoubleByte_ || !::IsWindow(m_hWnd)) return;
    CString text;
    GetWindowText(text);
    SetWindowText(CString::FromGbk(SpaceDoubleBytes(text.ToGbk())));
}
