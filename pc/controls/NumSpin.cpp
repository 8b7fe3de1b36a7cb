#include "NumSpin.h"

#include "dialogs/MessageBox.h"
#include "NumEdit.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include <algorithm>
#include <cmath>

BEGIN_MESSAGE_MAP(CNumSpin, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CNumSpin::OnDeltaPos)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CNumEdit* CNumSpin::Buddy() const
{
    // Refreshed at each use: the buddy is whatever window the control holds now.
    CWnd* buddy = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)));
    return dynamic_cast<CNumEdit*>(buddy);
}

void CNumSpin::SetRange32(int lower, int upper)
{
    min_ = lower;
    max_ = upper;
    buddy_ = Buddy();
    if (buddy_) {
        buddy_->SetRange(lower, upper);
        buddyKind_ = buddy_->GetFormat();
    }
    CSpinButtonCtrl::SetRange32(lower, upper);
}

int CNumSpin::GetPos()
{
    buddy_ = Buddy();
    if (buddy_) position_ = buddy_->GetValue();
    return position_;
}

int CNumSpin::SetPos(int index)
{
    buddy_ = Buddy();
    if (index >= min_ && index <= max_) {
        const int previous = position_;
        position_ = index;
        if (buddy_) buddy_->SetValue(index);
        return previous;
    }
    CString text;
    text.Format("%d:", buddy_ ? buddy_->GetDlgCtrlID() : 0);
    text += LanguageFlag ? "数据错误" : "Data error";
    ::MessageBox(m_hWnd, text, nullptr, MB_OK);
    return position_;
}

BOOL CNumSpin::IsBuddyModified()
{
    buddy_ = Buddy();
    return buddy_ ? buddy_->IsModified() : FALSE;
}

void CNumSpin::ReportToParent()
{
    parent_ = GetParent();
    if (!parent_ || !parent_->m_hWnd) return;
    parent_->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

int CNumSpin::GridWalk(int p, int cur) const
{
    const int k = FreqToIndex(p);
    int next = 0;
    if (p > cur) {
        next = static_cast<int>(FrequencyGrid[std::min(k + 1, kFrequencyPoints - 1)]);
        return std::min(next, max_);
    }
    // Grid positions counted from the 0.0 in front of point 0: k - 1 is the point below k, and
    // point 1 keeps itself so that a step down from 20 Hz stays at 20.
    next = k == 1 ? static_cast<int>(FrequencyGrid[1]) : static_cast<int>(FrequencyGridFromZero(k));
    return std::max(next, min_);
}

void CNumSpin::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    *pResult = 0;
    // The buddy's index, typed text taken in: owners also set the edit directly, which the
    // spin's own copy would not see.
    const int start = GetPos();
    const long long stepped = static_cast<long long>(start) + nm->iDelta;
    const int p = static_cast<int>(std::clamp<long long>(stepped, min_, std::max(min_, max_)));
    if (p != position_) {
        position_ = p;
        changed_ = TRUE;
    }
    buddy_ = Buddy();
    if (buddy_ && (buddyKind_ == kNumHertz || buddyKind_ == kNumHertzUnit || buddyKind_ == kNumHertzLowPass)) {
        const int cur = buddy_->GetValue();
        if (p != cur) SetPos(GridWalk(p, cur));
    }
    buddy_ = Buddy();
    if (buddy_) buddy_->SetValue(position_);
    if (!held_) {
        changed_ = FALSE;
        ReportToParent();
    }
}

void CNumSpin::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetTimer(kReportTimer, reportInterval_);
    held_ = TRUE;
    Default();
}

// A quick second press on an arrow is a double click to the control; it holds the arrow the same.
void CNumSpin::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CNumSpin::OnLButtonUp(UINT nFlags, CPoint point)
{
    held_ = FALSE;
    KillTimer(kReportTimer);
    if (changed_) {
        changed_ = FALSE;
        ReportToParent();
    }
    if (::IsWindow(m_hWnd)) Default();
}

void CNumSpin::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kReportTimer && changed_ && GetParent()) {
        changed_ = FALSE;
        ReportToParent();
    }
    if (::IsWindow(m_hWnd)) Default();
}
