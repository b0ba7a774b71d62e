// Places and turns its object from four test sliders, to try how a thing
// looks from every side: each slider spans m_moveDist either way around the
// start position, the rotation slider a full turn either way of the start yaw.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class SliderDragTest : public platform::Component {
public:
    // Remembers the start position and yaw, then refreshes.
    void Awake() override;

    // Slider values in 0..1.
    void OnSliderDragLeftRight(float value);
    void OnSliderDragForwardBack(float value);
    void OnSliderDragUpDown(float value);
    void OnSliderRotate(float value);

    // "m_moveDist", "m_translate", "m_rotate", "m_rotation", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    void SetMoveDist(float distance) { m_moveDist = distance; }
    void SetTranslate(bool translate) { m_translate = translate; }
    void SetRotate(bool rotate) { m_rotate = rotate; }

private:
    void Refresh();

    float m_moveDist = 30.0f;
    bool m_translate = true;
    bool m_rotate = true;
    platform::Vector3 m_position;
    float m_right = 0.0f;
    float m_forward = 0.0f;
    float m_up = 0.0f;
    float m_rotation0 = 0.0f;
    float m_rotation = 0.0f;
    bool m_isSetup = false;
};

}  // namespace game
