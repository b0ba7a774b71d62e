// A survivor's body in the scene for tests of what reads the survivor's
// state: a damage and an armour stat of its own and a health.
#pragma once

#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"

namespace game::testing {

// The stat definitions live as long as this object: keep it for the test.
class SurvivorBody {
public:
    SurvivorBody(float damage, float armor, float health) {
        m_damage.m_actorStatType = ActorStatTypes::Damage;
        m_damage.m_maxValue = 1000.0f;
        m_armor.m_actorStatType = ActorStatTypes::Armor;
        m_armor.m_maxValue = 1000.0f;
        m_stats = {{&m_damage, damage}, {&m_armor, armor}};
        platform::GameObject* body = platform::GameObject::Create("Survivor");
        m_survivor = body->AddComponent<Survivor>();
        body->AddComponent<ActorStatModule>()->Initialize(&m_stats, nullptr);
        body->AddComponent<BasicDamageTarget>()->Initialize(health);
    }
    SurvivorBody(const SurvivorBody&) = delete;
    SurvivorBody& operator=(const SurvivorBody&) = delete;

    Survivor* survivor() const { return m_survivor; }

private:
    ActorStatSO m_damage;
    ActorStatSO m_armor;
    std::vector<SerializableActorStats> m_stats;
    Survivor* m_survivor = nullptr;
};

}  // namespace game::testing
