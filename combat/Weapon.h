// The base of every weapon object an actor holds, and the damage source every
// hit names: it knows its owner, supplies damage, stopping power, armour
// piercing and wear per hit from the item's stats, and the effect, death and
// amputation options each damage record copies.
#pragma once

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/IDamageSource.h"
#include "core/errors/IRecyclable.h"
#include "player/EquipableItem.h"

namespace platform {
class Transform;
}

namespace game {

class ActorStat;
enum class CamerasTypes : int32_t;

class Weapon : public EquipableItem, public IDamageSource, public IRecyclable {
public:
    Weapon();
    ~Weapon() override;

    // The owner when it is set and alive.
    bool GetDamageDoer(IDamageDoer*& damageDoer) const override;
    // The owner's groups with the weapon's own added; All without owner.
    DamageGroups GetDamageGroup() const override;
    // The item's Damage stat total (looked up on first use); 0 without it.
    float WeaponDamageQuantity() override;
    platform::GameObject* GetGameObject() const override;
    // The world position of the damage point (the weapon itself without one).
    platform::Vector3 GetDamageOrigin() const override;
    DamageSourceTypes GetDamageSourceType() const override { return m_damageSourceType; }
    FXMaterials GetFXMaterial() const override { return m_fxHitMaterial; }
    FXHitTypes GetFxHitType() const override { return m_hitType; }
    DeathType GetDeathType() const override { return m_deathType; }
    AmputableOptionTypes GetAmputableOption() const override { return m_amputableOptionType; }

    // The layer of equipped weapon bodies, which must not collide with the holder.
    static constexpr int EQUIPPED_WEAPON_LAYER = 12;

    // The camera to switch on while the weapon is held: CombatDefault,
    // CombatNear or CombatFar; any other configured type logs an error and
    // gives CombatNear.
    CamerasTypes CamerasType() const;
    void SetCamerasType(CamerasTypes type) { m_camerasType = type; }

    // The item's own handling first; then the visual body, if any, stops
    // colliding, turns kinematic and goes to the equipped weapon layer.
    void OnEquipped(EquippedStates equippedState) override;
    // Weapons are never pooled: the visual body collides again (still
    // kinematic) and the weapon's object is destroyed.
    void Recycle(bool recycleAll) override;

    virtual float GetAttackDistance() const = 0;
    // The StoppingPower stat total, 0 without it.
    virtual float CalculateStoppingPower() const;
    // The ArmorPiercing stat total, 0 without it.
    float GetArmorPiercingNormalizedValue() const;
    platform::Transform* GetDamageOriginTransform() const;
    // The owner is alive and plays on this device.
    bool IsPlayerControlled() const;

    // Wears the item for one hit: by the DegradationPerHit stat when asked
    // (and present), else by `degradationValue`, over the Durability stat.
    // Nothing for a remote owner's weapon or an item that cannot break.
    // True when the item is now broken.
    bool DegradeItemPerHit(bool useDefaultStat, float degradationValue);

    game::DamageTypes DamageType() const { return m_damageType; }
    DamageGroups DamageGroupsToAdd() const { return m_damageGroupsToAdd; }
    FXHitTypes HitType() const { return m_hitType; }
    FXMaterials FxHitMaterial() const { return m_fxHitMaterial; }

    // The item's fields, then "m_damageType", "m_hitType", "m_fxHitMaterial",
    // "m_damageSourceType", "m_deathType", "m_amputableOptionType",
    // "m_damageGroupsToAdd", "m_camerasType".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The item's stats, then StoppingPower (required), DegradationPerHit
    // (required for an item that can break) and ArmorPiercing (optional).
    void SetUpItemStats() override;

private:
    ActorStat* m_damageStat = nullptr;  // stats are owned by the item's module
    bool m_damageStatLookedUp = false;
    ActorStat* m_stoppingPowerStat = nullptr;
    ActorStat* m_degradationPerHit = nullptr;
    ActorStat* m_armorPiercingStat = nullptr;
    game::DamageTypes m_damageType = game::DamageTypes::None;
    FXHitTypes m_hitType = FXHitTypes::None;
    FXMaterials m_fxHitMaterial = FXMaterials::None;
    DamageSourceTypes m_damageSourceType = DamageSourceTypes::None;
    DeathType m_deathType = DeathType::Normal;
    AmputableOptionTypes m_amputableOptionType = AmputableOptionTypes::Separate;
    DamageGroups m_damageGroupsToAdd = DamageGroups::None;
    CamerasTypes m_camerasType{};
};

}  // namespace game
