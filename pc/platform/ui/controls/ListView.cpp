// The list view ("SysListView32") in report mode: a header of columns over rows of sub-item texts,
// single or multiple selection, a frame bar when the rows do not fit.
//
// Every state change of a row (selected, focused), by the user or by message, asks the parent with
// LVN_ITEMCHANGING (nonzero keeps the old state) and then tells it LVN_ITEMCHANGED, one row at a
// time (the row losing the selection before the row getting it). A press changes the selection;
// its release sends NM_CLICK (NM_RCLICK for the right button); a double click NM_DBLCLK; a press on
// the header LVN_COLUMNCLICK; keys LVN_KEYDOWN before they move the selection; the focus NM_SETFOCUS
// and NM_KILLFOCUS. Inserting and deleting rows sends LVN_INSERTITEM, LVN_DELETEITEM and
// LVN_DELETEALLITEMS (a nonzero answer to the last spares the per-row notices).
#include "controls/CommonControls.h"
#include "controls/ControlCommon.h"
#include "window/DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <vector>

namespace ui::ctl {
namespace {

// Keeps a table of columns and rows, draws it, and leaves its title strip to a small child window.
// The child holds no columns of its own: its messages and painting go back to the list, found
// through the parent window's extra bytes. Presses, keys and state messages meet in setState,
// which asks the parent, changes the row and reports it; selectOnly builds on that. Row positions
// derive from the font, the header height and the top index, so changes of row count, size or font
// are followed by updateScrollBar. notify runs parent code, which may delete rows or destroy the
// window.
constexpr const char* kHeaderClass = "SysHeader32";

// Copies at most room - 1 bytes and adds the terminator, so a long text is cut: "Name" with room 3
// becomes "Na". A null buffer or no room leaves the output untouched.
void copyText(const std::string& text, LPTSTR out, int room)
{
    if (!out || room <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(room - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The public methods besides handle exist for the header child, which passes its painting and
// presses on to them.
class ListView : public Control {
public:
    explicit ListView(HWND hwnd) : Control(hwnd), frame_(hwnd) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The header child: the column titles it shows and the presses on them.
    LRESULT headerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paintHeader(QPainter& p, const QRect& r) const;
    void columnClicked(int column);
    int columnAt(int x) const;

private:
    struct Column {
        std::string text;
        int width = 60;
        int fmt = LVCFMT_LEFT;
    };
    struct Row {
        // One text per sub-item, by column index. The vector may be shorter than the column list;
        // textOf gives an empty text for what is lacking, and the setters extend it when needed.
        std::vector<std::string> texts;
        LPARAM param = 0;
        // LVIS_ bits. Changes go through setState so that the parent is asked and told; a new row
        // starts at 0.
        UINT state = 0;
    };

    int count() const { return static_cast<int>(rows_.size()); }
    bool single() const { return (style() & LVS_SINGLESEL) != 0; }
    // 0 without a header, so the row geometry can add it unconditionally.
    int headerHeight() const { return (style() & LVS_NOCOLUMNHEADER) ? 0 : QFontMetrics(font()).height() + 8; }
    int rowHeight() const { return QFontMetrics(font()).height() + 4; }
    // Whole rows below the header, at least one even in a tiny window: 200 pixels with a header of
    // 24 and rows of 20 give 8.
    int visibleRows() const { return std::max(1, (clientRect().height() - headerHeight()) / rowHeight()); }
    int totalWidth() const;
    // At least as wide as the client area, also when the columns end earlier. Rows above the top
    // get positions above the header's lower edge.
    QRect rowRect(int i) const { return QRect(0, headerHeight() + (i - top_) * rowHeight(), std::max(totalWidth(), clientRect().width()), rowHeight()); }
    int rowAt(QPoint p) const;
    const std::string& textOf(int row, int sub) const;
    bool setState(int i, UINT state, UINT mask);
    // Selects and focuses row i only (the others lose the selection first).
    void selectOnly(int i);
    void setTop(int top);
    void ensureVisible(int i);
    void updateScrollBar();
    void activate(UINT code, int row, QPoint at);
    void paint(HDC dc) override;
    int autoWidth(int column, bool header) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int top_ = 0;
    // The selection mark, an index or -1 for none. Inserting and deleting rows shift it so that it
    // stays with its row.
    int mark_ = -1;
    DWORD exStyle_ = 0;
    // CLR_DEFAULT stands for the system colour, looked up at each use, so a change of the system
    // colours needs no update here.
    COLORREF bk_ = CLR_DEFAULT;
    COLORREF text_ = CLR_DEFAULT;
    COLORREF textBk_ = CLR_DEFAULT;
    // Set by a press in the row area and used up by the release. A release after a press on the
    // titles, or after a double click, finds it false and sends no click notice.
    bool pressed_ = false;
    bool rightPressed_ = false;
    // Null with LVS_NOCOLUMNHEADER and until WM_CREATE has made the child, so uses of it are
    // guarded.
    HWND header_ = nullptr;
    FrameScrollBar frame_;
};

// The header control of a list view ("SysHeader32", child id 0): it shows the list's columns and
// answers HDM_GETITEMCOUNT, HDM_GETITEM, HDM_SETITEM and HDM_GETITEMRECT from them.
class Header : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        ListView* list = owner();
        switch (message) {
        case HDM_GETITEMCOUNT:
        case HDM_GETITEM:
        case HDM_SETITEM:
        case HDM_GETITEMRECT:
            return list ? list->headerMessage(message, wParam, lParam) : 0;
        case WM_LBUTTONDOWN:
            // The child lies at the list's left edge, so its x can be looked up in the list's
            // columns unchanged.
            if (list) list->columnClicked(list->columnAt(GET_X_LPARAM(lParam)));
            return 0;
        default:
            return Control::handle(message, wParam, lParam);
        }
    }
    void paint(HDC dc) override
    {
        ListView* list = owner();
        QPainter* p = DcPainter(dc);
        if (!list || !p) return;
        p->save();
        p->setFont(font());
        list->paintHeader(*p, clientRect());
        p->restore();
    }

private:
    // Reads the control pointer kept in the parent's window data. The cast yields null when the
    // pointer is null or the parent is another kind of control, and callers test for that.
    ListView* owner() const { return dynamic_cast<ListView*>(reinterpret_cast<Control*>(GetWindowLongPtr(parent(), 0))); }
};

int ListView::totalWidth() const
{
    int w = 0;
    for (const Column& c : columns_) w += c.width;
    return w;
}

// -1 over the header, outside the client area and below the last row. With a header of 24, rows of
// 20 and top_ 3, y 70 is 46 pixels into the rows and gives row 5.
int ListView::rowAt(QPoint p) const
{
    if (p.y() < headerHeight() || !clientRect().contains(p)) return -1;
    const int i = top_ + (p.y() - headerHeight()) / rowHeight();
    return i < count() ? i : -1;
}

int ListView::columnAt(int x) const
{
    int left = 0;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        // Half-open ranges, so a shared edge belongs to the right-hand column: with widths 60 and
        // 80, x 59 is column 0 and x 60 is column 1. A column of width 0 cannot be hit.
        if (x >= left && x < left + columns_[static_cast<std::size_t>(c)].width) return c;
        left += columns_[static_cast<std::size_t>(c)].width;
    }
    return -1;
}

const std::string& ListView::textOf(int row, int sub) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    return sub >= 0 && sub < static_cast<int>(r.texts.size()) ? r.texts[static_cast<std::size_t>(sub)] : none;
}

// Changes the bits in mask to those in state, with the parent's consent. Returns false for a bad
// index, a refusal, or a window or row that vanished during the notices; a call that changes
// nothing returns true and sends nothing.
bool ListView::setState(int i, UINT state, UINT mask)
{
    if (i < 0 || i >= count()) return false;
    const UINT old = rows_[static_cast<std::size_t>(i)].state;
    // Bits outside mask survive: a row selected and focused (3) with state 0 and mask
    // LVIS_SELECTED (2) becomes 1, focused alone.
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old) return true;
    // At most one row holds the focus, so the previous holder gives it up first, through this same
    // method and with its own notices. The inner call clears the bit and therefore does not
    // recurse further.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int k = 0; k < count(); ++k)
            if (k != i && (rows_[static_cast<std::size_t>(k)].state & LVIS_FOCUSED)) setState(k, 0, LVIS_FOCUSED);
    if (dead() || i >= count()) return false;
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = next;
    nm.lParam = rows_[static_cast<std::size_t>(i)].param;
    // The handler may delete rows, so the index is tested again before the row is written.
    if (notify(nm.hdr, LVN_ITEMCHANGING) != 0 || dead() || i >= count()) return false;
    rows_[static_cast<std::size_t>(i)].state = next;
    invalidate();
    NMLISTVIEW done = nm;
    notify(done.hdr, LVN_ITEMCHANGED);
    return true;
}

