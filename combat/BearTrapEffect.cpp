/*
 * Runs the trap through three flags: triggered, attached and broken. OnDamage, or a record read
 * from another device, leads to Trigger, which snaps the jaws and hands over to AttachTo when a
 * leg can be taken. From then on FixedUpdate does the work, and the single m_timer counts down the
 * snap, the hold and the fall, each stage setting it afresh. Time running out, too great a
 * distance, the victim's death and Stop all end in Break, after which FixedUpdate lets the jaws
 * fall and then destroys the object.
 */
#include "combat/BearTrapEffect.h"

#include <algorithm>
#include <cmath>

#include "actors/stats/ActorAnchorModule.h"
#include "combat/BasicDamageTarget.h"
#include "core/math/GroundPlane.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(BearTrapEffect);

namespace {

constexpr float BROKEN_TIME = 2.0f;
constexpr float BREAK_UP_SPEED = 6.5f;
constexpr float GRAVITY = 9.81f;
constexpr float PEG_SHRINK_SPEED = 5.0f;
constexpr float PEG_MIN_SCALE = 0.025f;
constexpr float ATTACH_SPEED = 4.0f;
constexpr float NO_PULL_SQR_DISTANCE = 0.001f;
constexpr float TETHER_STAKE_HEIGHT = 0.18f;
constexpr float TETHER_MIN_HEIGHT = 0.03f;
constexpr float WAVE_MOVE_DISTANCE = 0.05f;

}  // namespace

// The peg, the chain and the animator are not read here. Each use of them checks for null, so the
// effect also runs without them.
void BearTrapEffect::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_attachOffset", m_attachOffset);
    reader.Optional("m_attachRotation", m_attachRotation);
    reader.Optional("m_attachRightOffset", m_attachRightOffset);
    reader.Optional("m_attachRightRotation", m_attachRightRotation);
    reader.Optional("m_tetherForce", m_tetherForce);
    reader.Optional("m_duration", m_duration);
    reader.Optional("m_probability", m_probability);
    m_breakSound.Deserialize(reader, "m_breakSound");
}

void BearTrapEffect::OnDamage(DamageTarget* target, const Damage& /*damage*/) {
    if (m_isTriggered)
        return;
    m_isTriggered = true;
    Trigger(target);
}

void BearTrapEffect::PlayAnimation(const char* name) {
    if (platform::Animator* animation = m_animation.Get())
        animation->Play(name);
}

void BearTrapEffect::Trigger(DamageTarget* target) {
    // If nothing is caught, this one second is all that passes before FixedUpdate breaks the jaws;
    // AttachTo replaces it with m_duration.
    m_timer = MIN_DURATION;
    PlayAnimation(TRIGGER_ANIM);
    if (target == nullptr)
        return;
    // A target of another type leaves this null. It can still be caught, but its death is then not
    // heard here, so only time, distance or Stop releases it.
    auto* health = dynamic_cast<BasicDamageTarget*>(target);
    if (health != nullptr && health->IsInvulnerable())
        return;
    m_victim = target;
    m_trapOrigin = transform()->position();
    m_lastPos = m_trapOrigin;
    m_rigidbody = target->GetComponent<platform::Rigidbody>();
    m_parentHealth = health;
    // Subscribed before the body and leg checks, so the death of a victim that cannot be held
    // still breaks the jaws.
    if (health != nullptr && !m_subscribed)
        m_subscribed = health->KilledEvent.Subscribe(this, &BearTrapEffect::OnVictimKilled);
    const auto* anchors = target->GetComponent<ActorAnchorModule>();
    platform::Transform* left = nullptr;
    platform::Transform* right = nullptr;
    if (!m_rigidbody || anchors == nullptr ||
        !anchors->GetActorAnchor(ActorAnchorTypes::LeftLeg, left) ||
        !anchors->GetActorAnchor(ActorAnchorTypes::RightLeg, right))
        return;
    // The comparison is strict, so legs at equal distance give the right one.
    m_isLeft = platform::Vector3::Distance(left->position(), m_trapOrigin) <
               platform::Vector3::Distance(right->position(), m_trapOrigin);
    AttachTo(m_isLeft ? left : right);
}

void BearTrapEffect::AttachTo(platform::Transform* leg) {
    if (platform::GameObject* peg = m_peg.Get()) {
        // Detached before the jaws move onto the leg; a stake still parented to them would be
        // dragged along with the victim.
        peg->transform()->SetParent(nullptr);
        peg->transform()->SetPosition(m_trapOrigin);
        peg->SetActive(true);
    }
    // Keeps the world pose, so the jaws do not jump; FixedUpdate then eases them to the configured
    // offset on the leg.
    transform()->SetParent(leg, true);
    m_isAttached = true;
    SetEnabled(true);
    m_timer = m_duration;
    if (platform::LineRenderer* tether = m_tether.Get())
        tether->SetEnabled(true);
}

