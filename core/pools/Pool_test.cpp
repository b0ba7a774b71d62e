#include "core/pools/Pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/pools/PoolManager.h"
#include "core/pools/PoolTestTypes.h"
#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

using namespace game;
using namespace game::pools_test;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

// A description whose template arrives when the test says so.
class DeferredPoolInfo : public ICreatePoolInfo {
public:
    explicit DeferredPoolInfo(std::string id, int size = 2) : m_id(std::move(id)), m_size(size) {}
    std::string GetPoolId() const override { return m_id; }
    std::string ReadableName() const override { return "Deferred"; }
    int GetPoolSize() const override { return m_size; }
    PoolFullPolicies GetFullPolicy() const override { return PoolFullPolicies::IncreasePool; }
    void LoadInstance(InstanceLoaded instanceLoaded, bool instantiate) const override {
        EXPECT_FALSE(instantiate) << "pools never ask for a copy";
        pending = std::move(instanceLoaded);
    }
    mutable InstanceLoaded pending;

private:
    std::string m_id;
    int m_size;
};

// A spawnable definition that describes its own pool, as item definitions do.
class PoolTestItemSO : public platform::ScriptableObject, public ICreatePoolInfo {
public:
    std::string templateId;
    int size = 1;
    void Deserialize(platform::JsonReader& reader) override {
        reader.Required("template", templateId);
        reader.Optional("size", size);
    }
    std::string GetPoolId() const override { return key(); }
    std::string ReadableName() const override { return name(); }
    int GetPoolSize() const override { return size; }
    PoolFullPolicies GetFullPolicy() const override { return PoolFullPolicies::IncreasePool; }
    void LoadInstance(InstanceLoaded instanceLoaded, bool) const override {
        GameObject* prefab = Prefabs::Get(templateId);
        IPoolInstance* instance = prefab ? prefab->GetComponent<IPoolInstance>() : nullptr;
        instanceLoaded(instance != nullptr, instance);
    }
};
REGISTER_ASSET(PoolTestItemSO);

class PlainTestSO : public platform::ScriptableObject {};
REGISTER_ASSET(PlainTestSO);

class PoolTest : public PoolFixture {
protected:
    static std::vector<PoolTestInstance*> Listed(const Pool* pool) {
        std::vector<PoolTestInstance*> out;
        for (IPoolInstance* instance : pool->Instances())
            out.push_back(dynamic_cast<PoolTestInstance*>(instance));
        return out;
    }
};

}  // namespace

TEST_F(PoolTest, NewPoolParksItsInstancesAndHandsOutTheFirstFreeOne) {
    Pool* level = MakePool("Zombie", 2, "ReturnNull");
    Pool* persistent = MakePool("Crate", 1, "ReturnNull", true);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(persistent, nullptr);
    EXPECT_TRUE(manager->PoolsAreReady());
    std::vector<PoolTestInstance*> zombies = Listed(level);
    ASSERT_EQ(zombies.size(), 2u);
    for (size_t i = 0; i < zombies.size(); ++i) {
        GameObject* go = zombies[i]->gameObject();
        EXPECT_EQ(go->name(), "Zombie Pool - " + std::to_string(i));
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->position(), Pool::DEFAULT_POS);
        EXPECT_EQ(go->transform()->parent(), nullptr) << "a level pool's instances are roots";
        EXPECT_EQ(zombies[i]->pool(), level);
        EXPECT_EQ(zombies[i]->LastUsedTimeStamp(), 0.0f);
    }
    GameObject* crate = Listed(persistent)[0]->gameObject();
    EXPECT_EQ(crate->transform()->parent(), managerObject->transform());
    EXPECT_EQ(crate->transform()->position(), Pool::DEFAULT_POS);
    EXPECT_EQ(level->ToString(), "m_instanceName: Zombie Pool Id: Zombie Default: False");
    EXPECT_EQ(persistent->ToString(), "m_instanceName: Crate Pool Id: Crate Default: True");

    // A locked instance is never free, even when switched off.
    zombies[0]->SetRecycleLock(1);
    LogCapture log;
    PoolTestMarker* marker = nullptr;
    ASSERT_TRUE(manager->GetInstance("Zombie", true, marker));
    EXPECT_EQ(marker->gameObject(), zombies[1]->gameObject());
    EXPECT_EQ(zombies[1]->recycles, 0) << "never handed out before: not recycled";
    EXPECT_EQ(marker->gameObject()->name(), "Zombie");
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(zombies[1]->LastUsedTimeStamp(), platform::Time::realtimeSinceStartup());

    // Given back and handed out again, it is recycled first.
    manager->RecycleInstance(marker->gameObject());
    EXPECT_EQ(zombies[1]->recycles, 1);
    Frames(1);
    GameObject* again = nullptr;
    ASSERT_TRUE(manager->GetInstance("Zombie", true, again));
    EXPECT_EQ(again, zombies[1]->gameObject());
    EXPECT_EQ(zombies[1]->recycles, 2);
    EXPECT_EQ(zombies[1]->LastUsedTimeStamp(), platform::Time::realtimeSinceStartup());

    PoolTestInstance* none = nullptr;
    EXPECT_FALSE(manager->GetInstance("Nobody", true, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "a missing pool is not reported";

    // Taken although the object lacks the asked-for component.
    zombies[0]->SetRecycleLock(0);
    PoolTestMissing* missing = nullptr;
    EXPECT_FALSE(manager->GetInstance("Zombie", true, missing));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't use pool instance. Component PoolTestMissing doesn't "
                             "exist in GameObject: Zombie"));
    EXPECT_TRUE(zombies[0]->gameObject()->activeSelf()) << "the instance stays taken";

    GameObject* notPooled = GameObject::Create("Rock");
    manager->RecycleInstance(notPooled);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The object: Rock can't be recycled because it doesn't have a "
                             "component that implements: IPoolInstance"));
}

