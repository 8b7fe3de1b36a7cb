// The single-line edit control.
//
// Text is kept as code points; positions (selection, caret, limit) count code points. Every change
// made by the user or by EM_REPLACESEL sets the modified flag; WM_SETTEXT clears it. A change sends
// EN_UPDATE (text formatted, not yet shown), repaints, then sends EN_CHANGE; an insertion cut short
// by the limit also sends EN_MAXTEXT. EN_SETFOCUS and EN_KILLFOCUS follow the focus. Colours come
// from WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC for a read-only or disabled edit, as the system does.
#include "controls/ControlCommon.h"
#include "controls/Controls.h"
#include "gdi/GdiInternal.h"
#include "window/DeviceContext.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace ui::ctl {
namespace {

// Implements a one-line text field whose code points, selection, scroll offset and one-step undo
// live in a window's state object. Keys, characters, clipboard commands and EM_REPLACESEL come in
// through handle() and meet in replace(), which filters and limits the new text, saves the old,
// stores the result, mirrors it to the window text and only then tells the parent. WM_SETTEXT goes
// round replace() and resets the editing state. Selection moves go through setSel(), which scrolls
// and places the system caret. Drawing and mouse hits both start from textOrigin(), so a change
// there moves the two together.
constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;

class Edit : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int length() const { return static_cast<int>(text_.size()); }
    int selMin() const { return std::min(anchor_, caret_); }
    int selMax() const { return std::max(anchor_, caret_); }
    bool readOnly() const { return (style() & ES_READONLY) != 0; }
    QString shown() const;
    QString substr(int from, int count) const;
    int lineHeight() const { return QFontMetrics(font()).height(); }
    int lineTop() const { return std::max(0, (clientRect().height() - lineHeight()) / 2); }
    int textOrigin() const;
    int textOrigin(int width) const;  // given the shown text's advance
    int textOrigin(int width, const QRect& client) const;
    int xOf(int pos) const;
    int posAt(int x) const;
    void setSel(int anchor, int caret);
    void scrollToCaret();
    void placeCaret();
    // Replaces the selection; user changes are refused in a read-only edit. Sends the notices.
    bool replace(std::u32string insert, bool byUser);
    void syncWindowText();
    void notifyChange(bool maxed, bool show);
    void keyDown(UINT vk);
    void charTyped(char32_t ch);
    void copy();
    void paste();
    void paint(HDC dc) override;
    int wordStart(int pos) const;
    int wordEnd(int pos) const;

    // What a paint shows: the text as a string, its advance and the line height, kept while the
    // text, the password character and the font stay the same.
    struct ShownLine {
        std::u32string text;
        char32_t password = 0;
        LOGFONT font{};
        QString shown;
        int width = 0;
        int height = 0;
    };
    const ShownLine* shownLine();

    std::optional<ShownLine> shownLine_;
    std::u32string text_;
    std::u32string undo_;
    bool canUndo_ = false;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = kDefaultLimit;
    bool modified_ = false;
    char32_t password_ = 0;
    int scroll_ = 0;  // pixels of text scrolled out on the left
    bool dragging_ = false;
};

QString Edit::shown() const
{
    // One mask character per code point keeps positions in the masked string equal to positions in
    // text_.
    if (password_) return QString(length(), QChar(static_cast<ushort>(password_)));
    return QString::fromUcs4(text_.data(), length());
}

QString Edit::substr(int from, int count) const
{
    if (password_) return QString(count, QChar(static_cast<ushort>(password_)));
    // Cutting from text_ rather than from the shown string matters: a code point above 0xFFFF
    // takes two QChars, so string indexes would drift. from and count are not checked here.
    return QString::fromUcs4(text_.data() + from, count);
}

int Edit::textOrigin() const { return textOrigin(textAdvance(shown())); }

int Edit::textOrigin(int width) const { return textOrigin(width, clientRect()); }

int Edit::textOrigin(int width, const QRect& r) const
{
    const int room = r.width() - 2 * kMargin;
    // Alignment applies only to text that fits; longer text starts at the left margin less the
    // scroll. In a client 104 wide the room is 100, so text 40 wide starts at 62 right-aligned and
    // at 32 centred.
    if (width < room) {
        if ((style() & ES_RIGHT) == ES_RIGHT) return r.width() - kMargin - width;
        if ((style() & ES_CENTER) == ES_CENTER) return kMargin + (room - width) / 2;
    }
    return kMargin - scroll_;
}

