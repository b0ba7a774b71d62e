// The difficulty level a creature was given when it spawned; the enemy info
// panel compares it with the player's equipment level.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the level's effect on the creature's stats and experience, once the
// creatures have their stats and experience rewards (creatures/).
class EnemyDifficultyLevelModule : public platform::Component {
public:
    int m_difficultyLevel = 0;

    // Field: "m_difficultyLevel", optional.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
