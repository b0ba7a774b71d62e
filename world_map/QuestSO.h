// A quest's definition: what the quest manager discovers, counts and
// completes, and what the quest banners announce.
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace game {

// TODO: the quest's kind, item, target quantity, texts and rewards come with
// the quests themselves (world_map/); the banners only pass it on so far.
class QuestSO : public platform::ScriptableObject {
public:
    // Out of line, so that whoever looks for a quest definition links its
    // registration.
    ~QuestSO() override;
};

}  // namespace game