int Edit::xOf(int pos) const { return textOrigin() + textAdvance(substr(0, pos)); }

int Edit::posAt(int x) const
{
    const QFontMetrics fm(font());
    const int origin = textOrigin();
    int prev = origin;
    for (int i = 1; i <= length(); ++i) {
        const int cur = origin + fm.horizontalAdvance(substr(0, i));
        // A click left of a character's middle goes before it, otherwise after it: with edges at 2
        // and 12, x = 6 gives the position before and x = 7 the one after.
        if (x < (prev + cur) / 2) return i - 1;
        prev = cur;
    }
    return length();
}

void Edit::scrollToCaret()
{
    const int room = clientRect().width() - 2 * kMargin;
    const int caretX = textAdvance(substr(0, caret_));
    // Past the right edge the scroll jumps a quarter of the room further than needed: with room
    // 100, scroll 0 and the caret at 130 it becomes 130 - 100 + 25 = 55, which puts the caret at
    // 75 of 100.
    if (caretX - scroll_ > room) scroll_ = caretX - room + room / 4;
    if (caretX - scroll_ < 0) scroll_ = std::max(0, caretX - room / 4);
    const int total = textAdvance(shown());
    // Takes back scroll that would leave a gap after the text. If the 130 above is also the text's
    // end, 130 - 55 is less than 100 and the scroll falls to 30; text that fits gets 0.
    if (total - scroll_ < room) scroll_ = std::max(0, total - room);
}

void Edit::placeCaret()
{
    if (focused()) SetCaretPos(xOf(caret_), lineTop());
}

void Edit::setSel(int anchor, int caret)
{
    anchor = std::clamp(anchor, 0, length());
    caret = std::clamp(caret, 0, length());
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    scrollToCaret();
    placeCaret();
    invalidate();
}

void Edit::syncWindowText()
{
    const std::string utf8 = FromQ(QString::fromUcs4(text_.data(), length()));
    // Goes to the default procedure directly; sending WM_SETTEXT to the window would run the
    // handler below and reset the selection, the modified flag and undo.
    defaultProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
}

void Edit::notifyChange(bool maxed, bool show)
{
    command(EN_UPDATE);
    if (dead()) return;
    invalidate();
    // UpdateWindow paints at once, and painting asks the parent for colours, so the control can be
    // destroyed here as well as in the notices.
    if (show) UpdateWindow(hwnd());
    if (dead()) return;
    command(EN_CHANGE);
    if (maxed && !dead()) command(EN_MAXTEXT);
}

bool Edit::replace(std::u32string insert, bool byUser)
{
    if (byUser && readOnly()) return false;
    // One line only: whatever follows a line break is dropped.
    const auto br = insert.find_first_of(U"\r\n");
    if (br != std::u32string::npos) insert.resize(br);
    // ES_NUMBER and the case styles bind the user only; text from EM_REPLACESEL or undo is taken
    // as it is, apart from the line break and the limit.
    if (byUser) {
        const DWORD s = style();
        std::u32string kept;
        for (char32_t c : insert) {
            if ((s & ES_NUMBER) && (c < U'0' || c > U'9')) continue;
            if (s & ES_UPPERCASE) c = static_cast<char32_t>(QChar::toUpper(static_cast<uint>(c)));
            if (s & ES_LOWERCASE) c = static_cast<char32_t>(QChar::toLower(static_cast<uint>(c)));
            kept += c;
        }
        insert = kept;
    }
    const int a = selMin(), b = selMax();
    // The selected characters are about to go, so they count as free: limit 10, length 9 and 3
    // selected leave room for 4, and an insertion of 6 keeps its first 4.
    const int room = std::max(0, limit_ - (length() - (b - a)));
    bool maxed = false;
    if (static_cast<int>(insert.size()) > room) {
        insert.resize(static_cast<std::size_t>(room));
        maxed = true;
    }
    // Nothing to insert and nothing to remove: no undo step or EN_CHANGE, though a full edit still
    // reports EN_MAXTEXT. An empty insertion with a selection goes on, which is how deletion
    // works.
    if (insert.empty() && a == b) {
        if (maxed) command(EN_MAXTEXT);
        return false;
    }
    undo_ = text_;
    canUndo_ = true;
    text_.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
    anchor_ = caret_ = a + static_cast<int>(insert.size());
    modified_ = true;
    syncWindowText();
    scrollToCaret();
    placeCaret();
    notifyChange(maxed, true);
    return true;
}

