/*
 * Turns an index into display text with FormatIndex and typed text back into an index with two
 * commit functions. Typing sets typed_ through EN_UPDATE; GetValue then tries CommitSilently,
 * while OnKillFocus runs CommitOnFocusLoss, rewrites the text and notifies the parent. The
 * conversions share kind_, step_, offset_, min_ and max_, so a change to one formatting case needs
 * matching changes in the commits. The edit erases nothing itself and has the parent redraw the
 * skin beneath it when the text or highlight changes.
 */
#include "NumEdit.h"

#include "BitmapSlider.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Truncation toward zero gives back the step below when a shown value is a hair under its exact
// binary value (-19.8 dB, 0.6 ms); a millionth of a step is far below what any text can show.
constexpr double kTruncEpsilon = 1e-6;

// The runtime's reading of a leading number; a text without one reads 0, and so does "nan".
double ReadReal(const CString& text)
{
    const double x = std::strtod(text.GetString(), nullptr);
    return std::isnan(x) ? 0.0 : x;
}

int ReadInteger(const CString& text)
{
    // strtol saturates on overflow; the clamp covers platforms whose long is wider than int.
    const long x = std::strtol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(x, INT_MIN, INT_MAX));
}

// A real index made an int, truncated toward zero; the caller has bounded x, so only a quotient
// by a zero step can be out of reach, which keeps the fallback.
int TruncIndex(double x, int fallback)
{
    if (!std::isfinite(x) || x <= INT_MIN || x >= INT_MAX) return fallback;
    return static_cast<int>(std::trunc(x));
}

// Adding a half before truncating rounds to the nearest index only while x is not negative, which
// the delay conversions ensure before calling.
int NearestIndex(double x, int fallback) { return TruncIndex(x + 0.5, fallback); }

// A shown Q less 0.025 lands a hair off its table entry; the lookup and its bounds allow for it.
constexpr double kQEpsilon = 1e-9;

bool IsOffText(const CString& text) { return text == "OFF" || text == "关闭"; }

bool IsDelayEditId(int id) { return (id >= 2580 && id <= 2597) || (id >= 2720 && id <= 2731) || (id >= 2745 && id <= 2768); }

}  // namespace

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_CONTROL_REFLECT(EN_SETFOCUS, &CNumEdit::OnSetFocusReflect)
    ON_CONTROL_REFLECT(EN_UPDATE, &CNumEdit::OnUpdateReflect)
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() { highlightBrush_.CreateSolidBrush(highlightColour_); }

CNumEdit::~CNumEdit() { highlightBrush_.DeleteObject(); }

void CNumEdit::SetFormat(int kind, const CString& unit)
{
    kind_ = kind;
    unit_ = unit;
    UpdateText();
}

void CNumEdit::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    index_ = min;
}

void CNumEdit::SetValue(int index)
{
    if (index < min_ || index > max_) return;
    index_ = index;
    UpdateText();
}

int CNumEdit::GetValue()
{
    // A refused text leaves index_ as it was. typed_ drops either way, so later calls return
    // index_ directly until another edit sets it.
    if (typed_) {
        CString text;
        GetWindowText(text);
        int index = index_;
        if (CommitSilently(text, index)) index_ = index;
        typed_ = FALSE;
    }
    return index_;
}

BOOL CNumEdit::UpdateText()
{
    SetWindowText(FormatIndex(index_));
    InvalidateParentArea();
    return TRUE;
}

void CNumEdit::SetHighlight(BOOL on)
{
    // Any non-zero value becomes TRUE, so the comparison with the stored flag is reliable and an
    // unchanged state causes no repaint.
    on = on ? TRUE : FALSE;
    if (on == highlighted_) return;
    highlighted_ = on;
    InvalidateParentArea();
}