TEST_F(PoolTest, FullPoolAnswersByItsPolicy) {
    struct Case {
        const char* policy;
        bool handsOut;
        // Index in the list of the instance handed out by the fourth and the
        // fifth request, after three taken in one frame and the first given
        // back and taken again a frame later.
        int fourth;
        int fifth;
        const char* log;
    };
    const Case cases[] = {
        {"IncreasePool", true, 3, 4,
         "[WARNING] The pool: m_instanceName: Zombie Pool Id: Zombie Default: False doesn't "
         "have enough space. Original Quantity: 3 result type: IncreasedSize"},
        {"RecycleOlder", true, 1, 2,
         "[WARNING] The pool: m_instanceName: Zombie Pool Id: Zombie Default: False doesn't "
         "have enough space. Original Quantity: 3 result type: OldestRecycled"},
        {"None", false, -1, -1,
         "[ERROR] There isn't available instances in the pool: m_instanceName: Zombie Pool Id: "
         "Zombie Default: False. Original Quantity: 3. Change the FullPolicy from: ReturnNull"},
        {"ReturnNull", false, -1, -1,
         "[ERROR] There isn't available instances in the pool: m_instanceName: Zombie Pool Id: "
         "Zombie Default: False. Original Quantity: 3. Change the FullPolicy from: ReturnNull"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        platform::Engine::Reset();
        SetUp();
        Pool* pool = MakePool("Zombie", 3, c.policy);
        ASSERT_NE(pool, nullptr);
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(Take(manager, "Zombie"), nullptr);
        // The first goes back and out again later: the others are now older.
        PoolTestInstance* first = Listed(pool)[0];
        manager->RecycleInstance(first->gameObject());
        Frames(1);
        ASSERT_EQ(Take(manager, "Zombie"), first);

        LogCapture log;
        for (int index : {c.fourth, c.fifth}) {
            const std::vector<PoolTestInstance*> before = Listed(pool);
            PoolTestInstance* got = Take(manager, "Zombie");
            if (!c.handsOut) {
                EXPECT_EQ(got, nullptr);
                continue;
            }
            ASSERT_NE(got, nullptr);
            const std::vector<PoolTestInstance*> after = Listed(pool);
            ASSERT_LT(index, static_cast<int>(after.size()));
            EXPECT_EQ(got, after[index]);
            EXPECT_TRUE(got->gameObject()->activeSelf());
            EXPECT_EQ(got->gameObject()->name(), "Zombie");
            const bool grew = after.size() > before.size();
            EXPECT_EQ(got->recycles, grew ? 0 : (index == 0 ? 2 : 1))
                << "an instance taken from its user is recycled first";
            Frames(1);
        }
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        EXPECT_EQ(log.Entries().size(), 2u);
        EXPECT_EQ(Listed(pool).size(), std::string(c.policy) == "IncreasePool" ? 5u : 3u);
    }
}

TEST_F(PoolTest, WarningsCanBeSwitchedOff) {
    manager->SetShowWarnings(false);
    MakePool("Zombie", 0, "IncreasePool");
    LogCapture log;
    PoolTestInstance* grown = Take(manager, "Zombie");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->gameObject()->name(), "Zombie");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PoolTest, TemplateArrivingLateOrNeverDecidesWhenThePoolIsReady) {
    PooledPrefab("Ghoul", 0, "IncreasePool");
    DeferredPoolInfo late("late", 2), failing("failing"), orphan("orphan");
    manager->CreatePool(late);
    manager->CreatePool(failing);
    manager->CreatePool(orphan);
    EXPECT_FALSE(manager->PoolsAreReady());
    LogCapture log;
    EXPECT_EQ(Take(manager, "late"), nullptr) << "not ready: nothing to hand out";
    EXPECT_TRUE(
        log.Contains("There isn't available instances in the pool: Failed to create "
                     "pool. Pool Id: late."));

    late.pending(true, Prefabs::Get("Ghoul")->GetComponent<IPoolInstance>());
    failing.pending(false, nullptr);
    EXPECT_FALSE(manager->PoolsAreReady()) << "one pool still waits";
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Failed to load instance. We can't create a pool for: "
                             "Deferred:failing"));
    // A pool destroyed before its template arrives never hears of it.
    manager->DestroyPool(orphan);
    orphan.pending(true, Prefabs::Get("Ghoul")->GetComponent<IPoolInstance>());
    EXPECT_TRUE(manager->PoolsAreReady());
    EXPECT_EQ(manager->GetPool("orphan"), nullptr);

    EXPECT_EQ(Listed(manager->GetPool("late")).size(), 2u);
    EXPECT_NE(Take(manager, "late"), nullptr);
    log.Clear();
    EXPECT_EQ(Take(manager, "failing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] There isn't available instances in the pool: Failed to "
                             "create pool. Pool Id: failing. Original Quantity: 2."));
    EXPECT_EQ(Listed(manager->GetPool("failing")).size(), 0u);

    // A live scene object is no template: copies could not be made of it.
    GameObject* live = Prefabs::Instantiate(Prefabs::Get("Ghoul"));
    DeferredPoolInfo fromScene("scene");
    manager->CreatePool(fromScene);
    fromScene.pending(true, live->GetComponent<IPoolInstance>());
    EXPECT_TRUE(manager->GetPool("scene")->IsReady());
    EXPECT_EQ(Take(manager, "scene"), nullptr);
}

