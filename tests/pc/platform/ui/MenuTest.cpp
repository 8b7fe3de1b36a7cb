// Popup menus: menus from the resources and item by item, what WM_INITMENUPOPUP handlers change,
// greyed and checked items, the chosen command reaching the owner as WM_COMMAND, and the real menu
// under a moving pointer (the item under it highlighted, a sub-menu opened by resting on it).
#include "afx/Menu.h"
#include "dialogs/ModalDrivers.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <QApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

class MenuTest : public ::testing::Test {
protected:
    UiTestEnv env;
    ui::ScopedModalDrivers drivers;
    SpyWindow owner{nullptr, {50, 50, 450, 350}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    std::vector<ui::PopupMenuRequest> requests;
    UINT answer = 0;

    void SetUp() override
    {
        env.pump();
        drivers->popupMenu = [this](const ui::PopupMenuRequest& r) {
            requests.push_back(r);
            return answer;
        };
    }
    std::vector<WPARAM> commands() const
    {
        std::vector<WPARAM> out;
        for (const auto& r : owner.log())
            if (r.message == WM_COMMAND) out.push_back(r.wParam);
        return out;
    }
};

TEST_F(MenuTest, ChosenItemArrivesAsPostedCommandAfterTheMenuCloses)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(455));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 5u);
    answer = 32864;
    owner.clear();
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 120, 80, CWnd::FromHandle(owner)));
    EXPECT_TRUE(commands().empty()) << "the command comes after TrackPopupMenu returns";
    env.pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{32864}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at.x, 120);
    EXPECT_EQ(requests[0].at.y, 80);
    ASSERT_EQ(requests[0].items.size(), 5u);
    EXPECT_EQ(requests[0].items[0].text, "固件更新");
    EXPECT_EQ(requests[0].items[0].id, 32777u);
}

TEST_F(MenuTest, OwnerGreysAndChecksItemsBeforeTheMenuOpensAndGreyedItemsCannotBeChosen)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "读取");
    menu.AppendMenu(MF_STRING, 2, "保存");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 3, "删除");
    HMENU seen = nullptr;
    owner.onMessage = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_INITMENUPOPUP) return std::nullopt;
        seen = reinterpret_cast<HMENU>(w);
        CheckMenuItem(seen, 1, MF_BYCOMMAND | MF_CHECKED);
        EnableMenuItem(seen, 3, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    };
    answer = 3;
    owner.clear();
    EXPECT_FALSE(menu.TrackPopupMenu(0, 0, 0, CWnd::FromHandle(owner)));
    env.pump();
    EXPECT_EQ(seen, menu.m_hMenu);
    EXPECT_TRUE(commands().empty()) << "a greyed item is no choice";
    ASSERT_EQ(requests.size(), 1u);
    const auto& items = requests[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].separator);
    EXPECT_TRUE(items[3].grayed);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(3, MF_BYCOMMAND), MF_GRAYED);

    // TPM_RETURNCMD gives the command back and posts nothing; a dismissed menu gives 0.
    answer = 2;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, CWnd::FromHandle(owner)), 2);
    answer = 0;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, CWnd::FromHandle(owner)), 0);
    env.pump();
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, NestedSubMenusAreDescribedAndEditedByCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(455));
    CMenu* roles = menu.GetSubMenu(1);
    ASSERT_NE(roles, nullptr);
    // By command reaches into the sub-menus, as it does in the system.
    EXPECT_EQ(roles->CheckMenuItem(32795, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    CString text;
    EXPECT_GT(roles->GetMenuString(32795, text, MF_BYCOMMAND), 0);
    EXPECT_EQ(text, "中频");
    EXPECT_EQ(roles->GetMenuItemID(1), static_cast<UINT>(-1)) << "a sub-menu has no command";
    answer = 32795;
    EXPECT_TRUE(roles->TrackPopupMenu(0, 10, 10, CWnd::FromHandle(owner)));
    env.pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{32795}));
    ASSERT_FALSE(requests.empty());
    const ui::PopupMenuItem& front = requests[0].items.at(1);
    EXPECT_EQ(front.text, "前置");
    EXPECT_TRUE(front.items.at(0).items.at(1).checked);
    // Destroying the bar takes the sub-menus and their temporary objects with it.
    const HMENU sub = roles->m_hMenu;
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(sub));
}

// The role menu of the resources shown for real and a pointer moved over it as a user moves it:
// the item under it is highlighted at once, and a sub-menu opens when the pointer has rested on its
// item for the menu delay (400 ms on the window system's clock), not before.
TEST_F(MenuTest, ThePointerHighlightsItemsAndRestingOnASubMenuOpensIt)
{
    ui::ScopedModalDrivers none;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(455));
    CMenu* roles = menu.GetSubMenu(1);
    ASSERT_NE(roles, nullptr);
    auto moveOnto = [this](QMenu* m, QAction* a, QPoint offset = {}) {
        env.pointerOnQtWindow(m, m->actionGeometry(a).center() + offset);
    };
    QMenu* popup = nullptr;
    QMenu* sub = nullptr;
    env.whenIdle([&] {
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        const QList<QAction*> items = popup->actions();
        ASSERT_GE(items.size(), 3);
        const QImage rest = popup->grab().toImage();
        moveOnto(popup, items[0]);
        EXPECT_EQ(popup->activeAction(), items[0]) << "the item under the pointer";
        const QImage lit = popup->grab().toImage();
        const QRect row = popup->actionGeometry(items[0]);
        EXPECT_NE(rest.copy(row), lit.copy(row)) << "the item looks highlighted";
        moveOnto(popup, items[1]);  // "前置", a sub-menu
        EXPECT_EQ(popup->activeAction(), items[1]);
        sub = items[1]->menu();
        ASSERT_NE(sub, nullptr);
        env.advance(300);
    });
    env.whenIdle([&] {
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->isVisible()) << "shut before the delay";
        // Moving on within the same item does not start the delay again.
        moveOnto(popup, popup->activeAction(), QPoint(6, 0));
        env.advance(99);
    });
    env.whenIdle([&] {
        EXPECT_FALSE(sub->isVisible()) << "shut 1 ms before the delay";
        env.advance(1);
    });
    env.whenIdle([&] {
        EXPECT_TRUE(sub->isVisible()) << "resting on it for the delay opens the sub-menu";
        if (sub->isVisible()) {
            moveOnto(sub, sub->actions().at(0));
            EXPECT_EQ(sub->activeAction(), sub->actions().at(0));
        }
        popup->hide();
    });
    owner.clear();
    EXPECT_FALSE(roles->TrackPopupMenu(0, 60, 60, CWnd::FromHandle(owner))) << "dismissed";
    env.pump();
    EXPECT_TRUE(commands().empty());
}

} // namespace
