// The numeric field beside the sliders and spins: an edit that holds one integer, the index, inside
// [min, max] and shows it as text in one of a fixed set of display kinds (delay in ms, cm or inch,
// frequency, attack time, gain, Q, level ...). The kind says how the index becomes a text and how
// typed text becomes an index again.
//
// Typed text is taken back in two ways: when the edit loses the focus (clamped into the range, the
// text rewritten in its canonical form, the parent told by WM_COMMAND), and silently inside
// GetValue while typed text is pending (nothing rewritten, nobody told). Retyping the text a
// field shows gives back the index it showed (for centimetres and inches, an index with that text).
//
// Owners attach it to a template edit, give the spin its buddy and range (which calls SetRange),
// then SetStep / SetOffset / SetFormat and SetValue. While focused it is painted highlighted;
// otherwise its text is white over the parent's skin.
#pragma once

#include "afx/Controls.h"
#include "afx/Dc.h"

#include <algorithm>

class CBitmapSlider;

// Display kinds (the numbers owners pass to SetFormat).
enum NumEditKind : int {
    kNumDelayMs = 0,
    kNumDelayCm = 1,
    kNumDelayInch = 2,
    kNumHertz = 4,
    kNumAttack = 5,
    kNumHertzUnit = 8,
    kNumHertzLowPass = 9,
    kNumBandGain = 10,
    kNumQ = 11,
    kNumLevel = 13,
    kNumDbu = 24,
    kNumDb = 25,
    kNumWhole = 32,
    kNumWholeShifted = 33,
    kNumBlank = 34,
};

// Speed of sound in air at 25 degrees Celsius, metres per millisecond, both ways.
constexpr double kSoundMetresPerMs = (331 + 0.6 * 25) / 1000;
constexpr double kInchesPerMetre = 3.2808 * 12;
// The top of the delay range, 2646 steps of 1/48 ms.
constexpr double kMaxDelayMs = 55.125;

class CNumEdit : public CEdit {
public:
    CNumEdit();
    ~CNumEdit() override;

    // Stores the kind and unit text (appended by kind 13), then rewrites the text.
    void SetFormat(int kind, const CString& unit);
    int GetFormat() const { return kind_; }
    // Stored only; the text follows at the next SetValue or SetFormat.
    void SetStep(double step) { step_ = step; }
    void SetOffset(double offset) { offset_ = offset; }
    // Both ends inclusive; the index becomes min, the text is not rewritten.
    void SetRange(int min, int max);
    // An index outside [min, max] is ignored (index and text stay).
    void SetValue(int index);
    // Takes in typed text first (the silent commit), then returns the index.
    int GetValue();
    // Text typed and not yet read by GetValue.
    BOOL IsModified() const { return typed_; }
    // Writes the text of the index and has the parent repaint the skin behind it.
    virtual BOOL UpdateText();
    void SetHighlight(BOOL on);
    BOOL IsHighlighted() const { return highlighted_; }
    // FALSE leaves the colours to the parent.
    void EnableSkinColors(BOOL on) { skinColours_ = on ? TRUE : FALSE; }
    void SetBuddySlider(CBitmapSlider* slider) { buddySlider_ = slider; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Kind 24 shows a whole number without unit; the owner sets it directly.
    BOOL IntegerDisplay = FALSE;

    // The text of index i by the current kind, step, offset and unit.
    CString FormatIndex(int i) const;

    static constexpr COLORREF kHighlightColour = RGB(137, 172, 209);

protected:
    afx_msg void OnSetFocusReflect();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnUpdateReflect();
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // The index a typed x gives on focus loss (always an index in the range) and in the silent
    // commit (false: the text is not accepted and the index stays).
    int CommitOnFocusLoss(const CString& text) const;
    bool CommitSilently(const CString& text, int& index) const;
    // x by the real-value rule of kinds 10, 24 and 25.
    int RealValueIndex(double x) const;
    int AttackIndex(double x) const;
    int DelayIndexFromMetres(double metres) const;
    double MetresPerText() const;
    int ClampToRange(int index) const { return index < min_ ? min_ : index > max_ ? std::max(min_, max_) : index; }
    void InvalidateParentArea();
    void NotifyParent();

    CBitmapSlider* buddySlider_ = nullptr;
    int index_ = 0;
    int kind_ = 0;
    int max_ = 0;
    int min_ = 0;
    BOOL typed_ = FALSE;
    double step_ = 0.0;
    double offset_ = 0.0;
    CString unit_;
    CBrush highlightBrush_;
    COLORREF highlightColour_ = kHighlightColour;
    BOOL highlighted_ = FALSE;
    BOOL skinColours_ = TRUE;
};