TEST_F(PoolTest, DuplicateIdsAndDefaultPoolsAreRefusedAndLevelPoolsGoWithTheLevel) {
    Pool* level = MakePool("Zombie", 2, "IncreasePool");
    Pool* persistent = MakePool("Crate", 1, "IncreasePool", true);
    LogCapture log;
    manager->CreatePool(*Prefabs::Get("Zombie")->GetComponent<SceneObjectCreatePoolInfo>());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] A pool already exist with the same id: Zombie Zombie"));
    EXPECT_EQ(manager->GetPool("Zombie"), level) << "the existing pool stays";

    const auto& crateInfo = *Prefabs::Get("Crate")->GetComponent<SceneObjectCreatePoolInfo>();
    manager->DestroyPool(crateInfo);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] You can't destroy a <b>default</b> pool."));
    EXPECT_EQ(manager->GetPool("Crate"), persistent);

    std::vector<platform::Ref<GameObject>> zombies;
    for (PoolTestInstance* instance : Listed(level))
        zombies.emplace_back(instance->gameObject());
    Take(manager, "Zombie");
    manager->DestroyNonDefaultPools();
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "Destroy pool m_instanceName: Zombie Pool Id: Zombie Default: False"));
    EXPECT_EQ(manager->GetPool("Zombie"), nullptr);
    EXPECT_EQ(manager->GetPool("Crate"), persistent);
    Frames(1);
    for (const auto& zombie : zombies)
        EXPECT_FALSE(zombie) << "the level pool's instances are destroyed";
    EXPECT_EQ(Listed(persistent).size(), 1u);

    manager->DestroyPool(*Prefabs::Get("Zombie")->GetComponent<SceneObjectCreatePoolInfo>());
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] Can't find pool with id: Zombie"));

    platform::Engine::Quit();
    MakePool("Ghoul", 1, "IncreasePool");
    manager->DestroyNonDefaultPools();
    EXPECT_NE(manager->GetPool("Ghoul"), nullptr) << "nothing is destroyed while quitting";
}

