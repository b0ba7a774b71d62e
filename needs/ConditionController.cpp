/*
 * Keeps an actor's conditions in a priority queue and its timed immunities in a second list, and
 * turns them into stat modifiers, icons, a played sequence and periodic damage. Public changes
 * first pass through RouteToMatch: in an online match they are sent as a packet and applied when
 * ReceiveConditionPacket gets them back, otherwise they are applied at once. Each frame Update
 * advances times, drops finished entries, picks the active condition, brings the condition
 * sequence into line with it and deals damage. Setup must run before the queue is worked on, so
 * the paths that apply a change call it themselves.
 */
#include "needs/ConditionController.h"

#include <algorithm>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/PlayerUI.h"
#include "camera_hud/SurvivorInfoUI.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/DamageTarget.h"
#include "combat/ITrapEffect.h"
#include "combat/PartialDamage.h"
#include "needs/ConditionsUI.h"
#include "needs/IConditionSequence.h"
#include "needs/Immunities.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "presentation/world/GroundRaycaster.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(ConditionController);

namespace {

constexpr platform::Color LABEL_COLOR{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// The survivor panel's condition list, for the local player's controller
// only; null elsewhere or without a HUD.
ConditionsUI* HudConditions(bool isLocalPlayer) {
    if (!isLocalPlayer)
        return nullptr;
    PlayerUI* hud = PlayerUI::Instance();
    SurvivorInfoUI* panel = hud != nullptr ? hud->SurvivorInfo() : nullptr;
    return panel != nullptr ? panel->Conditions() : nullptr;
}

// The immunities that match leave, each with its HUD icon.
template <class Pred>
void RemoveImmunities(std::vector<ConditionData>& immunities, bool isLocalPlayer, Pred matches) {
    ConditionsUI* icons = HudConditions(isLocalPlayer);
    for (auto it = immunities.begin(); it != immunities.end();) {
        if (!matches(*it)) {
            ++it;
            continue;
        }
        // The icon is removed while the entry still exists, because its address is passed on;
        // erasing afterwards would otherwise leave that pointer referring to another entry or to
        // none.
        if (icons != nullptr)
            icons->RemoveIcon(&*it, true);
        it = immunities.erase(it);
    }
}

}  // namespace

// The reservation only spares early reallocations. Nothing in the insert paths limits either list
// to this capacity.
ConditionController::ConditionController() {
    m_queue.reserve(CAPACITY);
    m_resistances.reserve(CAPACITY);
}

ConditionController::~ConditionController() = default;

void ConditionController::Awake() {
    // The probe is fetched here rather than left to Setup because Update checks the water even
    // before Setup has run.
    m_groundRaycaster = GetComponent<GroundRaycaster>();
    m_nextCheck = platform::Time::time() + CHECK_RAYCASTER_TICK;
}

void ConditionController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_checkWaterDepth", m_checkWaterDepth);
}

void ConditionController::Setup() {
    // Setup runs lazily, on the first change applied to this controller, and later calls do
    // nothing. Until then Update stops after the timers and the water check.
    if (m_isSetup)
        return;
    m_isSetup = true;
    m_stateSwitcher = GetComponent<ActorStateSwitcher>();
    m_sequencePlayer = GetComponent<SequencePlayer>();
    m_stats = GetComponent<ActorStatModule>();
    m_damageTarget = GetComponent<game::DamageTarget>();
    m_immunities = GetComponent<Immunities>();
    if (m_groundRaycaster.Get() == nullptr)
        m_groundRaycaster = GetComponent<GroundRaycaster>();
    const Survivor* survivor = GetComponent<Survivor>();
    // This stays at its earlier value until Setup has run, and it decides whether the HUD is
    // touched, so Setup has to precede any icon call.
    m_isLocalPlayer = survivor != nullptr && survivor->IsLocalPlayer();
    if (const SequencePlayer* player = m_sequencePlayer.Get()) {
        for (const auto& sequence : player->Sequences()) {
            if (const BaseSequence* s = sequence.Get();
                s != nullptr && s->SequenceType() == SequenceTypes::Condition) {
                // The first condition sequence wins, the same one that ConditionSequence finds.
                // Its priority is later weighed against the running sequence in
                // ApplyActiveCondition.
                m_priority = s->SequencePriority();
                break;
            }
        }
    }
}

