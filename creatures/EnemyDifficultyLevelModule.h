// A creature's enemy level and the number of players when it appeared: from
// them its Damage and Health stats get the difficulty multipliers, its
// killer's experience grows with the level, and the enemy panel rates it
// against the player's equipment level.
#pragma once

#include <string>

#include "actors/stats/ActorStatModifier.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

class ActorStatModule;
class EnemyDifficultyModifierByNumberOfPlayersSO;
class EnemyLevelDefinitionSO;
class EnemyPowerDefinitionSO;

// The creature's networked entity (NpcEntity) sends the level and player
// count from the device that manages the creature; the other devices apply
// them through Initialize.
class EnemyDifficultyLevelModule : public platform::Component, public IRecyclable {
public:
    // Applies the difficulty: false, changing nothing, when both numbers
    // equal the current ones. A player count below 1 is logged and stored as
    // 0; non-positive multipliers are logged and applied all the same. The
    // modifiers placed before are replaced, never stacked.
    bool Initialize(int enemyLevel, int playerCount);

    const EnemyPowerDefinitionSO* PowerDefinition() const { return m_powerDefinition; }
    const EnemyLevelDefinitionSO* LevelDefinition() const { return m_levelDefinitionSO; }
    int DifficultyLevel() const { return m_difficultyLevel; }
    int PlayerCountWhenNpcSpawned() const { return m_playerCountWhenNpcSpawned; }
    bool IsDifficultySet() const { return m_isDifficultySet; }
    // The level definition's maximum level; 0, logged, without one.
    int GetMaxLevel() const;

    // The multipliers placed on the stat module; null while none are.
    const ActorStatModifierPtr& DamageStatModifier() const { return m_damageStatModifier; }
    const ActorStatModifierPtr& HealthStatModifier() const { return m_healthStatModifier; }

    // "<object>, m_isDifficultySet: <b>, m_playerCountWhenNpcSpawned: <n>,
    // m_difficultyLevel: <n>".
    std::string ToString() const;

    // Unset again: level and count -1, the modifier references dropped (the
    // stat module drops the modifiers themselves in its own recycle).
    void Recycle(bool recycleAll) override;

    // "m_levelDefinitionSO", "m_powerDefinition", "m_modifierByNumberOfPlayers"
    // (definition keys) and "m_difficultyLevel", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

    void SetLevelDefinition(const EnemyLevelDefinitionSO* definition) {
        m_levelDefinitionSO = definition;
    }
    void SetPowerDefinition(const EnemyPowerDefinitionSO* definition) {
        m_powerDefinition = definition;
    }
    void SetModifierByNumberOfPlayers(const EnemyDifficultyModifierByNumberOfPlayersSO* modifier) {
        m_modifierByNumberOfPlayers = modifier;
    }

    // The enemy level; -1 while unset. Read by the enemy panel.
    int m_difficultyLevel = -1;

private:
    ActorStatModule* StatModule();

    const EnemyLevelDefinitionSO* m_levelDefinitionSO = nullptr;
    const EnemyPowerDefinitionSO* m_powerDefinition = nullptr;
    const EnemyDifficultyModifierByNumberOfPlayersSO* m_modifierByNumberOfPlayers = nullptr;
    bool m_isDifficultySet = false;
    int m_playerCountWhenNpcSpawned = -1;
    platform::Ref<ActorStatModule> m_actorStatModule;
    ActorStatModifierPtr m_damageStatModifier;
    ActorStatModifierPtr m_healthStatModifier;
};

}  // namespace game
