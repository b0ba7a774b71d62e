// A zombie thrown at the survivor by a horde event: once set up it knows its
// target at once, runs at a gait seeded by its server id, explodes when
// killed, gives a fixed experience award and no loot, fades its minimap icon
// in and removes itself when it cannot reach the player or falls behind.
#pragma once

#include <cstdint>

#include "core/errors/IRecyclable.h"
#include "creatures/AIWithRootMotionMovementHelper.h"
#include "creatures/NpcInitBootstrapInterfaces.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class GridEntity;
class NPCBrain;
class NpcInitBootstrap;
class NPCDamageTarget;
struct Damage;

class HordeZombie : public platform::Component, public ICustomNpcInit, public IRecyclable {
public:
    static constexpr float MAX_DIST_SQR = 1600.0f;
    static constexpr float MAX_TIME_WITHOUT_COMBAT = 20.0f;
    // Compared with a squared distance.
    static constexpr float ATTACK_DIST = 2.0f;
    static constexpr float MINI_MAP_FADE = 1.25f;
    static constexpr const char* UNABLE_TO_REACH_LOG =
        "Horde zombie unable to reach the player. Removing it!";
    static constexpr const char* TOO_FAR_LOG = "Horde zombie too far from the player. Removing it!";

    ~HordeZombie() override;

    // The registered horde members of the scene; horde events reset it when
    // they start and wait for it to reach 0.
    static int ActiveCount() { return s_activeCount; }
    static void SetActiveCount(int count) { s_activeCount = count; }

    // The end of the creature's set-up: health, explosion, target, gait,
    // award, timers and registration (at most once until unregistered).
    void Init() override;
    // Unregisters; the minimap tint becomes (1, 1, 1, 0).
    void Recycle(bool recycleAll) override;

    // The same server id gives the same gait on every machine; the shared
    // random stream is left as it was.
    ZombieMovementSpeeds GetRandomSpeed() const;
    static ZombieMovementSpeeds SpeedForSeed(int32_t seed, ZombieMovementSpeeds minSpeed,
                                             ZombieMovementSpeeds maxSpeed);
    // The bootstrap recycles the creature after `delay`; unregistered at once.
    void DelayedRecycle(float delay);
    void OnKilled(const Damage& damage);
    void Unregister();
    // Removal checks of a registered member; on a guest of a match, none.
    void SafetyChecks();
    void UpdateFade();

    bool IsRegistered() const { return m_isRegistered; }
    float NoCombatTimer() const { return m_noCombatTimer; }
    float Fade() const { return m_fade; }
    int MaxHealth() const { return m_maxHealth; }
    int Xp() const { return m_xp; }
    // Squared reach distance to a target: the horizontal part plus the part
    // of the height difference above 0.35 m.
    static float ReachDistanceSqr(const platform::Vector3& from, const platform::Vector3& to);

    // Fields, all optional: "m_maxHealth", "m_xp", "m_minSpeed", "m_maxSpeed"
    // (speed names).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Whether this machine may remove members (offline, or the match's host).
    virtual bool ManagesHorde() const;

private:
    void Register();
    void Leave();

    static inline int s_activeCount = 0;

    int m_maxHealth = 20;
    int m_xp = 10;
    ZombieMovementSpeeds m_minSpeed = ZombieMovementSpeeds::WalkFast;
    ZombieMovementSpeeds m_maxSpeed = ZombieMovementSpeeds::Run;
    bool m_isRegistered = false;
    float m_safetyCheckTimer = 1.0f;
    float m_sumTimer = 0.0f;
    float m_noCombatTimer = MAX_TIME_WITHOUT_COMBAT;
    platform::Vector3 m_lastPosition;
    float m_fade = 0.0f;
    platform::Ref<NPCBrain> m_brain;
    platform::Ref<GridEntity> m_gridEntity;
    platform::Ref<NPCDamageTarget> m_damageTarget;
    platform::Ref<NpcInitBootstrap> m_bootstrap;
};

}  // namespace game