game::DamageTarget* ConditionController::Target() const {
    return m_damageTarget.Get();
}

// Searched anew on each call instead of being cached. The result is also null when the first
// condition-type sequence does not implement the interface, so callers check it.
IConditionSequence* ConditionController::ConditionSequence() const {
    const SequencePlayer* player = m_sequencePlayer.Get();
    if (player == nullptr)
        return nullptr;
    for (const auto& sequence : player->Sequences()) {
        BaseSequence* s = sequence.Get();
        if (s != nullptr && s->SequenceType() == SequenceTypes::Condition)
            return dynamic_cast<IConditionSequence*>(s);
    }
    return nullptr;
}

// This is what the sequence is playing now, while m_activeCondition is what the queue wants
// played. Update compares the two to find out whether a switch is due.
ConditionTypes ConditionController::GetCurrentCondition() const {
    const IConditionSequence* sequence = ConditionSequence();
    return sequence != nullptr ? sequence->CurrentConditionType() : ConditionTypes::None;
}

void ConditionController::StopCurrentCondition() {
    if (IConditionSequence* sequence = ConditionSequence())
        sequence->CancelCurrentStep();
}

bool ConditionController::OwnServerId(int& serverId) const {
    const ServerEntity* entity = GetComponent<ServerEntity>();
    return entity != nullptr && entity->TryToGetServerId(serverId);
}

// Sends only if the change is local, a match is running, and both packet and entity exist. With
// the packet missing, for instance, (true, true, false, true) gives a local change plus a warning;
// outside a match the change is local without a warning.
ConditionChangeRoute ConditionController::DecideConditionChange(bool fromLocalSource, bool inMatch,
                                                                bool packetFound,
                                                                bool entityFound) {
    ConditionChangeRoute route;
    if (!fromLocalSource || !inMatch) {
        route.applyLocally = true;
    } else if (packetFound && entityFound) {
        route.send = true;
    } else {
        route.applyLocally = true;
        route.warnNoPacket = true;
    }
    return route;
}

// True means the change has gone to the match and the caller must stop; false means the caller has
// to apply it itself. Applying it after true would make it count twice on this device, once now
// and once on delivery.
bool ConditionController::RouteToMatch(ConditionPacketModes mode, ConditionTypes type,
                                       int damageDoerId, float duration, bool fromLocalSource) {
    // Changes that arrive from the match come in with fromLocalSource false and leave here, which
    // keeps a received packet from being sent again.
    if (!fromLocalSource || !NakamaSessionManager::IsOnlineMatch())
        return false;
    int serverId = -1;
    const bool entityFound = OwnServerId(serverId);
    ConditionPacketSO* packet =
        RTPacketManager::GetRTPacketOf<ConditionPacketSO>(RTOpCodes::Condition);
    const ConditionChangeRoute route =
        DecideConditionChange(fromLocalSource, true, packet != nullptr, entityFound);
    if (route.send) {
        // The duration travels as an absolute end time, so transit time is deducted on arrival: 10
        // s sent and received 0.4 s later leaves 9.6 s. Removal modes pass a duration of 0.
        m_sequenceParam.SetData(
            type, mode, damageDoerId, serverId,
            NakamaSessionManager::UtcNow().AddSeconds(static_cast<double>(duration)));
        // The match delivers it to every participant, this device included,
        // which applies it then.
        packet->Send(m_sequenceParam);
        return true;
    }
    // One warning per controller is enough, as a missing packet or entity would otherwise be
    // logged on each change.
    if (route.warnNoPacket && !m_warnedNoPacket) {
        m_warnedNoPacket = true;
        platform::Debug::LogWarning(std::string("[WARNING] Condition change of ") +
                                    gameObject()->name() +
                                    (entityFound ? " could not be sent: no condition packet"
                                                 : " could not be sent: no networked entity") +
                                    "; applied on this device only");
    }
    return !route.applyLocally;
}

