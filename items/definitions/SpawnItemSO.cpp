#include "items/definitions/SpawnItemSO.h"

#include <vector>

#include "core/pools/AssetLoader.h"
#include "core/pools/CustomLevelPoolCreation.h"
#include "core/pools/IPoolInstance.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {
REGISTER_ASSET(SpawnItemSO);

namespace {

// A level's scene lists the spawnable items whose pools it makes.
const ICreatePoolInfo* LoadSpawnItem(std::string_view key, platform::ContentErrors* errors) {
    return platform::AssetDatabase::Load<SpawnItemSO>(key, errors);
}
[[maybe_unused]] const bool kLevelPoolsLoadSpawnItems =
    CustomLevelPoolCreation::SpawnItemLoaderHook.Set(&LoadSpawnItem);

}  // namespace

void SpawnItemSO::Deserialize(platform::JsonReader& reader) {
    GameItemSO::Deserialize(reader);
    if (reader.Optional("m_defaultPoolSize", m_defaultPoolSize) && m_defaultPoolSize < 0)
        reader.Error("m_defaultPoolSize", "must not be negative");
    reader.OptionalEnum("m_poolFullPolicy", m_poolFullPolicy, kPoolFullPolicyNames);
}

std::string SpawnItemSO::GetPoolId() const {
    return m_itemTemplate.AssetGUID();
}

std::string SpawnItemSO::ReadableName() const {
    return platform::Format("{0} {1}", name(), game::ToString(m_id));
}

void SpawnItemSO::LoadInstance(InstanceLoaded instanceLoaded, bool /*instantiate*/) const {
    const std::string itemName = ReadableName();
    auto answer = [instanceLoaded](bool success, IPoolInstance* instance) {
        if (instanceLoaded)
            instanceLoaded(success, instance);
    };
    AssetLoader* loader = AssetLoader::Instance();
    auto onLoaded = [answer, itemName](platform::GameObject* loaded) {
        if (loaded == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Can't load instance for pool creation of item: {0}", itemName));
            answer(false, nullptr);
            return;
        }
        const std::vector<IPoolInstance*> instances = loaded->GetComponents<IPoolInstance>();
        if (instances.empty()) {
            platform::Debug::LogError("[ERROR] The loaded item: " + loaded->name() +
                                      " doesn't have a component that implement IPoolInstance. "
                                      "We can't create a pool.");
            answer(false, nullptr);
            return;
        }
        for (IPoolInstance* instance : instances) {
            if (instance->UsePool()) {
                answer(true, instances.front());
                return;
            }
        }
        platform::Debug::LogError(platform::Format(
            "[ERROR] The gameObject: {0} has {1} components that implements {2}, but none of "
            "them is allowing to create a pool.",
            loaded->name(), static_cast<int>(instances.size()), std::string("IPoolInstance")));
        answer(false, nullptr);
    };
    if (loader == nullptr) {
        onLoaded(nullptr);
        return;
    }
    // A key the loader refuses is answered with null at once, through onLoaded.
    loader->LoadSceneObject(&m_itemTemplate, onLoaded, false);
}

}  // namespace game
