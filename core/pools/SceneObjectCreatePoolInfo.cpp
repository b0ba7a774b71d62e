/*
 * Lets an object describe its own pool: the component supplies the settings, and its game object
 * supplies both the pool id and the instance.
 */
#include "core/pools/SceneObjectCreatePoolInfo.h"

#include <utility>

#include "core/pools/IPoolInstance.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SceneObjectCreatePoolInfo);

// The id follows the object's current name, and is empty when the component has no object.
std::string SceneObjectCreatePoolInfo::GetPoolId() const {
    return gameObject() != nullptr ? gameObject()->name() : std::string();
}

std::string SceneObjectCreatePoolInfo::ReadableName() const {
    return GetPoolId();
}

void SceneObjectCreatePoolInfo::LoadInstance(InstanceLoaded instanceLoaded,
                                             bool /*instantiate*/) const {
    if (!instanceLoaded)
        return;
    IPoolInstance* instance =
        gameObject() != nullptr ? gameObject()->GetComponent<IPoolInstance>() : nullptr;
    // The callback runs before this call returns, with false and null when no instance is found.
    instanceLoaded(instance != nullptr, instance);
}

void SceneObjectCreatePoolInfo::Deserialize(platform::JsonReader& reader) {
    // A description that gives neither field stands for the member defaults, size 0 and
    // IncreasePool.
    reader.Optional("m_defaultPoolSize", m_defaultPoolSize);
    reader.OptionalEnum("m_poolFullPolicy", m_poolFullPolicy, kPoolFullPolicyNames);
}

}  // namespace game
