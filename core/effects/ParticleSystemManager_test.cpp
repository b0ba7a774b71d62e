/*
 * Drives a manager in a test engine with effects written as JSON templates, and judges it by the
 * live copies it keeps. SetUp writes a two-system effect and creates the manager; most tests then
 * emit, play or cache, and CopyOf finds the copy by the effect's instance id. Particle counts
 * measure what was emitted. Work that finishes with the frame, such as destruction and Play, is
 * checked after Frames(1).
 */
#include "core/effects/ParticleSystemManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/effects/ParticleBurstQuantity.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::ParticleSystem;
using platform::Quaternion;
using platform::Vector3;

namespace {

class ParticleSystemManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A blood hit: 3 particles from the root, 5 from a child, drawn with
        // the child's probability; long-lived, so every emission is counted.
        WriteBurstEffect("Blood", 1.0f, 0.25f);
        manager = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
    }

    // Each effect is a root with one child, both carrying a system and a burst component. A rate
    // of 0 with playOnAwake false leaves Emit as the only source of particles, and maxParticles
    // lies far above the largest total reached here, 400 uses of 5 or 2000.
    void WriteBurstEffect(const std::string& name, float rootProbability, float childProbability) {
        const std::string system = R"({ "type": "ParticleSystem", "playOnAwake": false,
            "startLifetime": 100, "rateOverTime": 0, "maxParticles": 100000 })";
        WriteFile("templates/" + name + ".json",
                  R"({ "name": ")" + name + R"(", "rotation": [0, 90, 0], "components": [ )" +
                      system + R"(, { "type": "ParticleBurstQuantity", "burstQuantity": 3,
                      "probability": )" +
                      std::to_string(rootProbability) + R"( } ],
                  "children": [ { "name": "Drops", "components": [ )" +
                      system + R"(, { "type": "ParticleBurstQuantity", "burstQuantity": 5,
                      "probability": )" +
                      std::to_string(childProbability) + R"( } ] } ] })");
    }

    // The effect's live copy and its two systems.
    struct Copy {
        GameObject* object = nullptr;
        ParticleSystem* root = nullptr;
        ParticleSystem* child = nullptr;
    };
    // Gives all null pointers when the effect has no entry, so callers assert on object first.
    // GetChild(0) needs a copy with a child, which WriteBurstEffect provides; the childless Debug
    // copy is read from the map instead.
    Copy CopyOf(GameObject* effect) const {
        auto it = manager->ParticleObjectReferences().find(effect->GetInstanceID());
        if (it == manager->ParticleObjectReferences().end())
            return {};
        Copy c;
        c.object = it->second.instantiatedObject.Get();
        c.root = c.object->GetComponent<ParticleSystem>();
        c.child = c.object->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
        return c;
    }

    ParticleSystemManager* manager = nullptr;
};

}  // namespace

TEST_F(ParticleSystemManagerTest, EmitsAtTwoPlacesInOneFrameLeaveBothBursts) {
    GameObject* blood = Prefabs::Get("Blood");
    ASSERT_NE(blood, nullptr);
    // Quantity 1 replaces the burst sizes 3 and 5, so each call adds exactly one particle to the
    // root, and a particle's index tells which call made it.
    manager->Emit(blood, {1, 0, 0}, Vector3::forward(), 1, true);
    manager->Emit(blood, {4, 0, 0}, Vector3::forward(), 1, true);
    ASSERT_EQ(manager->ParticleObjectReferences().size(), 1u) << "one copy serves every use";
    Copy c = CopyOf(blood);
    ASSERT_NE(c.object, nullptr);
    EXPECT_EQ(c.object->transform()->parent(), manager->transform());
    EXPECT_TRUE(c.object->activeSelf());
    EXPECT_EQ(c.object->transform()->position(), Vector3(4, 0, 0));
    ASSERT_EQ(c.root->particleCount(), 2);
    EXPECT_EQ(c.root->GetParticles()[0].position, Vector3(1, 0, 0));
    EXPECT_EQ(c.root->GetParticles()[1].position, Vector3(4, 0, 0));
    Frames(1);
    EXPECT_EQ(c.root->GetParticles()[0].position, Vector3(1, 0, 0)) << "born particles stay";
}

