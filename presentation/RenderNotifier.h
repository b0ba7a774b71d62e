// Tells the objects under a renderer whether any part of them is on screen:
// each frame it asks its renderers whether some camera saw them, so that a
// depleted source can wait until the player is no longer looking.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

class RenderNotifier : public platform::Component {
public:
    // True when created; then, every frame, whether at least one of the
    // renderers is seen by some camera (false with none).
    bool IsVisible() const { return m_isVisible; }

    const std::vector<platform::Ref<platform::Renderer>>& Renderers() const { return m_renderers; }
    void SetRenderers(std::vector<platform::Ref<platform::Renderer>> renderers) {
        m_renderers = std::move(renderers);
    }

    // "m_findRendersOnAwake": take every renderer of the object and its
    // children when created.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    bool m_findRendersOnAwake = false;
    std::vector<platform::Ref<platform::Renderer>> m_renderers;
    bool m_isVisible = true;
};

}  // namespace game