// With i at -1 this just clears the selection, and the row with the focus keeps it.
void ListView::selectOnly(int i)
{
    // The window and the row count are tested on each pass, because a notice sent by setState can
    // change both.
    for (int k = 0; k < count() && !dead(); ++k)
        if (k != i && (rows_[static_cast<std::size_t>(k)].state & LVIS_SELECTED)) setState(k, 0, LVIS_SELECTED);
    if (i >= 0 && !dead()) {
        setState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        mark_ = i;
        ensureVisible(i);
    }
}

void ListView::setTop(int top)
{
    top = FrameScrollBar::clampTop(top, count(), visibleRows());
    if (top == top_) return;
    top_ = top;
    SetScrollPos(hwnd(), SB_VERT, top_, TRUE);
    invalidate();
}

void ListView::ensureVisible(int i) { setTop(FrameScrollBar::topShowing(i, top_, visibleRows())); }

void ListView::updateScrollBar()
{
    // LVS_NOSCROLL leaves the frame bar alone and skips the clamping below as well.
    if (style() & LVS_NOSCROLL) return;
    frame_.setRows(count(), visibleRows(), top_, false);
    setTop(top_);
}

// Sends a mouse notice about a row, or about empty space with row -1, in which case lParam keeps
// its initial value. An x beyond the columns is reported as sub-item 0.
void ListView::activate(UINT code, int row, QPoint at)
{
    NMITEMACTIVATE nm;
    nm.iItem = row;
    nm.iSubItem = std::max(0, columnAt(at.x()));
    nm.ptAction = POINT{at.x(), at.y()};
    if (row >= 0) nm.lParam = rows_[static_cast<std::size_t>(row)].param;
    notify(nm.hdr, code);
}

