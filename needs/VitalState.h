// One vital need of an actor (hunger, thirst, stamina...): its value within
// the range of its definition, falling with time at the rate of the status
// rung it stands on, its status, and the protection levels that boosters
// grant (the need's current level is the highest level still granted).
#pragma once

#include <memory>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "needs/VitalStateSO.h"
#include "platform/core/Event.h"
#include "save/SerializableActorData.h"

namespace game {

class ActorStatModule;
class VitalStatesController;

class VitalState {
public:
    static constexpr size_t LEVELS_CAPACITY = 10;

    // A need of that definition, with its own empty value record; it becomes
    // live with Initialize. When `autoStartTimer` is false it starts paused.
    explicit VitalState(const VitalStateSO* definition, bool autoStartTimer = true);
    // A need with a definition of its own: that type and range, no rungs (it
    // never falls by itself). It starts full. A range whose bounds are
    // swapped is put in order.
    explicit VitalState(VitalStateTypes type, float minValue = 0.0f, float maxValue = 100.0f);
    VitalState(const VitalState&) = delete;
    VitalState& operator=(const VitalState&) = delete;

    // Makes the need live at its maximum: status Normal, level None, no
    // granted level, limit flags and raised condition cleared, paused unless
    // it starts by itself. The status is evaluated at the first change.
    void Initialize(VitalStatesController* owner);
    // Takes that record as the value record: from then on the record's value
    // is the need's value (the player's save record is the live state).
    void InitializeWithData(std::shared_ptr<std::vector<game::VitalStateData>> records,
                            size_t index);

    // Value + delta, the value, or max x progress (not min + range x
    // progress), clamped to the range, and the status evaluated. Poo and Pee
    // do not change while the pee-and-poo feature is off. A value that is not
    // a number changes nothing.
    void AddValue(float delta);
    void SetValue(float value);
    void Refill(float progress);
    // One step of `deltaTime` scaled seconds; true when it changed the status.
    bool UpdateValueByTime(float deltaTime);
    void SetPause(bool pause) { m_pause = pause; }
    bool Pause() const { return m_pause; }

    // What the need imposes now: the rung of the current status, or the limit
    // rung while a limit is reached. None for a status without a rung.
    std::vector<ActorStatModifierPtr> GetModifiers() const;
    game::Condition GetCondition() const;
    // Back to the initial state; the previously applied modifiers leave
    // `stats`, those of the fresh state join it (context Default), and the
    // fresh condition is remembered as raised. Raising and removing the
    // condition itself is the listener's work.
    void ResetValues(ActorStatModule* stats);
    // Stored as raised; a condition without a definition is stored as none.
    void UpdateCurrentConditionApplied(const game::Condition& condition);
    void UpdateCurrentModifierApplied(std::vector<ActorStatModifierPtr> modifiers) {
        m_modifiers = std::move(modifiers);
    }

    // One grant: the same level may be granted several times.
    void AddVitalStateLevel(game::VitalStateLevel level);
    // Withdraws one grant of that level; false when none was granted.
    bool RemoveVitalStateLevel(game::VitalStateLevel level);
    // Scales the fall rate; below -1 it acts as -1 (a negative multiplier
    // makes time refill the need).
    void SetMultiplierRatioPerSecond(float multiplier) { m_modifierForRatioPerSecond = multiplier; }

    // Forces the status or the critical flag until the value next changes,
    // for a need whose status its holder decides.
    void SetVitalStateStatus(VitalStateStatusTypes status) { m_vitalStateStatus = status; }
    void SetCriticalLimitReached(bool reached) { m_criticalLimitReached = reached; }

    const VitalStateSO* VitalStateSo() const { return m_vitalStateSO; }
    VitalStateTypes VitalStateType() const;
    float ActualValue() const { return Data().Value(); }
    float MinValue() const;
    float MaxValue() const;
    // Where the value lies in the range, in [0, 1]; 0 for an empty range.
    float ActualValueNormalized() const;
    VitalStateStatusTypes VitalStateStatus() const { return m_vitalStateStatus; }
    game::VitalStateLevel VitalStateLevel() const { return m_vitalStateLevel; }
    const std::vector<ActorStatModifierPtr>& ModifiersCurrentlyApplied() const {
        return m_modifiers;
    }
    // Null when no condition with a definition is raised.
    const game::Condition* ConditionCurrentlyApplied() const;
    float ModifierForRatioPerSecond() const { return m_modifierForRatioPerSecond; }
    // The multiplier (at least -1) times the rate at the current value.
    float RatioPerSecondTotal() const;
    bool AutoStartTimer() const { return m_autoStartTimer; }
    void SetAutoStartTimer(bool autoStart) { m_autoStartTimer = autoStart; }
    // The value is at or below the minimum.
    bool CriticalLimitReached() const { return m_criticalLimitReached; }
    // The value is at the maximum.
    bool Fill() const { return m_fill; }
    bool SomeLimitReached() const { return m_criticalLimitReached || m_fill; }
    bool Initialized() const { return m_initialized; }
    const game::VitalStateData& VitalStateData() const { return Data(); }
    VitalStatesController* Owner() const { return m_owner; }

    platform::Event<VitalStateStatusTypes> VitalStateStatusTypeChanged;
    platform::Event<VitalState*> MaxCriticalLimitReached;
    platform::Event<VitalState*> VitalStateFilled;

private:
    const game::VitalStateData& Data() const;
    game::VitalStateData& Data();
    // Clamps, stores and evaluates; tells the owner of a status change.
    void SetActualValue(float value);
    // Only when initialised; true when the status changed.
    bool EvaluateStatus();
    bool FrozenByFeature() const;
    void RefreshLevel();

    // A definition of the need's own, for needs built from a type and range.
    std::unique_ptr<VitalStateSO> m_ownDefinition;
    const VitalStateSO* m_vitalStateSO = nullptr;
    VitalStateStatusTypes m_vitalStateStatus = VitalStateStatusTypes::Normal;
    game::VitalStateLevel m_vitalStateLevel = game::VitalStateLevel::None;
    std::vector<ActorStatModifierPtr> m_modifiers;
    // The value record: one entry of a list, the need's own or a bound save
    // record's. An entry gone from a bound list falls back to an own record.
    mutable std::shared_ptr<std::vector<game::VitalStateData>> m_records;
    mutable size_t m_recordIndex = 0;
    bool m_pause = false;
    bool m_autoStartTimer = true;
    VitalStatesController* m_owner = nullptr;
    game::Condition m_conditionApplied;
    float m_modifierForRatioPerSecond = 1.0f;
    std::vector<game::VitalStateLevel> m_vitalStateLevelsAdded;
    bool m_criticalLimitReached = false;
    bool m_fill = false;
    bool m_initialized = false;
};

}  // namespace game