int Edit::wordStart(int pos) const
{
    while (pos > 0 && text_[static_cast<std::size_t>(pos - 1)] == U' ') --pos;
    while (pos > 0 && text_[static_cast<std::size_t>(pos - 1)] != U' ') --pos;
    return pos;
}

// Runs over the rest of the word and the spaces after it, so in "ab cd" position 0 goes to 3, the
// start of the next word; a double click therefore selects the trailing spaces too.
int Edit::wordEnd(int pos) const
{
    while (pos < length() && text_[static_cast<std::size_t>(pos)] != U' ') ++pos;
    while (pos < length() && text_[static_cast<std::size_t>(pos)] == U' ') ++pos;
    return pos;
}

void Edit::copy()
{
    if (password_ || selMin() == selMax()) return;
    QGuiApplication::clipboard()->setText(QString::fromUcs4(text_.data() + selMin(), selMax() - selMin()));
}

void Edit::paste()
{
    const QVector<uint> ucs = QGuiApplication::clipboard()->text().toUcs4();
    replace(std::u32string(ucs.begin(), ucs.end()), true);
}

void Edit::keyDown(UINT vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // With Shift the anchor stays and the selection stretches; without it both ends land on the
    // target.
    auto move = [&](int to) { setSel(shift ? anchor_ : to, to); };
    switch (vk) {
    case VK_LEFT:
        // A plain arrow first collapses a selection to the edge on its side, without stepping
        // further.
        if (!shift && selMin() != selMax()) setSel(selMin(), selMin());
        else move(ctrl ? wordStart(caret_) : caret_ - 1);
        break;
    case VK_RIGHT:
        if (!shift && selMin() != selMax()) setSel(selMax(), selMax());
        else move(ctrl ? wordEnd(caret_) : caret_ + 1);
        break;
    case VK_HOME: move(0); break;
    case VK_END: move(length()); break;
    case VK_DELETE:
        if (shift) {
            copy();
            replace({}, true);
        } else if (!readOnly()) {
            if (selMin() == selMax()) {
                if (caret_ >= length()) break;
                // Selects the next character by hand so that replace() removes it: "abc" with the
                // caret at 1 becomes "ac". The read-only test comes first because a refused
                // replace() would leave the anchor moved.
                anchor_ = caret_ + 1;
            }
            replace({}, true);
        }
        break;
    case VK_INSERT:
        if (ctrl) copy();
        else if (shift) paste();
        break;
    default: break;
    }
}

void Edit::charTyped(char32_t ch)
{
    switch (ch) {
    case 0x01: setSel(0, length()); return;                     // Ctrl+A
    case 0x03: copy(); return;                                  // Ctrl+C
    case 0x16: paste(); return;                                 // Ctrl+V
    case 0x18: if (!readOnly()) { copy(); replace({}, true); } return;  // Ctrl+X
    case 0x1A: SendMessage(hwnd(), EM_UNDO, 0, 0); return;      // Ctrl+Z
    case 0x08:                                                  // Backspace
        if (readOnly()) return;
        if (selMin() == selMax()) {
            if (caret_ == 0) return;
            anchor_ = caret_ - 1;
        }
        replace({}, true);
        return;
    default:
        // Drops the remaining control characters, among them Tab, Enter and Escape, which arrive
        // as WM_CHAR too.
        if (ch < 0x20 || ch == 0x7F) return;
        replace(std::u32string(1, ch), true);
    }
}

