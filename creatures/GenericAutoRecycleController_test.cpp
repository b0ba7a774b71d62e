#include "creatures/GenericAutoRecycleController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/pools/PoolInstances.h"
#include "creatures/ISpawnItem.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

std::vector<std::string> g_recycles;

// Notes which object's component was recycled, and with which flag.
class RecordingRecyclable : public platform::Component, public IRecyclable {
public:
    void Recycle(bool recycleAll) override {
        g_recycles.push_back(std::string(gameObject()->name()) + (recycleAll ? " all" : " one"));
    }
};

// A placed entity that says whether a spawn point placed it.
class PlacedItem : public platform::Component, public ISpawnItem {
public:
    bool IsConsumed(const MatchEntityData&) const override { return false; }
    bool InUse() const override { return gameObject()->activeSelf(); }
    void Spawned(BaseSpawnPoint*, std::string_view) override { spawned = true; }
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    bool HasBeenSpawnedBySpawnPoint() const override { return spawned; }
    bool spawned = false;
};

// A pool instance that is free when the test says so; recycled, it switches
// its object off.
class SettablePoolInstance : public PoolInstanceComponent {
public:
    void Recycle(bool /*recycleAll*/) override { gameObject()->SetActive(false); }
    bool free = true;

protected:
    bool IsFree() const override { return free; }
};

class GenericAutoRecycleControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_recycles.clear();
        m_entity = platform::GameObject::Create("Zombie");
        m_instance = m_entity->AddComponent<SceneObjectPoolInstance>();
        m_controller = m_entity->AddComponent<GenericAutoRecycleController>();
        m_entity->AddComponent<RecordingRecyclable>();
        platform::GameObject* hand = platform::GameObject::Create("Hand");
        hand->transform()->SetParent(m_entity->transform());
        hand->SetActive(false);
        hand->AddComponent<RecordingRecyclable>();
    }

    platform::GameObject* m_entity = nullptr;
    SceneObjectPoolInstance* m_instance = nullptr;
    GenericAutoRecycleController* m_controller = nullptr;
};

TEST_F(GenericAutoRecycleControllerTest, RecyclesTheWholeEntityOnlyWhenFreeOrTheCheckIsSkipped) {
    struct Case {
        const char* name;
        bool switchedOff;  // the plain pool instance is free once switched off
        int recycleLock;
        bool skipCheck;
        bool recycled;
    };
    const Case cases[] = {
        {"free", true, 0, false, true},
        {"active, checked", false, 0, false, false},
        {"locked, checked", true, 1, false, false},
        {"active, check skipped", false, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_recycles.clear();
        m_entity->SetActive(!c.switchedOff);
        m_instance->SetRecycleLock(c.recycleLock);
        platform::LogCapture log;

        m_controller->RecycleEntityNow(c.skipCheck);

        if (c.recycled) {
            // Every recyclable of the entity and its children, inactive ones
            // too, in component order; the pool instance switched it off.
            EXPECT_EQ(g_recycles, (std::vector<std::string>{"Zombie all", "Hand all"}));
            EXPECT_FALSE(m_entity->activeSelf());
            EXPECT_FALSE(log.Contains(platform::LogType::Warning, "can't be recycled"));
        } else {
            EXPECT_TRUE(g_recycles.empty());
            EXPECT_EQ(m_entity->activeSelf(), !c.switchedOff);
            EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                                     "[WARNING] Entity: Zombie can't be recycled."));
        }
    }
}

TEST_F(GenericAutoRecycleControllerTest, OnlyAnEntityAPointPlacedGoesBackOnceASecondWhenFree) {
    struct Case {
        const char* name;
        bool placedByPoint;
        bool free;
        bool recycled;
    };
    const Case cases[] = {
        {"placed, free", true, true, true},
        {"placed, not free", true, false, false},
        {"not placed", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* entity = platform::GameObject::Create("Barrel");
        entity->SetActive(false);
        entity->AddComponent<SettablePoolInstance>()->free = c.free;
        entity->AddComponent<PlacedItem>()->spawned = c.placedByPoint;
        entity->AddComponent<GenericAutoRecycleController>();
        entity->SetActive(true);

        Frames(40);  // 0.8 s
        EXPECT_TRUE(entity->activeSelf()) << "not before a second";
        Frames(15);
        EXPECT_EQ(!entity->activeSelf(), c.recycled);
        platform::Object::DestroyImmediate(entity);
    }
}

}  // namespace
}  // namespace game
