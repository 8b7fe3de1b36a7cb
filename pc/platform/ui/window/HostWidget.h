// The Qt edge of one top-level window: a widget that shows the window's framebuffer and turns Qt's
// input, close, activation, state and geometry events into raw input for the window system's queue.
//
// The window system leads and the host follows: syncFromWindow hands the host only what changed
// since the host last heard or said it (flags, size limits, window state, geometry), so what the
// window manager did is never pushed back at it.
#pragma once

#include "window/WindowDefs.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <QWidget>

#include <optional>
#include <utility>

namespace ui {

struct Window;

class HostWidget : public QWidget {
public:
    explicit HostWidget(HWND hwnd);
    // Takes geometry, title, icon, window flags, size limits and window state from the window record.
    void syncFromWindow();
    // The host's geometry as the window system last agreed it (set or reported).
    QRect agreedGeometry() const { return agreed_; }
    // Puts the window system's rectangle back on the host over what the host last reported.
    void reassertGeometry();
    // The frame (caption and border) the window manager will draw around the hidden host once it is
    // shown, as it drew it round a host of the same kind before; nothing when none was framed yet.
    std::optional<QMargins> frameBeforeShow();
    // Asks for the activation: at once when the native window is mapped (or there is no window manager),
    // else when it is.
    void activate();
    // The window is gone: events arriving until the widget is deleted are ignored.
    void detachWindow() { hwnd_ = nullptr; }
    HWND window() const { return hwnd_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void leaveEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    static Qt::WindowFlags flagsFor(const Window* w);
    // What the window manager's frame depends on: flags and whether the size is fixed.
    std::pair<int, bool> frameKind() const;
    // Keeps the frame the window manager put round the shown host, for hosts of its kind shown later.
    void learnFrame();
    // Makes the owner's host the transient parent, before the window is mapped.
    void applyOwner();
    void queueMouse(int kind, QMouseEvent* e);
    void queueKey(bool down, QKeyEvent* e);
    void queueGeometry();
    void queueHostEvent(int kind);
    HWND hwnd_;
    bool syncing_ = false;
    bool flagsApplied_ = false;
    bool activateWhenMapped_ = false;
    bool frameLearnt_ = false;
    Qt::WindowFlags appliedFlags_;
    QRect agreed_;
    QSize fixedSize_;       // the size held fixed for a window without a sizing frame (empty: none)
    HICON icon_ = nullptr;
};

}  // namespace ui
