// The material of a scenery collider, so hits on plain scenery (a wall, a
// car) show the right effect.
#pragma once

#include "combat/DamageEnums.h"
#include "platform/object/Component.h"

namespace game {

class FXHitColliderMaterial : public platform::Component {
public:
    FXMaterials FXMaterial() const { return m_fxMaterial; }
    void SetFXMaterial(FXMaterials material) { m_fxMaterial = material; }

    // Fields: "m_fxMaterial".
    void Deserialize(platform::JsonReader& reader) override;

private:
    FXMaterials m_fxMaterial = FXMaterials::Default;
};

}  // namespace game
