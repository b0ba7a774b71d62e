#include "core/util/SimpleAnchor.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

class SimpleAnchorTest : public platform::testkit::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(SimpleAnchorTest, ZeroOffsetsPutTheObjectExactlyOnTheAnchor) {
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    GameObject* prop = GameObject::Create("Prop");
    prop->transform()->SetPositionAndRotation({-7, 4, 9}, Quaternion::Euler(30, 10, 80));
    auto* anchor = prop->AddComponent<SimpleAnchor>();

    anchor->SetIntoAnchor(hand->transform());
    EXPECT_EQ(prop->transform()->parent(), hand->transform());
    ExpectNear(prop->transform()->position(), {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(prop->transform()->rotation(), hand->transform()->rotation()),
              0.01f);
}

TEST_F(SimpleAnchorTest, OffsetsAreInTheAnchorsSpace) {
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* prop = GameObject::Create("Prop");
    auto* anchor = prop->AddComponent<SimpleAnchor>();
    anchor->m_positionOffset = {0, 0, 2};
    anchor->m_rotationOffset = {0, -90, 0};

    anchor->SetIntoAnchor(hand->transform());
    // the hand's forward is world +x
    ExpectNear(prop->transform()->position(), {3, 0, 0});
    EXPECT_LT(Quaternion::Angle(prop->transform()->rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(SimpleAnchorTest, OffsetsComeFromTemplates) {
    WriteFile("templates/Torch.json", R"({
      "name": "Torch",
      "components": [ { "type": "SimpleAnchor", "m_positionOffset": [0, 0.1, 0.2],
                        "m_rotationOffset": [0, 0, 45] } ]
    })");
    GameObject* torch = platform::Instantiate("Torch");
    ASSERT_NE(torch, nullptr);
    const auto* anchor = torch->GetComponent<SimpleAnchor>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->m_positionOffset, Vector3(0, 0.1f, 0.2f));
    EXPECT_EQ(anchor->m_rotationOffset, Vector3(0, 0, 45));
}