void ConditionController::AddCondition(const game::Condition& condition, int damageDoerId,
                                       bool fromLocalSource) {
    if (condition.m_conditionSO == nullptr)
        return;
    // The chance is rolled before routing, because the packet carries only type and time. The
    // devices then share one outcome instead of rolling separately. With a probability of 0.3, a
    // roll of 0.25 goes on and 0.7 is dropped.
    if (condition.m_probability < 1.0f && platform::Random::value() > condition.m_probability)
        return;
    AddCondition(condition.ConditionType(), condition.m_activeTime, damageDoerId, fromLocalSource);
}

void ConditionController::AddCondition(ConditionTypes type, float duration, int damageDoerId,
                                       bool fromLocalSource) {
    // A doer of -1 stands for none given and is replaced by this actor's own server id. Without a
    // networked entity it remains -1.
    if (damageDoerId == -1)
        OwnServerId(damageDoerId);
    if (RouteToMatch(ConditionPacketModes::Add, type, damageDoerId, duration, fromLocalSource))
        return;
    // The request is rebuilt from its type, so it has the default probability of 1 and is not
    // rolled again in InternalAdd. If no definition is found for the type, InternalAdd ignores it.
    InternalAdd(game::Condition(type, duration), damageDoerId);
}

void ConditionController::InternalAdd(const game::Condition& condition, int damageDoerId) {
    if (condition.m_conditionSO == nullptr)
        return;
    Setup();
    if (condition.m_probability < 1.0f && platform::Random::value() > condition.m_probability)
        return;
    // Only the timed immunities are asked here. The Immunities component is consulted in
    // DamageTick, so an actor immune through it can still hold the condition but takes no damage
    // from it.
    if (IsResisted(condition.ConditionType()))
        return;
    Insert(ConditionData(condition, damageDoerId));
}

// Keeps at most one queue entry per type: a repeat is merged into the held entry and returns
// early, without a new label, event, icon or set of modifiers.
void ConditionController::Insert(ConditionData entry) {
    const ConditionTypes type = entry.Type();
    for (ConditionData& held : m_queue) {
        if (held.Type() != type)
            continue;
        // An indefinite entry gains a lock for each repeat, and each unforced removal uses up one
        // lock before the entry itself can go. A timed entry keeps the longer time: 4 s left and
        // 10 s new gives 10, while 2 s new leaves 4.
        if (held.IsIndefinite())
            held.SetLockCount(held.LockCount() + 1);
        else
            held.SetTimeLeft(std::max(held.TimeLeft(), entry.TimeLeft()));
        held.SetPriority(std::max(held.Priority(), entry.Priority()));
        held.SetDamageDoerId(entry.DamageDoerId());
        if (type == GetCurrentCondition()) {
            if (IConditionSequence* sequence = ConditionSequence())
                sequence->RestartStepTimer(entry.TimeLeft());
        }
        return;
    }

    // Modifiers are added once, for a new entry only, to match the single removal in RemoveEntry.
    if (ActorStatModule* stats = m_stats.Get()) {
        if (const auto* modifiers = entry.Modifiers(); modifiers != nullptr && !modifiers->empty())
            stats->AddModifiers(*modifiers, ActorStatModifierType::Default);
    }
    // Play comes before the copy into the queue, so whatever state it leaves in the entry is
    // copied along and StopParticles is later called on that copy.
    entry.Play(*gameObject());
    m_queue.push_back(entry);
    // Highest priority first, with equal priorities in order of arrival: adding a 5 to 5, 3 gives
    // old 5, new 5, 3. RefreshQueue relies on this order when it takes the first overriding entry.
    std::stable_sort(
        m_queue.begin(), m_queue.end(),
        [](const ConditionData& a, const ConditionData& b) { return a.Priority() > b.Priority(); });
    // From here on the local entry is used, not the queued one, since sorting may have moved that
    // and a listener may change the queue.
    ShowLabel(entry);
    ConditionAdded.Invoke(entry);
    if (ConditionsUI* icons = HudConditions(m_isLocalPlayer))
        icons->ShowIcon(entry, this);
}

