#include "camera_hud/MenuDropdownWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "camera_hud/PlayerUI.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTesting.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::CanvasGroup;
using platform::GameObject;
using platform::PlayerPrefs;
using T = MenuDropdownButtonType;

constexpr float kFrame = 0.1f;
constexpr T kAllTypes[] = {T::Inventory, T::Quest, T::Shop,  T::Commander, T::Skills,
                           T::Survivors, T::Craft, T::Squad, T::Settings};

class MenuDropdownWindowTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        hud = GameObject::Create("HUD")->AddComponent<PlayerUI>();
        joystick = GameObject::Create("Joystick");
        hud->SetMovementJoystick(joystick);
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        UiTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    // A dropdown built inactive, as a template would be, then switched on.
    MenuDropdownWindow* MakeMenu() {
        GameObject* root = GameObject::Create("Menu");
        root->SetActive(false);
        auto child = [root](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(root->transform(), false);
            return go;
        };
        open = child("Open")->AddComponent<VantorButton>();
        close = child("Close")->AddComponent<VantorButton>();
        menuBadge = child("MenuBadge");
        buttonGroup = open->gameObject()->AddComponent<CanvasGroup>();
        GameObject* menuObject = child("Entries");
        menuGroup = menuObject->AddComponent<CanvasGroup>();
        auto* menu = root->AddComponent<MenuDropdownWindow>();
        menu->SetButtons(open, close, menuBadge);
        menu->SetGroups(buttonGroup, menuGroup);
        menu->SetAnimationTime(1.0f);
        for (T type : kAllTypes) {
            GameObject* go = GameObject::Create(std::string(MenuDropdownTooltipKey(type)));
            go->transform()->SetParent(menuObject->transform(), false);
            GameObject* badge = GameObject::Create("Badge");
            badge->transform()->SetParent(go->transform(), false);
            badge->SetActive(false);
            auto* entry = go->AddComponent<MenuDropdownButton>();
            entry->SetButtonType(type);
            entry->SetTooltip(badge);
            menu->SetEntry(type, entry);
        }
        root->SetActive(true);
        return menu;
    }
    bool BadgeShown(MenuDropdownWindow* menu, T type) const {
        return menu->Entry(type)->Tooltip()->activeInHierarchy();
    }

    PlayerUI* hud = nullptr;
    GameObject* joystick = nullptr;
    VantorButton* open = nullptr;
    VantorButton* close = nullptr;
    GameObject* menuBadge = nullptr;
    CanvasGroup* buttonGroup = nullptr;
    CanvasGroup* menuGroup = nullptr;
};

TEST_F(MenuDropdownWindowTest, OpensAndClosesWithAFadeAndTheJoystickFollows) {
    MenuDropdownWindow* menu = MakeMenu();
    ASSERT_EQ(MenuDropdownWindow::Instance(), menu);
    EXPECT_TRUE(menu->Hide());
    EXPECT_EQ(menuGroup->alpha(), 0.0f);
    EXPECT_FALSE(menuGroup->blocksRaycasts());
    EXPECT_EQ(buttonGroup->alpha(), 1.0f);
    EXPECT_TRUE(buttonGroup->interactable());

    platform::LogCapture log;
    open->OnClickEvent.Invoke(open->gameObject());
    EXPECT_TRUE(log.Contains("Animation False"));
    EXPECT_FALSE(menu->Hide());
    EXPECT_FALSE(joystick->activeSelf()) << "no movement while the menu is open";
    Frames(5, kFrame);  // halfway
    EXPECT_NEAR(menuGroup->alpha(), 0.5f, 0.11f);
    EXPECT_NEAR(buttonGroup->alpha(), 0.5f, 0.11f);
    EXPECT_FALSE(menuGroup->interactable()) << "locked while fading";
    Frames(7, kFrame);
    EXPECT_EQ(menuGroup->alpha(), 1.0f);
    EXPECT_TRUE(menuGroup->interactable());
    EXPECT_TRUE(menuGroup->blocksRaycasts());
    EXPECT_EQ(buttonGroup->alpha(), 0.0f);
    EXPECT_FALSE(buttonGroup->blocksRaycasts());

    // Two quick clicks: the second restarts the fade towards closed.
    close->OnClickEvent.Invoke(close->gameObject());
    Frames(2, kFrame);
    open->OnClickEvent.Invoke(open->gameObject());
    Frames(2, kFrame);
    close->OnClickEvent.Invoke(close->gameObject());
    Frames(12, kFrame);
    EXPECT_TRUE(menu->Hide());
    EXPECT_FALSE(menu->IsAnimating());
    EXPECT_EQ(menuGroup->alpha(), 0.0f);
    EXPECT_FALSE(menuGroup->interactable());
    EXPECT_EQ(buttonGroup->alpha(), 1.0f);
    EXPECT_TRUE(buttonGroup->blocksRaycasts());
    EXPECT_TRUE(joystick->activeSelf());
}

