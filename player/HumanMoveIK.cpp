/*
 * Computes extra chest and neck angles from the root's yaw change, the change of speed and a
 * running shoulder roll, and multiplies them onto the bones' local rotations. LateUpdateIK does
 * this and carries lean, tilt and timers from frame to frame. The animated pose must be written
 * anew before each call, or the offsets would pile up. Weight and fade scale only the final
 * angles, so lean and tilt keep evolving during a fade.
 */
#include "player/HumanMoveIK.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace game {

using platform::Mathf;
using platform::Vector3;

void HumanMoveIK::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_isFadingIn = false;
    m_isFadingOut = false;
    m_fadeAmount = 0.0f;
}

void HumanMoveIK::SetWeight(float weight) {
    m_weight = Mathf::Clamp01(weight);
}

void HumanMoveIK::Toggle(bool enabled, float fadeTime) {
    // Asking again for the state already under way changes nothing, so repeated calls do not
    // restart a fade. Switching on during a fade-out does count.
    const bool changes = enabled ? (!m_enabled || m_isFadingOut) : (m_enabled && !m_isFadingOut);
    if (!changes)
        return;
    if (fadeTime <= 0.0f) {
        SetEnabled(enabled);
        return;
    }
    m_fadeTimer = fadeTime;
    if (enabled) {
        m_enabled = true;
        m_isFadingIn = true;
        m_isFadingOut = false;
        m_fadeAmount = 1.0f;
    } else {
        m_isFadingOut = true;
        m_isFadingIn = false;
        m_fadeAmount = 0.0f;
    }
}

void HumanMoveIK::ShoulderRoll(bool isLeft) {
    m_shoulderRollSign = isLeft ? 1.0f : -1.0f;
    m_shoulderRollTimer = m_shoulderRollDuration;
}

