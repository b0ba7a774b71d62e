// The leaves of a tree: every hit shakes them for a moment, and when the
// tree falls they shake harder and slower while the leaf shader's alpha
// cutoff fades them out, then they are hidden. A listener of the tree's
// gather source; a reused tree shows its leaves again.
#pragma once

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "needs/GatherSourceWithHealth.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Renderer;
}  // namespace platform

namespace game {

class TreeFX : public platform::Component, public IGatherSourceListener, public IRecyclable {
public:
    // The cutoff at which the faded leaves are hidden.
    static constexpr float MAX_CLIP = 1.2f;

    // The leaf shader's properties.
    static int IntensityProperty();
    static int CutoffProperty();
    static int SpeedProperty();
    static int OffsetProperty();

    // A shake of random strength and speed; the hit's amount does not matter.
    void OnHit(float amount) override;
    // The fall: the leaves shake towards the fall's strength and speed and
    // fade out.
    void OnGather() override;
    // The leaves still, at their resting strength.
    void StopShake();
    // Shows or hides every leaf renderer.
    void SetLeavesActive(bool state);
    // The leaves shown and still again, faded in.
    void Recycle(bool recycleAll) override;

    bool IsShaking() const { return m_isShaking; }
    bool IsFalling() const { return m_isFalling; }
    bool LeavesActive() const { return m_leavesActive; }
    float Cutoff() const { return m_cutoff; }
    float Offset() const { return m_offset; }

    void Awake() override;
    // While shaking: the shake rises and decays, the fall fades the leaves,
    // and every leaf material gets the frame's strength, cutoff and offset.
    void Update() override;
    // "m_leaves" (paths below the tree of the leaf renderers), "m_minIntensity",
    // "m_maxIntensity", "m_minSpeed", "m_maxSpeed", "m_fallIntensity",
    // "m_fallSpeed", "m_easeIn", "m_easeOut", "m_clipFade"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Once, on the first hit or fall: each leaf renderer's own material, and
    // the resting strength, cutoff and speed of the first.
    void Init();
    void Wake();

    std::vector<std::string> m_leafPaths;
    // Each draws with its own material once the leaves are first touched.
    std::vector<platform::Ref<platform::Renderer>> m_leaves;
    float m_minIntensity = 0.25f;
    float m_maxIntensity = 0.75f;
    float m_minSpeed = 28.0f;
    float m_maxSpeed = 38.0f;
    float m_fallIntensity = 0.75f;
    float m_fallSpeed = 14.0f;
    float m_easeIn = 0.25f;
    float m_easeOut = 1.0f;
    float m_clipFade = 0.5f;

    bool m_isInit = false;
    bool m_isShaking = false;
    bool m_isFalling = false;
    bool m_leavesActive = true;
    float m_shakeIntensity = 0.0f;
    float m_shakeSpeed = 0.0f;
    float m_defaultIntensity = 0.0f;
    float m_defaultSpeed = 0.0f;
    float m_defaultCutoff = 0.0f;
    float m_cutoff = 0.0f;
    float m_shakeTime = 0.0f;
    float m_shake = 0.0f;
    float m_offset = 0.0f;
    float m_falling = 0.0f;
};

}  // namespace game
