#include "creatures/HordeZombie.h"

#include <algorithm>
#include <cmath>

#include "combat/DeathController.h"
#include "combat/HealthComponent.h"
#include "combat/NPCDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(HordeZombie);

REGISTER_RUN_STATE_RESET([] { HordeZombie::SetActiveCount(0); });

HordeZombie::~HordeZombie() {
    Leave();
}

void HordeZombie::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_maxHealth", m_maxHealth);
    reader.Optional("m_xp", m_xp);
    reader.OptionalEnum("m_minSpeed", m_minSpeed, ZombieMovementSpeedNames());
    reader.OptionalEnum("m_maxSpeed", m_maxSpeed, ZombieMovementSpeedNames());
}

void HordeZombie::Awake() {
    m_brain = gameObject()->GetComponent<NPCBrain>();
    m_gridEntity = gameObject()->GetComponent<GridEntity>();
    m_damageTarget = gameObject()->GetComponent<NPCDamageTarget>();
    m_bootstrap = gameObject()->GetComponent<NpcInitBootstrap>();
}

void HordeZombie::Init() {
    if (auto* health = gameObject()->GetComponent<HealthComponent>())
        health->Initialize(m_maxHealth);
    if (auto* death = gameObject()->GetComponent<DeathController>())
        death->SetForceExplode(true);
    if (NPCBrain* brain = m_brain.Get())
        brain->ActivateHordeZombie();
    if (auto* gait = gameObject()->GetComponent<AIWithRootMotionMovementHelper>())
        gait->ForceSpeed(GetRandomSpeed());
    if (NPCDamageTarget* target = m_damageTarget.Get()) {
        target->SetForceNoLoot(true);
        target->SetOverrideXP(true);
        target->SetFixedXP(m_xp);
    }
    m_safetyCheckTimer = platform::Random::Range(0.75f, 1.25f);
    m_noCombatTimer = MAX_TIME_WITHOUT_COMBAT;
    m_lastPosition = transform()->position();
    m_sumTimer = 0.0f;
    m_fade = 0.0f;
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetHasTint(true);
    UpdateFade();
    Register();
}

void HordeZombie::Register() {
    if (m_isRegistered)
        return;
    if (NPCDamageTarget* target = m_damageTarget.Get())
        target->KilledEvent.Subscribe(this, &HordeZombie::OnKilled);
    m_isRegistered = true;
    ++s_activeCount;
}

void HordeZombie::Unregister() {
    if (!m_isRegistered)
        return;
    if (NPCDamageTarget* target = m_damageTarget.Get())
        target->KilledEvent.Unsubscribe(this, &HordeZombie::OnKilled);
    m_isRegistered = false;
    --s_activeCount;
}

void HordeZombie::Leave() {
    if (!m_isRegistered)
        return;
    Unregister();
}

void HordeZombie::Recycle(bool /*recycleAll*/) {
    Leave();
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetTint(platform::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void HordeZombie::OnDestroy() {
    Leave();
}

ZombieMovementSpeeds HordeZombie::SpeedForSeed(int32_t seed, ZombieMovementSpeeds minSpeed,
                                               ZombieMovementSpeeds maxSpeed) {
    const platform::Random::State saved = platform::Random::state();
    platform::Random::InitState(seed);
    const int low = static_cast<int>(minSpeed);
    const int high = std::max(low, static_cast<int>(maxSpeed));
    // The integer range excludes its top: +1 keeps the fastest gait drawable.
    const int drawn = platform::Random::Range(low, high + 1);
    platform::Random::SetState(saved);
    return static_cast<ZombieMovementSpeeds>(drawn);
}

ZombieMovementSpeeds HordeZombie::GetRandomSpeed() const {
    int serverId = 0;
    if (const auto* entity = gameObject()->GetComponent<ServerEntity>())
        entity->TryToGetServerId(serverId);
    return SpeedForSeed(serverId, m_minSpeed, m_maxSpeed);
}

void HordeZombie::DelayedRecycle(float delay) {
    Unregister();
    if (NpcInitBootstrap* bootstrap = m_bootstrap.Get())
        bootstrap->DelayedRecycle(delay);
}

void HordeZombie::OnKilled(const Damage& /*damage*/) {
    DelayedRecycle(3.0f);
}

void HordeZombie::Update() {
    SafetyChecks();
    UpdateFade();
}

bool HordeZombie::ManagesHorde() const {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return true;
    return NpcInitBootstrap::ShouldBeManagedLocally(
        {NakamaSessionManager::IsReady(), session->GetRTState(), session->IsHost()});
}

float HordeZombie::ReachDistanceSqr(const platform::Vector3& from, const platform::Vector3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float above = std::max(std::abs(to.y - from.y) - 0.35f, 0.0f);
    return dx * dx + dz * dz + above * above;
}

void HordeZombie::SafetyChecks() {
    if (!ManagesHorde())
        return;
    const float delta = platform::Time::deltaTime();
    m_sumTimer += delta;
    if (m_safetyCheckTimer > 0.0f) {
        m_safetyCheckTimer -= delta;
        return;
    }
    if (!m_isRegistered)
        return;
    const platform::Vector3 position = transform()->position();
    // A frame without time says nothing about the speed.
    if (delta > 0.0f && (position - m_lastPosition).magnitude() / delta < 0.001f)
        m_noCombatTimer -= m_sumTimer;
    m_lastPosition = position;

    const BasicDamageTarget* target =
        m_brain.Get() != nullptr ? m_brain.Get()->CurrentDamageTarget() : nullptr;
    // Only a removal ends the check early: otherwise the timer is rewound
    // below, so the time is never counted twice.
    bool hasReference = target != nullptr;
    platform::Vector3 reference;
    if (target == nullptr) {
        m_noCombatTimer -= m_sumTimer;
        if (m_noCombatTimer <= 0.0f) {
            platform::Debug::Log(UNABLE_TO_REACH_LOG);
            DelayedRecycle(0.0f);
            return;
        }
        const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        const Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
        if (survivor != nullptr) {
            reference = survivor->transform()->position();
            hasReference = true;
        }
    } else {
        reference = target->transform()->position();
        if (ReachDistanceSqr(position, reference) <= ATTACK_DIST) {
            m_noCombatTimer = MAX_TIME_WITHOUT_COMBAT;
        } else {
            m_noCombatTimer -= m_sumTimer / 2.0f;
            if (m_noCombatTimer <= 0.0f) {
                platform::Debug::Log(UNABLE_TO_REACH_LOG);
                DelayedRecycle(0.0f);
                return;
            }
        }
    }
    if (hasReference) {
        const float dx = reference.x - position.x;
        const float dy = (reference.y - position.y) * 3.0f;
        const float dz = reference.z - position.z;
        if (dx * dx + dy * dy + dz * dz > MAX_DIST_SQR) {
            platform::Debug::Log(TOO_FAR_LOG);
            DelayedRecycle(0.0f);
            return;
        }
    }
    m_safetyCheckTimer = platform::Random::Range(0.35f, 0.75f);
    m_sumTimer = 0.0f;
}

void HordeZombie::UpdateFade() {
    if (m_fade >= 1.0f)
        return;
    m_fade = std::clamp(m_fade + platform::Time::unscaledDeltaTime() / MINI_MAP_FADE, 0.0f, 1.0f);
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetTint(platform::Color(1.0f, 1.0f, 1.0f, m_fade));
}

}  // namespace game
