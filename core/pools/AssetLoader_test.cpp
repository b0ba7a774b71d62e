#include "core/pools/AssetLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pools/PoolTestTypes.h"
#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/SceneManager.h"

using namespace game;
using namespace game::pools_test;
using platform::AssetReference;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

class LoaderTestSO : public platform::ScriptableObject {
public:
    int32_t value = 0;
    void Deserialize(platform::JsonReader& reader) override { reader.Required("value", value); }
};
REGISTER_ASSET(LoaderTestSO);

class OtherLoaderTestSO : public platform::ScriptableObject {};
REGISTER_ASSET(OtherLoaderTestSO);

// The pool of a template loaded by reference: keyed by the reference's GUID.
class ReferencePoolInfo : public ICreatePoolInfo {
public:
    ReferencePoolInfo(AssetReference reference, std::string templateId, int size,
                      PoolFullPolicies policy)
        : m_reference(std::move(reference)),
          m_templateId(std::move(templateId)),
          m_size(size),
          m_policy(policy) {}
    std::string GetPoolId() const override { return m_reference.AssetGUID(); }
    std::string ReadableName() const override { return m_templateId; }
    int GetPoolSize() const override { return m_size; }
    PoolFullPolicies GetFullPolicy() const override { return m_policy; }
    void LoadInstance(InstanceLoaded instanceLoaded, bool) const override {
        GameObject* prefab = Prefabs::Get(m_templateId);
        instanceLoaded(prefab != nullptr, prefab->GetComponent<IPoolInstance>());
    }

private:
    AssetReference m_reference;
    std::string m_templateId;
    int m_size;
    PoolFullPolicies m_policy;
};

class AssetLoaderTest : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::Addressables::Reset();
        WriteFile("templates/Crate.json", R"({ "name": "Crate", "components": [
            { "type": "PoolTestMarker" } ] })");
        WriteFile("definitions/items/Axe.json", R"({ "type": "LoaderTestSO", "value": 12 })");
        GameObject* go = GameObject::Create("AssetLoader");
        GameObject::DontDestroyOnLoad(go);
        loader = go->AddComponent<AssetLoader>();
    }
    void TearDown() override {
        platform::Addressables::Reset();
        PoolFixture::TearDown();
    }

    // Records what each callback received.
    AssetLoader::SceneObjectLoaded Record() {
        return [this](GameObject* go) { received.emplace_back(go); };
    }

    AssetLoader* loader = nullptr;
    std::vector<platform::Ref<GameObject>> received;
    const AssetReference crate{"templates/Crate"};
};

}  // namespace

TEST_F(AssetLoaderTest, LoadDeliversACopyOrThePrefabOnALaterFrame) {
    const int copyId = loader->LoadSceneObject(&crate, Record());
    const int prefabId = loader->LoadSceneObject(&crate, Record(), false);
    EXPECT_EQ(prefabId, copyId + 1);
    EXPECT_TRUE(received.empty()) << "loads complete on a later frame";
    EXPECT_EQ(loader->LiveRequestCount(), 2);

    Frames(1);
    ASSERT_EQ(received.size(), 2u);
    GameObject* copy = received[0].Get();
    GameObject* prefab = received[1].Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(Prefabs::IsPrefab(copy));
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NE(copy->GetComponent<PoolTestMarker>(), nullptr);
    EXPECT_TRUE(Prefabs::IsPrefab(prefab));
    EXPECT_EQ(prefab, Prefabs::Get("Crate"));
    EXPECT_EQ(loader->LiveRequestCount(), 0);

    // Without a callback the load still runs, and ids keep counting across
    // scene changes.
    WriteFile("scenes/Empty.json", R"({ "objects": [] })");
    const int quiet = loader->LoadSceneObject(&crate);
    ASSERT_TRUE(platform::SceneManager::LoadScene("Empty"));
    Frames(1);
    EXPECT_EQ(quiet, prefabId + 1);
    EXPECT_EQ(loader->LoadSceneObject(&crate), quiet + 1);
}

TEST_F(AssetLoaderTest, PooledReferenceIsAnsweredFromItsPoolFirst) {
    const AssetReference barrel{"templates/Barrel"};
    PooledPrefab("Barrel", 0, "ReturnNull");
    ReferencePoolInfo info(barrel, "Barrel", 1, PoolFullPolicies::ReturnNull);
    manager->CreatePool(info);
    ASSERT_NE(manager->GetPool("templates/Barrel"), nullptr);

    LogCapture log;
    const int first = loader->LoadSceneObject(&barrel, Record());
    ASSERT_EQ(received.size(), 1u) << "a pooled instance is handed over at once";
    ASSERT_TRUE(received[0]);
    EXPECT_EQ(received[0]->GetComponent<PoolTestInstance>()->pool(),
              manager->GetPool("templates/Barrel"));
    EXPECT_EQ(loader->LiveRequestCount(), 0) << "no request record for a pool answer";
    EXPECT_TRUE(log.Entries().empty());

    const int second = loader->LoadSceneObject(&barrel, Record());
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] There isn't available instances in the "
                             "pool: m_instanceName: Barrel Pool Id: "
                             "templates/Barrel"));
    EXPECT_EQ(received.size(), 1u);
    Frames(1);
    ASSERT_EQ(received.size(), 2u);
    ASSERT_TRUE(received[1]);
    EXPECT_EQ(received[1]->GetComponent<PoolTestInstance>()->pool(), nullptr) << "a plain copy";

    // The template itself, or a definition, never comes from a pool.
    loader->LoadSceneObject(&barrel, Record(), false);
    Frames(1);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].Get(), Prefabs::Get("Barrel"));
}

