// The X server the host windows of a real-X test run are on, seen through a connection of the test's
// own: input made by the server's test extension at screen positions (so the server, its stacking
// and the window manager decide which window gets it), grabs of the root window (what the screen
// shows), the frames the window manager puts round windows and its close requests.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string>

namespace ui::test {

class RealScreen {
public:
    // The process's connection to $DISPLAY (opened once); null with the reason when there is none
    // or the server lacks the test extension.
    static RealScreen* instance(std::string* problem);

    QRect bounds() const;
    // What the screen shows in the rectangle (clipped to the screen), RGB32.
    QImage grab(const QRect& screenRect) const;
    QPoint pointer() const;

    void moveTo(QPoint screen);
    // X button numbers: 1 left, 2 middle, 3 right, 4/5 wheel up/down, 8/9 back/forward.
    void button(int number, bool down);
    // The key giving keysym at its first level (a spare key code is bound to it when no key has it);
    // false when neither is possible.
    bool key(unsigned long keysym, bool down);
    // Asks the window manager to close the top-level window, as its close button does.
    void requestClose(unsigned long window);
    // The window manager's frame round a client window (left, top, right, bottom); none when undecorated.
    QMargins frameExtents(unsigned long window) const;
    // The deepest window under the point, and a few words about it (its name, or its parents').
    std::string describeWindowAt(QPoint screen) const;
    // Whether window, or a window inside it, is what the server shows at the point.
    bool showsAt(QPoint screen, unsigned long window) const;
    // The window holding the X keyboard focus (0 when none).
    unsigned long focus() const;
    // Every request so far has been taken by the server.
    void sync() const;

    // The keysym of a Qt key with its text (0 when there is none).
    static unsigned long keysymFor(int qtKey, const QString& text);

private:
    explicit RealScreen(void* display);
    void* display_;
    unsigned long root_;
    int scratchKey_ = 0;
    unsigned long scratchSym_ = 0;
};

}  // namespace ui::test
