// A cloud layer played as a flip-book: the material shows one frame of an
// nX by nY grid and blends towards the next.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

class CloudFlipbookFX : public platform::Component {
public:
    static constexpr const char* DATA_VECTOR = "_DataVector";
    static constexpr const char* TEX2_ST = "_Tex2_ST";

    // Call before it starts.
    void SetGrid(int nX, int nY) {
        m_nX = nX;
        m_nY = nY;
    }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetPhase(float phase) { m_phase = phase; }
    float CurrentPhase() const { return m_currentPhase; }

    // "m_nX", "m_nY", "m_phase", "m_speed".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    int m_nX = 5;
    int m_nY = 3;
    float m_phase = 0.0f;
    float m_speed = 1.0f;
    float m_currentPhase = 0.0f;
    platform::Ref<platform::Renderer> m_renderer;
};

}  // namespace game