TEST_F(ParticleSystemManagerTest, QuantityOverridesBurstsAndBurstProbabilityDecidesEachUse) {
    GameObject* blood = Prefabs::Get("Blood");
    manager->Emit(blood, Vector3::zero(), 7, true);
    Copy c = CopyOf(blood);
    EXPECT_EQ(c.root->particleCount(), 7);
    EXPECT_EQ(c.child->particleCount(), 7) << "every system, whatever its probability";

    struct Case {
        float probability;
        int minUses;
        int maxUses;
    };
    // At 0.25, 400 uses average 100 with a standard deviation of about 8.7, so 70 to 130 leaves
    // more than three deviations on either side. At 0 and 1 the count is exact, and 2 behaves like
    // 1.
    const Case cases[] = {{1.0f, 400, 400}, {0.0f, 0, 0}, {0.25f, 70, 130}, {2.0f, 400, 400}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.probability);
        // Every round reuses the name Spark, so both caches must be dropped: CleanUp forgets the
        // manager's copy, and ClearCache lets Prefabs::Get read the probability just written.
        manager->CleanUp();
        Frames(1);
        WriteBurstEffect("Spark", 1.0f, k.probability);
        platform::ObjectTemplate::ClearCache();
        GameObject* spark = Prefabs::Get("Spark");
        // A fixed seed makes the draws, and so the 0.25 case, repeat on every run.
        platform::Random::ScopedSeed seed(11);
        for (int i = 0; i < 400; ++i)
            manager->Emit(spark, Vector3::zero(), 0, true);
        Copy s = CopyOf(spark);
        EXPECT_EQ(s.root->particleCount(), 3 * 400) << "probability 1 always emits";
        // A use that passes the draw adds 5 particles to the child, so 500 particles mean 100
        // uses.
        const int uses = s.child->particleCount() / 5;
        EXPECT_GE(uses, k.minUses);
        EXPECT_LE(uses, k.maxUses);
    }
}

TEST_F(ParticleSystemManagerTest, EffectIsCachedOnceUntilCleanUp) {
    GameObject* blood = Prefabs::Get("Blood");
    GameObject* copy = manager->CacheParticleSystem(blood);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(Prefabs::IsPrefab(copy));
    EXPECT_EQ(manager->CacheParticleSystem(blood), nullptr);
    EXPECT_EQ(CopyOf(blood).object, copy) << "the first copy is kept";
    // Refers into the manager's map, so it must not be used after CleanUp empties that map.
    const auto& data = manager->ParticleObjectReferences().at(blood->GetInstanceID());
    ASSERT_EQ(data.burstQuantity.size(), 2u);
    EXPECT_EQ(data.burstQuantity[0]->burstQuantity, 3) << "the copy's own first, then children";
    EXPECT_EQ(data.burstQuantity[1]->burstQuantity, 5);
    EXPECT_EQ(data.cachedParticleSystem[1].Get(), CopyOf(blood).child);

    LogCapture log;
    manager->Emit(blood, Vector3::zero(), 1, false);
    EXPECT_TRUE(log.Entries().empty()) << "a cached effect needs no auto-caching";
    platform::Ref<GameObject> first(copy);
    manager->CleanUp();
    EXPECT_TRUE(manager->ParticleObjectReferences().empty());
    Frames(1);
    EXPECT_FALSE(first) << "clean-up destroys the copy";

    // With autoCache false an uncached effect is still cached and emitted; the flag only adds the
    // error, caught by the capture opened above.
    manager->Emit(blood, Vector3::zero(), 1, false);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Particles: Blood are not cached and you are calling this with "
                             "_autoCache: false"));
    ASSERT_NE(CopyOf(blood).object, nullptr) << "cached all the same, as a new copy";
    EXPECT_EQ(CopyOf(blood).root->particleCount(), 1);

    // An object handed over already instantiated is its own copy.
    platform::Ref<GameObject> live = Prefabs::Instantiate(blood);
    // The key is now the live object's own id, not Blood's, and no copy is made. CleanUp still
    // destroys the object, although the manager did not create it, because its root system sits on
    // it.
    EXPECT_EQ(manager->CacheParticleSystem(live.Get(), true), live.Get());
    EXPECT_FALSE(live->activeSelf());
    manager->CleanUp();
    Frames(1);
    EXPECT_FALSE(live) << "its systems' objects are destroyed";
}

