// Draws a polyline through world points; the line shows while the component
// is enabled. Headless: only the points and the state game code sets are kept.
#pragma once

#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace platform {

// A renderer: its material colours an outline (a trap's arc).
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with zero points or drops the last ones.
    void SetPositionCount(int count) {
        m_positions.resize(count > 0 ? static_cast<size_t>(count) : 0u);
    }
    // Zero for an index out of range.
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? m_positions[static_cast<size_t>(index)]
                                                     : Vector3::zero();
    }
    // An index out of range is ignored.
    void SetPosition(int index, Vector3 position) {
        if (index >= 0 && index < positionCount())
            m_positions[static_cast<size_t>(index)] = position;
    }
    // Replaces every point.
    void SetPositions(std::span<const Vector3> positions) {
        m_positions.assign(positions.begin(), positions.end());
    }
    const std::vector<Vector3>& positions() const { return m_positions; }

private:
    std::vector<Vector3> m_positions;
};

}  // namespace platform
