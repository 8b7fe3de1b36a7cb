// The progress bar ("msctls_progress32"): a position inside a range shown as a filled bar, in
// blocks or smooth (PBS_SMOOTH), left to right or bottom to top (PBS_VERTICAL). It sends nothing.
// PBM_STEPIT past the upper end starts again from the lower end.
#include "controls/CommonControls.h"
#include "controls/ControlCommon.h"
#include "window/DeviceContext.h"

#include <QPainter>

namespace ui::ctl {
namespace {

// Keeps a range, a position and a step, and turns the PBM_ messages into changes of them.
// PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT all end in setPos, which limits the position to the
// range and repaints only on a real change, while range and colour messages repaint each time.
// paint reads the same fields and scales the position to pixels.
class Progress : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // The old limits are packed into 16 bits each, so larger ones come back cut;
            // PBM_GETRANGE gives them whole.
            const LRESULT old = MAKELONG(static_cast<WORD>(low_), static_cast<WORD>(high_));
            if (message == PBM_SETRANGE) {
                low_ = LOWORD(lParam);
                high_ = HIWORD(lParam);
            } else {
                low_ = static_cast<int>(static_cast<INT_PTR>(wParam));
                high_ = static_cast<int>(lParam);
            }
            // std::clamp needs its upper bound not to lie below the lower one. With a reversed
            // range such as 50..10 the position is pinned to 50.
            pos_ = std::clamp(pos_, low_, std::max(low_, high_));
            invalidate();
            return old;
        }
        case PBM_GETRANGE:
            if (auto* r = reinterpret_cast<PBRANGE*>(lParam)) *r = PBRANGE{low_, high_};
            return wParam ? low_ : high_;
        case PBM_SETPOS:
            return setPos(static_cast<int>(static_cast<INT_PTR>(wParam)));
        case PBM_DELTAPOS:
            return setPos(pos_ + static_cast<int>(static_cast<INT_PTR>(wParam)));
        case PBM_GETPOS:
            return pos_;
        case PBM_SETSTEP: {
            const int old = step_;
            step_ = static_cast<int>(static_cast<INT_PTR>(wParam));
            return old;
        }
        case PBM_STEPIT: {
            // With range 0..100 and step 10, position 95 gives 105 and wraps to 5. Landing exactly
            // on 100 does not wrap. A negative step wraps the other way: 5 - 10 = -5 becomes 95.
            int next = pos_ + step_;
            if (next > high_) next = low_ + (next - high_);
            if (next < low_) next = high_ - (low_ - next);
            // One wrap may still leave the range: a step of 250 from 0 gives 150, which setPos
            // cuts to 100.
            return setPos(next);
        }
        case PBM_SETBARCOLOR: {
            const COLORREF old = bar_;
            bar_ = static_cast<COLORREF>(lParam);
            invalidate();
            return static_cast<LRESULT>(old);
        }
        case PBM_SETBKCOLOR: {
            const COLORREF old = back_;
            back_ = static_cast<COLORREF>(lParam);
            invalidate();
            return static_cast<LRESULT>(old);
        }
        default:
            return Control::handle(message, wParam, lParam);
        }
    }

private:
    // Returns the position before the change, which the callers pass on as the message result.
    int setPos(int pos)
    {
        const int old = pos_;
        pos_ = std::clamp(pos, low_, std::max(low_, high_));
        if (pos_ != old) invalidate();
        return old;
    }
    void paint(HDC dc) override
    {
        QPainter* p = DcPainter(dc);
        if (!p) return;
        const QRect r = clientRect();
        p->fillRect(r, back_ == CLR_DEFAULT ? SysColour(COLOR_3DFACE) : FromColorRef(back_));
        const QColor bar = bar_ == CLR_DEFAULT ? SysColour(COLOR_HIGHLIGHT) : FromColorRef(bar_);
        const bool vertical = (style() & PBS_VERTICAL) != 0;
        const int length = vertical ? r.height() - 2 : r.width() - 2;
        const int range = high_ - low_;
        // The product is taken in 64 bits so that large ranges do not overflow. 198 pixels at
        // position 25 of 0..100 give 49; an empty or reversed range fills nothing.
        const int filled = range > 0 ? static_cast<int>(static_cast<long long>(length) * (pos_ - low_) / range) : 0;
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (style() & PBS_SMOOTH) {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1 that makes the
            // vertical fill end on that row.
            p->fillRect(vertical ? QRect(inner.left(), inner.bottom() - filled + 1, inner.width(), filled) : QRect(inner.left(), inner.top(), filled, inner.height()), bar);
            return;
        }
        // Blocks about two thirds as long as the bar is thick, with a gap of 2 pixels.
        const int thick = vertical ? inner.width() : inner.height();
        const int block = std::max(2, thick * 2 / 3);
        for (int at = 0; at < filled; at += block + 2) {
            // The last block is cut at the filled length: with blocks of 12 and 30 pixels filled,
            // they start at 0, 14 and 28, and the third is 2 long.
            const int len = std::min(block, filled - at);
            p->fillRect(vertical ? QRect(inner.left(), inner.bottom() - at - len + 1, inner.width(), len) : QRect(inner.left() + at, inner.top(), len, inner.height()), bar);
        }
    }

    int low_ = 0;
    int high_ = 100;
    int pos_ = 0;
    int step_ = 10;
    COLORREF bar_ = CLR_DEFAULT;
    COLORREF back_ = CLR_DEFAULT;
};

}  // namespace

void RegisterProgressClass() { RegisterControlClass(PROGRESS_CLASS, &ControlProc<Progress>, 0); }

}  // namespace ui::ctl
