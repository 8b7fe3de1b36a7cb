/*
 * Drives the real X server as a user would: it makes pointer, button and key events through the
 * XTest extension, and reads back pixels, focus and the window tree. One connection is shared
 * through instance(), and its constructor sets up the server before the first event. Each input
 * call ends in sync(), so the server has handled the event on return, though the program under
 * test may not have reacted yet. Looks at windows that may vanish run under QuietErrors, which
 * turns an X error into an empty or partial result.
 */
#include "RealScreen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <Qt>

#include <cstring>
#include <memory>

namespace ui::test {

namespace {

Display* dpyOf(void* d) { return static_cast<Display*>(d); }

// Windows come and go while the tests look at them; an error about one that has just gone is no
// reason to end the process, which Xlib's own handler does.
int errors = 0;
// Xlib ignores the returned value; returning at all is what lets the process go on.
int QuietErrorHandler(Display*, XErrorEvent*)
{
    ++errors;
    return 0;
}

// Swaps in the quiet handler for a scope. The handler and the errors counter are process-wide, and
// a new guard sets the counter to zero, so an inner guard would wipe the count of an outer one.
class QuietErrors {
public:
    explicit QuietErrors(Display* d) : d_(d), old_(XSetErrorHandler(QuietErrorHandler)) { errors = 0; }
    ~QuietErrors()
    {
        // Errors arrive later than the requests that cause them; syncing first makes them reach
        // the quiet handler and not the old one.
        XSync(d_, False);
        XSetErrorHandler(old_);
    }
    bool failed()
    {
        // The round trip brings in errors from requests still under way before the count is read.
        XSync(d_, False);
        return errors != 0;
    }

private:
    Display* d_;
    int (*old_)(Display*, XErrorEvent*);
};

std::string NameOf(Display* d, Window w)
{
    char* name = nullptr;
    std::string text;
    // XFetchName allocates the string, so it is copied and then freed. A window without a name
    // gives an empty string.
    if (XFetchName(d, w, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

}  // namespace

RealScreen* RealScreen::instance(std::string* problem)
{
    static std::unique_ptr<RealScreen> screen;
    static std::string why;
    // The display is tried once per process: after a failure why is no longer empty, so later
    // calls return null with the same reason and do not connect again.
    if (!screen && why.empty()) {
        Display* d = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!d)
            why = "the X display cannot be opened (DISPLAY=" + std::string(getenv("DISPLAY") ? getenv("DISPLAY") : "") + ")";
        else if (!XTestQueryExtension(d, &event, &error, &major, &minor))
            why = "the X server has no test extension";
        else
            screen.reset(new RealScreen(d));
    }
    if (!screen && problem) *problem = why;
    return screen.get();
}

RealScreen::RealScreen(void* display) : display_(display), root_(DefaultRootWindow(dpyOf(display)))
{
    // The events it makes are the server's own, so no other client's grab holds them back.
    XTestGrabControl(dpyOf(display_), True);
    // A key is tapped, however long the host takes to see its press before it is let go: the server
    // would repeat a key held that long, and one letter typed came out as seven.
    XAutoRepeatOff(dpyOf(display_));
}

QRect RealScreen::bounds() const
{
    Display* d = dpyOf(display_);
    return QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

QImage RealScreen::grab(const QRect& screenRect) const
{
    // XGetImage fails for an area reaching off the root window, so the area is clipped first. The
    // image can then be smaller than asked: x -10 with width 100 gives 90 columns, and its left
    // edge is screen column 0.
    const QRect r = screenRect & bounds();
    if (r.isEmpty()) return {};
    Display* d = dpyOf(display_);
    QuietErrors quiet(d);
    XImage* image = XGetImage(d, root_, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage out(r.size(), QImage::Format_RGB32);
    // True when the server's pixels have the same layout as QRgb on a little-endian host, so whole
    // values can be copied. The alpha byte is set by hand because X does not define the unused top
    // byte.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                       image->blue_mask == 0xFF && image->byte_order == LSBFirst;
    for (int y = 0; y < r.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (plain) {
            const auto* in = reinterpret_cast<const quint32*>(image->data + std::size_t(y) * std::size_t(image->bytes_per_line));
            for (int x = 0; x < r.width(); ++x) line[x] = in[x] | 0xFF000000u;
            continue;
        }
        for (int x = 0; x < r.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Moves the channel down to bit 0 by counting the mask's low zero bits: mask 0xFF00
            // gives a shift of 8.
            auto channel = [p](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    ++shift;
                }
                return int((p >> shift) & 0xFF);
            };
            line[x] = qRgb(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return out;
}

QPoint RealScreen::pointer() const
{
    Display* d = dpyOf(display_);
    Window rootBack = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, root_, &rootBack, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

void RealScreen::moveTo(QPoint p)
{
    // Screen -1 means the one the pointer is on; the position is in root coordinates.
    XTestFakeMotionEvent(dpyOf(display_), -1, p.x(), p.y(), CurrentTime);
    sync();
}

void RealScreen::button(int number, bool down)
{
    // X numbers the buttons 1 left, 2 middle, 3 right; 4 and 5 are the wheel, where one press and
    // release is one step.
    XTestFakeButtonEvent(dpyOf(display_), unsigned(number), down ? True : False, CurrentTime);
    sync();
}

// Finds the keycode whose unshifted symbol is the wanted one, or else gives the character to an
// unused key, and then presses or releases that keycode. Returns false, with no event sent, when
// the mapping cannot be read or no key is free.
bool RealScreen::key(unsigned long keysym, bool down)
{
    Display* d = dpyOf(display_);
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return false;
    int code = 0, spare = 0;
    for (int k = minCode; k <= maxCode && !code; ++k) {
        const KeySym* syms = map + std::size_t(k - minCode) * std::size_t(perCode);
        // Only the first symbol of a key counts, since no Shift is pressed here. On a usual layout
        // XK_A is not a first symbol, so a capital letter goes to the scratch key.
        if (syms[0] == keysym) code = k;
        bool empty = true;
        for (int i = 0; i < perCode; ++i) empty = empty && syms[i] == NoSymbol;
        // Remembers the first key without symbols, other than the lowest keycode, in case the
        // search finds no match.
        if (empty && !spare && k > minCode) spare = k;
    }
    XFree(map);
    if (!code) {
        // A key of its own for a character the keyboard has no key for (as an input method types it).
        if (!scratchKey_) scratchKey_ = spare;
        if (!scratchKey_) return false;
        // One scratch key serves every such character, so release one before pressing the next.
        // Once mapped, a character is found by the search above, and its release goes to the same
        // keycode.
        if (scratchSym_ != keysym) {
            // The same symbol with and without Shift, so a held Shift does not change the
            // character.
            KeySym both[2] = {keysym, keysym};
            XChangeKeyboardMapping(d, scratchKey_, 2, both, 1);
            scratchSym_ = keysym;
            sync();
        }
        code = scratchKey_;
    }
    XTestFakeKeyEvent(d, unsigned(code), down ? True : False, CurrentTime);
    sync();
    return true;
}

// Asks the window manager to close the window; nothing is closed here, and the program can still
// refuse or ask the user.
void RealScreen::requestClose(unsigned long window)
{
    Display* d = dpyOf(display_);
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager or task bar: what the user asked for
    // Window managers listen on the root window with these masks, so the message goes there and
    // names its target in the window field.
    XSendEvent(d, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    sync();
}

QMargins RealScreen::frameExtents(unsigned long window) const
{
    Display* d = dpyOf(display_);
    QuietErrors quiet(d);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QMargins m;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        // Xlib hands over 32-bit properties as an array of long, even where long has 64 bits. The
        // property's order is left, right, top, bottom, but QMargins takes left, top, right,
        // bottom: 1, 2, 24, 3 becomes left 1, top 24, right 2, bottom 3. Without the property the
        // margins stay zero.
        const auto* v = reinterpret_cast<const long*>(data);
        m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    if (data) XFree(data);
    return m;
}

unsigned long RealScreen::focus() const
{
    Display* d = dpyOf(display_);
    Window w = 0;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    // PointerRoot means the focus follows the pointer and is no window's id, so it is reported as
    // 0, like no focus.
    return w == PointerRoot ? 0 : w;
}

std::string RealScreen::describeWindowAt(QPoint p) const
{
    Display* d = dpyOf(display_);
    QuietErrors quiet(d);
    std::string text = "root";
    Window w = root_;
    // Each step asks for the child of w under the point and goes down into it, ending at a window
    // with no child there. The depth limit bounds the walk if the tree keeps changing.
    for (int depth = 0; depth < 16; ++depth) {
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(d, root_, w, p.x(), p.y(), &x, &y, &child) || !child) break;
        w = child;
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", w);
        const std::string name = NameOf(d, w);
        text += std::string(" > ") + id + (name.empty() ? "" : " \"" + name + "\"");
    }
    return text;
}

bool RealScreen::showsAt(QPoint p, unsigned long window) const
{
    Display* d = dpyOf(display_);
    QuietErrors quiet(d);
    Window w = root_;
    for (int depth = 0; depth < 16; ++depth) {
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(d, root_, w, p.x(), p.y(), &x, &y, &child) || !child) return false;
        // The window need not be the innermost: a point over one of its children counts too. The
        // walk follows the uppermost child at each level, so a window covered by a sibling is not
        // found. The root itself never matches.
        if (child == window) return true;
        w = child;
    }
    return false;
}

// Sends what is buffered and waits until the server has processed it; False keeps received events
// in the queue.
void RealScreen::sync() const { XSync(dpyOf(display_), False); }

// Turns a Qt key and its text into the keysym for key(); 0 means there is none. Named keys are
// tried before the text, because Return or Tab come with control characters as text.
unsigned long RealScreen::keysymFor(int key, const QString& text)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // The text decides the case: Key_A with "A" gives XK_A. With no text, or the control
        // character that Ctrl+A yields, it is the small letter.
        const bool upper = text.size() == 1 && text[0].isUpper();
        return (upper ? XK_A : XK_a) + unsigned(key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + unsigned(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + unsigned(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_ISO_Left_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Shift: return XK_Shift_L;
    case Qt::Key_Control: return XK_Control_L;
    case Qt::Key_Alt: return XK_Alt_L;
    case Qt::Key_Meta: return XK_Super_L;
    case Qt::Key_Menu: return XK_Menu;
    case Qt::Key_CapsLock: return XK_Caps_Lock;
    case Qt::Key_NumLock: return XK_Num_Lock;
    case Qt::Key_Pause: return XK_Pause;
    case Qt::Key_Print: return XK_Print;
    case Qt::Key_Space: return XK_space;
    default: break;
    }
    // Any other key by its character: Latin-1 keysyms are the characters themselves, the rest are
    // Unicode keysyms.
    if (text.size() >= 1) {
        // toUcs4 joins a surrogate pair into one code point, and only the first is used. The euro
        // sign, U+20AC, becomes 0x010020AC; control characters match neither range and fall
        // through.
        const uint c = text.toUcs4().value(0);
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return c;
        if (c > 0xFF) return 0x01000000 | c;
    }
    // Reached when the text was empty or held no usable character, as with Ctrl held down.
    switch (key) {
    case Qt::Key_Period: return XK_period;
    case Qt::Key_Minus: return XK_minus;
    case Qt::Key_Comma: return XK_comma;
    case Qt::Key_Slash: return XK_slash;
    case Qt::Key_Plus: return XK_plus;
    case Qt::Key_Equal: return XK_equal;
    default: return 0;
    }
}

}  // namespace ui::test
