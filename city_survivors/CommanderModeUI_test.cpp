#include "city_survivors/CommanderModeUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "city/CityData.h"
#include "city/CityLimitsSO.h"
#include "city/CityManager.h"
#include "city/CityTestSupport.h"
#include "city_survivors/CommanderModeUIWidgets.h"
#include "items/inventory/Inventory.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Graphic.h"
#include "presentation/render/CustomShadows.h"
#include "presentation/world/MainLight.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

using namespace city_test;

class CommanderLimitsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::ObjectTemplate::SetTemplatesFolder(std::filesystem::path(SURVIVOR_ASSETS_DIR) /
                                                     "templates");
        m_definitions = std::make_unique<CityDefinitions>();
        m_city = platform::GameObject::Create("City")->AddComponent<CityManager>();
        m_city->SetCityData(&m_data);
        m_city->SetCityLimits(&m_limits);
        const auto screenTemplate = platform::ObjectTemplate::Load("CommanderModeUI");
        ASSERT_NE(screenTemplate, nullptr);
        platform::GameObject* screen = screenTemplate->Instantiate();
        ASSERT_NE(screen, nullptr);
        screen->SetActive(true);
        m_screen = screen;
        m_widget = screen->GetComponent<CommanderModeUI>()->CityLimits();
        ASSERT_NE(m_widget, nullptr);
    }
    void Add(ItemIds item, int count) {
        for (int i = 0; i < count; ++i) {
            const int n = m_next++;
            m_data.AddCityItemData(
                std::make_unique<CityItemData>("piece-" + std::to_string(n), n, 0, item, nullptr));
        }
    }

    std::unique_ptr<CityDefinitions> m_definitions;
    CityData m_data;
    CityLimitsSO m_limits;
    CityManager* m_city = nullptr;
    CityLimitsUI* m_widget = nullptr;
    platform::GameObject* m_screen = nullptr;
    int m_next = 0;
};

// The open commander screen hides the canopy shadows (camera off, keyword
// off, the white map); closing it brings them back without the terrain
// applying its skin again.
TEST_F(CommanderLimitsTest, TheOpenScreenHidesTheCanopyShadowsUntilItCloses) {
    platform::Shader::ResetGlobals();
    m_screen->SetActive(false);
    platform::GameObject::Create("Sun")->AddComponent<MainLight>();
    platform::GameObject* view = platform::GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    view->AddComponent<platform::Camera>();
    platform::GameObject* canopy = platform::GameObject::Create("Canopy Camera");
    auto* camera = canopy->AddComponent<platform::Camera>();
    auto target = std::make_shared<platform::RenderTexture>(64, 64);
    camera->SetTargetTexture(target);
    auto* shadows = canopy->AddComponent<CustomShadows>();
    auto white = std::make_shared<platform::Texture>(1, 1);
    shadows->SetWhite(white);
    shadows->SetActive(true);
    Frames(2);
    const int map = platform::Shader::PropertyToID("_CustomShadowMap");
    ASSERT_EQ(platform::Shader::GetGlobalTexture(map), target);

    m_screen->SetActive(true);
    Frames(1);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(platform::Shader::IsKeywordEnabled("_CUSTOM_SHADOWS"));
    EXPECT_EQ(platform::Shader::GetGlobalTexture(map), white);

    m_screen->SetActive(false);
    Frames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(platform::Shader::IsKeywordEnabled("_CUSTOM_SHADOWS"));
    EXPECT_EQ(platform::Shader::GetGlobalTexture(map), target);
    platform::Shader::ResetGlobals();
}

// Each kind's row counts against its limit; a kind the city has none of is
// not listed whatever its limit, and a kind at its limit shows in red.
TEST_F(CommanderLimitsTest, RowsShowTheCountsAgainstTheLimitsAndHideEmptyKinds) {
    m_limits.SetLimits(2, 0, 4, 5);
    Add(kWall, 2);
    Add(kBigDoor, 1);
    Add(kChest, 5);
    m_widget->RefreshLimits();

    struct Case {
        CityLimitsUI::Row row;
        bool shown;
        const char* text;
        bool atLimit;
    } cases[] = {
        {CityLimitsUI::Row::Walls, true, "2 / 2", true},
        {CityLimitsUI::Row::SmallDoors, false, nullptr, true},
        {CityLimitsUI::Row::BigDoors, true, "1 / 4", false},
        {CityLimitsUI::Row::Chests, true, "5 / 5", true},
    };
    for (const Case& c : cases) {
        const int row = static_cast<int>(c.row);
        ASSERT_NE(m_widget->RowObject(c.row), nullptr) << row;
        EXPECT_EQ(m_widget->RowObject(c.row)->activeSelf(), c.shown) << row;
        if (c.text != nullptr) {
            EXPECT_EQ(m_widget->RowText(c.row)->text(), c.text) << row;
        }
        const platform::Color colour =
            c.atLimit ? m_widget->ErrorColor() : m_widget->DefaultColor();
        EXPECT_EQ(m_widget->RowText(c.row)->color(), colour) << row;
        EXPECT_EQ(m_widget->RowIcon(c.row)->color(), colour) << row;
    }

    // Below the limit again, the row turns back to the default colour.
    m_data.m_cityItemsData.erase(m_data.m_cityItemsData.begin());
    m_widget->RefreshLimits();
    EXPECT_EQ(m_widget->RowText(CityLimitsUI::Row::Walls)->text(), "1 / 2");
    EXPECT_EQ(m_widget->RowText(CityLimitsUI::Row::Walls)->color(), m_widget->DefaultColor());
}

}  // namespace
}  // namespace game
