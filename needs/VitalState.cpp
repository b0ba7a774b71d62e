/*
 * Holds the value of one need and turns its changes into a status, limit flags and events. The
 * value sits in a record that may belong to a shared save list, and Data() is the way to it,
 * finding the entry again if the list has changed. AddValue, SetValue, Refill and
 * UpdateValueByTime go through SetActualValue, which clamps and stores, lets EvaluateStatus update
 * status and flags, and tells the owner of a new status. Until Initialize has run, values can be
 * set but no status is evaluated and time has no effect.
 */
#include "needs/VitalState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/stats/ActorStatModule.h"
#include "needs/VitalStatesController.h"
#include "services/FeatureConfig.h"

namespace game {

// The definition is kept as a plain pointer, so it must outlive the need. A null one is allowed
// and gives type None with the range 0 to 0.
VitalState::VitalState(const VitalStateSO* definition, bool autoStartTimer)
    : m_vitalStateSO(definition),
      m_records(std::make_shared<std::vector<game::VitalStateData>>(
          1,
          game::VitalStateData(
              definition != nullptr ? definition->m_vitalStateType : VitalStateTypes::None, 0.0f))),
      m_autoStartTimer(autoStartTimer) {
    // Room for ten grants up front. More still fit, at the cost of a reallocation.
    m_vitalStateLevelsAdded.reserve(LEVELS_CAPACITY);
}

VitalState::VitalState(VitalStateTypes type, float minValue, float maxValue)
    : VitalState(nullptr, true) {
    m_ownDefinition = std::make_unique<VitalStateSO>();
    m_ownDefinition->m_vitalStateType = type;
    m_ownDefinition->m_min = std::min(minValue, maxValue);
    m_ownDefinition->m_max = std::max(minValue, maxValue);
    m_ownDefinition->m_vitalStateStatusMaxLimit.m_vitalStateStatusType =
        VitalStateStatusTypes::Normal;
    m_ownDefinition->m_vitalStateStatusMinLimit.m_vitalStateStatusType =
        VitalStateStatusTypes::Normal;
    // Set before Data() is called, which matches records by the definition's type. The delegated
    // constructor left a record of type None, so for a Hungry need the next line goes through
    // Rebind, which makes a fitting one.
    m_vitalStateSO = m_ownDefinition.get();
    Data() = game::VitalStateData(type, m_ownDefinition->m_max);
}

namespace {

// The bound list changed under the need (a save read over it): the entry of
// the need's type again, or else a record of its own at the maximum, rather
// than another need's entry or one past the list. Out of line, so that the
// check in Data() is all that each read of the value pays.
[[gnu::noinline]] game::VitalStateData& Rebind(
    std::shared_ptr<std::vector<game::VitalStateData>>& records, size_t& index,
    VitalStateTypes type, float maxValue) {
    // If a load moved the need's entry from index 2 to 0, the index becomes 0 here and later reads
    // take the short path in Data() again.
    for (size_t i = 0; i < records->size(); ++i) {
        if ((*records)[i].VitalStateType() == type) {
            index = i;
            return (*records)[i];
        }
    }
    // The pointer is replaced instead of adding to the list, so the shared list stays as it was.
    // From here on the need no longer follows it.
    records = std::make_shared<std::vector<game::VitalStateData>>(
        1, game::VitalStateData(type, maxValue));
    index = 0;
    return (*records)[0];
}

}  // namespace

// Others can hold the same list and resize or reorder it, so index and type are checked at each
// read. Even this const read may change m_records and m_recordIndex. The reference returned lasts
// only until the list changes.
const game::VitalStateData& VitalState::Data() const {
    const VitalStateTypes type = VitalStateType();
    std::vector<game::VitalStateData>& records = *m_records;
    if (m_recordIndex < records.size() && records[m_recordIndex].VitalStateType() == type)
        return records[m_recordIndex];
    return Rebind(m_records, m_recordIndex, type, MaxValue());
}

game::VitalStateData& VitalState::Data() {
    // Well defined, because the records are not const objects; the const comes from the other
    // overload alone.
    return const_cast<game::VitalStateData&>(std::as_const(*this).Data());
}

VitalStateTypes VitalState::VitalStateType() const {
    return m_vitalStateSO != nullptr ? m_vitalStateSO->m_vitalStateType : VitalStateTypes::None;
}

float VitalState::MinValue() const {
    return m_vitalStateSO != nullptr ? m_vitalStateSO->m_min : 0.0f;
}

float VitalState::MaxValue() const {
    return m_vitalStateSO != nullptr ? m_vitalStateSO->m_max : 0.0f;
}

float VitalState::ActualValueNormalized() const {
    const float range = MaxValue() - MinValue();
    // For a range of 0 to 200, a value of 50 gives 0.25. The test also avoids a division by zero.
    return range > 0.0f ? (ActualValue() - MinValue()) / range : 0.0f;
}

const game::Condition* VitalState::ConditionCurrentlyApplied() const {
    return m_conditionApplied.m_conditionSO != nullptr ? &m_conditionApplied : nullptr;
}

float VitalState::RatioPerSecondTotal() const {
    if (m_vitalStateSO == nullptr)
        return 0.0f;
    // Only the lower bound matters: 2.5 stays 2.5, while -3 becomes -1. With a rate of 0.5 that
    // gives -0.5, which UpdateValueByTime subtracts, so the need rises by 0.5 a second.
    const float multiplier =
        std::clamp(m_modifierForRatioPerSecond, -1.0f, std::numeric_limits<float>::max());
    return multiplier * m_vitalStateSO->GetRatioPerSecond(ActualValue());
}

void VitalState::Initialize(VitalStatesController* owner) {
    m_owner = owner;
    m_conditionApplied = game::Condition();
    m_criticalLimitReached = false;
    // Stays false although the value is put at the maximum. SomeLimitReached() is therefore false
    // until the first evaluation, and ResetValues gets the rung for Normal, not the limit rung.
    m_fill = false;
    // Writes into whichever record is bound. Calling Initialize after InitializeWithData thus
    // overwrites the loaded value with the maximum.
    Data() = game::VitalStateData(VitalStateType(), MaxValue());
    m_vitalStateStatus = VitalStateStatusTypes::Normal;
    m_vitalStateLevelsAdded.clear();
    m_vitalStateLevel = game::VitalStateLevel::None;
    m_initialized = true;
    m_pause = !m_autoStartTimer;
}

void VitalState::InitializeWithData(std::shared_ptr<std::vector<game::VitalStateData>> records,
                                    size_t index) {
    // A null list or an index past its end leaves the present record bound.
    if (records == nullptr || index >= records->size())
        return;
    // Status and flags keep their old state until the value next changes. An entry of another type
    // isn't refused here; the next Data() searches the list for the right one.
    m_records = std::move(records);
    m_recordIndex = index;
}

bool VitalState::FrozenByFeature() const {
    const VitalStateTypes type = VitalStateType();
    return (type == VitalStateTypes::Poo || type == VitalStateTypes::Pee) &&
           !FeatureConfig::PooAndWeeEnabled();
}

void VitalState::AddValue(float delta) {
    if (!FrozenByFeature())
        SetActualValue(ActualValue() + delta);
}

void VitalState::SetValue(float value) {
    if (!FrozenByFeature())
        SetActualValue(value);
}

void VitalState::Refill(float progress) {
    // With a range of 50 to 200, progress 0.5 gives 100, and 0.1 gives 20, which the clamp raises
    // to 50.
    if (!FrozenByFeature())
        SetActualValue(MaxValue() * progress);
}

void VitalState::SetActualValue(float value) {
    // A NaN would slip through the clamp and stay for good.
    if (std::isnan(value))
        return;
    // std::clamp is undefined when its lower bound exceeds the upper. The inner max rules that out
    // for a definition with swapped bounds, whose value then stays at the minimum.
    Data().SetValue(std::clamp(value, MinValue(), std::max(MinValue(), MaxValue())));
    // The owner is told last, when value, status and both limit flags are already up to date.
    if (EvaluateStatus() && m_owner != nullptr)
        m_owner->VitalStateStatusUpdate(this);
}

bool VitalState::EvaluateStatus() {
    if (!m_initialized || m_vitalStateSO == nullptr)
        return false;
    const float value = ActualValue();
    const VitalStateStatusTypes status = m_vitalStateSO->GetPhysiologicStatus(value);
    const bool changed = status != m_vitalStateStatus;
    if (changed) {
        m_vitalStateStatus = status;
        // Handlers run before the limit flags are refreshed below, so the flags they read still
        // belong to the previous evaluation.
        VitalStateStatusTypeChanged.Invoke(status);
    }
    // The tolerance is so small that this means equal to the maximum, which the clamp stores
    // exactly. The event is raised at each evaluation while the need is full, so handlers must
    // bear repeats; the same goes for the critical limit.
    m_fill = MaxValue() - value < std::numeric_limits<float>::min();
    if (m_fill)
        VitalStateFilled.Invoke(this);
    m_criticalLimitReached = value <= MinValue();
    if (m_criticalLimitReached)
        MaxCriticalLimitReached.Invoke(this);
    return changed;
}

bool VitalState::UpdateValueByTime(float deltaTime) {
    // A pause stops time alone: AddValue, SetValue and Refill still work on a paused need.
    if (FrozenByFeature() || !m_initialized || m_pause)
        return false;
    const float rate = RatioPerSecondTotal();
    // At the minimum a further fall would be clamped away and just raise the limit event again
    // each step. A negative rate passes, so that time can still refill the need.
    if (m_criticalLimitReached && rate > 0.0f)
        return false;
    SetActualValue(ActualValue() - rate * deltaTime);
    return EvaluateStatus();
}

std::vector<ActorStatModifierPtr> VitalState::GetModifiers() const {
    if (m_vitalStateSO == nullptr)
        return {};
    // The limit flags take precedence over the status: a need that is full or at its minimum gets
    // the limit rung.
    const std::vector<ActorStatModifierPtr>* modifiers =
        SomeLimitReached() ? m_vitalStateSO->GetModifiersLimit(ActualValue())
                           : m_vitalStateSO->GetModifiersThreshold(m_vitalStateStatus);
    return modifiers != nullptr ? *modifiers : std::vector<ActorStatModifierPtr>{};
}

game::Condition VitalState::GetCondition() const {
    if (m_vitalStateSO == nullptr)
        return {};
    const game::Condition* condition =
        SomeLimitReached() ? m_vitalStateSO->GetConditionLimit(ActualValue())
                           : m_vitalStateSO->GetConditionThreshold(m_vitalStateStatus);
    return condition != nullptr && condition->m_conditionSO != nullptr ? *condition
                                                                       : game::Condition();
}

void VitalState::ResetValues(ActorStatModule* stats) {
    // Initialize leaves m_modifiers alone, so the modifiers applied before are still known and can
    // be removed below. The fresh ones are looked up after it because they depend on the reset
    // status.
    Initialize(m_owner);
    std::vector<ActorStatModifierPtr> fresh = GetModifiers();
    if (stats != nullptr) {
        // As the listener does: a need that imposed nothing has nothing to
        // take back, and the stat module would log every such reset.
        if (!m_modifiers.empty())
            stats->RemoveModifiers(m_modifiers);
        for (const ActorStatModifierPtr& modifier : fresh)
            stats->AddModifier(modifier, ActorStatModifierType::Default);
    }
    // Moved only once the loop has read it. This is the list that the next reset will take back.
    m_modifiers = std::move(fresh);
    UpdateCurrentConditionApplied(GetCondition());
}

void VitalState::UpdateCurrentConditionApplied(const game::Condition& condition) {
    m_conditionApplied = condition.m_conditionSO != nullptr ? condition : game::Condition();
}

void VitalState::AddVitalStateLevel(game::VitalStateLevel level) {
    m_vitalStateLevelsAdded.push_back(level);
    RefreshLevel();
}

bool VitalState::RemoveVitalStateLevel(game::VitalStateLevel level) {
    const auto it =
        std::find(m_vitalStateLevelsAdded.begin(), m_vitalStateLevelsAdded.end(), level);
    if (it == m_vitalStateLevelsAdded.end())
        return false;
    // Erases a single entry, so a level granted twice stays in force until both grants are
    // withdrawn.
    m_vitalStateLevelsAdded.erase(it);
    RefreshLevel();
    return true;
}

void VitalState::RefreshLevel() {
    // On an empty list max_element returns end, which gives None. Otherwise the order of the enum
    // values decides which level is highest.
    const auto highest =
        std::max_element(m_vitalStateLevelsAdded.begin(), m_vitalStateLevelsAdded.end());
    m_vitalStateLevel =
        highest != m_vitalStateLevelsAdded.end() ? *highest : game::VitalStateLevel::None;
}

}  // namespace game
