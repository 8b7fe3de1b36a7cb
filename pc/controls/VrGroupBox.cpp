/*
 * Copies caption, alignment and frame rectangle from the window at subclassing, then paints from
 * those copies alone. SetText keeps the copy and the window text in step. OnPaint measures the
 * caption, works out the gap in the top line, draws the shadow and highlight lines around it and
 * puts the caption in last.
 */
#include "VrGroupBox.h"

#include "VrLogFont.h"

BEGIN_MESSAGE_MAP(CVrGroupBox, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVrGroupBox::CVrGroupBox()
{
    m_shadow = m_disabledShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_highlight = m_disabledHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_font = new CFont;
    // The size is in tenths of a point: 100 gives 10 points.
    const CVrLogFont lf(100, FW_BOLD, 0, "Arial");
    m_font->CreatePointFontIndirect(&lf);
    m_fill.CreateSolidBrush(RGB(167, 198, 239));
}

CVrGroupBox::~CVrGroupBox()
{
    // The window goes while this object and its font still exist.
    DestroyWindow();
    delete m_font;
}

void CVrGroupBox::PreSubclassWindow()
{
    GetWindowText(m_caption);
    const DWORD align = GetStyle() & 0x300;
    // BS_CENTER is both bits of the mask, so the masked value is compared whole; a style with
    // neither bit counts as left.
    m_alignment = align == BS_RIGHT ? AlignRight : align == BS_CENTER ? AlignCentre : AlignLeft;

    // The window rectangle in client coordinates, then shrunk for each border style present. It is
    // taken once, so a later resize does not change the drawn frame.
    GetWindowRect(&m_frame);
    ScreenToClient(&m_frame);
    const DWORD ex = GetExStyle();
    if (ex & WS_EX_DLGMODALFRAME) {
        m_frame.DeflateRect(2 * ::GetSystemMetrics(SM_CXEDGE), 2 * ::GetSystemMetrics(SM_CYEDGE));
        m_frame.left -= 1;
    }
    if (ex & WS_EX_CLIENTEDGE) {
        m_frame.DeflateRect(::GetSystemMetrics(SM_CXEDGE) + 1, ::GetSystemMetrics(SM_CYEDGE) + 1);
        m_frame.left -= 1;
        if (ex & WS_EX_DLGMODALFRAME) m_frame.right += 1;
    }
    if (ex & WS_EX_STATICEDGE) {
        m_frame.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        m_frame.left -= 1;
    }
    CButton::PreSubclassWindow();
}

void CVrGroupBox::SetText(CString text, BOOL redraw)
{
    m_caption = text;
    SetWindowText(text);
    if (redraw) {
        // The box draws no background: the parent's skin under it wipes the old caption.
        if (CWnd* parent = GetParent()) {
            // The frame is in this window's client coordinates, and the parent needs it in its
            // own.
            CRect r(m_frame);
            MapWindowPoints(parent, &r);
            parent->InvalidateRect(&r, TRUE);
        }
        InvalidateRect(&m_frame, TRUE);
        UpdateWindow();
    }
}

void CVrGroupBox::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();

    // The default font sets where the top line lies, the caption font how wide the gap is.
    const CSize plain = dc.GetTextExtent(m_caption);
    CFont* oldFont = dc.SelectObject(m_font);
    const CSize caption = m_caption.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(m_caption);

    const int w = m_lineWidth;
    // The top line runs through the middle of a text line: with top 0 and text height 16, y is 7.
    const int y = m_frame.top + plain.cy / 2 - 1;
    int gapLeft = 0, gapRight = 0;
    // With a frame from 0 to 200, margin 8 and a caption 60 wide, the gap is 132..192 at the
    // right, 70..130 centred and 8..68 at the left. An empty caption gives a gap of no width.
    switch (m_alignment) {
    case AlignRight:
        gapLeft = m_frame.right - m_margin - caption.cx;
        gapRight = m_frame.right - m_margin;
        break;
    case AlignCentre:
        gapLeft = (m_frame.Width() - caption.cx) / 2;
        gapRight = gapLeft + caption.cx;
        break;
    default:
        gapLeft = m_frame.left + m_margin;
        gapRight = gapLeft + caption.cx;
        break;
    }

    const BOOL enabled = IsWindowEnabled();
    LOGBRUSH shadowBrush{BS_SOLID, enabled ? m_shadow : m_disabledShadow, 0};
    LOGBRUSH highlightBrush{BS_SOLID, enabled ? m_highlight : m_disabledHighlight, 0};
    CPen shadow(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, w, &shadowBrush);
    CPen highlight(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, w, &highlightBrush);

    CPen* oldPen = dc.SelectObject(&shadow);
    // One stroke from the gap's left end round the left, bottom and right sides to its right end.
    dc.MoveTo(gapLeft, y);
    dc.LineTo(m_frame.left, y);
    dc.LineTo(m_frame.left, m_frame.bottom - w);
    dc.LineTo(m_frame.right - w, m_frame.bottom - w);
    dc.LineTo(m_frame.right - w, y);
    dc.LineTo(gapRight, y);

    dc.SelectObject(&highlight);
    // The highlight lies one line width inside the shadow at the top and left, and outside it at
    // the bottom and right.
    dc.MoveTo(gapLeft, y + w);
    dc.LineTo(m_frame.left + w, y + w);
    dc.LineTo(m_frame.left + w, m_frame.bottom - 2 * w);
    dc.MoveTo(m_frame.left + w, m_frame.bottom);
    dc.LineTo(m_frame.right, m_frame.bottom);
    dc.LineTo(m_frame.right, y + w);
    dc.MoveTo(m_frame.right - 2 * w, y + w);
    dc.LineTo(gapRight, y + w);

    const COLORREF oldColour = dc.SetTextColor(m_captionColour);
    dc.SetBkMode(TRANSPARENT);
    if (!m_caption.IsEmpty() && enabled) {
        // With m_lift 0 the rectangle has no height; DT_VCENTER then centres the text on the line
        // and DT_NOCLIP lets it show.
        CRect r(gapLeft, y - m_lift, gapRight, y);
        dc.DrawText(m_caption, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    dc.SetTextColor(oldColour);
    // The pens are destroyed before dc, so they must be out of it by then.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.RestoreDC(saved);
}
