// Builds a human's visible model (the player's survivor, a squad mate's, a
// dead body) from its worn clothes and its look: loads the part templates
// that changed, keeps the others, merges them through the visual creator and
// swaps the old merged mesh for the new one with the animator kept running.
// A burst of requests costs one build, 15 frames after the last one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/actions/PlayerAnimationLayers.h"
#include "items/definitions/ItemIds.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "player/BodyPartVisualDefinition.h"

namespace platform {
class Animator;
class GameObject;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class EquipmentHelper;
class Inventory;
class InventoryItemSO;
class PlayerCustomizationLibrarySO;
enum class InventorySlotType : int;

// The look one build is made from: the worn items and the look's indices.
// The inventory is not owned; it must outlive the request.
struct InstantiatePlayerData {
    Inventory* EquipmentInventory() const { return m_equipmentInventory; }
    void SetEquipmentInventory(Inventory* inventory) { m_equipmentInventory = inventory; }
    int SkinColorIndex() const { return m_skinColorIndex; }
    void SetSkinColorIndex(int index) { m_skinColorIndex = index; }
    int HairColorIndex() const { return m_hairColorIndex; }
    void SetHairColorIndex(int index) { m_hairColorIndex = index; }
    int HairIndex() const { return m_hairIndex; }
    void SetHairIndex(int index) { m_hairIndex = index; }
    int BeardIndex() const { return m_beardIndex; }
    void SetBeardIndex(int index) { m_beardIndex = index; }
    bool IsMale() const { return m_isMale; }
    void SetIsMale(bool male) { m_isMale = male; }

    Inventory* m_equipmentInventory = nullptr;
    int32_t m_skinColorIndex = 0;
    int32_t m_hairColorIndex = 0;
    int32_t m_hairIndex = 0;
    int32_t m_beardIndex = 0;
    bool m_isMale = false;
};

class InstantiatePlayerHelper : public platform::Component {
public:
    static constexpr int NUMBER_FRAMES_TO_PENDING = 15;

    using Callback = std::function<void(bool)>;

    struct AnimatorParamsState {
        bool ValueBool = false;
        float ValueFloat = 0.0f;
        int32_t ValueInt = 0;
    };

    InstantiatePlayerHelper();
    ~InstantiatePlayerHelper() override;

    // Requests a build 15 frames from now; a further request before then
    // postpones it (the first request's arguments stay), one during a build
    // stops that build and waits again. Every request's callback is answered
    // once, with the success of the build that covers it.
    void CreatePlayer(platform::GameObject* root, const InstantiatePlayerData& instantiateData,
                      platform::GameObject* skeleton, platform::GameObject* visualParent,
                      bool firstTime, Callback callback);
    // The last request again, not a first build, answered to no one.
    void RecreatePlayer();

    // A part of a build from a loaded part, tinted with the colour variant
    // at `colorIndex` and the look's skin.
    BodyPartCombinationParametersPtr CreateVisualBodyPart(
        platform::GameObject* partBody, int colorIndex,
        const InstantiatePlayerData& instantiatePlayerData) const;

    void SaveAnimatorState(platform::Animator& animator);
    void RestoreAnimatorState(platform::Animator& animator);
    // The layer name without blanks names one of the synchronised layers.
    bool LayerIsSync(std::string_view layerName) const;
    void ToggleItems(bool toggle);
    // The inventory has a slot of that type (index given) holding an item.
    static bool NeedToBeLoaded(InventorySlotType type, const Inventory& inventory, int& index);

    bool LowResolutionMode() const { return m_lowResolutionMode; }
    void SetLowResolutionMode(bool mode) { m_lowResolutionMode = mode; }
    platform::SkinnedMeshRenderer* SkinnedMesh() const;
    bool HasMesh() const { return m_hasMesh; }
    bool PendingCreatePlayer() const { return m_pendingCreatePlayer; }
    bool CreatingPlayerRunning() const { return m_creatingPlayerRunning; }
    // False from a request of any helper until a build completes.
    static bool PlayerIsReady() { return s_playerIsReady; }
    const InstantiatePlayerData& InstantiateData() const { return m_instantiateData; }