TEST_F(AssetLoaderTest, CancelledLoadNeverCallsBack) {
    LogCapture log;
    const int cancelled = loader->LoadSceneObject(&crate, Record());
    const int kept = loader->LoadSceneObject(&crate, Record());
    loader->CancelLoadAsset(cancelled);
    EXPECT_TRUE(log.Contains(LogType::Log, "The request of the asset with the id " +
                                               std::to_string(cancelled) +
                                               " is removed correctly"));
    log.Clear();
    loader->CancelLoadAsset(cancelled);
    loader->CancelLoadAsset(9999);
    EXPECT_TRUE(log.Entries().empty()) << "unknown ids are ignored";

    Frames(2);
    ASSERT_EQ(received.size(), 1u);
    loader->CancelLoadAsset(kept);
    EXPECT_TRUE(log.Entries().empty()) << "a finished request is no longer listed";
}

TEST_F(AssetLoaderTest, FailedLoadCallsBackWithNothingOnceAndStaysListedUntilCancelled) {
    const AssetReference missing{"templates/Missing"};
    const AssetReference axe{"items/Axe"};
    LogCapture log;
    const int failed = loader->LoadSceneObject(&missing, Record());
    const int notATemplate = loader->LoadSceneObject(&axe, Record());
    Frames(3);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[0]);
    EXPECT_FALSE(received[1]);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Addressable templates/Missing couldn't be loaded. Error: "));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Addressable items/Axe couldn't be loaded. "
                             "Error: 'items/Axe' is not an object template"));
    EXPECT_EQ(loader->LiveRequestCount(), 2);

    // Later loads do not take the records of the listed failures.
    for (int i = 0; i < 3; ++i)
        loader->LoadSceneObject(&crate, Record());
    Frames(1);
    EXPECT_EQ(received.size(), 5u);
    loader->CancelLoadAsset(failed);
    EXPECT_TRUE(log.Contains(LogType::Log, "The request of the asset with the id " +
                                               std::to_string(failed) + " is removed correctly"));
    loader->CancelLoadAsset(notATemplate);
    EXPECT_EQ(loader->LiveRequestCount(), 0);
}

TEST_F(AssetLoaderTest, FiftyOneLoadsInFlightGrowTheRecordPoolForGood) {
    LogCapture log;
    for (int i = 0; i < AssetLoader::REQUESTS_CAPACITY; ++i)
        loader->LoadSceneObject(&crate, Record());
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    loader->LoadSceneObject(&crate, Record());
    ASSERT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Capacity limit of 50 exceeded, increasing limit "
                             "dynamically."));
    EXPECT_EQ(loader->RequestPoolCount(), 51);

    Frames(1);
    EXPECT_EQ(received.size(), 51u);
    for (int i = 0; i < 51; ++i)
        loader->LoadSceneObject(&crate, Record());
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "the 51 records are reused";
    EXPECT_EQ(loader->RequestPoolCount(), 51);
}

TEST_F(AssetLoaderTest, MissingOrInvalidReferenceIsRefusedAtOnce) {
    LogCapture log;
    const int before = loader->LoadSceneObject(&crate);
    EXPECT_EQ(loader->LoadSceneObject(nullptr, Record()), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] The addressable item is null"));
    EXPECT_TRUE(received.empty()) << "no callback without a reference";

    const AssetReference invalid{"../outside"};
    EXPECT_EQ(loader->LoadSceneObject(&invalid, Record()), -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] Addressable run time key is not valid."));
    ASSERT_EQ(received.size(), 1u) << "the callback ran before the call returned";
    EXPECT_FALSE(received[0]);
    EXPECT_EQ(loader->LoadGameAsset<LoaderTestSO>(&invalid), -1);
    EXPECT_EQ(loader->LoadSceneObject(&crate), before + 1) << "refusals take no id";
}

TEST_F(AssetLoaderTest, GameAssetLoadDeliversTheTypedDefinitionOrNothing) {
    const AssetReference axe{"items/Axe"};
    std::vector<const LoaderTestSO*> typed;
    std::vector<const OtherLoaderTestSO*> other;
    LogCapture log;
    loader->LoadGameAsset<LoaderTestSO>(&axe,
                                        [&](const LoaderTestSO* asset) { typed.push_back(asset); });
    loader->LoadGameAsset<OtherLoaderTestSO>(
        &axe, [&](const OtherLoaderTestSO* asset) { other.push_back(asset); });
    EXPECT_TRUE(typed.empty());
    Frames(1);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0], platform::AssetDatabase::Load<LoaderTestSO>("items/Axe"));
    EXPECT_EQ(typed[0]->value, 12);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0], nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Addressable items/Axe couldn't be loaded."));
}

TEST_F(AssetLoaderTest, FirstLoaderStaysRegisteredAndALoaderGoneLeavesNoCallback) {
    AssetLoader* second = GameObject::Create("Second")->AddComponent<AssetLoader>();
    EXPECT_EQ(AssetLoader::Instance(), loader);
    Frames(1);
    EXPECT_TRUE(platform::Ref<AssetLoader>(second)) << "a later loader is not destroyed";

    loader->LoadSceneObject(&crate, Record());
    platform::Object::DestroyImmediate(loader->gameObject());
    Frames(3);
    EXPECT_TRUE(received.empty());
    LogCapture log;
    EXPECT_EQ(AssetLoader::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Asset Loader not Initialized"));
}