TEST_F(ParticleSystemManagerTest, PlayStartsTheFirstSystemAtTheEndOfTheFrameFacingTheDirection) {
    GameObject* blood = Prefabs::Get("Blood");
    manager->Play(blood, {2, 0, 0}, Vector3::right(), true);
    Copy c = CopyOf(blood);
    ASSERT_NE(c.object, nullptr);
    EXPECT_TRUE(c.object->activeSelf());
    EXPECT_EQ(c.object->transform()->position(), Vector3(2, 0, 0));
    EXPECT_TRUE(c.object->transform()->forward() == Vector3::right());
    // Position, direction and activation take effect during the call, but the start waits in a
    // routine, so a frame must run before isPlaying turns true.
    EXPECT_FALSE(c.root->isPlaying()) << "played at the end of the frame";
    Frames(1);
    EXPECT_TRUE(c.root->isPlaying());
    EXPECT_TRUE(c.child->isPlaying()) << "with its children";
    EXPECT_EQ(c.root->particleCount(), 0) << "playing emits nothing by itself here";

    // The first true is useDefaultRotation, so the up direction is ignored. Had it been used,
    // forward would point up and not match the template's 90 degrees about y.
    manager->Play(blood, {3, 0, 0}, Vector3::up(), true, true);
    const Quaternion templateRotation = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(c.object->transform()->rotation() == templateRotation)
        << "the default orientation is the one cached with the copy";
    manager->Play(nullptr, Vector3::zero(), true);

    LogCapture log;
    manager->Emit(nullptr, Vector3::zero(), true);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] Calling particlesystem emit with null particle"));
}

TEST_F(ParticleSystemManagerTest, DebugParticleStandsInForEveryEffectCachedLater) {
    GameObject* blood = Prefabs::Get("Blood");
    manager->CacheParticleSystem(blood);
    WriteFile("templates/Debug.json", R"({ "name": "Debug" })");
    manager->SetDebugParticle(Prefabs::Get("Debug"));
    WriteBurstEffect("Dust", 1.0f, 1.0f);
    GameObject* dust = Prefabs::Get("Dust");
    // The entry is filed under Dust's id although its object is a Debug copy. Debug has no burst
    // components, so the entry's lists are empty and this Emit has nothing to emit into.
    manager->Emit(dust, Vector3::zero(), true);
    EXPECT_EQ(CopyOf(blood).object->name(), "Blood");
    auto it = manager->ParticleObjectReferences().find(dust->GetInstanceID());
    ASSERT_NE(it, manager->ParticleObjectReferences().end());
    EXPECT_EQ(it->second.instantiatedObject->name(), "Debug");
    EXPECT_TRUE(it->second.cachedParticleSystem.empty());
}

TEST_F(ParticleSystemManagerTest, InstanceIsTheRegisteredOneOrOneFoundOrMade) {
    EXPECT_EQ(ParticleSystemManager::Instance(), manager);
    auto* later = GameObject::Create("Later")->AddComponent<ParticleSystemManager>();
    EXPECT_EQ(ParticleSystemManager::Instance(), manager) << "a later one does not replace it";

    platform::Object::Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(ParticleSystemManager::Instance(), later) << "found in the scene";
    platform::Object::Destroy(later->gameObject());
    Frames(1);

    LogCapture log;
    EXPECT_EQ(ParticleSystemManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "ParticleSystemManager prefab must exist in Resources folder"));
    // The template calls its object Effects Root, so the name checked below shows that Instance
    // renames the object it makes.
    WriteFile("templates/ParticleSystemManager.json", R"({ "name": "Effects Root",
        "components": [ { "type": "ParticleSystemManager" } ] })");
    ParticleSystemManager* made = ParticleSystemManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "ParticleSystemManager");
    EXPECT_EQ(ParticleSystemManager::Instance(), made);
}
