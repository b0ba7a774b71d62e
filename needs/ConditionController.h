// The conditions of one actor (survivor, zombie, animal): the queue of live
// conditions, highest priority first, and the timed immunities that keep a
// type out. Each frame it drops what has run out, lets the first override
// condition take the actor over through its condition sequence, hurts the
// actor every DAMAGE_TICK of game time and, when asked, grants a short fire
// immunity in deep water. In a realtime match a local change goes to the
// match as a condition packet and comes back to every device.
#pragma once

#include <string>
#include <vector>

#include "actors/sequences/SequenceTypes.h"
#include "needs/Condition.h"
#include "needs/ConditionData.h"
#include "needs/NeedsTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/ConditionPacketParameter.h"

namespace game {

class ActorStateSwitcher;
class ActorStatModule;
class BasicDamageTarget;
class DamageTarget;
class GroundRaycaster;
class IConditionSequence;
class Immunities;
class SequencePlayer;
class ServerEntity;

// How a change of conditions is handled; see DecideConditionChange.
struct ConditionChangeRoute {
    bool send = false;          // goes to the match as a packet
    bool applyLocally = false;  // applied on this device now
    bool warnNoPacket = false;  // a match change that could not be sent
};

class ConditionController : public platform::Component {
public:
    static constexpr size_t CAPACITY = 10;
    static constexpr float DAMAGE_TICK = 0.35f;
    static constexpr float CHECK_RAYCASTER_TICK = 0.5f;
    static constexpr float WATER_MIN_DEPTH = 0.15f;
    static constexpr float WATER_IMMUNITY_DURATION = 2.0f;
    // How long the floating label shows.
    static constexpr float LABEL_DELAY = 1.5f;

    ConditionController();
    ~ConditionController() override;

    // A new entry entered the queue / an entry left it; raised synchronously.
    platform::Event<const ConditionData&> ConditionAdded;
    platform::Event<const ConditionData&> ConditionRemoved;
    // The active override condition changed (null: none is active now).
    platform::Event<const ConditionData*> ActiveConditionChanged;

    // Nothing without a request or definition; a probability below 1 is
    // drawn for (nothing when the draw is above it); then as the typed form.
    void AddCondition(const game::Condition& condition, int damageDoerId, bool fromLocalSource);
    // A doer of -1 becomes the actor's own server id when it has one. A
    // local change in a match is sent (mode Add) and applied when it comes
    // back; otherwise the type's definition is queued unless an immunity
    // resists: a type already queued is extended (indefinite: one more
    // lock; timed: the larger time left), not queued twice.
    void AddCondition(ConditionTypes type, float duration, int damageDoerId, bool fromLocalSource);
    // Queued entries of the type leave (locks ignored), then the immunity of
    // the type runs for the larger of its time left and `duration`.
    void AddImmunity(ConditionTypes type, float duration, bool fromLocalSource);
    void RemoveImmunity(ConditionTypes type, bool fromLocalSource);
    // Every entry of the type leaves, or only loses a lock while it has
    // locks and they count; a playing step of the type is cancelled either way.
    void RemoveCondition(ConditionTypes type, bool fromLocalSource, bool ignoreLockCount);
    // Every entry leaves, locks ignored, and the trap effects among the
    // actor's children stop. Timed immunities stay.
    void RemoveAll(bool fromLocalSource);
    bool HasCondition(ConditionTypes type) const;
    // The permanent immunity of the actor's Immunities component.
    bool CheckImmunity(ConditionTypes type) const;
    // The type of the running condition step; None when none runs.
    ConditionTypes GetCurrentCondition() const;
    // Ends the running condition step with Cancel.
    void StopCurrentCondition();

    // The queue, highest priority first (the condition bar reads it).
    const std::vector<ConditionData>& ActiveConditions() const { return m_queue; }
    // The timed immunities, in the order they were granted.
    const std::vector<ConditionData>& Resistances() const { return m_resistances; }
    // The first override entry of the queue as of the last frame; null when none.
    const ConditionData* ActiveCondition() const;
    bool CheckWaterDepth() const { return m_checkWaterDepth; }
    void SetCheckWaterDepth(bool check) { m_checkWaterDepth = check; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    SequencePriorities Priority() const { return m_priority; }
    // The packet parameter last filled for a send.
    const ConditionPacketParameter& SequenceParam() const { return m_sequenceParam; }

    // Local changes in a match go out as packets; a change that cannot be
    // sent (no packet definition or no networked entity) is applied here
    // instead, with a warning, so that it is not lost.
    static ConditionChangeRoute DecideConditionChange(bool fromLocalSource, bool inMatch,
                                                      bool packetFound, bool entityFound);
    // A received condition packet: the target's controller applies it as a
    // remote change. An unknown target, or one without a controller, is
    // logged and changes nothing.
    static void ReceiveConditionPacket(const ConditionPacketParameter& packet);

    void Awake() override;
    // In order: the active condition's own time, the water check, then
    // (after set-up, while the actor lives) the queue refresh, the takeover
    // by the active condition and the damage tick.
    void Update() override;
    void OnDestroy() override;

    // "m_checkWaterDepth".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Setup();
    // True when the change was handed to the match (or must be dropped):
    // the caller applies nothing then.
    bool RouteToMatch(ConditionPacketModes mode, ConditionTypes type, int damageDoerId,
                      float duration, bool fromLocalSource);
    void InternalAdd(const game::Condition& condition, int damageDoerId);
    void Insert(ConditionData entry);
    // The entry leaves (or loses a lock); false when it stayed.
    bool RemoveEntry(size_t index, bool ignoreLockCount);
    void RemoveLocally(ConditionTypes type, bool ignoreLockCount);
    bool IsResisted(ConditionTypes type) const;
    void RefreshQueue();
    void ApplyActiveCondition();
    void DamageTick();
    void CheckWater();
    IConditionSequence* ConditionSequence() const;
    game::DamageTarget* Target() const;
    bool OwnServerId(int& serverId) const;
    void ShowLabel(const ConditionData& entry);

    bool m_checkWaterDepth = false;
    std::vector<ConditionData> m_queue;
    std::vector<ConditionData> m_resistances;
    platform::Ref<ActorStateSwitcher> m_stateSwitcher;
    platform::Ref<SequencePlayer> m_sequencePlayer;
    platform::Ref<ActorStatModule> m_stats;
    // Any damage target: the tick needs only its health and armour.
    platform::Ref<game::DamageTarget> m_damageTarget;
    // The type of the active condition (None: none); an index would not
    // survive removals.
    ConditionTypes m_activeCondition = ConditionTypes::None;
    SequencePriorities m_priority = SequencePriorities::Priority6;
    bool m_isSetup = false;
    bool m_isLocalPlayer = false;
    ConditionPacketParameter m_sequenceParam;
    bool m_warnedNoPacket = false;
    float m_nextTick = 0.0f;
    float m_nextCheck = 0.0f;
    platform::Ref<Immunities> m_immunities;
    platform::Ref<GroundRaycaster> m_groundRaycaster;
};

}  // namespace game
