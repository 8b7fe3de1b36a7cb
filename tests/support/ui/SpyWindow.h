// A window that records every message it gets, in order, marking those that came through the
// queue (posted or input) apart from those sent to it. It can react (onMessage) and paint (onPaint).
#pragma once

#include "window/WindowApi.h"

#include <QPainter>

#include <functional>
#include <optional>
#include <vector>

namespace ui::test {

class SpyWindow {
public:
    struct Record {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool queued;  // came through the queue (posted, input, paint, timer) rather than sent
    };

    // parent null makes a top-level window; rect is in the parent's client coordinates (screen for top-level).
    SpyWindow(HWND parent, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0, DWORD exStyle = 0,
              UINT classStyle = CS_DBLCLKS);
    ~SpyWindow();
    SpyWindow(const SpyWindow&) = delete;
    SpyWindow& operator=(const SpyWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    const std::vector<Record>& log() const { return log_; }
    void clear() { log_.clear(); }
    // The messages of the log that are in the set, in order (all of them for an empty set).
    std::vector<UINT> messages(std::initializer_list<UINT> only = {}) const;
    int count(UINT message) const;
    const Record* last(UINT message) const;

    // Runs before the default handling; a value ends the message with that result.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> onMessage;
    // Paints inside WM_PAINT (client coordinates); without it the window paints nothing itself.
    std::function<void(QPainter&)> onPaint;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    std::vector<Record> log_;
};

}  // namespace ui::test