int ListView::autoWidth(int column, bool header) const
{
    const QFontMetrics fm(font());
    // The 12 pixels match the 6 of margin that paint leaves on either side, so a text 50 wide asks
    // for 62 and is not shortened. Without header the title is ignored and an empty list gives 0.
    int w = header ? fm.horizontalAdvance(ToQ(columns_[static_cast<std::size_t>(column)].text)) + 12 : 0;
    for (int i = 0; i < count(); ++i) w = std::max(w, fm.horizontalAdvance(ToQ(textOf(i, column))) + 12);
    return w;
}

void ListView::paint(HDC dc)
{
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    const QRect r = clientRect();
    p->fillRect(r, bk_ == CLR_DEFAULT ? SysColour(COLOR_WINDOW) : FromColorRef(bk_));
    // Without the focus a selection shows just under LVS_SHOWSELALWAYS, and then on the grey face
    // colour in place of the highlight.
    const bool showSel = focused() || (style() & LVS_SHOWSELALWAYS);
    const QColor ink = text_ == CLR_DEFAULT ? SysColour(COLOR_WINDOWTEXT) : FromColorRef(text_);
    // One row beyond the whole ones, for the row that the lower edge cuts off.
    const int last = std::min(count(), top_ + visibleRows() + 1);
    for (int i = top_; i < last; ++i) {
        const QRect row = rowRect(i);
        const Row& data = rows_[static_cast<std::size_t>(i)];
        const bool sel = (data.state & LVIS_SELECTED) && showSel;
        // Filled before the cells so that the highlight of a selected cell covers it. CLR_NONE
        // leaves the list background showing through.
        if (textBk_ != CLR_DEFAULT && textBk_ != CLR_NONE) p->fillRect(QRect(0, row.top(), totalWidth(), row.height()), FromColorRef(textBk_));
        int left = 0;
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            const Column& col = columns_[static_cast<std::size_t>(c)];
            const QRect cell(left, row.top(), col.width, row.height());
            // Without LVS_EX_FULLROWSELECT the highlight is limited to the first column.
            const bool lit = sel && (c == 0 || (exStyle_ & LVS_EX_FULLROWSELECT));
            if (lit) p->fillRect(cell, focused() ? SysColour(COLOR_HIGHLIGHT) : SysColour(COLOR_3DFACE));
            p->setPen(lit && focused() ? SysColour(COLOR_HIGHLIGHTTEXT) : ink);
            // LVCFMT_CENTER is compared as a whole value and tested before the right-align bit;
            // what is neither falls to the left.
            const int align = (col.fmt & LVCFMT_CENTER) == LVCFMT_CENTER ? Qt::AlignHCenter : (col.fmt & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
            // The text is shortened to the column width less both 6-pixel margins; max keeps that
            // from going negative in a column narrower than 12.
            p->drawText(cell.adjusted(6, 0, -6, 0), align | Qt::AlignVCenter | Qt::TextSingleLine,
                        QFontMetrics(p->font()).elidedText(ToQ(textOf(i, c)), Qt::ElideRight, std::max(0, col.width - 12)));
            left += col.width;
        }
        if ((data.state & LVIS_FOCUSED) && focused()) {
            // The focus frame covers the same width as the highlight: the whole row, or the first
            // column, or nothing when there are no columns.
            const int w = (exStyle_ & LVS_EX_FULLROWSELECT) ? totalWidth() : (columns_.empty() ? 0 : columns_.front().width);
            DrawFocus(*p, QRect(0, row.top(), w, row.height()));
        }
    }
    if (exStyle_ & LVS_EX_GRIDLINES) {
        p->setPen(SysColour(COLOR_3DLIGHT));
        // Lines sit on the last pixel of a row and continue below the last item: with a header of
        // 24 and rows of 20 they fall at 43, 63, 83.
        for (int y = headerHeight() + rowHeight() - 1; y < r.height(); y += rowHeight()) p->drawLine(0, y, totalWidth(), y);
        int x = 0;
        for (const Column& c : columns_) {
            x += c.width;
            p->drawLine(x - 1, headerHeight(), x - 1, r.height());
        }
    }
    // Needed just while no header child exists; otherwise the child paints the titles through
    // paintHeader.
    if (headerHeight() > 0 && !header_) paintHeader(*p, QRect(0, 0, r.width(), headerHeight()));
    p->restore();
}