CString CNumEdit::FormatIndex(int i) const
{
    CString text;
    switch (kind_) {
    case kNumDelayMs:
        text.Format("%0.3f", i * DelayStepMs);
        break;
    case kNumDelayCm:
        // Neighbouring indexes can share a text: with 1/48 ms steps, indexes 1 and 2 are 0.72 and
        // 1.44 cm and both show 1, which typed back gives index 1.
        text.Format("%0.0f", i * DelayStepMs * kSoundMetresPerMs * 100);
        break;
    case kNumDelayInch:
        text.Format("%0.0f", i * DelayStepMs * kSoundMetresPerMs * kInchesPerMetre);
        break;
    case kNumHertz:
    case kNumWhole:
        text.Format("%d", i);
        break;
    case kNumAttack:
        // Indexes 0 to 6 show 0.3 to 0.9 ms in tenths; from 7 on they show whole milliseconds, so
        // 7 is 1ms and 18 is 12ms. AttackIndex reverses this.
        if (i <= 6) text.Format("%0.1fms", (i + 3) * 0.1);
        else text.Format("%dms", i - 6);
        break;
    case kNumHertzUnit:
        text.Format("%dHz", i);
        break;
    case kNumHertzLowPass:
        // The top index shows this text whatever number max_ is. Reading it back gives 20000,
        // which the focus-loss clamp returns to max_ as long as max_ is no larger.
        if (i == max_) text = "20000Hz";
        else text.Format("%dHz", i);
        break;
    case kNumBandGain:
        text.Format("%0.1f", i * step_ - offset_);
        break;
    case kNumQ:
        // The text is 0.025 above the table value, so both commits subtract the same amount before
        // the lookup.
        text.Format("%0.3f", QOfIndex(i) + 0.025);
        break;
    case kNumLevel:
        text.Format("%d", TruncIndex(i * step_, 0));
        if (!unit_.IsEmpty()) text += unit_;
        break;
    case kNumDbu:
        if (IntegerDisplay) text.Format("%0.0f", i * step_ - offset_);
        else text.Format("%0.1fdBu", i * step_ - offset_);
        break;
    case kNumDb:
        text.Format("%0.1fdB", i * step_ - offset_);
        break;
    case kNumWholeShifted:
        // The offset is added here but subtracted in the gain kinds: with offset 10, index 3 shows
        // 13, and the commit takes 10 off again.
        text.Format("%d", TruncIndex(i + offset_, i));
        break;
    default:
        break;  // kind 34 and unknown kinds: blank
    }
    return text;
}

// ---------------------------------------------------------------- conversions of typed text

int CNumEdit::RealValueIndex(double x) const
{
    // Reverses index * step_ - offset_. With step 0.1 and offset 60, -19.8 gives 40.2 * 10 / 1 =
    // 402, and index 402 shows -19.8 again. A zero step gives no finite quotient, so the current
    // index stays.
    return TruncIndex(((x + offset_) * 10) / (step_ * 10) + kTruncEpsilon, index_);
}

int CNumEdit::AttackIndex(double x) const
{
    if (x >= 0.3 && x <= 0.9) return TruncIndex((x - 0.3) / 0.1 + kTruncEpsilon, index_);
    // Fractions are dropped above 1 ms: 12.7 becomes 12 + 6 = index 18, shown as 12ms.
    if (x >= 1 && x <= max_ - 6) return TruncIndex(x + kTruncEpsilon, index_) + 6;
    return index_;  // between 0.9 and 1 the index stays
}

// The result is how many centimetres or inches make one metre, so callers divide the typed number
// by it.
double CNumEdit::MetresPerText() const { return kind_ == kNumDelayCm ? 100.0 : kInchesPerMetre; }

int CNumEdit::DelayIndexFromMetres(double metres) const
{
    const double ms = metres / kSoundMetresPerMs;
    if (ms >= kMaxDelayMs) return max_;
    return NearestIndex(ms / DelayStepMs, index_);
}

