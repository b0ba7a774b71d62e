// The creatures' path agent: the navigation library's path-following agent
// under the name the creature templates use. It adds nothing.
#pragma once

#include "platform/navigation/RichAI.h"

namespace game {

class VantorRichAI : public platform::RichAI {};

}  // namespace game
