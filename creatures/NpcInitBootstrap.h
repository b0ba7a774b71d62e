// The initialisation component of every creature's object template: creates
// creatures from their pools (or loads them), sets one up with its level and
// looks, restores it from the saved level state, decides which machine of a
// match simulates it, and gives it back to its pool once no player is near.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/grid/GridCell.h"
#include "core/pools/IPoolInstance.h"
#include "core/timing/Timer.h"
#include "flow/InitBootstrap.h"
#include "items/loot/LootOptions.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "realtime/RTState.h"

namespace platform {
class AssetReference;
class GameObject;
}  // namespace platform

namespace game {

class AIMovementHelper;
class RtNpcMovement;
class BasicDamageTarget;
class GridEntity;
class IVisualAspect;
class NPCBrain;
class ServerEntity;

class NpcInitBootstrap : public InitBootstrap, public IPoolInstance {
public:
    static constexpr float RECYCLE_CHECK_TIME = 1.0f;
    static constexpr float REGISTER_TIME_OUT = 10.0f;
    // The entity record state of an invulnerable creature.
    static constexpr int INVULNERABLE_STATE = 1;
    static constexpr const char* REGISTER_STATE = "Register NPC In Server";
    static constexpr const char* SETUP_STATE = "Setup Alive NPC";

    // What the game-server connection says about the match, for the choice of
    // who simulates the creature.
    struct MatchView {
        bool connectionReady = false;
        RTState state = RTState::None;
        bool isHost = false;
    };

    // Creates the creature of the reference with that local id, or, when the
    // level state says it died with loot, its loot bag instead (the callback
    // then gets the bag's bootstrap). A creature is taken from its pool at
    // once or loaded on a later frame; its callback runs before its set-up
    // starts, so the caller may still change its level, wandering and spawn
    // position. (false, null) when nothing was made: a dead creature without
    // loot, a missing bag item or a failed load.
    static void CreateBasicNpc(const platform::AssetReference& assetReference,
                               std::string_view localId, const platform::Vector3& position,
                               const platform::Quaternion& rotation, bool autoRecycle,
                               InitCallback callback);
    // Places and activates the instance, hands it the local id and the
    // auto-recycle flag, calls the callback and starts the set-up; (false,
    // null) without an instance.
    static void NpcInstanceLoaded(std::string_view localId, const platform::Vector3& position,
                                  const platform::Quaternion& rotation, bool autoRecycle,
                                  const InitCallback& callback, NpcInitBootstrap* instance);

    // The enemy level the setting gives this creature. Settles the modes it
    // cannot use (logged): None becomes UseMissionConfig in the setting, a
    // level configuration's non-fixed setting becomes UseFixedLevel.
    int CalculateDifficultyLevel(SerializableAdaptableLevel& setting);
    // The main local player's equipment level, truncated; 0 without one.
    static int GetPlayersEquipmentLevel();

    // Every machine simulates the creature, except in a realtime match with
    // a ready connection, where only the host does.
    static bool ShouldBeManagedLocally(const MatchView& match);
    // Applies ShouldBeManagedLocally: the entity's flag, and the brain's AI on
    // exactly when managed locally and linked with the server.
    void RefreshEntityIsLocallyManagedState();
    // Full health (not a revive) and invulnerability cleared.
    void RefillHealthAndCheckInvulnerability();
    // Handler of the connection's realtime-state changes.
    void OnRTStateChanged(RTState state, RTState previous);

    // A later call replaces a pending one.
    void DelayedRecycle(float delay);
    void RecycleNow() { InitBootstrapRecycle(false); }

    const std::string& LocalId() const { return m_localId; }
    SerializableAdaptableLevel& AdaptableLevel() { return m_adaptableLevel; }
    void SetAdaptableLevel(const SerializableAdaptableLevel& level) { m_adaptableLevel = level; }
    bool AutoRecycle() const { return m_autoRecycle; }
    void SetAutoRecycle(bool autoRecycle);
    bool AutoInitialize() const { return m_autoInitialize; }
    void SetAutoInitialize(bool autoInitialize) { m_autoInitialize = autoInitialize; }
    const GridCell& OriginalCell() const { return m_originalCell; }

