/*
 * Registers VantorRichAI with the component registry; its behaviour comes from RichAI.
 */
#include "creatures/VantorRichAI.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VantorRichAI);

}  // namespace game
