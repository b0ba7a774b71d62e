/*
 * Decides what a hit does to an object with health: armor and stats reduce the raw damage, then
 * ApplyDamageFinal_ shows it, takes the health, raises the kill, slows the target and sends the
 * damage packet. The health value lives in a separate component, which Initialize adds when it is
 * absent. Initialize has to run before the target can count as dead, and Recycle undoes that so a
 * pooled object can start over. In a match, revives and invulnerability also depend on which
 * device manages the entity.
 */
#include "combat/BasicDamageTarget.h"

#include <algorithm>
#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageCalculator.h"
#include "combat/DamageManager.h"
#include "combat/DeathController.h"
#include "combat/FXHitLibrary.h"
#include "combat/HealthComponent.h"
#include "core/pools/Prefabs.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/AutoTargetSelector.h"
#include "player/StoppingPowerController.h"
#include "player/SurvivorUtils.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(BasicDamageTarget);

namespace {
constexpr platform::Color DAMAGE_LABEL_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color CRITIC_LABEL_COLOR{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// The received-damage stat of a damage type; None for types without one.
ActorStatTypes ReceivedDamageStat(DamageTypes damageType) {
    switch (damageType) {
        case DamageTypes::Melee:
            return ActorStatTypes::ReceivedDamageMultiplierMelee;
        case DamageTypes::Bullet:
            return ActorStatTypes::ReceivedDamageMultiplierBullet;
        case DamageTypes::Explosion:
            return ActorStatTypes::ReceivedDamageMultiplierExplosion;
        case DamageTypes::Fire:
            return ActorStatTypes::ReceivedDamageMultiplierFire;
        default:
            return ActorStatTypes::None;
    }
}
}  // namespace

BasicDamageTarget::BasicDamageTarget() = default;

BasicDamageTarget::~BasicDamageTarget() = default;

void BasicDamageTarget::Deserialize(platform::JsonReader& reader) {
    DamageTarget::Deserialize(reader);
    reader.Optional("m_damageLabelPrefab", m_damageLabelPrefab);
    reader.Optional("m_damageCenterOffset", m_damageCenterOffset);
    m_damageCue.Deserialize(reader, "m_damageCue");
    m_killCue.Deserialize(reader, "m_killCue");
    reader.Optional("m_invulnerable", m_invulnerable);
    reader.Optional("m_ignoreDamageHealthThreshold", m_ignoreDamageHealthThreshold);
}

void BasicDamageTarget::Awake() {
    DamageTarget::Awake();
    CacheComponents();
}

// Anything not found here stays empty and is looked up again by its getter on first use.
void BasicDamageTarget::CacheComponents() {
    m_healthComponent = GetComponent<game::HealthComponent>();
    m_actorStatModule = GetComponent<game::ActorStatModule>();
    m_stoppingPowerController = GetComponent<StoppingPowerController>();
}

game::HealthComponent* BasicDamageTarget::HealthComponent() const {
    // Objects made in code may add the holder after the target.
    if (!m_healthComponent)
        m_healthComponent = GetComponent<game::HealthComponent>();
    return m_healthComponent.Get();
}

// Repeats the lookup while the reference is empty, so a stat module added later is still found. A
// null result means the target has no stats, and callers then work with neutral values.
game::ActorStatModule* BasicDamageTarget::GetActorStatModule() const {
    if (!m_actorStatModule)
        m_actorStatModule = GetComponent<game::ActorStatModule>();
    return m_actorStatModule.Get();
}

StoppingPowerController* BasicDamageTarget::GetStoppingPowerController() const {
    if (!m_stoppingPowerController)
        m_stoppingPowerController = GetComponent<StoppingPowerController>();
    return m_stoppingPowerController.Get();
}

void BasicDamageTarget::SetCriticalDamageTransform(platform::Transform* transform) {
    m_criticalDamageTransform = transform;
}

// A second call does nothing until Recycle clears the initialized flag, so the maximum health of a
// living target is not reset by accident.
void BasicDamageTarget::Initialize(float maxHealth) {
    if (Initialized())
        return;
    DamageTarget::Initialize(maxHealth);
    game::HealthComponent* health = HealthComponent();
    if (health == nullptr) {
        health = gameObject()->AddComponent<game::HealthComponent>();
        m_healthComponent = health;
    }
    // The cast drops the fraction: a maxHealth of 120.7 becomes 120.
    health->ModifyMaxHealth(static_cast<int32_t>(maxHealth), true);
}

void BasicDamageTarget::Recycle(bool recycleAll) {
    DamageTarget::Recycle(recycleAll);
    // Lets the next Initialize take effect. Until then IsDead reports false, whatever health the
    // last use left behind.
    SetInitialized(false);
    m_invulnerable = false;
    m_skipFX = false;
    m_skipLabel = false;
    m_isExecution = false;
    m_dontSendDamageToServer = false;
    // Attack ids recorded during this use must not carry over to the next one.
    m_attackIdsRegister.clear();
}

bool BasicDamageTarget::IsDead() const {
    // A health below 0.01 is a kill, so it counts as dead too: otherwise a
    // target left at 0.005 would be killed again by the next hit.
    return Initialized() && (GetHealthProgress() <= 0.0f || std::fabs(GetHealth()) < 0.01f);
}

// Runs the listeners added in code before the configured events, and flags the save as changed
// last. ApplyDamageFinal_ calls it while the health is already near zero, so a listener that asks
// IsDead gets true.
void BasicDamageTarget::Kill(const Damage& damage) {
    KilledEvent.Invoke(damage);
    m_eventsWhenKilled.Invoke();
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SetAnythingChanged(true);
}

platform::Vector3 BasicDamageTarget::GetDamageCenter() const {
    return transform()->position() + m_damageCenterOffset;
}

// False with a null transform when none was set or the one set is gone.
bool BasicDamageTarget::GetCriticalZone(platform::Transform*& criticalTransform) const {
    criticalTransform = m_criticalDamageTransform.Get();
    return criticalTransform != nullptr;
}

float BasicDamageTarget::GetHealth() const {
    const game::HealthComponent* health = HealthComponent();
    // Without a health component this gives 0, so an initialized target would count as dead;
    // Initialize avoids that by adding one.
    return health != nullptr ? health->GetCurrentHealth() : 0.0f;
}

float BasicDamageTarget::GetMaxHealth() const {
    const game::HealthComponent* health = HealthComponent();
    // The fallback is 1 and not 0, so a ratio taken against it stays defined.
    return health != nullptr ? static_cast<float>(health->MaxHealth()) : 1.0f;
}

void BasicDamageTarget::OverrideHealth(float newHealth, bool clampToMaxHealth) {
    // ModifyHealth takes a change, not a target value: going from 80 to 30 passes -50. Without a
    // health component the call has no effect.
    if (game::HealthComponent* health = HealthComponent())
        health->ModifyHealth(newHealth - health->GetCurrentHealth(), true, clampToMaxHealth);
}

// Splits the damage into a piercing share, which passes untouched, and a rest, which is scaled by
// the received-damage stat and by the armor factor. A missing stat module, stat, manager or
// calculator leaves its part neutral (armor 0, multiplier 1, factor 1).
float BasicDamageTarget::GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes damageType,
                                                         float normalizedArmorPiercing) const {
    const game::ActorStatModule* stats = GetActorStatModule();
    float armor = 0.0f;
    float multiplier = 1.0f;
    if (stats != nullptr) {
        if (const ActorStat* armorStat = stats->GetActorStat(ActorStatTypes::Armor, false))
            armor = armorStat->TotalValue();
        const ActorStatTypes received = ReceivedDamageStat(damageType);
        if (received != ActorStatTypes::None) {
            if (const ActorStat* stat = stats->GetActorStat(received, false))
                multiplier = stat->TotalValue();
        }
    }
    // Armor and piercing do not apply to these two types. They have no received-damage stat
    // either, so the multiplier is still 1 and the raw damage comes back whole.
    if (damageType == DamageTypes::Poison || damageType == DamageTypes::Vital)
        return multiplier * rawDamage;
    // Above 1 the rest would turn negative and cut the damage: with 1.5 and 100 raw damage it
    // would be -50.
    const float p = std::clamp(normalizedArmorPiercing, 0.0f, 1.0f);
    float factor = 1.0f;
    const DamageManager* manager = DamageManager::Instance();
    if (const DamageCalculator* calculator =
            manager != nullptr ? manager->GetDamageCalculator() : nullptr)
        factor = calculator->GetDamageReductionByArmor(rawDamage, armor, p);
    // With 100 raw damage, piercing 0.25, multiplier 0.8 and factor 0.5, the piercing share is 25
    // and the rest 0.8 * 75 * 0.5 = 30, which makes 55.
    return p * rawDamage + multiplier * (rawDamage - p * rawDamage) * factor;
}

