// A world object the survivor gathers a resource from (a tree, a rock, a
// bush): which item it gives, how much, and whether it is used up.
#pragma once

#include "platform/object/Component.h"

namespace game {

class GameItemSO;

// TODO: the gathering interaction, tools, respawn and the saved entity
// state, once the contextual actions detect and start interactions
// (ContextualActionSource, needs/).
class BaseGatherSource : public platform::Component {
public:
    // Not owned: a definition of the item database.
    const GameItemSO* m_gatherResultItem = nullptr;
    int m_quantity = 1;
    bool m_consumed = false;

    // Fields: "m_gatherResultItem" (an item id name), "m_quantity",
    // "m_consumed", all optional.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
