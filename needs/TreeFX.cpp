#include "needs/TreeFX.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(TreeFX);

int TreeFX::IntensityProperty() {
    static const int id = platform::Shader::PropertyToID("_Intensity");
    return id;
}

int TreeFX::CutoffProperty() {
    static const int id = platform::Shader::PropertyToID("_Cutoff");
    return id;
}

int TreeFX::SpeedProperty() {
    static const int id = platform::Shader::PropertyToID("_Speed");
    return id;
}

int TreeFX::OffsetProperty() {
    static const int id = platform::Shader::PropertyToID("_Offset");
    return id;
}

void TreeFX::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_leaves", m_leafPaths);
    reader.Optional("m_minIntensity", m_minIntensity);
    reader.Optional("m_maxIntensity", m_maxIntensity);
    reader.Optional("m_minSpeed", m_minSpeed);
    reader.Optional("m_maxSpeed", m_maxSpeed);
    reader.Optional("m_fallIntensity", m_fallIntensity);
    reader.Optional("m_fallSpeed", m_fallSpeed);
    reader.Optional("m_easeIn", m_easeIn);
    reader.Optional("m_easeOut", m_easeOut);
    reader.Optional("m_clipFade", m_clipFade);
}

void TreeFX::Awake() {
    for (const std::string& path : m_leafPaths) {
        platform::Transform* leaf = path == "." ? transform() : transform()->Find(path);
        platform::Renderer* renderer =
            leaf != nullptr ? leaf->gameObject()->GetComponent<platform::Renderer>() : nullptr;
        if (renderer == nullptr) {
            platform::Debug::LogError("[ERROR] No leaf renderer at " + path + " in " +
                                      gameObject()->name());
            continue;
        }
        m_leaves.emplace_back(renderer);
    }
    // Still leaves cost the frame nothing until a hit arrives.
    SetUpdateSleeping(true);
}

void TreeFX::Init() {
    if (m_isInit)
        return;
    m_isInit = true;
    bool first = true;
    for (const auto& leaf : m_leaves) {
        platform::Renderer* renderer = leaf.Get();
        if (renderer == nullptr)
            continue;
        // Taking the material makes the renderer's own copy, so one tree's
        // shake leaves the others' leaves still.
        const platform::Material& material = renderer->material();
        if (first) {
            m_defaultIntensity = material.GetFloat(IntensityProperty());
            m_defaultCutoff = material.GetFloat(CutoffProperty());
            m_defaultSpeed = material.GetFloat(SpeedProperty());
            first = false;
        }
    }
    m_cutoff = m_defaultCutoff;
}

void TreeFX::Wake() {
    m_isShaking = true;
    SetUpdateSleeping(false);
}

void TreeFX::OnHit(float /*amount*/) {
    Init();
    const float t = platform::Random::value();
    m_shakeIntensity = platform::Mathf::Lerp(m_minIntensity, m_maxIntensity, t);
    m_shakeSpeed = platform::Mathf::Lerp(m_minSpeed, m_maxSpeed, t);
    m_shakeTime += 0.35f + 0.4f * t;
    Wake();
}

void TreeFX::OnGather() {
    Init();
    m_isFalling = true;
    m_falling = 0.0f;
    m_shakeTime += m_clipFade;
    Wake();
}

void TreeFX::Update() {
    if (!m_isShaking) {
        SetUpdateSleeping(true);
        return;
    }
    const float dt = platform::Time::deltaTime();
    m_shakeTime = std::max(m_shakeTime - dt, 0.0f);
    m_shake = m_shakeTime > 0.0f ? std::min(m_shake + dt / m_easeIn, 1.0f)
                                 : std::max(m_shake - dt / m_easeOut, 0.0f);
    if (m_shakeTime == 0.0f && m_shake == 0.0f && !m_isFalling) {
        StopShake();
        return;
    }
    if (m_isFalling) {
        m_cutoff = std::min(m_cutoff + dt / m_clipFade, MAX_CLIP);
        m_falling = std::min(m_falling + dt / m_easeIn, 1.0f);
        if (m_leavesActive && m_cutoff >= MAX_CLIP) {
            SetLeavesActive(false);
            m_isFalling = false;
        }
    }
    const float s = platform::Mathf::Clamp01(m_shake);
    const float f = platform::Mathf::Clamp01(m_falling);
    const float intensity =
        m_defaultIntensity +
        s * (platform::Mathf::Lerp(m_shakeIntensity, m_fallIntensity, f) - m_defaultIntensity);
    const float speed =
        m_defaultSpeed + s * (platform::Mathf::Lerp(m_shakeSpeed, m_fallSpeed, f) - m_defaultSpeed);
    // One offset runs through the leaves in turn, so each material is a step
    // ahead of the one before it and the leaves do not sway in unison.
    for (const auto& leaf : m_leaves) {
        platform::Renderer* renderer = leaf.Get();
        if (renderer == nullptr)
            continue;
        m_offset += (speed - m_defaultSpeed) * dt;
        platform::Material& material = renderer->material();
        material.SetFloat(IntensityProperty(), intensity);
        material.SetFloat(CutoffProperty(), m_cutoff);
        material.SetFloat(OffsetProperty(), m_offset);
    }
}

void TreeFX::StopShake() {
    m_isShaking = false;
    for (const auto& leaf : m_leaves) {
        if (platform::Renderer* renderer = leaf.Get()) {
            platform::Material& material = renderer->material();
            material.SetFloat(IntensityProperty(), m_defaultIntensity);
            material.SetFloat(CutoffProperty(), m_cutoff);
            material.SetFloat(OffsetProperty(), m_offset);
        }
    }
}

void TreeFX::SetLeavesActive(bool state) {
    m_leavesActive = state;
    for (const auto& leaf : m_leaves) {
        if (platform::Renderer* renderer = leaf.Get())
            renderer->SetEnabled(state);
    }
}

void TreeFX::Recycle(bool /*recycleAll*/) {
    SetLeavesActive(true);
    m_isFalling = false;
    m_shakeIntensity = 0.0f;
    m_shakeSpeed = 0.0f;
    m_shakeTime = 0.0f;
    m_falling = 0.0f;
    m_cutoff = m_defaultCutoff;
    StopShake();
}

}  // namespace game
