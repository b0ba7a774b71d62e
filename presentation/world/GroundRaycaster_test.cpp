#include "presentation/world/GroundRaycaster.h"

#include <gtest/gtest.h>

#include "core/math/PhysicsExt.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class GroundRaycasterTest : public platform::physicstest::PhysicsTest {
protected:
    // Wide terrain whose top lies at `top`.
    static void Ground(float top) {
        Box("Terrain", {0, top - 0.5f, 0}, {40, 1, 40}, PhysicsExt::TERRAIN);
    }
    // A character facing +z at position, probing from its first frame.
    static GroundRaycaster* Character(Vector3 position, bool extraPrecision = false) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(position);
        auto* probe = go->AddComponent<GroundRaycaster>();
        probe->m_extraPrecision = extraPrecision;
        return probe;
    }
};

TEST_F(GroundRaycasterTest, CastsOnlyOnceTheProbePointHasMovedFarEnough) {
    struct Case {
        const char* what;
        bool extraPrecision;
        Vector3 move;
        float turnDegrees;
        bool casts;
    };
    const Case cases[] = {
        {"standing still", false, {0, 0, 0}, 0.0f, false},
        {"0.34 sideways", false, {0.34f, 0, 0}, 0.0f, false},
        {"0.36 forward", false, {0, 0, 0.36f}, 0.0f, true},
        // The probe point 0.4 ahead moves along a circle: a chord of 0.31.
        {"turning 45 degrees on the spot", false, {0, 0, 0}, 45.0f, false},
        {"turning 90 degrees on the spot", false, {0, 0, 0}, 90.0f, true},
        {"precise, 0.02 forward", true, {0, 0, 0.02f}, 0.0f, false},
        {"precise, 0.03 forward", true, {0, 0, 0.03f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine::Reset();
        Ground(0.0f);
        GroundRaycaster* probe = Character({1, 0, 1}, c.extraPrecision);
        Steps(5);
        ASSERT_FLOAT_EQ(probe->GroundHeightRaw(), 0.0f);

        // A raised floor shows whether another ray went down.
        Box("Floor", {0, 0.75f, 0}, {40, 0.5f, 40}, 0);
        platform::Transform* t = probe->transform();
        t->SetPosition(t->position() + c.move);
        t->SetRotation(platform::Quaternion::Euler(0.0f, c.turnDegrees, 0.0f));
        Steps(3);
        EXPECT_EQ(probe->GroundHeightRaw() > 0.5f, c.casts) << probe->GroundHeightRaw();
    }
}

TEST_F(GroundRaycasterTest, TheFirstHitSetsTheValuesAndLaterHitsBlendThenSnapAfterASecond) {
    // Over empty space nothing is hit: the values stay and every step tries
    // again, so ground appearing under a character that stands still is
    // found on the next step, and taken at once as the first hit.
    GroundRaycaster* probe = Character({3, 0, 3});
    probe->m_currentHeight = 5.0f;
    Steps(3);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 5.0f);
    Ground(0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 0.0f);
    EXPECT_FLOAT_EQ(probe->GroundHeightRaw(), 0.0f);

    // A later hit on a slope one unit up.
    const Vector3 slope = Vector3(0.0f, 0.8f, 0.6f);
    Box("Ramp", {10, 0.5f, 3}, {4, 1, 4}, PhysicsExt::TERRAIN)
        ->transform()
        ->SetRotation(platform::Quaternion::FromToRotation(Vector3::up(), slope));
    probe->transform()->SetPosition({10, 0, 2.6f});
    Steps(1);
    const float target = probe->GroundHeightRaw();
    ASSERT_GT(target, 0.5f);
    // 3 per second at a 0.02 s step: 6 % of the difference per step.
    EXPECT_NEAR(probe->GroundHeight(), 0.06f * target, 1e-4f);
    Steps(1);
    EXPECT_NEAR(probe->GroundHeight(), (0.06f + 0.94f * 0.06f) * target, 1e-4f);
    EXPECT_GT(probe->GroundNormal().z, 0.0f);
    EXPECT_LT(probe->GroundNormal().z, slope.z * 0.2f);

    Steps(38);  // 0.8 s after the ray: still on the way
    EXPECT_LT(probe->GroundHeight(), target * 0.99f);
    Steps(12);  // past a second: the targets themselves
    EXPECT_FLOAT_EQ(probe->GroundHeight(), target);
    EXPECT_NEAR(probe->GroundNormal().z, slope.z, 1e-4f);
}

TEST_F(GroundRaycasterTest, ALabelledSurfaceGivesItsTypeAndWaterItsDepth) {
    WriteFile("templates/Deck.json", R"({ "name": "Deck", "layer": 0, "components": [
        { "type": "BoxCollider", "size": [4, 0.5, 4] },
        { "type": "GroundTypeComponent", "m_groundType": "Stone", "m_stopForceParticles": true }
        ] })");
    WriteFile("templates/Plank.json", R"({ "name": "Plank", "layer": 0, "components": [
        { "type": "BoxCollider", "size": [4, 0.5, 4] }, { "type": "GroundTypeComponent" } ] })");
    Ground(0.0f);
    Box("Pond", {-10, 0.25f, 0}, {6, 0.5f, 6}, PhysicsExt::WATER);
    platform::Instantiate("Deck")->transform()->SetPosition({10, 0.25f, 0});
    platform::Instantiate("Plank")->transform()->SetPosition({10, 0.25f, 10});

    struct Case {
        const char* what;
        Vector3 at;
        GroundType type;
        float depth;
        bool stopForce;
    };
    const Case cases[] = {
        {"a stone deck", {10, 1, -0.4f}, GroundType::Stone, 0.0f, true},
        {"an unlabelled kind is wood", {10, 1, 9.6f}, GroundType::Wood, 0.0f, false},
        {"a pond half a unit deep", {-10, 1, -0.4f}, GroundType::Water, 0.5f, false},
        {"bare terrain", {0, 1, -15.4f}, GroundType::Default, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroundRaycaster* probe = Character(c.at);
        Steps(1);
        EXPECT_EQ(probe->GetGroundType(), c.type);
        EXPECT_NEAR(probe->Depth(), c.depth, 1e-4f);
        EXPECT_EQ(probe->StopForceParticles(), c.stopForce);
        platform::Object::Destroy(probe->gameObject());
    }
}

}  // namespace
}  // namespace game
