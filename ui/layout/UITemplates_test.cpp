#include <gtest/gtest.h>

#include <string>

#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTesting.h"
#include "ui/layout/TemplateCreatorHelperUI.h"
#include "ui/layout/UIUtils.h"

namespace game {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// A row template authored inactive, off its origin and scaled, as list rows
// are kept inside their screens' templates.
class UITemplatesTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WriteFile("templates/Row.json", R"({"name": "Row", "active": false,
            "position": [5, 6, 7], "scale": [2, 2, 2], "components": [
            {"type": "RectTransform", "anchoredPosition": [30, 40], "sizeDelta": [100, 20]},
            {"type": "Image"}]})");
        m_canvas = MakeCanvas();
        m_list = MakeElement(m_canvas, "List", {100, 100, 300, 300})->transform();
    }

    platform::Canvas* m_canvas = nullptr;
    platform::Transform* m_list = nullptr;
};

TEST_F(UITemplatesTest, CreatedTemplateSitsAtTheParentsAnchorWithScaleOne) {
    const GameObject* prefab = Prefabs::Get("Row");
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = UIUtils::CreateTemplate(m_list, prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), m_list);
    const auto* rect = copy->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Vector2::zero());
    EXPECT_EQ(copy->transform()->localScale(), Vector3::one());
    EXPECT_EQ(rect->sizeDelta(), Vector2(100, 20)) << "the rest of the template stays";

    // The typed form hands back the copy's own component, not the prefab's.
    const auto* prefabImage = prefab->GetComponent<platform::Image>();
    platform::Image* image = UIUtils::CreateTemplate(m_list, prefabImage);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, prefabImage);
    EXPECT_EQ(image->transform()->parent(), m_list);
    EXPECT_EQ(m_list->childCount(), 2);
}

TEST_F(UITemplatesTest, OnlyPrefabsAreCopied) {
    GameObject* live = MakeImage(m_canvas, "LiveRow", {0, 0, 10, 10});
    platform::LogCapture log;
    EXPECT_EQ(UIUtils::CreateTemplate(m_list, live), nullptr);
    EXPECT_EQ(UIUtils::CreateTemplate(m_list, live->GetComponent<platform::Image>()), nullptr);
    EXPECT_EQ(UIUtils::CreateTemplate<platform::Image>(m_list, nullptr), nullptr);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "only prefabs made from an object template"));
    EXPECT_EQ(m_list->childCount(), 0);
}

TEST_F(UITemplatesTest, HelperFillsItsParentWithNumberedActiveCopies) {
    WriteFile("templates/RowList.json", R"({"name": "RowList", "components": [
        {"type": "RectTransform"},
        {"type": "TemplateCreatorHelperUI", "m_template": "Row", "m_parent": "Rows",
         "m_numberOfDuplicates": 3}],
        "children": [{"name": "Rows", "components": [{"type": "RectTransform"}]}]})");
    GameObject* list = platform::Instantiate("RowList", m_canvas->transform());
    ASSERT_NE(list, nullptr);
    auto* helper = list->GetComponent<TemplateCreatorHelperUI>();
    helper->CreateTemplates();

    platform::Transform* rows = list->transform()->Find("Rows");
    ASSERT_EQ(rows->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* row = rows->GetChild(i)->gameObject();
        EXPECT_EQ(row->name(), "Row_" + std::to_string(i));
        EXPECT_TRUE(row->activeSelf()) << "copies of an inactive template are shown";
        EXPECT_EQ(row->transform()->localPosition(), Vector3::zero());
        EXPECT_EQ(row->transform()->localScale(), Vector3::one());
    }
    EXPECT_FALSE(Prefabs::Get("Row")->activeSelf()) << "the template itself stays hidden";

    // Run again, it adds another full set, numbered from 0 again.
    helper->SetNumberOfDuplicates(1);
    helper->CreateTemplates();
    ASSERT_EQ(rows->childCount(), 4);
    EXPECT_EQ(rows->GetChild(3)->gameObject()->name(), "Row_0");
}

}  // namespace
}  // namespace game
