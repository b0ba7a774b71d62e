#include "camera_hud/PlayerHardCoinsUILabel.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PlayerHardCoinsUILabel);

void PlayerHardCoinsUILabel::Deserialize(platform::JsonReader& reader) {
    PlayerLearningPointUILabel::Deserialize(reader);
    SetItemId(ItemIds::HardCoin);
}

}  // namespace game
