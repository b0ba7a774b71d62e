#include "camera_hud/CameraHitCloseUp.h"

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(CameraHitCloseUp);

void CameraHitCloseUp::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_distanceHitModifier", m_distanceHitModifier);
    platform::ReadAnimationCurve(reader, "m_restoreCurve", m_restoreCurve);
}

void CameraHitCloseUp::Awake() {
    // Idle until the first hit; a hit that came before the scene started
    // keeps running.
    if (!m_transposer)
        SetEnabled(false);
}

void CameraHitCloseUp::DoHit(platform::FramingBody* transposer) {
    if (transposer == nullptr)
        return;
    // A body is held only while its close-up runs (OnDisable lets go).
    platform::FramingBody* held = m_transposer.Get();
    bool running = enabled() && held != nullptr;
    if (running && held != transposer) {
        held->cameraDistance = m_originalDistance;
        running = false;
    }
    m_transposer = transposer;
    if (!running)
        m_originalDistance = transposer->cameraDistance;
    m_currentTime = 0.0f;
    transposer->cameraDistance = m_distanceHitModifier * m_originalDistance;
    SetEnabled(true);
}

void CameraHitCloseUp::Update() {
    platform::FramingBody* body = m_transposer.Get();
    if (body == nullptr) {
        // The camera went away mid close-up: nothing left to drive.
        SetEnabled(false);
        return;
    }
    m_currentTime += platform::Time::deltaTime();
    const float v = m_restoreCurve.Evaluate(m_currentTime);
    const float closeDistance = m_distanceHitModifier * m_originalDistance;
    body->cameraDistance =
        closeDistance + platform::Mathf::Clamp01(v) * (m_originalDistance - closeDistance);
    if (platform::Mathf::Approximately(v, 1.0f)) {
        body->cameraDistance = m_originalDistance;
        SetEnabled(false);
    }
}

void CameraHitCloseUp::OnDisable() {
    // Ending or cut short, the close-up lets go of its body at its pre-hit
    // distance; the next hit starts afresh from the body's distance then.
    if (platform::FramingBody* body = m_transposer.Get())
        body->cameraDistance = m_originalDistance;
    m_transposer.Reset();
}

}  // namespace game
