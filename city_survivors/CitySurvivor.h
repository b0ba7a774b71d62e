// The body of one recruited survivor in the city scene: the root component of
// the "CitySurvivor" object. It ties the record to the object's brain and
// movement, its weapon and clothes, its commander-view markers and the
// drag lock, and answers the combat code as the damage doer of its hits. The
// survivor windows' preview model is the same object in preview mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatModule.h"
#include "city/ICommanderViewItem.h"
#include "combat/BasicDamageTarget.h"
#include "combat/IDamageDoer.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/routine/Routine.h"
#include "player/EquipmentHelper.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class ActorStat;
class CitySurvivorSO;
class EquipableItem;
class GridEntity;
class NPCMovementController;
class RichAIMovementHelper;
class ServerEntity;
class SurvivorNPCBrain;
class CitySurvivorData;

class CitySurvivor : public platform::Component, public ICommanderViewItem, public IDamageDoer {
public:
    // Told once whether the weapon reached the survivor.
    using WeaponCallback = std::function<void(bool success)>;

    // The damage target's maximum health.
    static constexpr float MAX_HEALTH = 100.0f;
    // How far above its feet its hits start.
    static constexpr float DAMAGE_ORIGIN_HEIGHT = 1.5f;
    // Room in the clothes map for the four clothes slots and one more.
    static constexpr size_t CLOTHES_CAPACITY = 5;

    // Names the object after the survivor, moves it there, keeps the record
    // (not owned: the city owns it), applies the look, gives the damage
    // target its health, switches the brain's AI on and takes the Damage
    // stat.
    void Initialize(CitySurvivorData* citySurvivorData, const platform::Vector3& position);
    // Out of use: no record, no move lock, not initialised.
    void Disable();

    // The move lock: brain, movement and path following off while on.
    // Releasing it first puts the survivor on its nearest grid node.
    void ToggleMovingPosition(bool toggle);
    // Commander-view item: the view marker on entering; leaving releases a
    // drag lock and hides both markers.
    void ToggleCommanderViewMode(bool toggle, bool isNew) override;
    // Selection in the commander view: the selection marker follows
    // `toggle`; deselecting releases a drag lock.
    void ToggleCommanderActive(bool toggle);
    // The drag lock, only while in the commander view.
    void ToggleCommanderViewMovingPosition(bool toggle);
    // Lock, move, release: the survivor ends on the nearest grid node.
    void InstantMoveToPosition(const platform::Vector3& position);

    // Loads the stack's object and equips it: on the back or hip while
    // WeaponHided (unless it is the default weapon), else in the hand. A
    // load still running is superseded: its callback never runs and its
    // object, when it comes, goes back to its pool. IsLoadingWeapon tells a
    // waiting caller whether an answer is still to come.
    void UseWeapon(const InventoryItemDataPtr& itemData, WeaponCallback callback = {});
    // A new one-unit stack of the item.
    void UseWeapon(ItemIds weaponId, WeaponCallback callback = {});
    bool IsLoadingWeapon() const;
    // Drops the carried weapon (the secondary one while hidden) to its pool.
    void RemoveWeapon();
    // Moves the weapon between the hand and the back; the default weapon
    // fills the hand while the own one is stowed.
    void SwitchWeapon(bool hide);
    void OnEquipNewWeapon(bool success);

    // The clothes' stat modifiers, once per stack (by its id).
    void UseCloth(const InventoryItemDataPtr& clothesItemData);
    void RemoveCloth(const InventoryItemData& clothesItemData);
    // The modifiers the worn stack added; null when it adds none.
    const std::vector<ActorStatModifierPtr>* ClothesModifiers(const std::string& stackId) const;