void ConditionController::ShowLabel(const ConditionData& entry) {
    const ConditionSO* definition = entry.Condition().m_conditionSO;
    if (definition == nullptr || !definition->m_showFloatingLabel || definition->m_labelKey.empty())
        return;
    if (auto* target = dynamic_cast<BasicDamageTarget*>(Target()))
        target->ShowLabel(VantorLocalization::Get(definition->m_labelKey), LABEL_COLOR,
                          LABEL_DELAY);
}

// False means only a lock was used up and the entry is still at this index, so a loop must step
// on. True means it was erased and the index now refers to the next entry, or to the end.
bool ConditionController::RemoveEntry(size_t index, bool ignoreLockCount) {
    ConditionData& held = m_queue[index];
    if (held.LockCount() >= 1 && !ignoreLockCount) {
        held.SetLockCount(held.LockCount() - 1);
        return false;
    }
    if (ActorStatModule* stats = m_stats.Get()) {
        if (const auto* modifiers = held.Modifiers(); modifiers != nullptr && !modifiers->empty())
            stats->RemoveModifiers(*modifiers);
    }
    held.StopParticles();
    // Out of the queue before the event: a listener may change the queue.
    const ConditionData removed = held;
    m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_activeCondition == removed.Type() && !HasCondition(removed.Type()))
        m_activeCondition = ConditionTypes::None;
    ConditionRemoved.Invoke(removed);
    if (ConditionsUI* icons = HudConditions(m_isLocalPlayer))
        icons->RemoveIcon(&removed);
    return true;
}

void ConditionController::RemoveLocally(ConditionTypes type, bool ignoreLockCount) {
    for (size_t i = 0; i < m_queue.size();) {
        if (m_queue[i].Type() == type && RemoveEntry(i, ignoreLockCount))
            continue;
        ++i;
    }
    // The playing step is cancelled even if a lock kept the entry in the queue. If that type is
    // still the active condition, Update requests its step again.
    if (type == GetCurrentCondition())
        StopCurrentCondition();
}

void ConditionController::RemoveCondition(ConditionTypes type, bool fromLocalSource,
                                          bool ignoreLockCount) {
    if (RouteToMatch(ConditionPacketModes::Remove, type, 0, 0.0f, fromLocalSource))
        return;
    Setup();
    RemoveLocally(type, ignoreLockCount);
}

// Clears the conditions and the trap effects; the immunities in m_resistances are left running.
void ConditionController::RemoveAll(bool fromLocalSource) {
    if (RouteToMatch(ConditionPacketModes::RemoveAll, ConditionTypes::None, 0, 0.0f,
                     fromLocalSource))
        return;
    Setup();
    while (!m_queue.empty()) {
        const size_t before = m_queue.size();
        // The removal ignores locks, so a single pass takes out the front entry whatever its lock
        // count.
        RemoveLocally(m_queue.front().Type(), true);
        if (m_queue.size() >= before)  // a listener re-added it: never loop for ever
            break;
    }
    // Trap effects are found on the object and its children rather than in the queue, so they have
    // to be stopped separately.
    std::vector<ITrapEffect*> effects;
    gameObject()->GetComponentsInChildren(effects, true);
    for (ITrapEffect* effect : effects)
        effect->Stop();
}

