// The points one level-up grants the player: skill (ability) points and
// learning points.
#pragma once

namespace game {

struct PointsData {
    int skillPoints = 0;
    int learningPoints = 0;
};

}  // namespace game