bool HumanMoveIK::LateUpdateIK(const MovementData& data) {
    if (!m_enabled || m_weight <= 0.0f)
        return false;
    const float dt = platform::Time::deltaTime();

    if (m_isFadingIn) {
        m_fadeAmount = m_fadeTimer > 0.0f ? m_fadeAmount - dt / m_fadeTimer : 0.0f;
        if (m_fadeAmount <= 0.0f) {
            m_fadeAmount = 0.0f;
            m_isFadingIn = false;
        }
    } else if (m_isFadingOut) {
        m_fadeAmount = m_fadeTimer > 0.0f ? m_fadeAmount + dt / m_fadeTimer : 1.0f;
        if (m_fadeAmount >= 1.0f) {
            SetEnabled(false);
            // SetEnabled has just cleared the amount; a finished fade-out has to read 1.
            m_fadeAmount = 1.0f;
            return false;
        }
    }

    // Full lean takes up to a second of movement to build and a third of a second to lose.
    m_runFactor =
        Mathf::Clamp01(data.movingTime >= 0.25f ? m_runFactor + dt : m_runFactor - 3.0f * dt);

    // The turn of this frame, the sign of a left turn positive.
    float yaw = 0.0f;
    if (const platform::Transform* root = m_root.Get())
        yaw = std::fmod(std::fmod(root->eulerAngles().y, 360.0f) + 360.0f, 360.0f);
    // Crossing zero needs the wrap: from 358 to 1 the difference is 357, which becomes -3, a right
    // turn of 3 degrees.
    float d = std::fmod(m_lastEulerY - yaw, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d < -180.0f)
        d += 360.0f;
    d = Mathf::Clamp(d, -m_maxDeltaAnglePerFrame, m_maxDeltaAnglePerFrame);
    m_lastEulerY = yaw;

    m_lean -= m_leanGain * d;
    // With the defaults at 30 frames a second, a steady 3-degree right turn settles at 24: the
    // turn adds 6, and damping takes a fifth of 30, again 6.
    m_lean -= dt * m_leanDamping * m_lean;
    m_lean = Mathf::Clamp(m_lean, -LEAN_LIMIT, LEAN_LIMIT);
    const int sign = m_lean >= 0.0f ? 1 : -1;

    // Counts the time spent leaning to one side; changing sides restarts it, and near upright it
    // drains five times as fast.
    if (std::fabs(m_lean) > 3.0f)
        m_leanTimer = sign == m_lastLeanSign ? m_leanTimer + dt : 0.0f;
    else
        m_leanTimer -= 5.0f * dt;
    m_lastLeanSign = sign;
    m_leanTimer = Mathf::Clamp(m_leanTimer, 0.0f, m_leanMaxTime + m_leanFade + 0.5f);

    float e = Mathf::Clamp(m_lean / LEAN_LIMIT, -1.0f, 1.0f);
    if (data.isCrouching)
        e *= m_crouchFac;
    if (m_leanTimer > m_leanMaxTime) {
        // With the defaults, a timer of 1.0 s is half faded and leaves 1 - 0.5 * 0.75 = 0.625 of
        // the lean.
        const float faded =
            m_leanFade > 0.0f ? Mathf::Clamp01((m_leanTimer - m_leanMaxTime) / m_leanFade) : 1.0f;
        e *= 1.0f - faded * m_leanFadeAmount;
    }
    const float f = std::fabs(e) * m_runFactor;
    const float s = e >= 0.0f ? f : -f;

    // Leaning forward when speeding up, back when braking, less in a turn.
    const float a = 1.0f - std::fabs(d) / m_maxDeltaAnglePerFrame;
    const float dv = data.speed - m_lastSpeed;
    m_lastSpeed = data.speed;
    float g = 0.0f;
    float damping = 0.0f;
    // Steady speed takes the second branch with g at 0, so the tilt eases back to upright. With dt
    // at 0 the damping stays 0 and the tilt holds.
    if (dt > 0.0f && dv > 0.0f) {
        g = Mathf::Clamp01(dv / dt * m_accelerateGain);
        damping = m_accelerateDamping;
    } else if (dt > 0.0f) {
        g = Mathf::Clamp(dv / dt * m_decelerateGain, -0.4f, 0.0f);
        damping = m_decelerateDamping;
    }
    m_tiltForward = Mathf::Lerp(m_tiltForward, a * g, Mathf::Clamp01(dt * damping));

    Vector3 chest(s * m_chestLean.x, f * m_chestLean.y + m_tiltForward * m_chestAccelerating,
                  s * m_chestLean.z);
    Vector3 neck(s * m_neckLean.x, f * m_neckLean.y - m_tiltForward * m_neckAccelerating,
                 s * m_neckLean.z);

    if (m_shoulderRollTimer > 0.0f) {
        // Runs from 0 through 1 at half the duration back to 0, so the roll starts and ends
        // without a jump.
        const float r =
            (1.0f - std::cos(2.0f * Mathf::PI * m_shoulderRollTimer / m_shoulderRollDuration)) /
            2.0f;
        chest.x += m_shoulderRollSign * m_shoulderRoll.x * r;
        chest.y += m_shoulderRoll.y * r;
        chest.z += m_shoulderRoll.z * r;
        neck.x -= m_shoulderRollSign * m_shoulderRoll.x * m_shoulderRollNeckCorrection * r;
        m_shoulderRollTimer -= dt;
    }

    const float o = m_weight * (1.0f - m_fadeAmount);
    const Vector3 zero = Vector3::zero();
    if (!(chest == zero)) {
        if (platform::Transform* bone = m_chest.Get())
            bone->SetLocalRotation(bone->localRotation() * platform::Quaternion::Euler(chest * o));
    }
    if (!(neck == zero)) {
        if (platform::Transform* bone = m_neck.Get())
            bone->SetLocalRotation(bone->localRotation() * platform::Quaternion::Euler(neck * o));
    }
    return chest.magnitude() * o > 0.25f;
}

}  // namespace game
