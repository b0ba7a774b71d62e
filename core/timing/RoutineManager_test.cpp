/*
 * Checks the three ways Instance gets its result: making a manager, adopting one from a scene and
 * replacing a destroyed one. The tests count managers as well as compare pointers, so that a
 * surplus one is noticed.
 */
#include "core/timing/RoutineManager.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

class RoutineManagerTest : public platform::testkit::EngineTest {
protected:
    // Counts through whole hierarchies and the persistent scene, so a manager is found wherever it
    // sits.
    static int ManagerCount() {
        int count = 0;
        for (const auto& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
            for (auto* root : scene.GetRootGameObjects())
                count += static_cast<int>(root->GetComponentsInChildren<RoutineManager>().size());
        }
        return count;
    }
};

}  // namespace

TEST_F(RoutineManagerTest, InstanceMakesExactlyOneHostingObject) {
    EXPECT_EQ(ManagerCount(), 0);
    RoutineManager* first = RoutineManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isActiveAndEnabled());
    // The second call must return the registered manager, not make another.
    EXPECT_EQ(RoutineManager::Instance(), first);
    EXPECT_EQ(ManagerCount(), 1);
}

TEST_F(RoutineManagerTest, InstanceRegistersOneFoundInTheScene) {
    auto* parent = platform::GameObject::Create("Parent");
    auto* child = platform::GameObject::Create("Child");
    // Placed below a root object, so the search has to look into children to find it.
    child->transform()->SetParent(parent->transform());
    auto* placed = child->AddComponent<RoutineManager>();
    EXPECT_EQ(RoutineManager::Instance(), placed);
    EXPECT_EQ(ManagerCount(), 1);
}

TEST_F(RoutineManagerTest, DestroyedInstanceIsReplaced) {
    // A handle, not a raw pointer, so that it can be tested after the object is gone.
    platform::Ref<RoutineManager> first = RoutineManager::Instance();
    platform::Object::Destroy(first->gameObject());
    // Steps one frame so that the destruction is carried out before the checks.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(ManagerCount(), 0);
    RoutineManager* second = RoutineManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ManagerCount(), 1);
    // Shows that the replacement was registered in its turn.
    EXPECT_EQ(RoutineManager::Instance(), second);
}
