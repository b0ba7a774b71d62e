// Test fixture for tooltips: a UI root with a Tooltips layer and an 800 x 600
// safe area from the screen's bottom-left, a started tooltip manager with an
// arrow, and a 200 x 100 tooltip template of each kind the tests name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pools/Prefabs.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameUI.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/WidgetTesting.h"

namespace game::testing {

class TooltipTest : public WidgetTest {
protected:
    using P = ToolTipManager::TOOLTIP_POSITION;

    void SetUp() override {
        WidgetTest::SetUp();
        WriteFile("templates/Arrow.json", R"({"name": "Arrow", "components": [
            {"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]})");
        WriteTooltip("Tip", "Tooltip");
        platform::GameObject* root = platform::GameObject::Create("GameUI");
        root->SetActive(false);
        m_layer = MakeCanvas("Tooltips", 10);
        m_layer->transform()->SetParent(root->transform(), false);
        m_safeArea = MakeElement(m_canvas, "SafeArea", {0, 0, 800, 600})
                         ->GetComponent<platform::RectTransform>();
        m_ui = root->AddComponent<GameUI>();
        m_ui->SetLayers({GameUILayer(GameUILayerTypes::Tooltips, m_layer)});
        m_ui->SetSafeArea(m_safeArea);
        root->SetActive(true);
        m_manager = platform::GameObject::Create("ToolTipManager")->AddComponent<ToolTipManager>();
        m_manager->SetArrow(Prefabs::Get("Arrow"));
        Frames(1);
    }

    // A 200 x 100 template with a canvas group and the tooltip component,
    // whose extra fields are `fields` (JSON members after a comma).
    void WriteTooltip(std::string_view id, std::string_view type, std::string_view fields = "") {
        WriteFile("templates/" + std::string(id) + ".json", R"({"name": ")" + std::string(id) +
                                                                R"(", "components": [
                      {"type": "RectTransform", "sizeDelta": [200, 100]},
                      {"type": "CanvasGroup"}, {"type": ")" + std::string(type) +
                                                                "\"" + std::string(fields) + "}]}");
    }
    // A 50 x 50 element centred on `centre`, its pivot in the middle.
    platform::RectTransform* MakeTarget(platform::Vector2 centre,
                                        std::string_view name = "Target") {
        auto* rect =
            MakeImage(m_canvas, name, {0, 0, 50, 50})->GetComponent<platform::RectTransform>();
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(centre);
        return rect;
    }

    platform::Canvas* m_layer = nullptr;
    platform::RectTransform* m_safeArea = nullptr;
    GameUI* m_ui = nullptr;
    ToolTipManager* m_manager = nullptr;
};

}  // namespace game::testing