// The flags switch the separate effects on their own, so a caller can show a hit without taking
// health, or take health without sending a packet. The result tells whether the hit got past
// invulnerability, not whether health was lost; a target that is not ready or already dead gives
// false.
bool BasicDamageTarget::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                          bool affectMovement, bool sendPacketToServer,
                                          bool skipInvulnerability) {
    damage.Seal();
    // Refusing dead targets here is what keeps Kill from running again on each later hit.
    if (!ReadyToReceiveDamage() || IsDead())
        return false;
    const bool invulnerable = m_invulnerable && !skipInvulnerability;
    const float amount = damage.DamageReducedByArmor();

    if (showFx) {
        // Returning early loses nothing: the health, cue, movement and packet steps below all
        // require a target that is not invulnerable.
        if (invulnerable && m_skipFX) {
            if (!m_skipLabel)
                ShowLabel(VantorLocalization::Get(INVULNERABLE_KEY), INVULNERABLE_LABEL_COLOR,
                          1.0f);
            return false;
        }
        if (amount < 1.0f) {
            // Hits below 1 would print as 0 or overstate themselves, so they are summed until a
            // whole point can be shown. Three hits of 0.4 reach 1.2: a label of 1 appears and 0.2
            // is carried on. Only the label is delayed; the health below loses the exact amount
            // each time.
            m_fractionalDamage += amount;
            if (m_fractionalDamage > 1.0f) {
                m_fractionalDamage -= 1.0f;
                DamageLabel(1.0f);
            }
        } else {
            DamageLabel(damage);
        }
        // Stays null when the doer's id is not known; the effect then plays with group None and
        // the melee check further down is skipped.
        ServerEntity* doerEntity = nullptr;
        DamageGroups doerGroup = DamageGroups::None;
        if (ServerEntities::GetEntityByServerId(damage.DamageDoerId(), doerEntity)) {
            if (const DamageTarget* doerTarget = doerEntity->GetComponent<DamageTarget>())
                doerGroup = doerTarget->DamageGroup();
        }
        if (FXHitLibrary* library = FXHitLibrary::Instance()) {
            library->PlayFX(gameObject(), damage.FXHitType(), damage.FXHitIntensity(),
                            damage.FXMaterial(), FXMaterial(), damage.HitPoint(),
                            damage.Direction(), doerGroup);
        }
        // A melee hit run on this device (the local survivor's blow, or a
        // creature this device runs striking the survivor) shows this target.
        if (damage.DamageType() == DamageTypes::Melee && doerEntity != nullptr &&
            doerEntity->IsManagedLocally())
            AutoTargetSelector::SetPriorityTarget(this, true);
    }

    if (removeHealth && !invulnerable) {
        if (game::HealthComponent* health = HealthComponent()) {
            health->DoDamage(amount);
            // A positive threshold acts as a floor under the health. With a maximum of 200 and a
            // threshold of 0.25, a hit that leaves 40 (0.2) is followed by a change of +10, back
            // to 50. This must come before the kill test, which would otherwise see the health
            // from before the correction.
            if (m_ignoreDamageHealthThreshold > 0.0f &&
                GetHealthProgress() <= m_ignoreDamageHealthThreshold) {
                const float floor = std::nearbyint(m_ignoreDamageHealthThreshold *
                                                   static_cast<float>(health->MaxHealth()));
                health->ModifyHealth(floor - health->GetCurrentHealth(), true, true);
            }
            // Uses the same 0.01 limit as IsDead, so a hit that kills also makes the target count
            // as dead.
            if (std::fabs(health->GetCurrentHealth()) < 0.01f) {
                Kill(damage);
                if (m_killCue.GetAudioCueSO() != nullptr)
                    m_killCue.PlaySound(transform()->position(), DamageGroups::None,
                                        HearingIntensities::None);
            }
        }
        // Comes after Kill, so listeners hear of the death first and the last argument is already
        // true for a killing hit.
        if (!DamageApplied.Empty())
            DamageApplied.Invoke(*this, damage, IsDead());
    }

    // The hurt cue is for survivors only; a killing hit has the kill cue instead.
    if (!invulnerable && showFx && !m_skipFX && !IsDead() &&
        damage.FXHitType() != FXHitTypes::NoEffects && m_damageCue.GetAudioCueSO() != nullptr)
        m_damageCue.PlaySound(transform()->position(), DamageGroups::None,
                              HearingIntensities::None);

    if (!invulnerable && affectMovement && !IsDead()) {
        if (StoppingPowerController* stopping = GetStoppingPowerController())
            stopping->IncreaseStoppingForce(damage.StoppingPowerQuantity());
    }

    // There is no test for death here, so the killing hit is sent as well.
    if (!invulnerable && !m_dontSendDamageToServer && sendPacketToServer) {
        // One parameter object is reused for each packet, so it is cleared before the new hit is
        // written into it.
        m_damagePacketParamater.Recycle();
        m_damagePacketParamater.SetData(damage);
        if (auto* packet =
                RTPacketManager::GetRTPacketOf<EntityDamagePacketSO>(RTOpCodes::Damage)) {
            packet->Send(m_damagePacketParamater);
        } else {
            platform::Debug::LogError("[ERROR] Damage Packet not found in: " +
                                      gameObject()->name());
        }
    }
    return skipInvulnerability || !m_invulnerable;
}

