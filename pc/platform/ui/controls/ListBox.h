// The list box control's state, shared with the combo box, whose drop-down list is a list box in
// combo mode. Internal to the platform layer.
#pragma once

#include "controls/ControlCommon.h"

#include <optional>
#include <string>
#include <vector>

namespace ui::ctl {

class ListBox : public Control {
public:
    explicit ListBox(HWND hwnd, HWND combo = nullptr);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A drop-down list tells its combo box, not its owner.
    HWND noticeTarget() const override { return combo_ ? combo_ : parent(); }

protected:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        bool selected = false;
    };

    int count() const { return static_cast<int>(items_.size()); }
    bool hasStrings() const;
    bool ownerDraw() const { return (style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool multiple() const { return (style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool notifies() const { return combo_ != nullptr || (style() & LBS_NOTIFY) != 0; }
    int visibleRows() const;
    int itemAt(QPoint client) const;  // -1 when no item is there
    QRect itemRect(int i) const;
    int insert(int at, Item item);
    void setCur(int i, bool notice);
    void setTop(int top);
    void ensureVisible(int i);
    void updateScrollBar();
    void paint(HDC dc) override;
    void drawItem(HDC dc, int i, UINT action);
    void selChange();
    int find(int after, const char* text, bool exact) const;
    // A key that moves the selection: Up, Down, Page Up, Page Down, Home, End. True when handled.
    bool moveKey(UINT vk);
    void measureItems();

    HWND combo_;  // the combo box this list drops down for (null for a plain list box)
    std::vector<Item> items_;
    int cur_ = -1;    // the selected item (the focus item in a multiple-selection list)
    int top_ = 0;     // the first visible item
    int itemHeight_ = 0;
    bool tracking_ = false;
    FrameScrollBar frame_;
};

}  // namespace ui::ctl
