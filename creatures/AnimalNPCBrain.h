// An animal's brain. A crocodile passes through the obstacles tagged
// "CrocodileCollision" (river banks, reeds) that stop everything else.
#pragma once

#include "creatures/NPCBrain.h"

namespace game {

class AnimalNPCBrain : public NPCBrain {
public:
    static constexpr const char* CROCODILE_COLLISION_TAG = "CrocodileCollision";

    // The base start (spawn position); a crocodile's collider then ignores
    // the collider of every object tagged CROCODILE_COLLISION_TAG.
    void Start() override;

    bool IsCrocodile() const { return m_isCrocodile; }
    void SetIsCrocodile(bool isCrocodile) { m_isCrocodile = isCrocodile; }

    // Fields: the base brain's and "m_isCrocodile" (false).
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_isCrocodile = false;
};

}  // namespace game
