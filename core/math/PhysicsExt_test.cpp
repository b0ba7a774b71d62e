#include "core/math/PhysicsExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/math/ITerrainGrass.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsTesting.h"

namespace game {
namespace {

using platform::BoxCollider;
using platform::Vector3;

// A surface label of the shape of the levels' (presentation's
// GroundTypeComponent).
class SurfaceLabel : public platform::Component, public IGroundSurface {
public:
    GroundType SurfaceType() const override { return m_groundType; }
    bool StopForceParticles() const override { return m_stopForceParticles; }

    GroundType m_groundType = GroundType::Default;
    bool m_stopForceParticles = false;
};

class PhysicsExtTest : public platform::physicstest::PhysicsTest {
protected:
    // A wide slab whose top lies at `top`.
    static BoxCollider* Slab(const char* name, float top, int layer, float thickness = 0.2f) {
        return Box(name, {0, top - thickness / 2, 0}, {10, thickness, 10}, layer);
    }
};

TEST_F(PhysicsExtTest, TheSurfaceIsTheTopLayerWithWaterAboveIt) {
    struct Case {
        const char* what;
        float terrainTop;
        float waterTop;   // NaN: no water
        float objectTop;  // NaN: no default-layer object
        GroundType objectType;
        GroundType type;
        float height;
        float depth;
        bool stopForce;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"terrain only", 0.0f, none, none, GroundType::Default, GroundType::Default, 0.0f, 0.0f,
         false},
        {"terrain 0.5 below water", 0.0f, 0.5f, none, GroundType::Default, GroundType::Water, 0.0f,
         0.5f, false},
        {"water just below the terrain top", 0.0f, -0.005f, none, GroundType::Default,
         GroundType::Water, 0.0f, 0.0f, false},
        {"water level with an object's top", -2.0f, 1.0f, 1.0f, GroundType::Wood, GroundType::Wood,
         1.01f, 0.0f, true},
        {"an object above the terrain", 0.0f, none, 0.5f, GroundType::Stone, GroundType::Stone,
         0.51f, 0.0f, true},
        {"an object buried in the terrain is no surface", 0.0f, none, -0.5f, GroundType::Mud,
         GroundType::Default, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine::Reset();
        Slab("Terrain", c.terrainTop, PhysicsExt::TERRAIN, 1.0f);
        if (!std::isnan(c.waterTop))
            Slab("Water", c.waterTop, PhysicsExt::WATER);
        if (!std::isnan(c.objectTop)) {
            auto* object = Box("Crate", {0, c.objectTop - 0.25f, 0}, {1, 0.5f, 1}, 0);
            auto* ground = object->gameObject()->AddComponent<SurfaceLabel>();
            ground->m_groundType = c.objectType;
            ground->m_stopForceParticles = true;
        }
        RayHitData data;
        ASSERT_TRUE(PhysicsExt::Raycast({0, 5, 0}, Vector3::down(), data));
        EXPECT_EQ(data.SurfaceType(), c.type);
        EXPECT_NEAR(data.Height(), c.height, 1e-4f);
        EXPECT_NEAR(data.Depth(), c.depth, 1e-4f);
        EXPECT_EQ(data.StopForceFX(), c.stopForce);
        EXPECT_TRUE(platform::mathtest::Near(data.Normal(), Vector3::up(), 1e-5f));
        ASSERT_NE(data.Collider(), nullptr);
        EXPECT_NEAR(data.Point().y,
                    std::max({c.terrainTop, std::isnan(c.waterTop) ? -9 : c.waterTop,
                              std::isnan(c.objectTop) ? -9 : c.objectTop}),
                    1e-4f)
            << "the nearest hit";
    }
}

TEST_F(PhysicsExtTest, AnObjectWithoutGroundTypeIsDefaultAndOtherLayersAreUnseen) {
    Slab("Terrain", 0.0f, PhysicsExt::TERRAIN);
    Box("Plain", {0, 0.5f, 0}, {1, 1, 1}, 0);
    Box("Roof", {0, 3, 0}, {1, 1, 1}, 8);
    RayHitData data;
    ASSERT_TRUE(PhysicsExt::Raycast({0, 5, 0}, Vector3::down(), data));
    EXPECT_EQ(data.SurfaceType(), GroundType::Default);
    EXPECT_NEAR(data.Height(), 1.01f, 1e-4f);
    EXPECT_EQ(data.Collider()->gameObject()->name(), "Plain");

    // With the roof's layer in the mask it is the first hit, but not a surface.
    ASSERT_TRUE(PhysicsExt::Raycast({0, 5, 0}, Vector3::down(), data, PhysicsExt::RAY_DIST,
                                    PhysicsExt::RAY_MASK | (1 << 8)));
    EXPECT_EQ(data.Collider()->gameObject()->name(), "Roof");
    EXPECT_NEAR(data.Height(), 1.01f, 1e-4f);
}

TEST_F(PhysicsExtTest, TheIgnoredObjectNeitherCountsNorGivesThePoint) {
    Slab("Terrain", 0.0f, PhysicsExt::TERRAIN);
    auto* self = Box("Self", {0, 1, 0}, {1, 1, 1}, 0);
    RayHitData data;
    ASSERT_TRUE(PhysicsExt::Raycast({0, 5, 0}, Vector3::down(), data, PhysicsExt::RAY_DIST,
                                    PhysicsExt::RAY_MASK, self->gameObject()));
    EXPECT_EQ(data.Collider(), nullptr);
    EXPECT_EQ(data.Point(), Vector3::zero());
    EXPECT_NEAR(data.Height(), 0.0f, 1e-4f) << "the terrain below is the top";

    // From 2 above the point, so a foot just under a crate's top still finds it.
    ASSERT_TRUE(PhysicsExt::GroundRaycast({0, 1.2f, 0}, data));
    EXPECT_EQ(data.Collider(), self);
    EXPECT_NEAR(data.Height(), 1.51f, 1e-4f);
}

TEST_F(PhysicsExtTest, AMissGivesTheEmptyRecord) {
    Slab("Terrain", 0.0f, PhysicsExt::TERRAIN);
    RayHitData data(Vector3::one(), Vector3::right(), 4, 5, GroundType::Mud, nullptr, true);
    EXPECT_FALSE(PhysicsExt::Raycast({0, 20, 0}, Vector3::down(), data)) << "beyond RAY_DIST";
    EXPECT_EQ(data.Point(), Vector3::zero());
    EXPECT_EQ(data.Normal(), Vector3::up());
    EXPECT_EQ(data.Height(), 0.0f);
    EXPECT_EQ(data.Depth(), 0.0f);
    EXPECT_EQ(data.SurfaceType(), GroundType::Default);
    EXPECT_FALSE(data.StopForceFX());
    EXPECT_FALSE(PhysicsExt::GroundRaycast({30, 0, 0}, data));
}

// A terrain whose grass mask is all grass or none.
class TestGrass : public ITerrainGrass {
public:
    bool GetIsGrass(float, float) const override { return m_grass; }
    bool m_grass = false;
    static TestGrass* Find() { return s_current; }
    static inline TestGrass* s_current = nullptr;
};

TEST_F(PhysicsExtTest, TerrainGroundIsGrassWhereTheTerrainSaysSo) {
    struct Case {
        const char* what;
        bool grass;       // the terrain's answer
        float waterTop;   // NaN: no water
        float objectTop;  // NaN: no default-layer object
        GroundType type;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"grass", true, none, none, GroundType::Grass},
        {"no grass", false, none, none, GroundType::Default},
        {"under water", true, 0.5f, none, GroundType::Water},
        {"an object on the grass", true, none, 0.5f, GroundType::Stone},
        {"an object buried in the grass", true, none, -0.5f, GroundType::Grass},
    };
    TestGrass terrain;
    TestGrass::s_current = &terrain;
    const LoadTimeHook<ITerrainGrass*()>::ScopedOverride hook(
        ITerrainGrass::FindHook, [] { return static_cast<ITerrainGrass*>(TestGrass::Find()); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine::Reset();
        terrain.m_grass = c.grass;
        Slab("Terrain", 0.0f, PhysicsExt::TERRAIN, 1.0f);
        if (!std::isnan(c.waterTop))
            Slab("Water", c.waterTop, PhysicsExt::WATER);
        if (!std::isnan(c.objectTop)) {
            auto* object = Box("Rock", {0, c.objectTop - 0.25f, 0}, {1, 0.5f, 1}, 0);
            object->gameObject()->AddComponent<SurfaceLabel>()->m_groundType = GroundType::Stone;
        }
        RayHitData data;
        ASSERT_TRUE(PhysicsExt::Raycast({0, 5, 0}, Vector3::down(), data));
        EXPECT_EQ(data.SurfaceType(), c.type);
    }
    TestGrass::s_current = nullptr;
}

}  // namespace
}  // namespace game