TEST_F(MenuDropdownWindowTest, StoredBadgesShowAndOnlyTheirOwnEntriesClearThem) {
    for (T type : kAllTypes)
        PlayerPrefs::SetInt(MenuDropdownTooltipKey(type), 1);
    MenuDropdownWindow* menu = MakeMenu();
    struct Case {
        T type;
        bool clears;
    };
    const Case cases[] = {
        {T::Inventory, false}, {T::Quest, true},  {T::Shop, true},
        {T::Commander, true},  {T::Skills, true}, {T::Survivors, true},
        {T::Craft, true},      {T::Squad, false}, {T::Settings, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MenuDropdownTooltipKey(c.type)));
        EXPECT_TRUE(BadgeShown(menu, c.type));
        menu->Entry(c.type)->ToggleTooltip(false);
        EXPECT_FALSE(BadgeShown(menu, c.type));
        EXPECT_EQ(PlayerPrefs::GetInt(MenuDropdownTooltipKey(c.type), -1), c.clears ? 0 : 1);
    }
}

TEST_F(MenuDropdownWindowTest, TheMenuBadgeShowsWhileAVisibleListedEntryShowsOne) {
    MenuDropdownWindow* menu = MakeMenu();
    EXPECT_FALSE(menuBadge->activeSelf());
    menu->Entry(T::Squad)->ToggleTooltip(true);
    EXPECT_FALSE(menuBadge->activeSelf()) << "the squad entry takes no part";

    PlayerPrefs::SetInt("TooltipSkills", 1);
    menu->Entry(T::Skills)->ToggleTooltip(true);
    EXPECT_TRUE(menuBadge->activeSelf());
    // Switching the inventory section off hides the skills and inventory
    // entries; the menu badge follows at the next check.
    menu->ToggleInputs(PlayerUISectionType::Inventory, false);
    EXPECT_FALSE(menu->Entry(T::Skills)->gameObject()->activeSelf());
    EXPECT_FALSE(menu->Entry(T::Inventory)->gameObject()->activeSelf());
    EXPECT_EQ(menu->ActiveDropdownButtons().size(), 6u);
    EXPECT_TRUE(menuBadge->activeSelf());
    menu->CheckToolTip();
    EXPECT_FALSE(menuBadge->activeSelf());

    menu->ToggleInputs(PlayerUISectionType::Inventory, true);
    EXPECT_TRUE(BadgeShown(menu, T::Skills)) << "the stored badge shows again";
    menu->CheckToolTip();
    EXPECT_TRUE(menuBadge->activeSelf());
    menu->ToggleInputs(PlayerUISectionType::Movement, false);
    EXPECT_EQ(menu->ActiveDropdownButtons().size(), 8u) << "other sections have no entries";
}

TEST_F(MenuDropdownWindowTest, AnIdleMenuWritesNothing) {
    MenuDropdownWindow* menu = MakeMenu();
    menu->Entry(T::Craft)->ToggleTooltip(true);
    open->OnClickEvent.Invoke(open->gameObject());
    Frames(15, kFrame);
    ASSERT_FALSE(menu->IsAnimating());
    platform::UiWriteCounter::Reset();
    for (int i = 0; i < 100; ++i) {
        Frames(1, kFrame);
        menu->CheckToolTip();
        menu->RefreshActiveButtonList();
    }
    EXPECT_EQ(platform::UiWriteCounter::Count(), 0);
}

TEST_F(MenuDropdownWindowTest, EachClassKeepsItsFirstInstance) {
    MenuDropdownWindow* first = MakeMenu();
    MenuDropdownWindow* second = MakeMenu();
    EXPECT_EQ(MenuDropdownWindow::Instance(), first);
    EXPECT_EQ(MenuDropdownWindowWorld::Instance(), nullptr);
    EXPECT_TRUE(second->AllDropdownButtons().empty());
    EXPECT_EQ(first->AllDropdownButtons().size(), 8u);
    platform::Object::Destroy(first->gameObject());
    Frames(1, kFrame);
    EXPECT_EQ(MenuDropdownWindow::Instance(), nullptr);
}

}  // namespace
}  // namespace game