// True only for an action started on this device during a match. A revive that arrives from
// elsewhere passes false and is carried out directly, which keeps it from being sent out again.
bool BasicDamageTarget::SendAsPacket(bool fromLocalSource) {
    if (!fromLocalSource)
        return false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session != nullptr && session->GetRTState() == RTState::InMatch;
}

// Has two ways through: a local request in a match only sends a packet, and any other call
// performs the revive here. A living target is left alone in both.
void BasicDamageTarget::Revive(bool fromLocalSource) {
    if (!IsDead())
        return;
    if (SendAsPacket(fromLocalSource)) {
        // The revive comes back through the packet; nothing else happens here.
        if (const ServerEntity* entity = GetServerEntity()) {
            // The id keeps this value if the entity cannot supply one.
            int serverId = -1;
            entity->TryToGetServerId(serverId);
            // Without the packet the request is skipped.
            if (auto* packet = RTPacketManager::GetRTPacketOf<RevivePacketSO>(RTOpCodes::Healing)) {
                m_reviveParam.SetData(serverId);
                packet->Send(m_reviveParam);
            }
        }
        return;
    }
    // Only the device that manages the entity sets the health, to the HEALTH_WHEN_REVIVED share of
    // the maximum. The DeathController part below runs regardless of who manages it.
    const ServerEntity* entity = GetServerEntity();
    if (entity != nullptr && entity->IsManagedLocally())
        SurvivorUtils::OnlineOverrideHealth(*this, HEALTH_WHEN_REVIVED * GetMaxHealth(), true);
    if (DeathController* death = GetComponent<DeathController>())
        death->Revive();
}

