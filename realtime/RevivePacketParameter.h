// The parameter of the revive packet (op code Healing): which entity a local
// source asks every device to revive.
#pragma once

#include <cstdint>

namespace game {

class RevivePacketParameter {
public:
    void SetData(int32_t targetId) { m_targetId = targetId; }
    // The server id of the entity to revive; -1 when none is set.
    int32_t TargetId() const { return m_targetId; }
    void Recycle() { m_targetId = -1; }

private:
    int32_t m_targetId = -1;
};

}  // namespace game
