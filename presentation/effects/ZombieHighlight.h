// The aim and loot highlight of a creature: tints one colour of its body's
// material, and can hold the highlight back for a moment (a fresh kill only
// shows its loot once it has fallen).
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"
#include "presentation/IHighlight.h"

namespace platform {
class Routine;
}

namespace game {

class ZombieHighlight : public platform::Component, public IHighlight, public IRecyclable {
public:
    static constexpr const char* PROPERTY = "_HighLightColor";

    // Waits out a pending delay first: the full delay, counted from this call.
    void Highlight(bool selected) override;
    void RestoreMaterial() override;
    void ImmediateHighlight(bool selected);
    // Whether the delay set last is still running (real time); clears it
    // once it has passed.
    bool HasDelay();
    void SetHighlightDelay(float delay);
    // Back to the unhighlighted tint, with no delay and nothing pending.
    void Recycle(bool recycleAll) override;

    platform::Renderer* GetRenderer() const { return m_renderer.Get(); }
    // Tests and code that build the body by hand; call before the object wakes.
    void SetRenderer(platform::Renderer* renderer) { m_renderer = renderer; }
    bool HasPendingHighlight() const { return static_cast<bool>(m_pendingHighlight); }

    // "m_renderer" (path below this object; this object's renderer when
    // empty), "m_highlightColor".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    platform::Routine DelayedHighlight(float delay);
    void StopPending();

    platform::Ref<platform::Renderer> m_renderer;
    std::string m_rendererPath;
    platform::Color m_highlightColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color m_originalColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_hasDelay = false;
    float m_delayTime = 0.0f;
    float m_delayTimeStamp = 0.0f;
    platform::Coroutine m_pendingHighlight;
};

// The highlight of an object that swaps its whole material for a highlight
// material while selected.
class MaterialHighlight : public platform::Component, public IHighlight {
public:
    void Highlight(bool selected) override;
    void RestoreMaterial() override;

    // Call before the object wakes.
    void SetMeshRenderer(platform::Renderer* renderer) { m_meshRenderer = renderer; }
    void SetHighlightMaterial(std::shared_ptr<platform::Material> material) {
        m_material2 = std::move(material);
    }

    // "m_material2" (the highlight material's name), "m_meshRenderer" (path
    // below this object; this object's renderer when empty).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    std::shared_ptr<platform::Material> m_material2;
    platform::Ref<platform::Renderer> m_meshRenderer;
    std::string m_meshRendererPath;
    std::shared_ptr<platform::Material> m_oldMaterial;
};

}  // namespace game
