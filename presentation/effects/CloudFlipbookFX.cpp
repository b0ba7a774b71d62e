/*
 * Turns elapsed time into two neighbouring grid tiles and the weight between them. Each Update
 * advances a running phase, adds the fixed offset, maps the sum to a tile counted row by row, and
 * writes that tile and the step to its successor into the material. Nothing happens until Start
 * has found a renderer.
 */
#include "presentation/effects/CloudFlipbookFX.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(CloudFlipbookFX);

void CloudFlipbookFX::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_nX", m_nX);
    reader.Optional("m_nY", m_nY);
    reader.Optional("m_phase", m_phase);
    reader.Optional("m_speed", m_speed);
}

void CloudFlipbookFX::Start() {
    m_renderer = GetComponent<platform::Renderer>();
}

void CloudFlipbookFX::Update() {
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr || m_nX <= 0 || m_nY <= 0)
        return;
    m_currentPhase += platform::Time::deltaTime() * m_speed;
    // Subtracting the floor also wraps a negative speed: -0.1 becomes 0.9.
    m_currentPhase -= std::floor(m_currentPhase);
    float p = m_currentPhase + m_phase;
    while (p > 1.0f)
        p -= 1.0f;
    while (p < 0.0f)
        p += 1.0f;

    const float nX = static_cast<float>(m_nX);
    const float nY = static_cast<float>(m_nY);
    // With a 5 by 3 grid and p = 0.5, y is 1.5 (row 1) and x is 2.5 (column 2, weight 0.5).
    const float y = p * nY;
    const int row = static_cast<int>(std::floor(y));
    const float x = (y - static_cast<float>(row)) * nX;
    const int col = static_cast<int>(std::floor(x));
    // The loops above let p be exactly 1, which gives row == m_nY; that wraps to the first row.
    const int r0 = row < m_nY ? row : 0;
    const int c1 = col + 1 < m_nX ? col + 1 : 0;
    int r1 = col + 1 >= m_nX ? r0 + 1 : r0;
    if (r1 >= m_nY)
        r1 = 0;

    platform::Material& material = renderer->material();
    material.SetVector(TEX2_ST, platform::Vector4(1.0f / nX, 1.0f / nY, col / nX, r0 / nY));
    material.SetVector(DATA_VECTOR, platform::Vector4(c1 / nX - col / nX, r1 / nY - r0 / nY,
                                                      x - static_cast<float>(col), 0.0f));
}

}  // namespace game
