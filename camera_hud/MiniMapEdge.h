// The level edge picture a level places for the minimap: handed over once a
// minimap exists, and taken back when the level's object goes.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class MiniMapEdge : public platform::Component {
public:
    void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
    void SetPosition(platform::Vector2 position) { m_position = position; }
    void SetScale(float scale) { m_scale = scale; }
    bool IsSet() const { return m_isSet; }

    // Once, as soon as a minimap exists; then the component switches off.
    void Update() override;
    // Clears the picture when it was handed over and a minimap exists.
    void OnDestroy() override;
    // Fields "m_sprite", "m_position" ([x, y]), "m_scale", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_sprite;
    platform::Vector2 m_position;
    float m_scale = 1.0f;
    bool m_isSet = false;
};

}  // namespace game
