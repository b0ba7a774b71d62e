#include "items/crafting/TechnologyLevelData.h"

#include <string>

#include "platform/log/Debug.h"

namespace game {

void TechnologyLevelData::SetLevel(int level) {
    if (level <= m_level) {
        platform::Debug::LogError("[ERROR] The level (" + std::to_string(level) +
                                  ") can not be less to current value (" + std::to_string(m_level) +
                                  ").");
        return;
    }
    m_level = level;
}

}  // namespace game
