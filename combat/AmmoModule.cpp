#include "combat/AmmoModule.h"

#include "platform/math/Mathf.h"

namespace game {

void AmmoModule::Reload(float normalizedQuantity) {
    m_progress = platform::Mathf::Clamp01(normalizedQuantity);
}

}  // namespace game