void BearTrapEffect::Break() {
    // Several causes can follow one another, such as a death after the time ran out. A second pass
    // would restart the timer and throw the jaws up again.
    if (m_isBroken)
        return;
    if (m_breakSound.GetAudioCueSO() != nullptr)
        m_breakSound.PlaySound(transform()->position(), DamageGroups::Scenario,
                               HearingIntensities::None);
    transform()->SetParent(nullptr, true);
    if (platform::LineRenderer* tether = m_tether.Get())
        tether->SetEnabled(false);
    m_isBroken = true;
    m_timer = BROKEN_TIME;
    // At 6.5 m/s upward against 9.81 m/s² the jaws rise about 2.15 m, pass their starting height
    // after about 1.3 s and are 3 m below it after about 1.7 s, within the 2 s of BROKEN_TIME.
    m_velocity = platform::Vector3::up() * BREAK_UP_SPEED;
    PlayAnimation(BREAK_ANIM);
}

platform::Vector3 BearTrapEffect::TetherForce(const platform::Vector3& jaws,
                                              const platform::Vector3& origin, float tetherForce) {
    const platform::Vector3 toOrigin = Horizontal(origin - jaws);
    const float sqrDistance = toOrigin.sqrMagnitude();
    if (sqrDistance < NO_PULL_SQR_DISTANCE)
        return platform::Vector3::zero();
    // The pull grows with the square of the distance: with a tetherForce of 100 it is 100 at 1 m
    // and 400 at 2 m. Heights are dropped first, so the chain never lifts the victim or presses it
    // down.
    return toOrigin.normalized() * (tetherForce * sqrDistance);
}

void BearTrapEffect::FixedUpdate() {
    const float dt = platform::Time::fixedDeltaTime();
    // Stop can break a trap that never snapped, so a broken one is timed even without the
    // triggered flag.
    if (m_isTriggered || m_isBroken) {
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            if (!m_isBroken) {
                // Break sets the timer to BROKEN_TIME, so the same step goes on into the falling
                // branch below instead of destroying the object.
                Break();
            } else {
                // The stake was detached in AttachTo, so destroying the trap's object would not
                // take it along.
                if (platform::GameObject* peg = m_peg.Get())
                    platform::Object::Destroy(peg);
                platform::Object::Destroy(gameObject());
                return;
            }
        }
    }
    // Break leaves m_isAttached set, so this branch has to return before the code that holds and
    // pulls.
    if (m_isBroken) {
        if (platform::GameObject* peg = m_peg.Get()) {
            // At 5 per second a stake of scale 1 reaches the minimum of 0.025 in about 0.2 s and
            // keeps that size until it is destroyed.
            const float scale =
                std::max(PEG_MIN_SCALE, peg->transform()->localScale().x - PEG_SHRINK_SPEED * dt);
            peg->transform()->SetLocalScale(platform::Vector3(scale, scale, scale));
        }
        if (transform()->position().y >= m_trapOrigin.y - MAX_DIST) {
            m_velocity += platform::Vector3::down() * (GRAVITY * dt);
            transform()->SetPosition(transform()->position() + m_velocity * dt);
        }
        return;
    }
    if (!m_isAttached)
        return;
    // A share of the remaining way, not a fixed distance: a step of 0.02 s covers 8 % of it, so
    // the jaws close in fast and then settle. The cap at 1 prevents overshooting on a long step.
    const float step = std::min(ATTACH_SPEED * dt, 1.0f);
    const platform::Vector3 offset = m_isLeft ? m_attachOffset : m_attachRightOffset;
    const platform::Vector3 rotation = m_isLeft ? m_attachRotation : m_attachRightRotation;
    transform()->SetLocalPosition(
        platform::Vector3::Lerp(transform()->localPosition(), offset, step));
    transform()->SetLocalRotation(platform::Quaternion::Slerp(
        transform()->localRotation(), platform::Quaternion::Euler(rotation), step));
    const platform::Vector3 jaws = transform()->position();
    // Measured after the jaws have moved with the leg and along their offset, and only
    // horizontally, so a victim on a slope or stairs is not torn loose by height alone.
    const float d = Horizontal(jaws - m_trapOrigin).magnitude();
    if (d > MAX_DIST) {
        Break();
        return;
    }
    // Must come before m_lastPos is updated, since the wave is driven by how far the jaws moved
    // since the previous step.
    DrawTether(dt);
    m_lastPos = jaws;
    if (platform::Rigidbody* body = m_rigidbody.Get()) {
        const platform::Vector3 force = TetherForce(jaws, m_trapOrigin, m_tetherForce);
        if (force.sqrMagnitude() > 0.0f)
            body->AddForce(force, platform::ForceMode::Force);
    }
}

