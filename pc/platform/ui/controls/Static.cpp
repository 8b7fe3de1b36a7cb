// The static control: text labels (left, centred, right, no wrap, simple), filled and framed
// rectangles, etched lines, owner-drawn statics and bitmap holders.
//
// Without SS_NOTIFY a static is transparent to the mouse (the window under it gets the click);
// with SS_NOTIFY a press gives STN_CLICKED and a double click STN_DBLCLK.
#include "controls/ControlCommon.h"
#include "controls/Controls.h"
#include "window/DeviceContext.h"

#include <QPainter>

namespace ui::ctl {
namespace {

// Turns a static window's style bits into a picture and its mouse and enable messages into parent
// notices. handle answers the messages and passes the ones it does not know to Control; a new
// text, image or enabled state ends in invalidate, and paint later draws the control afresh. paint
// takes one branch according to kind(). The image handle is the only state kept here. The parent
// may destroy the control while it answers, so dead() is tested where work follows such a call.
class Static : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc) override;
    // Masks off the flag bits so the kind can be compared with ==: SS_CENTER | SS_NOTIFY gives
    // plain SS_CENTER.
    DWORD kind() const { return style() & SS_TYPEMASK; }
    // Never deleted by this class: STM_SETIMAGE hands the previous handle back to the sender.
    HGDIOBJ image_ = nullptr;
};

LRESULT Static::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        if (!(style() & SS_NOTIFY)) return HTTRANSPARENT;
        return defaultProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        if (style() & SS_NOTIFY) command(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style() & SS_NOTIFY) command(STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (style() & SS_NOTIFY) command(wParam ? STN_ENABLE : STN_DISABLE);
        // The parent may have destroyed the control while handling the notice above.
        if (!dead()) invalidate();
        return 0;
    case WM_SETTEXT: {
        LRESULT r = defaultProc(message, wParam, lParam);
        invalidate();
        return r;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETIMAGE: {
        HGDIOBJ old = image_;
        image_ = reinterpret_cast<HGDIOBJ>(lParam);
        // A bitmap static takes the bitmap's size unless it centres the picture in itself.
        const QSize size = BitmapSize(image_);
        // SWP_NOMOVE and SWP_NOZORDER make the position and the null window ignored, so only the
        // size changes. An empty size leaves the window as it is.
        if (kind() == SS_BITMAP && !(style() & SS_CENTERIMAGE) && !size.isEmpty())
            SetWindowPos(hwnd(), nullptr, 0, 0, size.width(), size.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(image_);
    default:
        return Control::handle(message, wParam, lParam);
    }
}

void Static::paint(HDC dc)
{
    const QRect r = clientRect();
    const DWORD k = kind();
    if (k == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(id());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = enabled() ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd();
        dis.hDC = dc;
        dis.rcItem = FromQ(r);
        // The parent draws everything for this kind, and paint returns at once without touching
        // the control again.
        if (HWND p = parent()) SendMessage(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    // The range test needs the three rectangle and three frame styles to be consecutive, each
    // group in the order of colours. SS_GRAYFRAME is one past SS_BLACKFRAME, so it takes index 1,
    // COLOR_3DSHADOW.
    if (k >= SS_BLACKRECT && k <= SS_WHITEFRAME) {
        QPainter* p = DcPainter(dc);
        if (!p) return;
        const int colours[3] = {COLOR_WINDOWFRAME, COLOR_3DSHADOW, COLOR_WINDOW};
        const bool frame = k >= SS_BLACKFRAME;
        const QColor c = SysColour(colours[(k - (frame ? SS_BLACKFRAME : SS_BLACKRECT)) % 3]);
        if (frame) {
            p->save();
            p->setPen(c);
            p->setBrush(Qt::NoBrush);
            // Qt's outline reaches one pixel past the given width and height, so a 10 by 10 area
            // needs a 9 by 9 rectangle to stay inside.
            p->drawRect(r.adjusted(0, 0, -1, -1));
            p->restore();
        } else {
            p->fillRect(r, c);
        }
        return;
    }
    if (k == SS_ETCHEDHORZ || k == SS_ETCHEDVERT || k == SS_ETCHEDFRAME) {
        QPainter* p = DcPainter(dc);
        if (!p) return;
        const QColor dark = SysColour(COLOR_3DSHADOW), light = SysColour(COLOR_3DHIGHLIGHT);
        if (k == SS_ETCHEDHORZ) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
            p->fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), light);
        } else if (k == SS_ETCHEDVERT) {
            p->fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
            p->fillRect(QRect(r.left() + 1, r.top(), 1, r.height()), light);
        } else {
            DrawEdge3D(*p, r, true);
        }
        return;
    }
    // Must come before the text colour is read, because the parent may set that colour on the DC
    // while it answers. A disabled control ignores it and uses grey.
    HBRUSH brush = ctlColor(WM_CTLCOLORSTATIC, dc);
    if (dead()) return;
    const QColor textColour = enabled() ? TextColourOf(dc, SysColour(COLOR_WINDOWTEXT)) : SysColour(COLOR_GRAYTEXT);
    // SS_SIMPLE without a brush leaves the background alone and draws over what is there.
    if (k != SS_SIMPLE || brush) {
        RECT whole = FromQ(r);
        FillRect(dc, &whole, brush);
    }
    if (k == SS_BITMAP || k == SS_ICON) {
        DrawBitmap(dc, image_, QPoint(0, 0), (style() & SS_CENTERIMAGE) != 0, r);
        return;
    }
    QString text = ToQ(this->text());
    // Done before the ellipsis is worked out, so the width is measured on the text that is really
    // drawn.
    if (!(style() & SS_NOPREFIX)) text = StripMnemonic(text);
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    p->setPen(textColour);
    // For text, SS_CENTERIMAGE means vertical centring.
    int align = (style() & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    switch (k) {
    case SS_CENTER: align |= Qt::AlignHCenter | Qt::TextWordWrap; break;
    case SS_RIGHT: align |= Qt::AlignRight | Qt::TextWordWrap; break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: align |= Qt::AlignLeft | Qt::TextSingleLine; break;
    default: align |= Qt::AlignLeft | Qt::TextWordWrap; break;
    }
    // The shortened text must stay on one line, so word wrap is swapped for single line while the
    // horizontal alignment is kept.
    if (style() & SS_ENDELLIPSIS) {
        text = QFontMetrics(p->font()).elidedText(text, Qt::ElideRight, r.width());
        align = (align & ~Qt::TextWordWrap) | Qt::TextSingleLine;
    }
    // Intersecting keeps any clip already set on the painter and stops long text from spilling out
    // of the control.
    p->setClipRect(r, Qt::IntersectClip);
    p->drawText(r, align, text);
    p->restore();
}

}  // namespace

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and STN_DBLCLK would never be sent.
void RegisterStaticClass() { RegisterControlClass(WC_STATIC, &ControlProc<Static>, CS_DBLCLKS); }

}  // namespace ui::ctl