bool ConditionController::HasCondition(ConditionTypes type) const {
    return std::ranges::any_of(m_queue,
                               [type](const ConditionData& entry) { return entry.Type() == type; });
}

bool ConditionController::CheckImmunity(ConditionTypes type) const {
    const Immunities* immunities = m_immunities.Get();
    return immunities != nullptr && immunities->IsImmuneTo(type);
}

// The pointer leads into the queue and is valid only until the queue next changes, so it should
// not be kept.
const ConditionData* ConditionController::ActiveCondition() const {
    if (m_activeCondition == ConditionTypes::None)
        return nullptr;
    for (const ConditionData& entry : m_queue) {
        if (entry.Type() == m_activeCondition)
            return &entry;
    }
    return nullptr;
}

void ConditionController::AddImmunity(ConditionTypes type, float duration, bool fromLocalSource) {
    if (RouteToMatch(ConditionPacketModes::Immunity, type, 0, duration, fromLocalSource))
        return;
    const game::Condition immunity(type, duration);
    Setup();
    // Gaining an immunity also cures: a held condition of the type is removed regardless of its
    // locks. InternalAdd then turns away new ones while the immunity lasts.
    RemoveLocally(type, true);
    for (ConditionData& held : m_resistances) {
        if (held.Type() == type) {
            // Repeats do not stack but keep the longer time, so 3 s left and 5 s new gives 5, not
            // 8.
            held.SetTimeLeft(std::max(held.TimeLeft(), duration));
            return;
        }
    }
    m_resistances.emplace_back(immunity, 0);
    if (ConditionsUI* icons = HudConditions(m_isLocalPlayer))
        icons->ShowIcon(m_resistances.back(), this, true);
}

void ConditionController::RemoveImmunity(ConditionTypes type, bool fromLocalSource) {
    if (RouteToMatch(ConditionPacketModes::RemoveImmunity, type, 0, 0.0f, fromLocalSource))
        return;
    // Immunities are not subject to the lock count here, so one removal ends the immunity however
    // often it was renewed.
    Setup();
    RemoveImmunities(m_resistances, m_isLocalPlayer,
                     [type](const ConditionData& entry) { return entry.Type() == type; });
}

bool ConditionController::IsResisted(ConditionTypes type) const {
    // One roll serves all immunities in the list. At a probability of 1 or more it does not
    // matter; at 0.4, a roll of 0.25 resists and 0.6 does not.
    const float r = platform::Random::value();
    return std::ranges::any_of(m_resistances, [type, r](const ConditionData& immunity) {
        return immunity.Type() == type &&
               (immunity.Probability() >= 1.0f || r <= immunity.Probability());
    });
}

void ConditionController::Update() {
    const float dt = platform::Time::deltaTime();
    // Of the entries not started on adding, only the active one runs down here; the others wait
    // with their time unchanged until they become active. The loop can stop at the first match
    // because a type occurs once in the queue.
    for (ConditionData& entry : m_queue) {
        if (entry.Type() == m_activeCondition && !entry.StartWhenAdd()) {
            entry.UpdateTime(dt);
            break;
        }
    }
    // An immunity is never the active condition, so one of an active-time
    // definition would never run out: its time always runs.
    for (ConditionData& immunity : m_resistances) {
        if (!immunity.StartWhenAdd())
            immunity.UpdateTime(dt);
    }

    // Placed before the setup check so that water can protect an actor that has had no condition
    // yet; AddImmunity then runs Setup where it is applied locally.
    CheckWater();

    if (!m_isSetup)
        return;
    // For a dead target nothing expires, is played or deals damage below this point, though the
    // timers above have already advanced.
    if (const game::DamageTarget* target = Target(); target != nullptr && target->IsDead())
        return;

    // Has to precede the comparison below, so that a condition that has just run out is not
    // requested again.
    RefreshQueue();

    if (m_activeCondition != ConditionTypes::None && m_activeCondition != GetCurrentCondition())
        ApplyActiveCondition();

    const float now = platform::Time::time();
    if (now > m_nextTick) {
        // The next tick is counted from now, not from the missed time, so a long frame causes one
        // damage tick rather than several to catch up.
        m_nextTick = now + DAMAGE_TICK;
        DamageTick();
    }
}