TEST_F(PoolTest, DestroyedInstancesAreReplacedUpToThePoolSize) {
    Pool* pool = MakePool("Zombie", 5, "IncreasePool");
    platform::Object::Destroy(Listed(pool)[1]->gameObject());
    Frames(1);
    std::vector<PoolTestInstance*> listed = Listed(pool);
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[4]->gameObject()->name(), "Zombie Pool - 4");
    for (PoolTestInstance* instance : listed)
        ASSERT_NE(instance, nullptr);

    for (int i = 0; i < 7; ++i)
        Take(manager, "Zombie");
    ASSERT_EQ(Listed(pool).size(), 7u);
    platform::Object::Destroy(Listed(pool)[0]->gameObject());
    Frames(1);
    EXPECT_EQ(Listed(pool).size(), 6u) << "a pool above its size is not refilled";
}

TEST_F(PoolTest, DestroyedInstancesAreNotReplacedWhileTheGameIsTornDown) {
    struct Case {
        const char* why;
        std::function<void(PoolManager*)> before;
    };
    const Case cases[] = {
        {"the game controller's objects are being destroyed",
         [this](PoolManager*) { SetGameControllerDestroyed(true); }},
        {"the application quits", [](PoolManager*) { platform::Engine::Quit(); }},
        {"the pool was destroyed",
         [](PoolManager* m) {
             m->DestroyPool(*Prefabs::Get("Zombie")->GetComponent<SceneObjectCreatePoolInfo>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        platform::Engine::Reset();
        SetUp();
        Pool* pool = MakePool("Zombie", 3, "IncreasePool");
        std::vector<PoolTestInstance*> listed = Listed(pool);
        const int objects = platform::SceneManager::GetActiveScene().rootCount();
        c.before(manager);
        for (PoolTestInstance* instance : listed)
            platform::Object::Destroy(instance->gameObject());
        Frames(1);
        EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), objects - 3);
    }

    // Destroyed without the pool being told: the search names the hole.
    platform::Engine::Reset();
    SetUp();
    Pool* pool = MakePool("Zombie", 2, "ReturnNull");
    SetGameControllerDestroyed(true);
    platform::Object::Destroy(Listed(pool)[0]->gameObject());
    Frames(1);
    SetGameControllerDestroyed(false);
    LogCapture log;
    EXPECT_NE(Take(manager, "Zombie"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] You have null instances in the pool: m_instanceName: Zombie "
                             "Pool Id: Zombie Default: False. Other class is destroying "
                             "GameObjects without recycling them. "));
}

TEST_F(PoolTest, PreparedInstancesSurviveTheSceneChangeUnderTheManager) {
    WriteFile("scenes/Empty.json", R"({ "objects": [] })");
    Pool* pool = MakePool("Zombie", 2, "IncreasePool");
    PoolTestInstance* taken = Take(manager, "Zombie");
    ASSERT_NE(taken, nullptr);
    manager->PrepareForLoading();
    EXPECT_EQ(taken->recycles, 1);
    EXPECT_FALSE(taken->gameObject()->activeSelf());
    for (PoolTestInstance* instance : Listed(pool))
        EXPECT_EQ(instance->gameObject()->transform()->parent(), managerObject->transform());

    std::vector<platform::Ref<GameObject>> kept;
    for (PoolTestInstance* instance : Listed(pool))
        kept.emplace_back(instance->gameObject());
    ASSERT_TRUE(platform::SceneManager::LoadScene("Empty"));
    Frames(1);
    EXPECT_EQ(PoolManager::Instance(), manager) << "the manager is kept across loads";
    for (const auto& instance : kept)
        EXPECT_TRUE(instance);
    EXPECT_NE(Take(manager, "Zombie"), nullptr);
}

