// The scene's shower of gather labels: a plus sign, the amount and the item's
// name floating over the place a resource was gathered or extra loot found.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class GameItemSO;

class FloatingLabelHelper : public platform::Component {
public:
    // The registered helper, or null.
    static FloatingLabelHelper* Instance() { return m_instance.Get(); }

    // Shows "+quantity name" 2 + extraYOffset units above `origin` for
    // `delay` seconds of game time. Nothing without a floating UI manager, a
    // helper, an item or an origin.
    static void ShowGatherItemLabel(const GameItemSO* inventoryItem, int quantity,
                                    platform::Transform* origin, float delay, float extraYOffset);

    // A prefab (core/pools/Prefabs.h) carrying FloatingLabelUI and FloatingUI.
    void SetGatherLabel(const platform::GameObject* prefab) { m_gatherLabel = prefab; }

    void Awake() override;
    void OnDestroy() override;
    // Field "m_gatherLabel" (a template id), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    const platform::GameObject* m_gatherLabel = nullptr;

    static inline platform::Ref<FloatingLabelHelper> m_instance;
};

}  // namespace game
