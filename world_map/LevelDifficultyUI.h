// The difficulty bar of a mission, on its information window and its loading
// screen: one block per point of enemy density of the level the player is
// about to play, coloured by how hard that level is for the player's gear.
#pragma once

#include <string>
#include <vector>

#include "creatures/DifficultyTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"

namespace game {

class LevelConfigAsset;
class MissionConfig;
class SurvivorPlayer;

class LevelDifficultyUI : public platform::Component {
public:
    // The level is the player's current level of the mission (its first when
    // the player has no record of it yet). Shows the first EnemyDensity
    // blocks, the others hidden, each in the palette's colour of
    // GetRelativeDifficulty(player's equipment-and-bag level, the level's
    // difficulty level). Hides the bar, and shows no block, without a player,
    // a valid mission, a level configuration or any enemy density.
    void Initialize(SurvivorPlayer* survivorPlayer, const MissionConfig* missionConfig);

    // What the last Initialize showed: 0 blocks when the bar is hidden.
    int ShownBlocks() const { return m_shownBlocks; }
    DifficultyTypes Difficulty() const { return m_difficulty; }

    void SetBlocks(const std::vector<platform::Image*>& blocks);

    // "m_blocks": paths below the bar's object of the block images, in the
    // order they fill; resolved when the bar wakes or is first initialised.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    // The level configuration the bar rates; null, logged where the mission
    // names a level it does not have, when there is none.
    static const LevelConfigAsset* CurrentLevelConfig(SurvivorPlayer& survivorPlayer,
                                                      const MissionConfig& missionConfig);
    void ResolveBlocks();
    void Hide();

    std::vector<platform::Ref<platform::Image>> m_blocks;
    std::vector<std::string> m_blockPaths;
    int m_shownBlocks = 0;
    DifficultyTypes m_difficulty = DifficultyTypes::Easy;
};

}  // namespace game
