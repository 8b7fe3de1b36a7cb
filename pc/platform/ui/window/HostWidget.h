// The Qt edge of one top-level window: a widget that shows the window's framebuffer and turns Qt's
// input, close, activation and geometry events into raw input for the window system's queue.
#pragma once

#include "window/WindowDefs.h"

#include <QWidget>

namespace ui {

class HostWidget : public QWidget {
public:
    explicit HostWidget(HWND hwnd);
    // Takes geometry, title and window flags from the window record.
    void syncFromWindow();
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
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void queueMouse(int kind, QMouseEvent* e);
    void queueKey(bool down, QKeyEvent* e);
    void queueGeometry();
    HWND hwnd_;
    bool syncing_ = false;
};

}  // namespace ui
