// An info icon of the HUD's survivor panel (a booster or a condition): its
// priority orders it among its siblings.
#pragma once

#include "platform/object/Component.h"

namespace game {

class PriorityIconUI : public platform::Component {
public:
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    // "m_priority", optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    int m_priority = 0;
};

}  // namespace game
