// A projectile's settings as content records them: how many to pool, whether
// it has a physical body and the template that shows it.
#pragma once

#include <string>

namespace game {

class SerializableProjectile {
public:
    int PoolQuantity() const { return m_poolQuantity; }
    bool HasPhysicRepresentation() const { return m_hasPhysicRepresentation; }
    // The object template's id; "" for none.
    const std::string& VisualRepresentation() const { return m_visualRepresentation; }

private:
    int m_poolQuantity = 0;
    bool m_hasPhysicRepresentation = true;
    std::string m_visualRepresentation;
};

}  // namespace game
