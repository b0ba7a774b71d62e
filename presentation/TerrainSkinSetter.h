// One terrain skin of a scene (summer, winter, burnt...): while it is the
// active one its textures and colours dress the terrain. Scenes carry one
// object per skin; the developer switches pick one by the object's name.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the skin's textures, colours and post-processing table that
// activation applies to the terrain, once TerrainSkinSO carries them.
class TerrainSkinSetter : public platform::Component {
public:
    bool IsActive() const { return m_isActive; }
    // Applies the skin, or withdraws it.
    void SetIsActive(bool value) { m_isActive = value; }

    // Field "m_isActive", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_isActive = false;
};

}  // namespace game
