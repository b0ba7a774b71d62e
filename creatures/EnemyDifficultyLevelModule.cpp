/*
 * Turns an enemy level and a player count into one multiplier for Damage and one for Health and
 * places both on the creature's stat module. Initialize records the two numbers, takes a factor
 * from the level definition and one from the player count asset, multiplies them and swaps the
 * modifiers it placed earlier for new ones. The module keeps the pointers it placed because they
 * are its only handle for taking them off again. Recycle lets go of those pointers, so the stat
 * module has to be recycled too before the creature is used again.
 */
#include "creatures/EnemyDifficultyLevelModule.h"

#include <array>

#include "actors/stats/ActorStatModule.h"
#include "creatures/EnemyDifficultyModifierByNumberOfPlayersSO.h"
#include "creatures/EnemyLevelDefinitionSO.h"
#include "creatures/EnemyPowerDefinitionSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(EnemyDifficultyLevelModule);

namespace {

// Accepts a null object, so that a log line can be built in any state; the text then starts with
// "null".
std::string ObjectText(const platform::GameObject* object) {
    return (object != nullptr ? object->name() : std::string("null")) +
           " (EnemyDifficultyLevelModule)";
}

}  // namespace

void EnemyDifficultyLevelModule::Awake() {
    m_actorStatModule = GetComponent<ActorStatModule>();
}

// Looks the component up again while the reference is empty, so Initialize also works before Awake
// has run or when the stat module was added after it.
ActorStatModule* EnemyDifficultyLevelModule::StatModule() {
    if (!m_actorStatModule)
        m_actorStatModule = GetComponent<ActorStatModule>();
    return m_actorStatModule.Get();
}

int EnemyDifficultyLevelModule::GetMaxLevel() const {
    if (m_levelDefinitionSO == nullptr) {
        platform::Debug::LogError("[ERROR] " + ObjectText(gameObject()) +
                                  " has no level definition");
        return 0;
    }
    return m_levelDefinitionSO->MaxLevel();
}

bool EnemyDifficultyLevelModule::Initialize(int enemyLevel, int playerCount) {
    // Both fields start at -1, so a level read by Deserialize does not block the first call: the
    // player count still differs.
    if (enemyLevel == m_difficultyLevel && playerCount == m_playerCountWhenNpcSpawned)
        return false;
    m_difficultyLevel = enemyLevel;
    m_playerCountWhenNpcSpawned = playerCount;
    m_isDifficultySet = true;

    // Factors stay at 1 when their definition is missing, so the other factor still applies alone.
    float levelDamage = 1.0f;
    float levelHealth = 1.0f;
    if (m_levelDefinitionSO != nullptr) {
        levelDamage = m_levelDefinitionSO->GetDamageModifierByLevel(enemyLevel);
        levelHealth = m_levelDefinitionSO->GetHealthModifierByLevel(enemyLevel);
    } else {
        platform::Debug::LogError("[ERROR] " + ObjectText(gameObject()) +
                                  " has no level definition: its level changes nothing");
    }
    if (playerCount < 1) {
        platform::Debug::LogError(
            "[ERROR] Can't use 0 as player count to initialize a npc difficulty");
        // Stored before the lookup below, so that every count under 1 reads the player curves at
        // 0.
        m_playerCountWhenNpcSpawned = 0;
    }
    float playerDamage = 1.0f;
    float playerHealth = 1.0f;
    if (m_modifierByNumberOfPlayers != nullptr) {
        const auto [damage, health] =
            m_modifierByNumberOfPlayers->GetDamageAndHealthModifier(m_playerCountWhenNpcSpawned);
        playerDamage = damage;
        playerHealth = health;
    }
    // The two factors multiply: level factor 6 with player factor 1.5 gives 9, which turns a base
    // Damage of 10 into 90.
    const float damageModifier = levelDamage * playerDamage;
    if (damageModifier <= 0.0f)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't have a damage modifier <= 0f damageModifierByPlayerCount:{0}",
            playerDamage));
    const float healthModifier = levelHealth * playerHealth;
    if (healthModifier <= 0.0f)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't have a health modifier <= 0f damageModifierByPlayerCount:{0}",
            playerDamage));

    ActorStatModule* stats = StatModule();
    if (stats == nullptr) {
        platform::Debug::LogError("[ERROR] " + ObjectText(gameObject()) +
                                  " needs an ActorStatModule for its difficulty");
        // Without a stat module there is nothing to place, and stale pointers must not pass for
        // active modifiers. The result is still true because the level and count have changed.
        m_damageStatModifier.reset();
        m_healthStatModifier.reset();
        return true;
    }
    // Must come before the pointers are overwritten below; otherwise the old multiplier would stay
    // on the stat and compound with the new one.
    if (m_damageStatModifier)
        stats->RemoveModifier(m_damageStatModifier);
    if (m_healthStatModifier)
        stats->RemoveModifier(m_healthStatModifier);
    m_damageStatModifier = MakeActorStatModifier(
        ActorStatTypes::Damage, ActorStatOperators::TotalMultiplication, damageModifier);
    m_healthStatModifier = MakeActorStatModifier(
        ActorStatTypes::Health, ActorStatOperators::TotalMultiplication, healthModifier);
    const std::array<ActorStatModifierPtr, 2> modifiers{m_damageStatModifier, m_healthStatModifier};
    stats->AddModifiers(modifiers, ActorStatModifierType::DifficultySystem);
    return true;
}

std::string EnemyDifficultyLevelModule::ToString() const {
    return platform::Format("{0}, {1}: {2}, {3}: {4}, {5}: {6}", ObjectText(gameObject()),
                            "m_isDifficultySet", m_isDifficultySet, "m_playerCountWhenNpcSpawned",
                            m_playerCountWhenNpcSpawned, "m_difficultyLevel", m_difficultyLevel);
}

void EnemyDifficultyLevelModule::Recycle(bool /*recycleAll*/) {
    m_isDifficultySet = false;
    // Back to -1 so that a reused creature given the same level and count as before is not turned
    // away by the equality check in Initialize.
    m_playerCountWhenNpcSpawned = -1;
    m_difficultyLevel = -1;
    m_damageStatModifier.reset();
    m_healthStatModifier.reset();
}

void EnemyDifficultyLevelModule::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_levelDefinitionSO", m_levelDefinitionSO, false);
    ReadDefinitionField(reader, "m_powerDefinition", m_powerDefinition, false);
    ReadDefinitionField(reader, "m_modifierByNumberOfPlayers", m_modifierByNumberOfPlayers, false);
    reader.Optional("m_difficultyLevel", m_difficultyLevel);
}

}  // namespace game