    // IPoolInstance. Free when not locked and either inactive or standing,
    // outside every near zone, in the cell where it was set up (anywhere once
    // dead).
    bool CanBeRecycled() const override;
    float LastUsedTimeStamp() const override { return m_lastUsedTimeStamp; }
    void SetLastUsedTimeStamp(float timeStamp) override { m_lastUsedTimeStamp = timeStamp; }
    int RecycleLock() const override { return m_recycleLock; }
    void SetRecycleLock(int recycleLock) override { m_recycleLock = recycleLock; }
    // The pool does not activate a reused creature: NpcInstanceLoaded does.
    bool AutoActivate() const override { return false; }
    bool UsePool() const override { return m_useForPool; }
    void SetOriginalName(std::string_view originalName) override { m_originalName = originalName; }
    void ResetToOriginalName() override;
    void SetPool(Pool* /*pool*/) override {}
    void InstanceDestroyed() override {}
    platform::GameObject* GetSceneObject() const override { return gameObject(); }
    // Only a recycle of its own: a sweep over the object (recycleAll) leaves it.
    void Recycle(bool recycleAll) override;

    // The base recycle (every other recyclable component of the creature),
    // then no local id, no auto-recycle, no set-up cell, no longer the local
    // player's target, and the object deactivated.
    void InitBootstrapRecycle(bool recycleAllCall) override;

    // "m_autoInitialize", "m_useForPool", "m_adaptableLevel", "m_autoRecycle"
    // (all optional), and the base's fields.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // Subscribes to realtime-state changes and, with m_autoInitialize, starts
    // a set-up that is not already running.
    void Start() override;
    // The auto-recycle check once the set-up has finished, and the count
    // down of a scheduled recycle. With neither to do it leaves the Update
    // loop, and comes back when a set-up finishes, a recycle is scheduled or
    // auto-recycle is set.
    void Update() override;
    void OnDestroy() override;
    // The base's finish, then the per-frame checks are woken.
    void FinishInitBootstrap() override;

protected:
    platform::Routine StartInitRoutine() override;
    // The connection's view of the match; outside a session, no match.
    virtual MatchView CurrentMatchView() const;

private:
    void SubscribeRealtimeState(bool subscribe);
    void InitCustomComponents();
    // Whether Update has anything to do on the next frame.
    bool HasFrameWork() const;
    // Step "Setup Alive NPC": who simulates it, looks and gait from the seed
    // (none without a server id), full health, the custom set-ups, finished.
    void FinishSetup(std::optional<int32_t> seed);

    bool m_autoInitialize = true;
    bool m_useForPool = true;
    SerializableAdaptableLevel m_adaptableLevel;
    Timer m_recycleCheckTimer{RECYCLE_CHECK_TIME};
    std::string m_localId;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<NPCBrain> m_npcBrain;
    // The optional online movement sync, told whether to send and to move
    // by the creature's own path agent.
    platform::Ref<RtNpcMovement> m_realTimeMovement;
    platform::Ref<platform::Component> m_visualAspect;
    GridCell m_originalCell = GridCell::Null();
    bool m_autoRecycle = false;
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Ref<GridEntity> m_gridEntity;
    std::string m_originalName;
    platform::Ref<AIMovementHelper> m_aiMovementHelper;
    float m_lastUsedTimeStamp = 0.0f;
    int m_recycleLock = 0;

    // Per-frame work: switched off after a set-up without auto-recycle, on
    // again whenever auto-recycle is set.
    bool m_checkRecycle = true;
    bool m_rtSubscribed = false;
    // Set up without a local id: simulated here only, never registered.
    bool m_localOnly = false;
    // Seconds to a scheduled recycle; NO_DELAYED_RECYCLE when none is pending.
    static constexpr float NO_DELAYED_RECYCLE = -1.0f;
    float m_delayedRecycleLeft = NO_DELAYED_RECYCLE;
};

}  // namespace game
