// One change to a stat (add 5, scale the base by 1.5, scale the total by 2)
// that skills, items, clothes, boosters, conditions and the difficulty system
// add and remove at run time. A record is shared, not copied: the same record
// sits in every stat of its type in a module, and removing it removes that
// very record.
#pragma once

#include <memory>
#include <string>

#include "actors/stats/ActorStatTypes.h"
#include "platform/object/Object.h"

namespace game {

class ActorStatModule;

class ActorStatModifier {
public:
    ActorStatModifier(ActorStatTypes type, ActorStatOperators op, float value)
        : m_actorStatType(type), m_actorStatOperator(op), m_value(value) {}
    // Copies the type, the operator and the value only: the copy has no
    // owner context and no source module.
    ActorStatModifier(const ActorStatModifier& other)
        : ActorStatModifier(other.m_actorStatType, other.m_actorStatOperator, other.m_value) {}
    ActorStatModifier& operator=(const ActorStatModifier&) = delete;

    ActorStatTypes m_actorStatType;
    ActorStatOperators m_actorStatOperator;
    float m_value;
    ActorStatModifierType m_type = ActorStatModifierType::Default;
    std::string Context;  // set by merges: the source item's id name
    // The module a merged modifier came from; empty once it is destroyed.
    platform::Ref<ActorStatModule> MergedActorStatsModule;
};

using ActorStatModifierPtr = std::shared_ptr<ActorStatModifier>;

inline ActorStatModifierPtr MakeActorStatModifier(ActorStatTypes type, ActorStatOperators op,
                                                  float value) {
    return std::make_shared<ActorStatModifier>(type, op, value);
}

}  // namespace game
