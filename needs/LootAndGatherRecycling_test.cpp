// Loot containers and gather sources go back to their pools by one rule:
// never while locked, and inside a survivor's near zone only once switched
// off, so that nobody sees an object vanish.
#include <gtest/gtest.h>

#include <vector>

#include "core/grid/GridManager.h"
#include "core/pools/IPoolInstance.h"
#include "items/loot/LootInitBootstrap.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "needs/LootableInventory.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class LootAndGatherRecyclingTest : public platform::testkit::EngineTest {
protected:
    // One pooled component of each kind, on its own object at `at`.
    static std::vector<IPoolInstance*> Instances(Vector3 at) {
        GameObject* chest = GameObject::Create("Chest");
        chest->transform()->SetPosition(at);
        chest->AddComponent<LootableInventory>();
        GameObject* rock = GameObject::Create("Rock");
        rock->transform()->SetPosition(at);
        return {chest->AddComponent<LootInitBootstrap>(),
                rock->AddComponent<GatherSourceInitBootstrap>()};
    }
};

TEST_F(LootAndGatherRecyclingTest, AnObjectGoesBackOnlyWhereNoSurvivorWouldSeeIt) {
    const Vector3 at(10, 0, 10);
    struct Case {
        const char* what;
        bool inNearZone;
        bool active;
        int lock;
        bool free;
    };
    const Case cases[] = {
        {"outside every near zone", false, true, 0, true},
        {"outside every near zone, locked", false, true, 1, false},
        {"in a near zone, switched on", true, true, 0, false},
        {"in a near zone, switched off", true, false, 0, true},
        {"in a near zone, switched off and locked", true, false, 2, false},
    };
    auto* grid = GameObject::Create("Grid")->AddComponent<GridManager>();
    ASSERT_TRUE(GridManager::Exists());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->GetCell(at, true).SetNearZoneMask(c.inNearZone ? 1 : 0);
        for (IPoolInstance* instance : Instances(at)) {
            SCOPED_TRACE(instance->GetSceneObject()->name());
            instance->SetRecycleLock(c.lock);
            instance->GetSceneObject()->SetActive(c.active);
            EXPECT_EQ(instance->CanBeRecycled(), c.free);
        }
    }

    // Without a grid nothing is near: only the lock holds an object back.
    GameObject::DestroyImmediate(grid->gameObject());
    ASSERT_FALSE(GridManager::Exists());
    for (IPoolInstance* instance : Instances(at)) {
        SCOPED_TRACE(instance->GetSceneObject()->name());
        EXPECT_TRUE(instance->CanBeRecycled());
        instance->SetRecycleLock(1);
        EXPECT_FALSE(instance->CanBeRecycled());
    }
}

}  // namespace
}  // namespace game