void BearTrapEffect::DrawTether(float dt) {
    platform::LineRenderer* tether = m_tether.Get();
    if (tether == nullptr)
        return;
    const platform::Vector3 jaws = transform()->position();
    const float moved = Horizontal(jaws - m_lastPos).magnitude();
    // The wave runs at full speed from 0.05 m of movement per step, at 40 % for 0.02 m, and stands
    // still while the victim does.
    m_waveTime += dt * std::min(moved / WAVE_MOVE_DISTANCE, 1.0f);
    // At least two points are needed, because the loop divides by count - 1.
    if (tether->positionCount() < 2)
        tether->SetPositionCount(TETHER_POINTS);
    const int count = tether->positionCount();
    const platform::Vector3 stake = m_trapOrigin + platform::Vector3::up() * TETHER_STAKE_HEIGHT;
    platform::Vector3 pull = Horizontal(m_trapOrigin - jaws);
    pull = pull.normalized();
    const platform::Vector3 side = platform::Vector3::Cross(pull, platform::Vector3::up());
    const float pi = platform::Mathf::PI;
    for (int i = 0; i < count; ++i) {
        const float h = static_cast<float>(i) / static_cast<float>(count - 1);
        platform::Vector3 point = jaws + (stake - jaws) * h;
        // Zero at both ends and 1 in the middle, so the waves leave the chain fixed to the jaws
        // and the stake.
        const float envelope = std::sin(pi * h);
        point.y += 0.35f * envelope * std::sin(3.5f * pi * h - 10.0f * m_waveTime);
        point += side * (0.175f * envelope * std::sin(7.5f * m_waveTime + 2.625f * pi * h));
        point.y = std::max(point.y, m_trapOrigin.y + TETHER_MIN_HEIGHT);
        tether->SetPosition(i, point);
    }
}

void BearTrapEffect::OnVictimKilled(const Damage& /*damage*/) {
    Unsubscribe();
    Break();
}

void BearTrapEffect::Unsubscribe() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    if (BasicDamageTarget* victim = m_parentHealth.Get())
        victim->KilledEvent.Unsubscribe(this, &BearTrapEffect::OnVictimKilled);
}

void BearTrapEffect::OnDestroy() {
    Unsubscribe();
}

void BearTrapEffect::Serialize(platform::BinaryWriter& writer) {
    writer.Write(static_cast<uint8_t>(m_isTriggered ? 1 : 0));
    if (!m_isTriggered)
        return;
    std::string victimId;
    if (const DamageTarget* victim = m_victim.Get()) {
        const ServerEntity* entity = victim->GetServerEntity();
        if (entity == nullptr)
            entity = victim->GetComponent<ServerEntity>();
        if (entity != nullptr)
            victimId = entity->LocalId();
    }
    // Without a networked victim the id is empty, and the reader then snaps the jaws without
    // catching anyone.
    writer.Write(std::string_view(victimId));
    writer.Write(m_trapOrigin.x);
    writer.Write(m_trapOrigin.y);
    writer.Write(m_trapOrigin.z);
}

void BearTrapEffect::Deserialize(platform::BinaryReader& reader) {
    const uint8_t snapped = reader.ReadByte();
    if (!reader.Ok() || snapped == 0)
        return;
    const std::string victimId = reader.ReadString();
    platform::Vector3 origin;
    origin.x = reader.ReadSingle();
    origin.y = reader.ReadSingle();
    origin.z = reader.ReadSingle();
    if (!reader.Ok())
        return;
    DamageTarget* victim = nullptr;
    ServerEntity* entity = nullptr;
    if (!victimId.empty() && ServerEntities::GetEntityByLocalId(victimId, entity) &&
        entity != nullptr)
        victim = entity->GetComponent<DamageTarget>();
    // Checked only after the whole record has been read, so the reader stands behind it even when
    // the trap has already snapped.
    if (m_isTriggered)
        return;
    m_isTriggered = true;
    Trigger(victim);
    // Trigger takes this device's own trap position as the origin, so the received one has to be
    // set afterwards.
    m_trapOrigin = origin;
}

}  // namespace game