void BasicDamageTarget::RefillHealth() {
    SurvivorUtils::OnlineOverrideHealth(*this, GetMaxHealth(), false);
}

// In a match only the managing device changes the flag, and it reports the change on the entity;
// on other devices the call leaves the flag as it was. Outside a match it is set directly.
void BasicDamageTarget::SetAsInvulnerable(bool invulnerable, bool skipFX, bool skipLabel) {
    ServerEntity* entity = GetServerEntity();
    if (InMatch()) {
        if (entity != nullptr && entity->IsManagedLocally()) {
            m_invulnerable = invulnerable;
            entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
        }
    } else {
        m_invulnerable = invulnerable;
    }
    // Both skips hold only together with invulnerability, so switching it off clears them whatever
    // the caller passed.
    m_skipFX = invulnerable && skipFX;
    m_skipLabel = invulnerable && skipLabel;
}

void BasicDamageTarget::SetAsInvulnerableFromUnityEvent(bool invulnerable) {
    // With these settings a hit that is shown brings up the invulnerable label but no damage
    // number, impact effect or cue.
    SetAsInvulnerable(invulnerable, true, false);
}

void BasicDamageTarget::ShowLabel(const std::string& text, const platform::Color& color,
                                  float delay) {
    // Labels are optional: without a prefab name or a UI manager nothing is shown, and the damage
    // itself is unaffected.
    if (m_damageLabelPrefab.empty() || !FloatingUIManager::IsAvailable())
        return;
    auto* label =
        FloatingUIManager::Instance()->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
            Prefabs::Get(m_damageLabelPrefab), transform(), true);
    if (label == nullptr)
        return;
    if (FloatingUI* floating = label->FloatingUI()) {
        // The scatter keeps labels of quick hits from covering each other exactly; the height ends
        // up between 2.2 and 2.8.
        floating->SetOffset(platform::Vector3(platform::Random::Range(-0.3f, 0.3f),
                                              2.5f + platform::Random::Range(-0.3f, 0.3f),
                                              platform::Random::Range(-0.1f, 0.1f)));
    }
    label->SetText(text, color, "", false);
    label->Recycle(delay);
}

void BasicDamageTarget::DamageLabel(float amount) {
    ShowLabel(platform::Format("{0:F0}", amount), DAMAGE_LABEL_COLOR, 1.0f);
}

// Shows the amount after armor, the same value that is taken from the health, with critical hits
// in their own color.
void BasicDamageTarget::DamageLabel(const Damage& damage) {
    ShowLabel(platform::Format("{0:F0}", damage.DamageReducedByArmor()),
              damage.IsCritic() ? CRITIC_LABEL_COLOR : DAMAGE_LABEL_COLOR, 1.0f);
}

}  // namespace game
