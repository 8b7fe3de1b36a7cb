/*
 * Moves values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
 * gives. UpdateData creates the CDataExchange and runs DoDataExchange, whose DDX calls find a
 * control, record it as the last one, and fill or read it; DDV calls then check the value. Bad
 * input goes to refuse, which shows a message and calls Fail; that puts the focus back on the
 * recorded control and throws CUserException, which UpdateData turns into FALSE. A DDV call must
 * therefore directly follow the DDX call of its own control.
 */
#include "afx/DDX.h"

#include "dialogs/MessageBox.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

std::string textOf(HWND h)
{
    // The extra char is for the terminator GetWindowText writes; the resize then keeps just the
    // chars it reports as copied.
    std::string s(static_cast<std::size_t>(GetWindowTextLength(h)) + 1, '\0');
    s.resize(static_cast<std::size_t>(GetWindowText(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

// The result is a view into s, so s must outlive it. Blank text gives an empty view.
std::string_view trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string_view(s).substr(b, e - b + 1);
}

std::optional<long long> parseInteger(const std::string& text)
{
    std::string_view s = trimmed(text);
    // from_chars accepts a leading minus but no plus, so the plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The pointer check requires the whole text to be used: "12a" stops at the a and is refused,
    // not read as 12.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(const std::string& text)
{
    // A copy, because strtod needs a terminated string and a view has none.
    const std::string s(trimmed(text));
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan", and overflows to infinity; isfinite refuses these.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Does not return, as Fail always throws; callers rely on this when they use *v after the check.
[[noreturn]] void refuse(CDataExchange* pDX, const std::string& message)
{
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

std::string format(const char* pattern, auto... args)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, args...);
    return buf;
}

// Integer exchange for every integer type, with the type's own range.
template <typename T>
void exchangeInteger(CDataExchange* pDX, int nIDC, T& value)
{
    const HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        SetWindowText(h, std::to_string(value).c_str());
        return;
    }
    constexpr bool isSigned = std::numeric_limits<T>::is_signed;
    const auto v = parseInteger(textOf(h));
    if (!v || (!isSigned && *v < 0)) {
        refuse(pDX, isSigned ? ui::UiText("请输入一个整数。", "Please enter an integer.")
                             : ui::UiText("请输入一个正整数。", "Please enter a positive integer."));
    }
    // The limits are widened to long long for the comparison and to match %lld. For a BYTE they
    // are 0 and 255, so "300" is refused with that range in the message.
    const auto lo = static_cast<long long>(std::numeric_limits<T>::min());
    const auto hi = static_cast<long long>(std::numeric_limits<T>::max());
    if (*v < lo || *v > hi)
        refuse(pDX, format(ui::UiText("请输入 %lld 到 %lld 之间的整数。", "Please enter an integer between %lld and %lld."), lo, hi));
    // Reached only by accepted input, so a refused text leaves the variable as it was.
    value = static_cast<T>(*v);
}

template <typename T>
void exchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    const HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        // The digits are those the type can hold reliably, so a float of 0.1 shows as 0.1 and not
        // 0.100000001490116.
        SetWindowText(h, format("%.*g", digits, static_cast<double>(value)).c_str());
        return;
    }
    const auto v = parseNumber(textOf(h));
    if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<T>::max()))
        refuse(pDX, ui::UiText("请输入一个数字。", "Please enter a number."));
    value = static_cast<T>(*v);
}

void exchangeIndex(CDataExchange* pDX, int nIDC, int& index, UINT getMessage, UINT setMessage)
{
    const HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(SendMessage(h, getMessage, 0, 0));
    else SendMessage(h, setMessage, static_cast<WPARAM>(index), 0);
}

} // namespace

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND h = GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    // An id without a control ends the whole exchange, with no message to the user.
    if (!h) throw CUserException();
    m_hWndLastControl = h;
    // Reset for each control; PrepareEditCtrl sets it again, so Fail selects text only in edits.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl && IsWindow(m_hWndLastControl)) {
        SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

// Variables exchanged before a refused control keep their new values, so do not use the set as a
// whole after FALSE.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Attaches only once; later UpdateData calls in either direction find the window already
    // there.
    if (rControl.m_hWnd) return;
    const HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = textOf(h);
    else SetWindowText(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { exchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { exchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { exchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { exchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { exchangeInteger(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { exchangeReal(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { exchangeReal(pDX, nIDC, value, DBL_DIG); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0));
    else SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// nIDC is the group's first button. The value is the position of the checked button, or -1 for
// none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // WS_GROUP marks the start of the next group; the first button normally has it too, hence
        // the exception.
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
        // Other controls are skipped without being counted: with radio, label, radio, the last one
        // has index 1.
        if (!(SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) { exchangeIndex(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL); }
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) { exchangeIndex(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL); }

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // When filling the dialog, limits typing in the edit just prepared by DDX_Text.
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // Characters, as the edit counts its limit; a Chinese character is one, whatever its bytes.
    int characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "a中" is 4
    // bytes but 2 characters.
    for (const char c : value.str())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters > nChars)
        refuse(pDX, format(ui::UiText("请输入不超过 %d 个字符。", "Please enter no more than %d characters."), nChars));
}

// Both limits are allowed values, and nothing is checked while the dialog is being filled.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        refuse(pDX, format(ui::UiText("请输入 %d 到 %d 之间的整数。", "Please enter an integer between %d and %d."), minVal, maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        refuse(pDX, format(ui::UiText("请输入 %u 到 %u 之间的整数。", "Please enter an integer between %u and %u."), minVal, maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        refuse(pDX, format(ui::UiText("请输入 %g 到 %g 之间的数字。", "Please enter a number between %g and %g."), minVal, maxVal));
}
