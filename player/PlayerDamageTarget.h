// The damage target of every survivor in a scene, the local player's and a
// remote squad member's alike. On top of the buffered damage, armour and kill
// detection of the basic target it keeps the downed life cycle (alive,
// dying, final death) with its minimap icon, starts the death sequence when
// the survivor is killed, revives it, and at the final death leaves the dead
// body record, clears the carried items and hands over to the game over.
#pragma once

#include <memory>
#include <string>

#include "combat/BasicDamageTarget.h"
#include "platform/object/Object.h"

namespace game {

class ActorStateSwitcher;
class DamageSequenceParam;
class DeathSequence;
class DeathSequenceParam;
class GenericContextualActionSource;
class GridEntity;
class HitFeedbackController;
class InventorySlot;
class Survivor;
class SurvivorInventoryUser;

class PlayerDamageTarget : public BasicDamageTarget {
public:
    enum class PlayerDeathStates : int32_t { Alive = 0, Dying = 1, FinalDeath = 2 };

    static constexpr const char* REVIVE_ANIM = "Revive";
    static constexpr float FLASH_AMPLITUDE = 1.35f;
    static constexpr float FLASH_DURATION = 3.0f;
    static constexpr float FLASH_FREQUENCY = 25.0f;
    static constexpr float FLASH_FADE_OUT = 0.5f;
    // Heights above the survivor's feet where a broken piece's particles
    // burst; any other slot bursts at the feet.
    static constexpr float ARMOR_PARTICLES_HEAD_HEIGHT = 1.8f;
    static constexpr float ARMOR_PARTICLES_CHEST_HEIGHT = 1.5f;
    static constexpr float ARMOR_PARTICLES_LEGS_HEIGHT = 0.6f;

    PlayerDamageTarget();
    ~PlayerDamageTarget() override;

    PlayerDeathStates State() const { return m_state; }
    void SetState(PlayerDeathStates state) { m_state = state; }
    // The revive point carried by the survivor, off while it is alive.
    GenericContextualActionSource* ReviveContextualAction() const;
    void SetReviveContextualAction(GenericContextualActionSource* action);
    // Kill ran and no revive followed.
    bool Killed() const { return m_killed; }
    // The record the last Kill filled.
    const DeathSequenceParam& LastDeathSequenceParam() const { return *m_deathSequenceParam; }

    // The base, then the survivor's record takes the new health fraction.
    void OverrideHealth(float newHealth, bool clampToMaxHealth) override;
    // The base initialisation, then the survivor and its controllers.
    void Initialize(float maxHealth) override;
    // The base, then alive and not killed.
    void Recycle(bool recycleAll) override;
    // The base; when it applied the hit and health is left: a light additive
    // hit with effects plays the additive reaction, a heavier hit that may
    // move the survivor starts the damage sequence. Then the worn armour
    // wears and the survivor's record takes the new health fraction.
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;
    // Wears every worn piece (head, chest, legs, feet) by the damage's share
    // for the count of worn pieces; nothing for poison, vital or damage that
    // removes no health.
    void ReduceDurabilityOfEquippedArmorParts(const Damage& damage, bool removeHealth);
    // Lowers the piece's durability by `durabilityReduction` of its Durability
    // stat and refreshes the HUD's armour figure; a piece worn to 0 breaks
    // through the inventory user and bursts the armour-destroyed particles at
    // its slot's height. True when it broke; false for an empty slot or a
    // piece without that stat.
    bool ReduceArmorDurability(InventorySlot* inventorySlot, float durabilityReduction,
                               SurvivorInventoryUser* survivorInventoryUser);
    // The record the last heavier hit filled.
    const DamageSequenceParam& LastDamageSequenceParam() const { return *m_damageSequenceParam; }
    // Once per life (a second kill is refused with an error log): FinalDeath
    // with the icon off, the base kill, and the death sequence, downed when
    // another living player of the team is registered.
    void Kill(const Damage& damage) override;
    // Nothing once the survivor died for good. The base revive; unless it
    // went out as a packet: the running death
    // sequence is cancelled, the local player plays "Revive", and the
    // survivor is alive again.
    void Revive(bool fromLocalSource) override;

    // The icon and the long-range marker by State: the survivor's own icon,
    // Ally or DyingAlly for a remote one (flashing while dying), none at the
    // final death. Nothing without a grid entity.
    void RefreshMiniMapIcon();
    void StartFlash();
    void StopFlash();
    // Full health, and the player's life starts anew now (server time).
    void RefillHealthAfterDead();
    // The running death sequence's time left, else 1.
    float DyingTimeLeftNormalized() const;
    // The player gives up while downed; logged when not dying.
    void DyingToDie();
    // The final death: the dead body record, the carried items cleared by
    // the mission's recovery mode, the vital needs refilled and the game over
    // with its forced save.
    void ProcessPlayerDeath();
    // The kill cue at the survivor's position, with the cue's own hearing
    // intensity.
    void PlayKillCue();

    // The particle effect a breaking piece bursts; none without one.
    platform::GameObject* ArmorDestroyedParticlesPrefab() const {
        return m_armorDestroyedParticlesPrefab.Get();
    }
    void SetArmorDestroyedParticlesPrefab(platform::GameObject* prefab) {
        m_armorDestroyedParticlesPrefab = prefab;
    }

    // The base fields, "m_reviveContextualAction" (the path of a child
    // object carrying the revive point) and "m_armorDestroyedParticlesPrefab"
    // (a template id).
    void Deserialize(platform::JsonReader& reader) override;
    // The base creation, then the state switcher on the same object.
    void Awake() override;
    // The base start, then the particle manager prepares the armour-destroyed
    // effect, so the first break does not build it.
    void Start() override;

private:
    DeathSequence* RunningDeathSequence() const;
    GridEntity* OwnGridEntity() const;
    bool IsLocalPlayerSurvivor() const;
    void UpdateSurvivorHealth();

    platform::Ref<platform::GameObject> m_armorDestroyedParticlesPrefab;
    platform::Ref<GenericContextualActionSource> m_reviveContextualAction;
    platform::Ref<HitFeedbackController> m_hitFeedbackController;
    std::shared_ptr<DamageSequenceParam> m_damageSequenceParam;
    std::string m_reviveContextualActionPath;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    std::shared_ptr<DeathSequenceParam> m_deathSequenceParam;
    platform::Ref<Survivor> m_survivor;
    bool m_killed = false;
    PlayerDeathStates m_state = PlayerDeathStates::Alive;
};

}  // namespace game