void ListView::paintHeader(QPainter& p, const QRect& r) const
{
    int left = 0;
    for (const Column& c : columns_) {
        const QRect cell(left, 0, c.width, r.height());
        p.fillRect(cell, SysColour(COLOR_BTNFACE));
        DrawEdge3D(p, cell, false);
        p.setPen(SysColour(COLOR_BTNTEXT));
        const int align = (c.fmt & LVCFMT_CENTER) == LVCFMT_CENTER ? Qt::AlignHCenter : (c.fmt & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(cell.adjusted(6, 0, -6, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, ToQ(c.text));
        left += c.width;
    }
    // Fills the strip to the right of the last column, so the header reaches the edge of the area
    // given.
    if (left < r.width()) {
        const QRect rest(left, 0, r.width() - left, r.height());
        p.fillRect(rest, SysColour(COLOR_BTNFACE));
        DrawEdge3D(p, rest, false);
    }
}

void ListView::columnClicked(int column)
{
    // A press beyond the last column arrives as -1 and sends nothing, and LVS_NOSORTHEADER turns
    // the notice off altogether.
    if (column < 0 || (style() & LVS_NOSORTHEADER)) return;
    NMLISTVIEW nm;
    nm.iSubItem = column;
    notify(nm.hdr, LVN_COLUMNCLICK);
}

// Answers the header child's messages from columns_, so that titles and widths have one home and
// the two windows cannot disagree.
LRESULT ListView::headerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(columns_.size());
    case HDM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !ValidIndex(wParam, columns_.size())) return FALSE;
        int left = 0;
        // The left edge is the sum of the widths before it: for widths 60 and 80, column 1 spans
        // 60 to 140.
        for (std::size_t c = 0; c < wParam; ++c) left += columns_[c].width;
        *rect = RECT{left, 0, left + columns_[wParam].width, headerHeight()};
        return TRUE;
    }
    case HDM_GETITEM:
    case HDM_SETITEM: {
        auto* item = reinterpret_cast<HDITEM*>(lParam);
        if (!item || !ValidIndex(wParam, columns_.size())) return FALSE;
        Column& c = columns_[wParam];
        if (message == HDM_GETITEM) {
            if (item->mask & HDI_WIDTH) item->cxy = c.width;
            // Just the justification bits are exchanged with the header; HDF_STRING is added
            // because a column here has text.
            if (item->mask & HDI_FORMAT) item->fmt = (c.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
            if (item->mask & HDI_TEXT) copyText(c.text, item->pszText, item->cchTextMax);
            return TRUE;
        }
        if (item->mask & HDI_WIDTH) c.width = std::max(0, item->cxy);
        if (item->mask & HDI_FORMAT) c.fmt = item->fmt & HDF_JUSTIFYMASK;
        if ((item->mask & HDI_TEXT) && item->pszText) c.text = item->pszText;
        invalidate();
        // The header is a window of its own, so invalidating the list alone would leave old titles
        // or widths on it.
        if (header_) InvalidateRect(header_, nullptr, TRUE);
        return TRUE;
    }
    default:
        return 0;
    }
}

