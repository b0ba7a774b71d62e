// One number that describes how an actor or an item performs: a base value
// from its definition plus the modifiers added at run time. The total is
// folded once whenever the modifier set changes, so reading it is cheap.
#pragma once

#include <functional>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatSO.h"
#include "actors/stats/ActorStatTypes.h"

namespace platform {
class JsonReader;
}

namespace game {

// The designer's description of one stat in a module or an item definition.
struct SerializableActorStats {
    const ActorStatSO* m_actorStatSo = nullptr;  // shared definition, not owned
    float m_baseValue = 1.0f;

    // "m_actorStatSo": the definition's key, "m_baseValue": optional (1).
    bool Deserialize(platform::JsonReader& reader);
};

class ActorStat {
public:
    explicit ActorStat(const SerializableActorStats& description);

    // Takes the definition and base value and empties the modifiers: the
    // stat reads its new base value until the next fold.
    void UpdateData(const SerializableActorStats& description);

    // A modifier of another stat type is refused with an error log.
    // Otherwise the stat folds and the callback hears the new total.
    bool AddActorStatModifier(const ActorStatModifierPtr& modifier);
    // Removes that very record; false, logged, when it is of another type or
    // not applied here.
    bool RemoveStatModifier(const ActorStatModifierPtr& modifier);
    // Whether anything was removed; the callback hears the total either way.
    bool ClearAllModifiers();
    void ClearAllModifiersWithContext(ActorStatModifierType context);
    void UpdateValues();

    bool CanShowStatInUI() const;
    // The contributions of the modifiers whose sign test gives `positive`.
    std::vector<float> GetPositiveOrNegativeCalculatedValues(bool positive) const;

    // None without a definition.
    ActorStatTypes ActorStatType() const;
    const ActorStatSO* ActorStatSo() const { return m_actorStatSo; }
    float BaseValue() const { return m_baseValue; }
    // The base until the first fold (unclamped); then the folded total
    // clamped to the definition's bounds.
    float TotalValue() const;
    float TotalValueUnclamped() const;
    float TotalValueNormalized() const { return TotalValue() / m_baseValue; }
    const std::vector<ActorStatModifierPtr>& ActorStatModifiers() const {
        return m_actorStatModifiers;
    }
    // One contribution per modifier, index by index with the sorted list.
    const std::vector<float>& ValuesCalculated() const { return m_valuesCalculated; }
    bool PercentFormat() const {
        return m_actorStatSo != nullptr && m_actorStatSo->m_percentFormat;
    }
    bool TimeFormat() const { return m_actorStatSo != nullptr && m_actorStatSo->m_timeFormat; }

    // Called with the new total after every change of the modifier set.
    void SetOnValueChanged(std::function<void(float)> callback);

private:
    void NotifyValueChanged() const;

    const ActorStatSO* m_actorStatSo = nullptr;
    float m_baseValue = 1.0f;
    std::vector<ActorStatModifierPtr> m_actorStatModifiers;
    std::vector<float> m_valuesCalculated;
    float m_totalValue = 1.0f;  // unclamped
    bool m_modifiersInitialized = false;
    bool m_hasCallback = false;
    std::function<void(float)> m_onValueChanged;
};

}  // namespace game
