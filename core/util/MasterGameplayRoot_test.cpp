#include "core/util/MasterGameplayRoot.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::SceneManager;

namespace {

constexpr const char* kDuplicateError =
    "[ERROR] Can't exist two MasterGameplayPrefab in the scene. One will be destroyed";

class MasterGameplayRootTest : public platform::testkit::EngineTest {
protected:
    static MasterGameplayRoot* CreateRoot(const char* name) {
        return GameObject::Create(name)->AddComponent<MasterGameplayRoot>();
    }
    static int LiveRoots() {
        int count = 0;
        for (const auto& scene : SceneManager::LoadedScenesWithPersistent()) {
            for (GameObject* go : scene.GetRootGameObjects()) {
                if (go->GetComponent<MasterGameplayRoot>() != nullptr)
                    ++count;
            }
        }
        return count;
    }
};

}  // namespace

TEST_F(MasterGameplayRootTest, TheFirstRootIsTheInstanceAndOutlivesSceneLoads) {
    EXPECT_EQ(MasterGameplayRoot::Instance(), nullptr);
    WriteFile("scenes/Empty.json", R"({ "objects": [] })");
    MasterGameplayRoot* root = CreateRoot("Root");
    EXPECT_EQ(MasterGameplayRoot::Instance(), root);

    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    Frames(1);
    EXPECT_EQ(MasterGameplayRoot::Instance(), root);
}

TEST_F(MasterGameplayRootTest, ASceneWithASecondRootLeavesOneRootAndOneError) {
    WriteFile("scenes/Level.json", R"({ "objects": [
      { "name": "LevelRoot", "components": [ { "type": "MasterGameplayRoot" } ] } ] })");
    MasterGameplayRoot* root = CreateRoot("Root");

    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Frames(1);
    EXPECT_EQ(MasterGameplayRoot::Instance(), root);
    EXPECT_EQ(LiveRoots(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, kDuplicateError));
}

TEST_F(MasterGameplayRootTest, DestroyingTheRootEmptiesTheInstanceForTheNextOne) {
    MasterGameplayRoot* root = CreateRoot("Root");
    platform::Object::Destroy(root->gameObject());
    Frames(1);
    EXPECT_EQ(MasterGameplayRoot::Instance(), nullptr);

    LogCapture log;
    MasterGameplayRoot* next = CreateRoot("Root2");
    EXPECT_EQ(MasterGameplayRoot::Instance(), next);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // A duplicate going away does not clear the live root.
    MasterGameplayRoot* extra = CreateRoot("Extra");
    (void)extra;
    Frames(1);
    EXPECT_EQ(MasterGameplayRoot::Instance(), next);
}
