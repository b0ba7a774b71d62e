/*
 * Checks the scatter rules against their ranges over repeated random draws, and the moment at
 * which a root drops its list. The rules are tested on a bare transform, without any root.
 */
#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/ScatterRoot.h"

namespace game {
namespace {

using ScatterTest = platform::testkit::EngineTest;

// Scales land in their ranges, uniform ones equal on every axis; only the
// enabled rotation axes change.
TEST_F(ScatterTest, RulesScaleAndTurnWithinTheirRanges) {
    // A fixed seed makes a failing draw repeatable.
    platform::Random::InitState(7);
    ScatteredObject rules;
    rules.isScale = true;
    rules.isRotationY = true;
    platform::Transform* t = platform::GameObject::Create("Rock")->transform();
    for (int i = 0; i < 50; ++i) {
        ScatteredObject::ApplyRS(*t, rules);
        const platform::Vector3 s = t->localScale();
        EXPECT_GE(s.x, 0.8f);
        EXPECT_LE(s.x, 1.2f);
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        const platform::Vector3 e = t->eulerAngles();
        // Only the y rule is on, so x and z keep their starting zero, apart from float rounding.
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    }
    ScatteredObject free = rules.Clone();
    free.uniformScale = false;
    // The y range of 3 to 4 does not overlap x's 0.8 to 1.2, so passing both checks shows that
    // each axis uses its own range.
    free.yMinScale = 3.0f;
    free.yMaxScale = 4.0f;
    ScatteredObject::ApplyRS(*t, free);
    EXPECT_GE(t->localScale().y, 3.0f);
    EXPECT_LE(t->localScale().x, 1.2f);
}

TEST_F(ScatterTest, ARootEmptiesItsListWhenItWakes) {
    platform::GameObject* go = platform::GameObject::Create("Scatter");
    // Inactive first, so that waking is put off until after the push; otherwise the list would be
    // emptied before it had an entry.
    go->SetActive(false);
    auto* root = go->AddComponent<ScatterRoot>();
    root->Objects().push_back(ScatteredObject());
    go->SetActive(true);
    EXPECT_TRUE(root->Objects().empty());
}

}  // namespace
}  // namespace game