LRESULT ListView::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT r = 0; frame_.handle(message, wParam, lParam, r)) return r;
    switch (message) {
    case WM_CREATE:
        if (!(style() & LVS_NOCOLUMNHEADER))
            header_ = CreateWindowEx(0, kHeaderClass, "", WS_CHILD | WS_VISIBLE, 0, 0, std::max(1, clientRect().width()), headerHeight(),
                                     hwnd(), nullptr, nullptr, nullptr);
        updateScrollBar();
        return defaultProc(message, wParam, lParam);
    case WM_SIZE:
        if (header_) MoveWindow(header_, 0, 0, std::max(1, clientRect().width()), headerHeight(), TRUE);
        updateScrollBar();
        return defaultProc(message, wParam, lParam);
    case WM_SETFONT: {
        const LRESULT r = Control::handle(message, wParam, lParam);
        if (header_) {
            // The base class has taken the font by now, so headerHeight below already follows it.
            // The child gets the same font and then the height that fits it.
            SendMessage(header_, WM_SETFONT, wParam, FALSE);
            MoveWindow(header_, 0, 0, std::max(1, clientRect().width()), headerHeight(), TRUE);
        }
        updateScrollBar();
        return r;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(header_);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
        setTop(FrameScrollBar::scrolledTop(wParam, top_, visibleRows(), count()));
        return 0;
    case WM_MOUSEWHEEL:
        // The division drops the remainder of the delta; one full notch moves three rows, upwards
        // when positive.
        setTop(top_ - 3 * (static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        invalidate();
        NMHDR hdr;
        notify(hdr, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!focused()) SetFocus(hwnd());
        // SetFocus sends notices to the parent, which may have destroyed the window.
        if (dead()) return 0;
        const QPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Presses on the title strip are handled here when they reach the list itself; they leave
        // the rows and the pressed flags alone.
        if (at.y() < headerHeight()) {
            if (message == WM_LBUTTONDOWN) columnClicked(columnAt(at.x()));
            return 0;
        }
        const int i = rowAt(at);
        if (i >= 0 && (wParam & MK_CONTROL) && !single() && message == WM_LBUTTONDOWN) {
            // Control and a press toggle the selection of this row and give it the focus either
            // way: the mask covers both bits, so leaving LVIS_SELECTED out of the state clears it.
            setState(i, (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED) ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED,
                     LVIS_SELECTED | LVIS_FOCUSED);
            mark_ = i;
        } else if (i >= 0 && message == WM_RBUTTONDOWN && (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) {
            setState(i, LVIS_FOCUSED, LVIS_FOCUSED);  // a right press keeps a selection it falls on
        } else {
            // A press on empty space passes -1 and so clears the selection. This is also the path
            // for single-selection lists with Control held.
            selectOnly(i);
        }
        if (dead()) return 0;
        if (message == WM_LBUTTONDBLCLK) activate(NM_DBLCLK, i, at);
        else if (message == WM_RBUTTONDOWN) rightPressed_ = true;
        else pressed_ = true;
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        bool& flag = message == WM_LBUTTONUP ? pressed_ : rightPressed_;
        if (!flag) return 0;
        // Cleared before the notice, so a handler that runs its own message loop, for instance for
        // a menu, does not find the press still pending.
        flag = false;
        const QPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Reports the row under the pointer at the release, which may differ from the row that was
        // pressed.
        activate(message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, rowAt(at), at);
        return 0;
    }
    case WM_KEYDOWN: {
        NMKEY key;
        key.wVKey = static_cast<WORD>(wParam);
        key.flags = static_cast<UINT>(HIWORD(lParam));
        notify(key.hdr, LVN_KEYDOWN);
        // The handler of LVN_KEYDOWN may have emptied the list or destroyed the window; past this
        // point at least one row exists, which the clamp below relies on.
        if (dead() || count() == 0) return 0;
        // Without a focused row, movement counts from row 0.
        int focus = 0;
        for (int k = 0; k < count(); ++k)
            if (rows_[static_cast<std::size_t>(k)].state & LVIS_FOCUSED) focus = k;
        int to = -1;
        switch (wParam) {
        case VK_UP: to = focus - 1; break;
        case VK_DOWN: to = focus + 1; break;
        // Pages overlap by one row: with 8 visible rows, Page Up goes from row 20 to 13.
        case VK_PRIOR: to = focus - visibleRows() + 1; break;
        case VK_NEXT: to = focus + visibleRows() - 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count() - 1; break;
        default: return 0;
        }
        // Keys leave a single row selected, also in a list that allows several. The clamp holds Up
        // and Down at the first and last row.
        selectOnly(std::clamp(to, 0, count() - 1));
        return 0;
    }

    case LVM_INSERTCOLUMN:
    case LVM_SETCOLUMN: {
        const auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!col) return -1;
        int at = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (message == LVM_INSERTCOLUMN) {
            // Inserting clamps the position, so a large index appends; setting, in contrast,
            // demands an existing column.
            at = std::clamp(at, 0, static_cast<int>(columns_.size()));
            columns_.insert(columns_.begin() + at, Column{});
            // Keeps texts lined up with their columns: inserting at 1 turns "a", "b" into "a", "",
            // "b". Rows too short to reach the position need no change.
            for (Row& row : rows_)
                if (static_cast<int>(row.texts.size()) > at) row.texts.insert(row.texts.begin() + at, std::string());
        } else if (!ValidIndex(wParam, columns_.size())) {
            return FALSE;
        }
        Column& c = columns_[static_cast<std::size_t>(at)];
        if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
        if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
        // Fields whose mask bit is clear keep their value, which for a new column is the default
        // from Column.
        if (col->mask & LVCF_FMT) c.fmt = col->fmt;
        invalidate();
        if (header_) InvalidateRect(header_, nullptr, TRUE);
        return message == LVM_INSERTCOLUMN ? at : TRUE;
    }
    case LVM_GETCOLUMN: {
        auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!col || !ValidIndex(wParam, columns_.size())) return FALSE;
        const Column& c = columns_[wParam];
        if (col->mask & LVCF_WIDTH) col->cx = c.width;
        if (col->mask & LVCF_FMT) col->fmt = c.fmt;
        if (col->mask & LVCF_TEXT) copyText(c.text, col->pszText, col->cchTextMax);
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (!ValidIndex(wParam, columns_.size())) return FALSE;
        columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Removes the matching text from the rows, so that later sub-items move left together with
        // their columns.
        for (Row& row : rows_)
            if (row.texts.size() > wParam) row.texts.erase(row.texts.begin() + static_cast<std::ptrdiff_t>(wParam));
        invalidate();
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return ValidIndex(wParam, columns_.size()) ? columns_[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (!ValidIndex(wParam, columns_.size())) return FALSE;
        // Sign-extended from the low word, because the two automatic widths are negative
        // constants. Other negative values end as 0.
        const int cx = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        columns_[wParam].width = cx == LVSCW_AUTOSIZE ? autoWidth(static_cast<int>(wParam), false)
                                 : cx == LVSCW_AUTOSIZE_USEHEADER ? autoWidth(static_cast<int>(wParam), true)
                                                                  : std::max(0, cx);
        invalidate();
        if (header_) InvalidateRect(header_, nullptr, TRUE);
        return TRUE;
    }
    case LVM_INSERTITEM: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // Rows are created through sub-item 0; the remaining texts are set afterwards with
        // LVM_SETITEM or LVM_SETITEMTEXT.
        if (!item || item->iSubItem != 0) return -1;
        const int at = std::clamp(item->iItem, 0, count());
        Row row;
        row.texts.resize(std::max<std::size_t>(1, columns_.size()));
        if ((item->mask & LVIF_TEXT) && item->pszText) row.texts[0] = item->pszText;
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        rows_.insert(rows_.begin() + at, std::move(row));
        // The mark follows its row when the new one goes in at or before it; -1 stays -1.
        if (mark_ >= at) ++mark_;
        updateScrollBar();
        invalidate();
        NMLISTVIEW nm;
        nm.iItem = at;
        notify(nm.hdr, LVN_INSERTITEM);
        // State is applied last, once the row exists and has been announced, so that it passes
        // through setState with the usual question and notice.
        if (!dead() && (item->mask & LVIF_STATE)) setState(at, item->state, item->stateMask);
        return at;
    }
    case LVM_SETITEM: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || item->iItem < 0 || item->iItem >= count() || item->iSubItem < 0) return FALSE;
        Row& row = rows_[static_cast<std::size_t>(item->iItem)];
        if ((item->mask & LVIF_TEXT) && item->pszText) {
            // Grows the row up to the sub-item asked for, filling the gap with empty texts:
            // sub-item 3 in a row of one text makes four.
            if (static_cast<int>(row.texts.size()) <= item->iSubItem) row.texts.resize(static_cast<std::size_t>(item->iSubItem) + 1);
            row.texts[static_cast<std::size_t>(item->iSubItem)] = item->pszText;
            invalidate();
        }
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        // The text and the parameter are already stored here, so FALSE from a refused state change
        // does not undo them.
        if (item->mask & LVIF_STATE) return setState(item->iItem, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_SETITEMTEXT: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || !ValidIndex(wParam, rows_.size()) || item->iSubItem < 0) return FALSE;
        Row& row = rows_[wParam];
        if (static_cast<int>(row.texts.size()) <= item->iSubItem) row.texts.resize(static_cast<std::size_t>(item->iSubItem) + 1);
        // A null text empties the sub-item, unlike LVM_SETITEM, where null leaves it unchanged.
        row.texts[static_cast<std::size_t>(item->iSubItem)] = item->pszText ? item->pszText : "";
        invalidate();
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || !ValidIndex(wParam, rows_.size()) || !item->pszText || item->cchTextMax <= 0) return 0;
        const std::string& t = textOf(static_cast<int>(wParam), item->iSubItem);
        const std::size_t n = std::min(t.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, t.data(), n);
        item->pszText[n] = '\0';
        // The count copied, without the terminator: "Hello" into a buffer of 4 gives "Hel" and
        // returns 3.
        return static_cast<LRESULT>(n);
    }
    case LVM_GETITEM: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || item->iItem < 0 || item->iItem >= count()) return FALSE;
        const Row& row = rows_[static_cast<std::size_t>(item->iItem)];
        if (item->mask & LVIF_PARAM) item->lParam = row.param;
        if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
        if (item->mask & LVIF_TEXT) copyText(textOf(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
        return TRUE;
    }
    case LVM_DELETEITEM: {
        if (!ValidIndex(wParam, rows_.size())) return FALSE;
        NMLISTVIEW nm;
        nm.iItem = static_cast<int>(wParam);
        nm.lParam = rows_[wParam].param;
        // Sent while the row still exists, so the parent can read it and release what its
        // parameter refers to.
        notify(nm.hdr, LVN_DELETEITEM);
        // The handler may itself have removed rows, so the index is checked once more before
        // erasing.
        if (dead() || !ValidIndex(wParam, rows_.size())) return FALSE;
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Deleting the marked row drops the mark; deleting an earlier one moves the mark up with
        // its row.
        if (mark_ == static_cast<int>(wParam)) mark_ = -1;
        else if (mark_ > static_cast<int>(wParam)) --mark_;
        updateScrollBar();
        invalidate();
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm;
        const bool quiet = notify(nm.hdr, LVN_DELETEALLITEMS) != 0;
        // Rows stay in place until the notices are done, so the indexes reported run upwards from
        // 0 and remain valid for the parent.
        for (int i = 0; !quiet && !dead() && i < count(); ++i) {
            NMLISTVIEW one;
            one.iItem = i;
            one.lParam = rows_[static_cast<std::size_t>(i)].param;
            notify(one.hdr, LVN_DELETEITEM);
        }
        if (dead()) return FALSE;
        rows_.clear();
        top_ = 0;
        mark_ = -1;
        updateScrollBar();
        invalidate();
        return TRUE;
    }
    case LVM_GETITEMCOUNT:
        return count();
    case LVM_GETNEXTITEM: {
        const UINT flags = static_cast<UINT>(LOWORD(lParam));
        // Starts behind the given row, so -1 covers the list from row 0, and passing each result
        // back in walks through the matches.
        for (int i = static_cast<int>(static_cast<INT_PTR>(wParam)) + 1; i < count(); ++i) {
            const UINT s = rows_[static_cast<std::size_t>(i)].state;
            // With both flags a row must meet both; with neither, the next row is returned
            // whatever its state.
            if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
            if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
            return i;
        }
        return -1;
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item) return FALSE;
        // An index of -1 applies the change row by row, each with its own notices, and returns
        // TRUE even if the parent refuses some.
        if (static_cast<INT_PTR>(wParam) == -1) {
            for (int i = 0; i < count() && !dead(); ++i) setState(i, item->state, item->stateMask);
            return TRUE;
        }
        return setState(static_cast<int>(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return ValidIndex(wParam, rows_.size()) ? static_cast<LRESULT>(rows_[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_ENSUREVISIBLE:
        if (!ValidIndex(wParam, rows_.size())) return FALSE;
        ensureVisible(static_cast<int>(wParam));
        return TRUE;
    case LVM_GETTOPINDEX:
        return top_;
    case LVM_GETCOUNTPERPAGE:
        return visibleRows();
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !ValidIndex(wParam, rows_.size())) return FALSE;
        QRect q = rowRect(static_cast<int>(wParam));
        // On entry rect->left holds the caller's code for the part wanted, so it has to be read
        // before the rectangle is overwritten. A label is the first column's width; other codes
        // get the full row.
        if (rect->left == LVIR_LABEL && !columns_.empty()) q.setWidth(columns_.front().width);
        *rect = FromQ(q);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        const QPoint at(info->pt.x, info->pt.y);
        info->iItem = rowAt(at);
        // An x beyond the last column counts as sub-item 0, so iItem tells whether a row was hit.
        info->iSubItem = std::max(0, columnAt(at.x()));
        info->flags = info->iItem < 0 ? LVHT_NOWHERE : LVHT_ONITEMLABEL;
        return info->iItem;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = exStyle_;
        // A mask of 0 means that the whole style is replaced. With 0x20 as both mask and value, an
        // old style of 0x01 becomes 0x21.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
        invalidate();
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle_;
    case LVM_SETBKCOLOR: bk_ = static_cast<COLORREF>(lParam); invalidate(); return TRUE;
    // The default is resolved to the current system colour, so callers get a colour they can use
    // and not the CLR_DEFAULT marker.
    case LVM_GETBKCOLOR: return bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_;
    case LVM_SETTEXTCOLOR: text_ = static_cast<COLORREF>(lParam); invalidate(); return TRUE;
    case LVM_GETTEXTCOLOR: return text_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : text_;
    case LVM_SETTEXTBKCOLOR: textBk_ = static_cast<COLORREF>(lParam); invalidate(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return textBk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : textBk_;
    case LVM_GETSELECTIONMARK:
        return mark_;
    case LVM_SETSELECTIONMARK: {
        const int old = mark_;
        mark_ = static_cast<int>(lParam);
        return old;
    }
    default:
        return Control::handle(message, wParam, lParam);
    }
}

}  // namespace

void RegisterListViewClass()
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and with it NM_DBLCLK.
    RegisterControlClass(WC_LISTVIEW, &ControlProc<ListView>, CS_DBLCLKS);
    // Has to be registered before a list view is created, since the list makes its header in
    // WM_CREATE. Without CS_DBLCLKS a quick second press on a title arrives as another
    // WM_LBUTTONDOWN and counts as a second column click.
    RegisterControlClass(kHeaderClass, &ControlProc<Header>, 0);
}

}  // namespace ui::ctl
