#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

int g_awakes = 0;
int g_destroys = 0;

class Crate : public Component {
public:
    float weight = 1.0f;
    std::string label;
    std::vector<int32_t> slots;
    float weightAtAwake = -1.0f;
    void Deserialize(JsonReader& r) override {
        r.Required("weight", weight);
        r.Optional("label", label);
        r.Optional("slots", slots);
    }
    void Awake() override {
        ++g_awakes;
        weightAtAwake = weight;
    }
    void OnDestroy() override { ++g_destroys; }
};
REGISTER_COMPONENT(Crate);

constexpr const char* kCrateTemplate = R"({
  "name": "Crate",
  "layer": 8,
  "tag": "Loot",
  "position": [1, 2, 3],
  "components": [ { "type": "Crate", "weight": 4.5, "label": "ammo", "slots": [1, 2] } ],
  "children": [ { "name": "Lid", "active": false, "position": [0, 1, 0] } ]
})";

class SceneTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_awakes = g_destroys = 0;
        WriteFile("templates/Crate.json", kCrateTemplate);
    }
};

}  // namespace

TEST_F(SceneTest, TemplateInstantiatesWithItsSerializedFieldsBeforeAwake) {
    GameObject* go = Instantiate("Crate");
    ASSERT_NE(go, nullptr);
    auto* crate = go->GetComponent<Crate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->weightAtAwake, 4.5f) << "fields are read before Awake";
    EXPECT_EQ(crate->label, "ammo");
    EXPECT_EQ(crate->slots, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(crate->TypeName(), "Crate");
    EXPECT_EQ(go->layer(), 8);
    EXPECT_TRUE(go->CompareTag("Loot"));
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    Transform* lid = go->transform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->gameObject()->activeSelf());
    EXPECT_TRUE(go->activeInHierarchy());

    GameObject* second = Instantiate("Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, go);
    EXPECT_EQ(g_awakes, 2);
}

TEST_F(SceneTest, BrokenTemplateIsReportedWithFileAndFieldAndLeavesNothing) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"name": "X", "components": [ {"type": "Crate", "weight": 1, "wieght": 2} ]})",
         "components[0].wieght: unknown field"},
        {R"({"name": "X", "components": [ {"type": "Crate", "weight": "heavy"} ]})",
         "components[0].weight"},
        {R"({"name": "X", "components": [ {"type": "Crat"} ]})", "unknown component type 'Crat'"},
        {R"({"name": "X", "children": [ {"name": "Y", "layer": 99} ]})", "children[0].layer"},
        {R"({"name": "X", "components": [ )", "Bad.json"},
    };
    for (const auto& c : cases) {
        ObjectTemplate::ClearCache();
        WriteFile("templates/Bad.json", c.json);
        LogCapture log;
        const size_t before = Lifecycle::GameObjectCount();
        EXPECT_EQ(Instantiate("Bad"), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(LogType::Error, c.expected)) << c.json;
        EXPECT_TRUE(log.Contains(LogType::Error, "Bad.json")) << c.json;
        EXPECT_EQ(Lifecycle::GameObjectCount(), before) << c.json;
    }
    EXPECT_EQ(g_awakes, 0) << "nothing of a broken template is woken";
}

TEST_F(SceneTest, LoadSceneBuildsObjectsAndSingleModeReplacesTheOldScene) {
    WriteFile("scenes/First.json",
              R"({"objects": [ {"template": "Crate", "name": "C1"}, {"name": "Empty"} ]})");
    WriteFile("scenes/Second.json",
              R"({"objects": [ {"template": "Crate", "name": "C2", "position": [9, 0, 0]} ]})");
    std::vector<std::string> loaded;
    auto conn = SceneManager::sceneLoaded().Connect(
        [&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });

    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_EQ(g_destroys, 1) << "the first scene's crate went with it";
    EXPECT_EQ(GameObject::Find("C1"), nullptr);
    GameObject* c2 = GameObject::Find("C2");
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->transform()->position(), Vector3(9, 0, 0)) << "the scene overrides the template";
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(SceneTest, MissingOrBrokenSceneIsRefusedAndTheCurrentSceneStays) {
    WriteFile("scenes/Good.json", R"({"objects": [ {"name": "Here"} ]})");
    WriteFile("scenes/Broken.json",
              R"({"objects": [ {"name": "Nope", "components": [ {"type": "Crate"} ]} ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing.json"));
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "weight"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
    EXPECT_NE(GameObject::Find("Here"), nullptr);
    EXPECT_EQ(GameObject::Find("Nope"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    WriteFile("scenes/Level.json", R"({"objects": [ {"template": "Crate"} ]})");
    WriteFile("scenes/Base.json", R"({"objects": []})");
    ASSERT_TRUE(SceneManager::LoadScene("Base"));
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    bool completed = false;
    auto conn = op->completed.Connect([&](AsyncOperation& o) { completed = o.isDone(); });
    EXPECT_EQ(op->progress(), 0.0f);
    Engine::RunFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(g_awakes, 0);
    op->SetAllowSceneActivation(true);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    Scene level = SceneManager::GetSceneByName("Level");
    std::vector<std::string> unloaded;
    auto uconn =
        SceneManager::sceneUnloaded().Connect([&](Scene s) { unloaded.push_back(s.name()); });
    auto unload = SceneManager::UnloadSceneAsync(level);
    ASSERT_NE(unload, nullptr);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(level.IsValid());
    EXPECT_EQ(g_destroys, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(unloaded.size(), 1u);
}

TEST_F(SceneTest, AsyncLoadOfBrokenSceneFailsWithoutTouchingTheCurrentOne) {
    WriteFile("scenes/Here.json", R"({"objects": [ {"name": "Stay"} ]})");
    WriteFile("scenes/Bad.json", R"({"objects": [ {"name": "X"}, ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Here"));
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Bad");
    ASSERT_NE(op, nullptr);
    Engine::RunFrames(3, 0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(log.Contains(LogType::Error, "Bad.json"));
    EXPECT_NE(GameObject::Find("Stay"), nullptr);
}

// The order file puts the first scenes in front; every other scene file
// follows in ordinal order, and names without a file or listed twice drop out.
TEST_F(SceneTest, TheBuildListOrdersTheFolderScenesByTheOrderFileFirst) {
    for (const char* name : {"Beta", "Splash", "Alpha", "Empty"})
        WriteFile(std::string("scenes/") + name + ".json", R"({"objects": []})");
    WriteFile("scenes/BuildOrder.txt", "Splash\r\nEmpty\nGone\nSplash\n");

    const std::vector<std::string> expected = {"Splash", "Empty", "Alpha", "Beta"};
    EXPECT_EQ(SceneManager::BuildSceneNames(), expected);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Alpha"), 2);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Gone"), -1);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(0),
              SceneManager::ScenePath("Splash").string());
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(4), "");

    // A scene written later joins the list at once.
    WriteFile("scenes/Aaron.json", R"({"objects": []})");
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Aaron"), 2);

    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::CreateScene("Splash").buildIndex(), -1);

    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(5));
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
}