void ConditionController::CheckWater() {
    if (!m_checkWaterDepth)
        return;
    const float now = platform::Time::time();
    if (now <= m_nextCheck)
        return;
    m_nextCheck = now + CHECK_RAYCASTER_TICK;
    // Standing in deep enough water (the ground probe's blended depth)
    // protects from fire for a while.
    const GroundRaycaster* probe = m_groundRaycaster.Get();
    // While the actor stays in the water this repeats at each check and renews the immunity. The
    // first time it also puts out a fire already burning, since AddImmunity removes the condition.
    if (probe != nullptr && probe->m_groundType == GroundType::Water &&
        probe->m_currentDepth > WATER_MIN_DEPTH)
        AddImmunity(ConditionTypes::Fire, WATER_IMMUNITY_DURATION, true);
}

void ConditionController::RefreshQueue() {
    const ConditionTypes previous = m_activeCondition;
    m_activeCondition = ConditionTypes::None;
    for (size_t i = 0; i < m_queue.size();) {
        if (m_queue[i].IsFinished()) {
            // A finished entry goes whatever its lock count; locks only hold back explicit
            // removals.
            RemoveEntry(i, true);
            continue;
        }
        // Entries that do not override are passed over, so they keep their modifiers and damage
        // but are not chosen for the sequence. As the queue is sorted, the first overriding entry
        // has the highest priority.
        if (m_activeCondition == ConditionTypes::None && m_queue[i].Condition().IsOverride())
            m_activeCondition = m_queue[i].Type();
        ++i;
    }
    RemoveImmunities(m_resistances, m_isLocalPlayer,
                     [](const ConditionData& entry) { return entry.IsFinished(); });
    // Listeners hear only of a change and receive null when no condition is active any more.
    if (m_activeCondition != previous)
        ActiveConditionChanged.Invoke(ActiveCondition());
}

// Switching takes at least two calls: one cancels the playing step, and a later one requests the
// new condition. A blocked request is simply retried, as Update calls this for as long as the
// wanted and playing conditions differ.
void ConditionController::ApplyActiveCondition() {
    IConditionSequence* sequence = ConditionSequence();
    if (sequence != nullptr && sequence->CurrentConditionType() != ConditionTypes::None) {
        // The running step gives way; the next frame plays the new condition.
        sequence->CancelCurrentStep();
        return;
    }
    ActorStateSwitcher* switcher = m_stateSwitcher.Get();
    if (sequence == nullptr || switcher == nullptr)
        return;
    // Only a strictly higher priority blocks the condition, and only if that sequence cannot run
    // in the background. An equal priority lets the request through.
    if (const BaseSequence* running = switcher->RunningSequence();
        running != nullptr && switcher->GetCurrentStateType() != SequenceTypes::None &&
        !running->CanRunInBackground() &&
        static_cast<int>(running->SequencePriority()) > static_cast<int>(m_priority))
        return;
    const ConditionData* active = ActiveCondition();
    if (active == nullptr)
        return;
    sequence->RequestCondition(*switcher, active->Type(), active->TimeLeft(),
                               active->IsIndefinite());
}

