// The HUD's count of the player's hard coins: a learning-point label that is
// always bound to the hard coin.
#pragma once

#include "ui/widgets/PlayerLearningPointUILabel.h"

namespace game {

class PlayerHardCoinsUILabel : public PlayerLearningPointUILabel {
public:
    PlayerHardCoinsUILabel() { SetItemId(ItemIds::HardCoin); }

    // The label's text path; the item stays the hard coin whatever the
    // template says.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