int CNumEdit::CommitOnFocusLoss(const CString& text) const
{
    int index = index_;
    switch (kind_) {
    case kNumDelayMs: {
        const double x = ReadReal(text);
        if (x < 0) index = min_;
        else if (x >= kMaxDelayMs) index = max_;
        else index = NearestIndex(x / DelayStepMs, index_);
        break;
    }
    case kNumDelayCm:
    case kNumDelayInch: {
        const double metres = std::clamp(ReadReal(text) / MetresPerText(), 0.0, kSoundMetresPerMs * kMaxDelayMs);
        index = DelayIndexFromMetres(metres);
        break;
    }
    case kNumHertz:
    case kNumHertzUnit:
    case kNumHertzLowPass:
        // The word has no leading number and would read as 0, moving the index to the bottom of
        // the range.
        if (kind_ == kNumHertz && text == "OFF") return index_;
        index = ClampToRange(ReadInteger(text));
        break;
    case kNumAttack: {
        double x = ReadReal(text);
        if (x < 0.3) x = 0.3;
        if (x > max_ - 6) x = max_ - 6;
        index = AttackIndex(x);
        break;
    }
    case kNumBandGain:
    case kNumDbu:
    case kNumDb: {
        double x = ReadReal(text);
        // ReadReal gives 0 for the word, so each kind substitutes its own value: 20 here and -60
        // for kind 25. The clamp below then fits it into the range.
        if (kind_ == kNumDbu && IsOffText(text)) x = 20.0;
        if (kind_ == kNumDb && IsOffText(text)) x = -60.0;
        // A negative step would put the value of min_ above that of max_, and std::clamp needs its
        // bounds in order.
        const double lo = min_ * step_ - offset_, hi = max_ * step_ - offset_;
        index = RealValueIndex(std::clamp(x, std::min(lo, hi), std::max(lo, hi)));
        break;
    }
    case kNumQ:
        // The last table entry is the lower bound and entry 4 the upper, so typed text cannot
        // select a Q above that of entry 4.
        index = IndexFromQ(std::clamp(ReadReal(text) - 0.025, QTable[kQTableSize - 1], QTable[4]) + kQEpsilon);
        break;
    case kNumLevel: {
        const double lo = min_ * step_, hi = max_ * step_;
        const double x = std::clamp(ReadReal(text), std::min(lo, hi), std::max(lo, hi));
        index = TruncIndex(x / step_, index_);
        break;
    }
    case kNumWhole:
        index = ClampToRange(ReadInteger(text));
        break;
    case kNumWholeShifted: {
        const double lo = min_ + offset_, hi = max_ + offset_;
        const double x = std::clamp(static_cast<double>(ReadInteger(text)), std::min(lo, hi), std::max(lo, hi));
        index = TruncIndex(x - offset_, index_);
        break;
    }
    default:
        return index_;
    }
    // Conversions that fall back to index_ or truncate still end inside the range here.
    return ClampToRange(index);
}

// Refuses most out-of-range input where the focus-loss commit would clamp it, since GetValue can
// be called while a number is half typed. index is written only on success, so a refusal leaves
// the caller's value alone.
bool CNumEdit::CommitSilently(const CString& text, int& index) const
{
    int next = index_;
    switch (kind_) {
    case kNumDelayMs: {
        const double x = ReadReal(text);
        if (x >= 0 && x < kMaxDelayMs) next = NearestIndex(x / DelayStepMs, index_);
        else if (x == kMaxDelayMs) next = max_;
        else return false;
        break;
    }
    case kNumDelayCm:
    case kNumDelayInch: {
        const double metres = ReadReal(text) / MetresPerText();
        if (!(metres >= 0 && metres <= kSoundMetresPerMs * kMaxDelayMs)) return false;
        next = DelayIndexFromMetres(metres);
        break;
    }
    case kNumHertz: {
        const int x = ReadInteger(text);
        if (x < min_ || x > max_) return false;
        next = x;
        break;
    }
    case kNumAttack: {
        const double x = ReadReal(text);
        if (!((x >= 0.3 && x <= 0.9) || (x >= 1 && x <= max_ - 6))) return false;
        next = AttackIndex(x);
        break;
    }
    case kNumBandGain:
    case kNumDbu:
    case kNumDb: {
        const double x = ReadReal(text);
        const double lo = min_ * step_ - offset_, hi = max_ * step_ - offset_;
        if (!(x >= std::min(lo, hi) && x <= std::max(lo, hi))) return false;
        next = RealValueIndex(x);
        break;
    }
    case kNumQ: {
        const double q = ReadReal(text) - 0.025;
        if (!(q >= QTable[kQTableSize - 1] - kQEpsilon && q <= QTable[4] + kQEpsilon)) return false;
        next = IndexFromQ(std::clamp(q, QTable[kQTableSize - 1], QTable[4]) + kQEpsilon);
        break;
    }
    case kNumLevel: {
        const double x = ReadReal(text), lo = min_ * step_, hi = max_ * step_;
        if (!(x >= std::min(lo, hi) && x <= std::max(lo, hi))) return false;
        next = TruncIndex(x / step_, index_);
        break;
    }
    case kNumWhole:
        // Unlike kind 4, this kind clamps even in the silent commit: 999 with a top of 100 is
        // accepted as 100.
        next = ClampToRange(ReadInteger(text));
        break;
    default:
        return false;  // kinds 8, 9, 33 and 34 do not read typed text here
    }
    if (next < min_ || next > max_) return false;
    index = next;
    return true;
}

// ---------------------------------------------------------------- messages