    // IDamageDoer.
    bool IsAlive() const override;
    int32_t GetEntityId() const override;
    DamageDoerTypes GetDamageDoerType() const override { return DamageDoerTypes::LocalDamageDoer; }
    // The Damage stat's total, whatever the weapon's damage.
    float ModifyWeaponDamage(float weaponDamage) const override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override;
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return m_doDamageTo; }
    DamageGroups GetMyDamageGroup() const override;
    float SneakAttackModifier() const override { return m_sneakAttackModifier; }

    bool Initialized() const { return m_initialized; }
    bool IsInCommanderMode() const { return m_isInCommanderMode; }
    bool IsLooked() const { return m_isLooked; }
    bool InUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }
    bool PreviewMode() const { return m_previewMode; }
    void SetPreviewMode(bool previewMode) { m_previewMode = previewMode; }
    bool WeaponHided() const { return m_weaponHided; }
    void SetWeaponHided(bool hided) { m_weaponHided = hided; }
    const game::CitySurvivorSO* CitySurvivorSO() const { return m_citySurvivorSO; }
    void SetCitySurvivorSO(const game::CitySurvivorSO* item) { m_citySurvivorSO = item; }
    platform::GameObject* SurvivorBones() const { return m_survivorBones.Get(); }
    platform::GameObject* VisualParent() const { return m_visualParent.Get(); }
    platform::SkinnedMeshRenderer* Renderer() const { return m_renderer.Get(); }
    BasicDamageTarget* MyDamageTarget() const { return m_myDamageTarget.Get(); }
    void SetMyDamageTarget(BasicDamageTarget* target) { m_myDamageTarget = target; }
    game::CitySurvivorData* CitySurvivorData() const { return m_citySurvivorData; }
    ItemIds DefaultWeapon() const { return m_defaultWeapon; }
    ActorStatModule* GetActorStatModule() const { return m_actorStatModule.Get(); }
    EquipmentHelper* GetEquipmentHelper() const { return m_equipmentHelper.Get(); }
    platform::GameObject* CommanderViewMarker() const { return m_commanderViewGameObject.Get(); }
    platform::GameObject* CommanderSelectedMarker() const {
        return m_commanderSelectedGameObject.Get();
    }

    // "m_renderer", "m_survivorBones", "m_visualParent",
    // "m_commanderViewGameObject", "m_commanderSelectedGameObject" (paths
    // below the object), "m_defaultWeapon" (an item id name), "m_doDamageTo"
    // (damage group names); all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // Keeps the grid entity's cell while initialised.
    void Update() override;
    void OnDestroy() override;

private:
    void CacheComponents();
    platform::Routine UseWeaponRoutine(InventoryItemDataPtr itemData, WeaponCallback callback,
                                       uint32_t loadId);
    // Equips the loaded object of a current load; false without an item.
    bool EquipLoaded(platform::GameObject* object, const InventoryItemDataPtr& itemData);
    // A weapon object nobody carries goes back to its pool.
    static void RecycleWeaponObject(platform::GameObject* object);
    platform::GameObject* FindChild(const std::string& path) const;

    const game::CitySurvivorSO* m_citySurvivorSO = nullptr;
    platform::Ref<platform::SkinnedMeshRenderer> m_renderer;
    platform::Ref<platform::GameObject> m_survivorBones;
    platform::Ref<platform::GameObject> m_visualParent;
    platform::Ref<platform::GameObject> m_commanderViewGameObject;
    platform::Ref<platform::GameObject> m_commanderSelectedGameObject;
    ItemIds m_defaultWeapon = ItemIds::None;
    DamageGroups m_doDamageTo{};

    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<ActorStatModule> m_actorStatModule;
    platform::Ref<NPCMovementController> m_npcMovementController;
    platform::Ref<RichAIMovementHelper> m_richAiMovementHelper;
    platform::Ref<SurvivorNPCBrain> m_survivorNPCBrain;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<GridEntity> m_gridEntity;
    platform::Ref<platform::Collider> m_collider;
    platform::Coroutine m_useWeaponCoroutine;
    // Counts the loads; only the newest one equips and calls back.
    uint32_t m_weaponLoadId = 0;
    bool m_weaponLoading = false;

    // The stat module of the same object outlives this use.
    ActorStat* m_damageStat = nullptr;
    std::unordered_map<std::string, std::vector<ActorStatModifierPtr>> m_allClothesStatsModifiers;

    bool m_isLooked = false;
    bool m_initialized = false;
    bool m_isInCommanderMode = false;
    bool m_inUse = false;
    bool m_previewMode = false;
    bool m_weaponHided = false;
    game::CitySurvivorData* m_citySurvivorData = nullptr;
    platform::Ref<BasicDamageTarget> m_myDamageTarget;
    float m_sneakAttackModifier = 0.0f;

    std::string m_rendererPath;
    std::string m_survivorBonesPath;
    std::string m_visualParentPath;
    std::string m_commanderViewPath;
    std::string m_commanderSelectedPath;
};

}  // namespace game