const Edit::ShownLine* Edit::shownLine()
{
    const gdi::Font* f = gdiFont();
    if (!f) return nullptr;
    ShownLine* k = shownLine_ ? &*shownLine_ : nullptr;
    // Compares contents, not the font handle, so a new handle with the same LOGFONT still hits.
    // The bytes are compared whole; a difference in unused ones merely costs a rebuild.
    if (k && k->password == password_ && k->text == text_ && std::memcmp(&k->font, &f->log, sizeof(LOGFONT)) == 0) return k;
    ShownLine made;
    made.text = text_;
    made.password = password_;
    made.font = f->log;
    made.shown = shown();
    made.width = textAdvance(made.shown);
    made.height = lineHeight();
    shownLine_ = std::move(made);
    return &*shownLine_;
}

void Edit::paint(HDC dc)
{
    const bool grey = readOnly() || !enabled();
    // The parent's answer leaves the text colour in dc, so this must run before TextColourOf()
    // reads it; after false the window is gone and nothing more may be drawn.
    if (!fillBackground(grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc)) return;
    const QColor textColour = enabled() ? TextColourOf(dc, SysColour(COLOR_WINDOWTEXT)) : SysColour(COLOR_GRAYTEXT);
    const QRect r = clientRect();
    QPainter* p = DcPainter(dc);
    if (!p) return;
    // The painting context reaches the client area only, so nothing is clipped here; what is put
    // back afterwards is the pen, and the font that a line drawn by the painter itself sets.
    const QPen pen = p->pen();
    const QFont font = p->font();
    const ShownLine* line = shownLine();
    const QString all = line ? line->shown : shown();
    const int width = line ? line->width : textAdvance(all);
    const int h = line ? line->height : lineHeight();
    const int top = std::max(0, (r.height() - h) / 2);
    const int origin = textOrigin(width, r);
    p->setPen(textColour);
    drawTextLine(*p, QRect(origin, top, width + 1, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, all);
    const bool showSel = focused() || (style() & ES_NOHIDESEL);
    if (showSel && selMin() != selMax()) {
        const int x0 = xOf(selMin()), x1 = xOf(selMax());
        const QRect sel(x0, top, x1 - x0, h);
        p->fillRect(sel, SysColour(COLOR_HIGHLIGHT));
        p->setPen(SysColour(COLOR_HIGHLIGHTTEXT));
        drawTextLine(*p, sel, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, substr(selMin(), selMax() - selMin()));
    }
    p->setPen(pen);
    if (!(p->font() == font)) p->setFont(font);
}

LRESULT Edit::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (style() & ES_PASSWORD) password_ = U'*';
        {
            const QVector<uint> ucs = ToQ(text()).toUcs4();
            text_.assign(ucs.begin(), ucs.end());
        }
        return defaultProc(message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        const LRESULT r = defaultProc(message, wParam, lParam);
        const QVector<uint> ucs = ToQ(reinterpret_cast<const char*>(lParam)).toUcs4();
        text_.assign(ucs.begin(), ucs.end());
        anchor_ = caret_ = 0;
        scroll_ = 0;
        modified_ = false;
        canUndo_ = false;
        placeCaret();
        // Notices go out last, when all editing state is reset. Painting waits for the next
        // WM_PAINT.
        notifyChange(false, false);
        return r;
    }
    case WM_SIZE:
        scrollToCaret();
        placeCaret();
        return defaultProc(message, wParam, lParam);
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_SETFOCUS:
        CreateCaret(hwnd(), nullptr, 1, lineHeight());
        SetCaretPos(xOf(caret_), lineTop());
        ShowCaret(hwnd());
        invalidate();
        command(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        dragging_ = false;
        DestroyCaret();
        invalidate();
        command(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!focused()) SetFocus(hwnd());
        // SetFocus runs other handlers, which may destroy this control or hand the focus
        // elsewhere; a drag must not start then.
        if (dead() || !focused()) return 0;
        const int pos = posAt(GET_X_LPARAM(lParam));
        setSel((wParam & MK_SHIFT) ? anchor_ : pos, pos);
        dragging_ = true;
        SetCapture(hwnd());
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int pos = posAt(GET_X_LPARAM(lParam));
        setSel(wordStart(pos), wordEnd(pos));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) setSel(anchor_, posAt(GET_X_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            if (GetCapture() == hwnd()) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    case WM_KEYDOWN:
        keyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        charTyped(static_cast<char32_t>(wParam));
        return 0;
    case WM_COPY: copy(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CUT:
        if (!readOnly()) {
            copy();
            replace({}, true);
        }
        return 0;
    case WM_CLEAR:
        if (!readOnly()) replace({}, true);
        return 0;
    case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selMin());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selMax());
        // The packed answer has 16 bits for each end, so larger positions read 65535; the two
        // optional pointers give full values.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min(selMin(), 0xFFFF)), static_cast<WORD>(std::min(selMax(), 0xFFFF))));
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<INT_PTR>(wParam)), end = static_cast<int>(lParam);
        // Start -1 drops the selection at the caret, and a negative end means the end of the text,
        // so (0, -1) selects everything. start becomes the anchor and end the caret.
        if (start == -1) start = end = caret_;
        if (end < 0 || end > length()) end = length();
        if (start < 0 || start > length()) start = length();
        setSel(start, end);
        return 0;
    }
    case EM_SCROLLCARET:
        scrollToCaret();
        placeCaret();
        invalidate();
        return TRUE;
    case EM_REPLACESEL: {
        const QVector<uint> ucs = ToQ(reinterpret_cast<const char*>(lParam)).toUcs4();
        replace(std::u32string(ucs.begin(), ucs.end()), false);
        return 0;
    }
    case EM_GETMODIFY:
        return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        // 0 stands for practically no limit, and the cap keeps the value a positive int. Text
        // already longer is not cut.
        limit_ = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        return 0;
    case EM_GETLIMITTEXT:
        return limit_;
    case EM_SETREADONLY: {
        DWORD s = style();
        s = wParam ? (s | ES_READONLY) : (s & ~ES_READONLY);
        SetWindowLongPtr(hwnd(), GWL_STYLE, static_cast<LONG_PTR>(s));
        invalidate();
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        password_ = static_cast<char32_t>(wParam);
        // Mask characters have other widths than the text, so the scroll and caret are worked out
        // anew.
        scrollToCaret();
        placeCaret();
        invalidate();
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(password_);
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE:
        return 0;
    case EM_LINELENGTH:
        // For -1 the selected characters are left out: length 10 with 3 selected gives 7.
        return static_cast<INT_PTR>(wParam) == -1 ? length() - (selMax() - selMin()) : length();
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer) return 0;
        WORD size;
        // On entry the first WORD of the buffer holds its size in bytes. It is copied out before
        // the text overwrites it, and no terminator is added, so the caller relies on the returned
        // count.
        std::memcpy(&size, buffer, sizeof size);
        const std::string utf8 = FromQ(QString::fromUcs4(text_.data(), length()));
        const std::size_t n = std::min<std::size_t>(size, utf8.size());
        std::memcpy(buffer, utf8.data(), n);
        return static_cast<LRESULT>(n);
    }
    case EM_CANUNDO:
        return canUndo_ ? TRUE : FALSE;
    case EM_UNDO:
        if (!canUndo_) return FALSE;
        {
            std::u32string previous = undo_;
            // Selecting the whole text makes replace() swap it for the saved one; as replace()
            // saves the current text in turn, a second EM_UNDO brings it back.
            anchor_ = 0;
            caret_ = length();
            replace(previous, false);
        }
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        canUndo_ = false;
        return 0;
    case EM_POSFROMCHAR: {
        const int pos = std::clamp(static_cast<int>(wParam), 0, length());
        return MAKELONG(static_cast<WORD>(xOf(pos)), static_cast<WORD>(lineTop()));
    }
    case EM_CHARFROMPOS:
        return MAKELONG(static_cast<WORD>(posAt(GET_X_LPARAM(lParam))), 0);
    case EM_GETRECT: {
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            const QRect r = clientRect();
            *rect = RECT{kMargin, lineTop(), r.width() - kMargin, lineTop() + lineHeight()};
        }
        return 0;
    }
    default:
        return Control::handle(message, wParam, lParam);
    }
}

}  // namespace

// Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN and the word
// selection would not happen.
void RegisterEditClass() { RegisterControlClass(WC_EDIT, &ControlProc<Edit>, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace ui::ctl
