// The up-down control that steps a numeric edit. The edit is its buddy and holds the real range
// and index; the spin keeps copies, turns each click or arrow key into a new index for the edit,
// walks frequency kinds along the 241-point frequency grid instead of by 1 Hz, and tells its
// parent (WM_COMMAND with its own id): at once for keyboard steps, at most every 400 ms while the
// mouse holds an arrow, and once more at the release.
//
// Set-up order: SetBuddy with the CNumEdit, then SetRange32 (the edit's kind at that moment
// decides the frequency stepping, so SetFormat comes first). Templates give the control
// UDS_ARROWKEYS and no UDS_SETBUDDYINT: the edit writes its own text.
#pragma once

#include "afx/CommonControls.h"

class CNumEdit;

class CNumSpin : public CSpinButtonCtrl {
public:
    CNumSpin() = default;
    ~CNumSpin() override = default;

    virtual CWnd* SetBuddy(CWnd* pWndBuddy) { return CSpinButtonCtrl::SetBuddy(pWndBuddy); }
    virtual CWnd* GetBuddy() const { return CSpinButtonCtrl::GetBuddy(); }
    virtual void GetRange32(int& lower, int& upper) const { CSpinButtonCtrl::GetRange32(lower, upper); }
    // Stores the range, passes it to the buddy (whose index becomes lower) and takes its kind.
    virtual void SetRange32(int lower, int upper);
    // The buddy's index, typed text taken in first.
    virtual int GetPos();
    // Inside the range: the buddy shows index. Outside: the "Data error" box, nothing changes.
    virtual int SetPos(int index);
    virtual BOOL IsBuddyModified();

    static constexpr UINT_PTR kReportTimer = 550;

protected:
    afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    CNumEdit* Buddy() const;
    void ReportToParent();
    // The grid point beyond the one nearest to p, in the direction p moved from cur.
    int GridWalk(int p, int cur) const;

    CNumEdit* buddy_ = nullptr;
    int position_ = 0;
    int min_ = 0;
    int max_ = 0;
    CWnd* parent_ = nullptr;
    UINT reportInterval_ = 400;
    BOOL held_ = FALSE;
    BOOL changed_ = FALSE;
    int buddyKind_ = 0;
};