    // The part held for a place (a prefab), null when none.
    platform::GameObject* HeadPart() const { return m_head.part.Get(); }
    platform::GameObject* ChestPart() const { return m_chest.part.Get(); }
    platform::GameObject* LegsPart() const { return m_legs.part.Get(); }
    platform::GameObject* FeetPart() const { return m_feet.part.Get(); }
    platform::GameObject* HairPart() const { return m_hair.part.Get(); }
    platform::GameObject* BeardPart() const { return m_beard.part.Get(); }
    platform::GameObject* BackpackPart() const { return m_backpack.part.Get(); }

    void SetDefaultClothes(ItemIds chest, ItemIds legs, ItemIds feet) {
        m_defaultChest = chest;
        m_defaultLegs = legs;
        m_defaultFeet = feet;
    }
    void SetAnimatorSyncronizedLayers(std::vector<PlayerAnimationLayers> layers) {
        m_animatorSyncronizedLayers = std::move(layers);
    }
    void SetPlayerCustomizationLibrary(const PlayerCustomizationLibrarySO* library) {
        m_playerCustomizationLibrary = library;
    }

    // Raised after every completed build.
    platform::Event<> OnSkinnedMeshCreated;

    void Update() override;
    // "m_defaultChest", "m_defaultLegs", "m_defaultFeet" (item id names),
    // "m_animatorSyncronizedLayers" (layer names), "m_lowResolutionMode",
    // "m_playerCustomizationLibrary" (asset key); all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // One place of the model: the part loaded for it, the item it was loaded
    // for, and the state of the load under way.
    struct Place {
        platform::Ref<platform::GameObject> part;
        const InventoryItemSO* item = nullptr;
        int requestId = -1;
        bool loading = false;
        bool failed = false;
    };

    platform::Routine CreatePlayerRoutine(InstantiatePlayerData data, bool firstTime);
    // Starts the load of the item's template into the place unless the
    // place holds that item's part; false when it fails at once.
    void RequestPart(Place& place, const InventoryItemSO* item, std::string errorLine);
    void CancelLoads();
    void StopBuild();
    // Answers every request the finished build covers.
    void Answer(bool success);

    ItemIds m_defaultChest = ItemIds::None;
    ItemIds m_defaultLegs = ItemIds::None;
    ItemIds m_defaultFeet = ItemIds::None;
    std::vector<PlayerAnimationLayers> m_animatorSyncronizedLayers;
    bool m_lowResolutionMode = false;
    const PlayerCustomizationLibrarySO* m_playerCustomizationLibrary = nullptr;
    platform::Ref<platform::SkinnedMeshRenderer> m_currentSkinnedMeshRenderer;
    std::vector<AnimatorParamsState> m_animatorParams;
    std::vector<platform::AnimatorStateInfo> m_animatorStateInfos;
    std::vector<float> m_animatorLayersWeight;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    InstantiatePlayerData m_instantiateData;
    platform::Ref<platform::GameObject> m_componentRoot;
    platform::Ref<platform::GameObject> m_visualParent;
    platform::Ref<platform::GameObject> m_survivorSkeleton;
    Place m_head;
    Place m_chest;
    Place m_legs;
    Place m_feet;
    Place m_hair;
    Place m_beard;
    Place m_backpack;
    platform::Coroutine m_combineCoroutine;
    bool m_pendingCreatePlayer = false;
    bool m_firstTime = false;
    bool m_creatingPlayerRunning = false;
    bool m_hasMesh = false;
    int32_t m_pendingCreatePlayerCount = 0;
    // The callbacks of the waiting request and of every request it replaced.
    std::vector<Callback> m_callbacks;
    // Those of the running build.
    std::vector<Callback> m_buildCallbacks;
    std::unique_ptr<Inventory> m_emptyEquipment;

    static inline bool s_playerIsReady = true;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
