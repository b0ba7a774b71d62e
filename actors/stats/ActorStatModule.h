// The stats an actor, a weapon or a city survivor carries, and the one place
// modifiers are added to and removed from them: a modifier goes into every
// stat of its type, and ModifiersChanged tells once per stat that changed.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatTypes.h"
#include "core/errors/IRecyclable.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace game {

class ActorStatModule : public platform::Component, public IRecyclable {
public:
    // Once: `stats`, when given, replaces the module's stats (reusing those
    // at the same positions); `startModifiers`, when given, replaces the
    // start modifiers and clears the skip flag. The start modifiers are then
    // applied unless none were given and the skip flag is set.
    void Initialize(const std::vector<SerializableActorStats>* stats,
                    const std::vector<ActorStatModifierPtr>* startModifiers);
    // Initialize again, from scratch.
    void CustomInitialize(const std::vector<SerializableActorStats>* stats,
                          const std::vector<ActorStatModifierPtr>* startModifiers);
    bool Initialized() const { return m_initialized; }

    // Stamps every modifier with `context` (replacing an earlier one) and
    // adds each to the stats of its type; true when any was added.
    bool AddModifiers(std::span<const ActorStatModifierPtr> modifiers,
                      ActorStatModifierType context);
    // Stamps `context` only on a modifier that has none yet (Default); true
    // when a stat of its type took it.
    bool AddModifier(const ActorStatModifierPtr& modifier, ActorStatModifierType context);
    // True when a stat of its type held that very record.
    bool RemoveModifier(const ActorStatModifierPtr& modifier);
    bool RemoveModifiers(std::span<const ActorStatModifierPtr> modifiers);

    // The first stat of the type; null (logged when `required`) when none.
    ActorStat* GetActorStat(ActorStatTypes type, bool required);
    const ActorStat* GetActorStat(ActorStatTypes type, bool required) const;
    const std::vector<std::unique_ptr<ActorStat>>& GetAllActorStats() const { return m_actorStats; }
    // A missing stat is logged and gives 0.
    float GetBaseValue(ActorStatTypes type) const;
    float GetTotalValue(ActorStatTypes type) const;
    float GetTotalValueUnclamped(ActorStatTypes type) const;
    float GetTotalValueNormalized(ActorStatTypes type) const;
    // Null, logged, when the module has no stat of the type.
    const std::vector<ActorStatModifierPtr>* GetModifiersOfStat(ActorStatTypes type) const;

    // Removes every modifier and goes back to uninitialised.
    void ResetAllModifiers();
    // ResetAllModifiers, then Initialize(null, null): the start modifiers
    // come back.
    void ResetAllModifiersWithInit();
    // Removes one owner's modifiers from every stat, without events.
    void ResetAllModifiersWithContext(ActorStatModifierType context);

    void Recycle(bool recycleAll) override;

    // Developer aids: add a copy of a random start modifier; remove a random
    // modifier of a stat.
    void AddRandomModifier();
    void RemoveRandomModifier(ActorStatTypes type);

    // The stat whose modifier set changed.
    platform::Event<ActorStat&>& ModifiersChanged() { return m_modifiersChanged; }

    // "m_actorStats": [{"m_actorStatSo", "m_baseValue"}],
    // "m_actorStatModifiersAtStart": [{"m_actorStatType", "m_actorStatOperator",
    // "m_value"}], "m_skipActorStatModifiersAtStart".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string ObjectName() const;

    // Stable addresses: owners keep pointers to their stats across re-initialisation.
    std::vector<std::unique_ptr<ActorStat>> m_actorStats;
    std::vector<ActorStatModifierPtr> m_actorStatModifiersAtStart;
    bool m_skipActorStatModifiersAtStart = true;
    bool m_initialized = false;
    platform::Event<ActorStat&> m_modifiersChanged;
};

}  // namespace game
