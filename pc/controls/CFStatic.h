// The frequency-response graph of the main editor view: the summed EQ and crossover response of
// the current output channel in its own colour, the grey curves of the channels chosen for
// display, a round handle for every band point and each crossover, and the two Q handles of the
// band under the mouse. Dragging a handle hands the mouse to the band (CFilter), which converts
// positions to values, stores them and moves its linked fader; the graph repaints and, at most
// once per 50 ms tick, posts WM_EQ_GRAPH_CHANGED (band index, 768 + channel) to its owner.
//
// Drawing happens outside the paint cycle on a window context the graph takes itself, so
// Redraw works at once, also while the window is hidden. The plot is composed from kept layers
// a drag step draws only what it changes. Set-up: SetOwner and SetData once, then
// ShowOutputChannel and SetMode(4) whenever the current channel changes.
//
// Templates make it a Static with SS_NOTIFY, so that it takes the mouse.
#pragma once

#include "afx/Controls.h"
#include "afx/Dc.h"

#include <memory>

class CFilter;
class CKTVEQ;
class CKTV_Data;
class CKTV_OutData;

// Output channels whose curves the graph draws in grey behind the current one (nonzero marks).
extern int CurveVisible[12];

class CCFStatic : public CStatic {
public:
    CCFStatic();
    ~CCFStatic() override;

    void SetOwner(CWnd* owner) { owner_ = owner; }
    // Lays out the grid and every block's curves for the plot area and starts the report timer.
    void SetData(CKTV_Data* data);
    // Channel 0..11 becomes the current one; display mode 4.
    void ShowOutputChannel(int channel);
    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // Draws the plot now with band selected (0..32) showing its area and label; -1 for none.
    void Redraw(int selected);

    CFilter* GetHotBand() const { return hot_; }
    int GetReportedItem() const { return reportedItem_; }
    int GetCurveId() const { return curveId_; }
    const CRect& GetPlotRect() const { return plot_; }
    // The plot, when a paint draws every pixel of it (client coordinates); FALSE when it does not.
    BOOL GetCoveredRect(CRect* rect) const;
    int GetGridX(int i) const { return gridX_[i]; }

    // Off: every redraw draws the whole plot anew, as the kept layers are checked against.
    static void UseKeptLayers(BOOL use);
    // TRUE while the plot is composed from kept layers (none found to differ from a direct drawing).
    BOOL KeepsLayers() const;

    static constexpr UINT_PTR kReportTimer = 3;
    static constexpr UINT kReportMs = 50;
    static constexpr int kCurveIdBase = 768;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutGrid();
    // Whether a paint draws all of the plot, after the frame around it.
    bool PaintsPlot() const;
    void DrawFrame(CDC* dc);
    void DrawOutput();
    void DrawEmpty();
    // The channel plot, all of it, into dc (client coordinates).
    void DrawPlot(CDC& dc, CDC& window);
    // What the band area leaves: none, the shown band's area, or the whole plot in its colour.
    enum class Area { None, Shown, All };
    void DrawBackground(CDC& dc, CDC& window, Area area);
    void DrawDottedGrid(CDC& dc, CDC& window);
    void DrawGreyCurves(CDC& dc);
    void DrawCurve(CDC& dc, const CKTV_OutData& channel, COLORREF colour);
    void DrawHandles(CDC& dc);
    // The handles of bands last down to first, with their marks.
    void DrawMarks(CDC& dc, INT_PTR first, INT_PTR last);
    // The hot band's Q handles and the shown band's info text.
    void DrawHotParts(CDC& dc);
    // The plot composed from the kept layers and shown; FALSE when it must be drawn directly.
    BOOL DrawKept(CDC& window);
    void TrackHover(CPoint point);
    void TrackCrossover(CPoint point);
    void PickUp(CPoint point);
    // A drag step's outcome: report it at the next tick and show it.
    void Changed(BOOL changed);
    bool IsCrossover(const CFilter* band) const;
    CFilter* SelectedOrHot() const;

    CWnd* owner_ = nullptr;
    CKTV_Data* model_ = nullptr;
    CKTV_OutData* channel_ = nullptr;
    CKTVEQ* bands_ = nullptr;
    CFilter* hot_ = nullptr;
    HCURSOR handCursor_ = nullptr;
    int gridX_[27] = {};
    CRect client_;
    CRect plot_;
    BOOL hover_ = FALSE;
    BOOL lastDrag_ = FALSE;
    BOOL pending_ = FALSE;
    BOOL dragStep_ = FALSE;  // the redraw follows a drag step, which changes the current channel only
    int reportedItem_ = 0;
    int selected_ = -1;
    int mode_ = 0;
    int curveId_ = 0;
    CFont axisFont_;
    CFont markFont_;
    CBitmap logo_;
    CBitmap gridColumn_;
    CBitmap gridRow_;
    CSize gridStripSize_;
    struct Layers;
    std::unique_ptr<Layers> layers_;
};