void CNumEdit::InvalidateParentArea()
{
    CWnd* parent = GetParent();
    if (!m_hWnd || !parent || !parent->m_hWnd) return;
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    // The erase flag makes the parent repaint its background under the edit; otherwise old glyphs
    // would show through the transparently drawn new text.
    parent->InvalidateRect(&r, TRUE);
}

void CNumEdit::NotifyParent()
{
    CWnd* parent = GetParent();
    if (!parent || !parent->m_hWnd) return;
    // The notification code is 0, which differs from the EN_ codes an edit sends by itself.
    // SendMessage runs the parent's handler before returning, and that handler may destroy this
    // window, so callers check the handle before touching it again.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CNumEdit::OnSetFocusReflect()
{
    highlighted_ = TRUE;
    InvalidateParentArea();
    if (buddySlider_) buddySlider_->SetFocusLook(TRUE);
    // Selecting everything lets the first typed character replace the old value; a read-only field
    // only loses its caret.
    if (GetStyle() & ES_READONLY) ::HideCaret(m_hWnd);
    else SetSel(0, -1);
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (kind_ != kNumBlank) {
        // GetValue may already have cleared typed_, and CommitSilently refuses kinds 8 and 9, so
        // the frequency kinds read their text again even with nothing pending.
        const bool readsBack = kind_ == kNumHertz || kind_ == kNumHertzUnit || kind_ == kNumHertzLowPass;
        CString text;
        GetWindowText(text);
        if (typed_) {
            // OFF keeps both index and text in kind 4; rewriting would replace the word with the
            // index in digits. The parent is still told.
            const bool offLeftAlone = kind_ == kNumHertz && text == "OFF";
            index_ = CommitOnFocusLoss(text);
            if (!offLeftAlone) SetWindowText(FormatIndex(index_));
            NotifyParent();
        } else if (readsBack) {
            // Their text starts with the index in digits, so an untouched text keeps the index.
            if (!(kind_ == kNumHertz && text == "OFF")) index_ = ClampToRange(ReadInteger(text));
        }
    }
    // The parent's handler may have destroyed the window during NotifyParent.
    if (!::IsWindow(m_hWnd)) return;
    highlighted_ = FALSE;
    InvalidateParentArea();
    if (buddySlider_) buddySlider_->SetFocusLook(FALSE);
}

void CNumEdit::OnUpdateReflect()
{
    // SetWindowText clears the modify flag, so text written from the index does not count as
    // typed.
    if (GetModify()) typed_ = TRUE;
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A character beyond ASCII stands for a double-byte character; a number has none.
    if (nChar > 0x7F) return;
    InvalidateParentArea();
    Default();
}

void CNumEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd* parent = GetParent();
    if (parent && parent->m_hWnd) NotifyParent();
    if (!::IsWindow(m_hWnd)) return;
    if (::GetFocus() == m_hWnd) {
        Default();
        if (GetStyle() & ES_READONLY) ::HideCaret(m_hWnd);
    } else {
        // The click is not passed on when it brings the focus, since the edit would place the
        // caret and undo the selection made by OnSetFocusReflect.
        SetFocus();
    }
}

void CNumEdit::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
    // Posted so that it arrives after the double click is handled; the edit then reports
    // EN_SETFOCUS again, and the whole text is selected instead of one word.
    PostMessage(WM_SETFOCUS, 0, 0);
}

void CNumEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    // Swallowing the move stops a drag from selecting text in a read-only field.
    if (GetStyle() & ES_READONLY) {
        ::HideCaret(m_hWnd);
        return;
    }
    Default();
}

void CNumEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }

BOOL CNumEdit::OnEraseBkgnd(CDC* pDC) { return TRUE; }

HBRUSH CNumEdit::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (!skinColours_) return nullptr;
    if (highlighted_) {
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkColor(highlightColour_);
        return static_cast<HBRUSH>(highlightBrush_.GetSafeHandle());
    }
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    // With no brush fill and a transparent text background, the parent's skin stays visible around
    // the glyphs.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CNumEdit::PreTranslateMessage(MSG* pMsg)
{
    // The spins of the delay edits step on Up and Down; Left and Right step them too.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
        const HWND focus = ::GetFocus();
        // The message is changed in place, Left to Down and Right to Up, so the base class and the
        // later dispatch see only the vertical key.
        if (focus && IsDelayEditId(::GetDlgCtrlID(focus))) pMsg->wParam = pMsg->wParam == VK_LEFT ? VK_DOWN : VK_UP;
    }
    return CEdit::PreTranslateMessage(pMsg);
}