TEST_F(PoolTest, PrefabFormChecksItsArgumentAndFallsBackToAPlainCopy) {
    MakePool("Zombie", 1, "ReturnNull");
    GameObject* zombie = Prefabs::Get("Zombie");
    WriteFile("templates/Rock.json",
              R"({ "name": "Rock", "components": [ { "type": "PoolTestMarker" } ] })");
    WriteFile("templates/Bag.json", R"({ "name": "Bag", "components": [
        { "type": "PoolTestInstance" }, { "type": "PoolTestMarker" },
        { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 1 } ] })");
    GameObject* rock = Prefabs::Get("Rock");
    GameObject* bag = Prefabs::Get("Bag");
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(bag, nullptr);

    LogCapture log;
    PoolTestMarker* pooled = manager->GetInstance<PoolTestMarker>(zombie);
    ASSERT_NE(pooled, nullptr);
    EXPECT_NE(pooled->GetComponent<PoolTestInstance>()->pool(), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(manager->GetInstance<PoolTestMarker>(static_cast<const GameObject*>(nullptr)),
              nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't get instance from pool if the given prefab is null."));
    GameObject* live = Prefabs::Instantiate(rock);
    EXPECT_EQ(manager->GetInstance<PoolTestMarker>(live), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Rock isn't a prefab. Make sure you pass a prefab as "
                             "parameter to get a new instance."));
    EXPECT_EQ(manager->GetInstance<PoolTestMarker>(rock), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The prefab: Rock should have a component that implement: "
                             "ICreatePoolInfo"));

    // No pool for the bag; the zombie's one instance is taken.
    for (GameObject* prefab : {bag, zombie}) {
        log.Clear();
        PoolTestMarker* copy = manager->GetInstance<PoolTestMarker>(prefab);
        ASSERT_NE(copy, nullptr) << prefab->name();
        EXPECT_EQ(copy->GetComponent<PoolTestInstance>()->pool(), nullptr) << "a plain copy";
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Pool for prefab: " + prefab->name() +
                                     " doesn't exist. We will instantiate a new instance. This "
                                     "may impact performance"));
    }

    // A plain copy without the component is not left behind.
    log.Clear();
    const int roots = platform::SceneManager::GetActiveScene().rootCount();
    EXPECT_EQ(manager->GetInstance<PoolTestMissing>(bag), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Component PoolTestMissing doesn't exist in GameObject: Bag"));
    Frames(1);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), roots);

    // The scene-object forms.
    EXPECT_EQ(manager->GetInstance(static_cast<const GameObject*>(live)), nullptr);
    GameObject* object = manager->GetInstance(bag);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Bag");
    EXPECT_NE(manager->GetInstance<PoolTestMarker>(bag->GetComponent<PoolTestMarker>()), nullptr);
}

TEST_F(PoolTest, ManagerMakesTheDefaultPoolsOfItsListsAndStaysSingle) {
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    PooledPrefab("Zombie", 2, "IncreasePool");
    WriteFile("templates/Plain.json", R"({ "name": "Plain" })");
    WriteFile("definitions/spawn/Bags.json", R"({ "type": "PoolTestItemSO", "template": "Zombie",
                                                  "size": 1 })");
    WriteFile("definitions/spawn/Stone.json", R"({ "type": "PlainTestSO" })");
    WriteFile("templates/Pools.json", R"({ "name": "Pools", "components": [ {
        "type": "PoolManager",
        "m_defaultPoolsFromSceneObjects": ["Plain", "Zombie"],
        "m_defaultPoolsFromScriptables": ["spawn/Stone", "spawn/Bags"] } ] })");
    WriteFile("templates/BrokenPools.json", R"({ "components": [ {
        "type": "PoolManager", "m_defaultPoolsFromSceneObjects": ["Nowhere"] } ] })");

    // The fixture's manager goes; the one from the template registers.
    platform::Object::DestroyImmediate(managerObject);
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    LogCapture log;
    EXPECT_EQ(platform::Instantiate("BrokenPools"), nullptr) << "a missing template is refused";
    GameObject* go = platform::Instantiate("Pools");
    ASSERT_NE(go, nullptr);
    PoolManager* pools = PoolManager::Instance();
    ASSERT_EQ(pools, go->GetComponent<PoolManager>());
    platform::Ref<GameObject> second = platform::Instantiate("Pools");
    ASSERT_TRUE(second);
    Frames(1);
    EXPECT_FALSE(second) << "a second manager destroys its object";
    EXPECT_EQ(PoolManager::Instance(), pools);

    log.Clear();
    pools->CreateDefaultPools();
    ASSERT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(log.Entries()[0].message,
              "[ERROR] The default pool game object: Plain doesn't have a component that "
              "implements ICreatePoolInfo");
    EXPECT_EQ(log.Entries()[1].message,
              "[ERROR] The default pool scriptable object: Stone doesn't implement "
              "ICreatePoolInfo");
    EXPECT_TRUE(pools->PoolsAreReady());
    ASSERT_NE(pools->GetPool("Zombie"), nullptr);
    ASSERT_NE(pools->GetPool("spawn/Bags"), nullptr);
    EXPECT_TRUE(pools->GetPool("Zombie")->IsDefault());
    EXPECT_TRUE(pools->GetPool("spawn/Bags")->IsDefault());
    EXPECT_EQ(Listed(pools->GetPool("spawn/Bags")).size(), 1u);
    EXPECT_EQ(Listed(pools->GetPool("Zombie"))[0]->gameObject()->transform()->parent(),
              go->transform());

    platform::Object::Destroy(go);
    Frames(1);
    EXPECT_EQ(PoolManager::Instance(), nullptr);
}