void ConditionController::DamageTick() {
    game::DamageTarget* target = Target();
    if (target == nullptr)
        return;
    if (const auto* basic = dynamic_cast<const BasicDamageTarget*>(target);
        basic != nullptr && basic->HealthComponent() == nullptr)
        return;
    // Read once, so each entry in this tick is judged against the same health, before any of the
    // tick's damage.
    const float healthFraction = target->GetHealthProgress();
    const platform::Vector3 position = transform()->position();
    // Looping by index with the size read anew keeps the access in bounds if dealing damage causes
    // the queue to change.
    for (size_t i = 0; i < m_queue.size(); ++i) {
        const ConditionData& entry = m_queue[i];
        const ConditionSO* definition = entry.Condition().m_conditionSO;
        // A condition stops hurting below its minimum health: with a minimum of 0.2, a target at
        // 0.15 is spared while the entry itself stays queued.
        if (definition == nullptr || definition->m_damagePerSecond <= 0.0f ||
            CheckImmunity(entry.Type()) || healthFraction < definition->m_minimumHealthNormalized)
            continue;
        // The rate per second is scaled to the tick length, so 4 per second would give 2 for a
        // tick of half a second. Changing the tick therefore leaves the damage per second the
        // same.
        const PartialDamage partial(
            0, entry.DamageDoerId(), DamageDoerTypes::LocalDamageDoer, position,
            DamageSourceTypes::NoWeapon, FXMaterials::Metal, FXHitTypes::NoEffects,
            DeathType::Normal, static_cast<AmputableOptionTypes>(0),
            definition->m_damagePerSecond * DAMAGE_TICK, HitForceTypes::None,
            FXHitIntensities::None, definition->m_damageType, DamageGroups::All,
            DeathHitPresetTypes::Generic, false, 0.0f, platform::Random::value());
        const float reduced = target->GetDamageQuantityReducedByArmor(
            partial.RawDamageQuantity, definition->m_damageType, 0.0f);
        const Damage damage(partial, target, reduced, position + platform::Vector3::up(),
                            platform::Vector3(0.0f, -1.0f, 0.0f), AttackDirections::Center);
        // Damage that armour reduces to nothing is not passed on to the target.
        if (reduced > 0.0f)
            target->AccumulateDamage(damage);
    }
}

// Only the visible traces are cleared; no ConditionRemoved event is raised and the queue is not
// emptied through RemoveEntry.
void ConditionController::OnDestroy() {
    if (ConditionsUI* icons = HudConditions(m_isLocalPlayer))
        icons->RemoveAll();
    for (ConditionData& entry : m_queue)
        entry.StopParticles();
}

void ConditionController::ReceiveConditionPacket(const ConditionPacketParameter& packet) {
    // The packet names its target by server id, so the change is handed to that entity's
    // controller. An unknown id or an entity without a controller is logged and the packet
    // dropped.
    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByServerId(packet.TargetId(), entity) || entity == nullptr) {
        platform::Debug::LogError("[ERROR] Target with server Id " +
                                  std::to_string(packet.TargetId()) + " not found!");
        return;
    }
    ConditionController* controller = entity->GetComponent<ConditionController>();
    if (controller == nullptr) {
        platform::Debug::LogError("[ERROR] Target with server Id " +
                                  std::to_string(packet.TargetId()) +
                                  " does not have a condition controller");
        return;
    }
    // The remaining time is negative if the packet arrives after its end: 2 s sent and received 3
    // s later gives -1. Only adding a condition or an immunity uses it.
    const float seconds =
        static_cast<float>((packet.EndsAtUtc() - NakamaSessionManager::UtcNow()).TotalSeconds());
    // Each call passes false for fromLocalSource, so the change is applied here and not sent to
    // the match again.
    switch (packet.ConditionMode()) {
        case ConditionPacketModes::Add:
            controller->AddCondition(packet.Type(), seconds, packet.DamageDoerId(), false);
            break;
        case ConditionPacketModes::Remove:
            controller->RemoveCondition(packet.Type(), false, false);
            break;
        case ConditionPacketModes::Immunity:
            controller->AddImmunity(packet.Type(), seconds, false);
            break;
        case ConditionPacketModes::RemoveImmunity:
            controller->RemoveImmunity(packet.Type(), false);
            break;
        case ConditionPacketModes::RemoveAll:
            controller->RemoveAll(false);
            break;
    }
}

}  // namespace game
