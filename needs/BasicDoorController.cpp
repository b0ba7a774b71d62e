/*
 * Swings one or two leaves between a recorded closed pose and an open one, switching the blocking
 * collider and path-graph cut along with them. Initialisation records the closed pose that both
 * swings are computed from, so it has to come before Open or Close. Those two share one coroutine
 * handle and their routines begin from wherever the leaves stand, so either can interrupt the
 * other. The collider and cut change at once instead of waiting for the swing.
 */
#include "needs/BasicDoorController.h"

#include <cmath>

#include "city/CityData.h"
#include "city/Directions.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/grid/GridEntity.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/navigation/NavmeshCut.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(BasicDoorController);

using platform::Quaternion;
using platform::Vector3;

namespace {

// Normalised linear interpolation the short way round, t unclamped: a curve
// may overshoot its ends.
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation, so with a negative dot product b is negated to avoid the
    // long way round. At a dot of -0.9 the blend heads for -b, whose dot with a is 0.9.
    const float sign = Quaternion::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                 a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
    return Quaternion::Normalize(q);
}

// Kinds without a locked variant, and icons that are already locked, come back unchanged, so
// applying it twice does no harm.
EntityIconType LockedIcon(EntityIconType icon) {
    switch (icon) {
        case EntityIconType::FenceSimpleDoor:
            return EntityIconType::FenceSimpleDoorLocked;
        case EntityIconType::BuildingDoor:
            return EntityIconType::BuildingDoorLocked;
        case EntityIconType::FenceDoubleDoor:
            return EntityIconType::FenceDoubleDoorLocked;
        default:
            return icon;
    }
}

}  // namespace

BasicDoorController::BasicDoorController()
    : m_animationCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void BasicDoorController::Deserialize(platform::JsonReader& reader) {
    DoorController::Deserialize(reader);
    reader.Optional("m_timeToOpen", m_timeToOpen);
    reader.Optional("m_delayToClose", m_delayToClose);
    reader.Optional("m_maxAngleToRotate", m_maxAngleToRotate);
    if (reader.Has("m_animationCurve"))
        platform::ReadAnimationCurve(reader, "m_animationCurve", m_animationCurve);
    m_openSound.Deserialize(reader, "m_openSound");
    m_closeSound.Deserialize(reader, "m_closeSound");
    reader.Optional("m_destroyParticles", m_destroyParticles);
    reader.Optional("m_destroyParticlesPosition", m_destroyParticlesPosition);
    reader.Optional("m_openInverse", m_openInverse);
    reader.Optional("m_isLocked", m_isLocked);
}

void BasicDoorController::Awake() {
    DoorController::Awake();
    m_gridEntity = GetComponent<GridEntity>();
    // The icon is chosen from m_isLocked as it stands at this point; setting the public flag later
    // blocks Open but leaves the icon alone.
    if (GridEntity* entity = m_gridEntity.Get(); entity != nullptr && m_isLocked)
        entity->SetIcon(LockedIcon(entity->Icon()));
    Initialize();
}

void BasicDoorController::Initialize() {
    InitializeParts(true);
}

void BasicDoorController::Initialize(const CityItemData* doorData) {
    m_data = doorData;
    InitializeParts(false);
}

// Takes the leaves' current local rotations as the closed pose, so they have to stand closed when
// this runs; a half-open leaf would make that angle the one Close returns to.
void BasicDoorController::InitializeParts(bool activateColliderObject) {
    DoorController::Initialize();
    if (const platform::Transform* first = FirstVisual())
        m_originalRotation = first->localRotation();
    if (const platform::Transform* second = SecondVisual())
        m_secondOriginalRotation = second->localRotation();
    if (platform::Collider* collider = DoorCollider()) {
        if (activateColliderObject)
            collider->gameObject()->SetActive(true);
        else
            collider->SetEnabled(true);
    }
    if (platform::NavmeshCut* cut = NavmeshCut())
        cut->SetEnabled(true);
}

// Keeps the physical block and the path graph in agreement, since changing one alone would let
// paths and collisions contradict each other. A door lacking either part skips it.
void BasicDoorController::SetWayClosed(bool closed) {
    if (platform::Collider* collider = DoorCollider())
        collider->SetEnabled(closed);
    if (platform::NavmeshCut* cut = NavmeshCut())
        cut->SetEnabled(closed);
}

void BasicDoorController::SetLeaves(const Quaternion& first, const Quaternion& second) {
    if (platform::Transform* leaf = FirstVisual())
        leaf->SetLocalRotation(first);
    if (platform::Transform* copy = CommanderFirstVisual())
        copy->SetLocalRotation(first);
    if (platform::Transform* leaf = SecondVisual())
        leaf->SetLocalRotation(second);
    if (platform::Transform* copy = CommanderSecondVisual())
        copy->SetLocalRotation(second);
}

// Runs before a new swing starts, so that an opening and a closing routine do not both write the
// leaves.
void BasicDoorController::StopAnimation() {
    StopCoroutine(m_animation);
    m_animation = {};
}

void BasicDoorController::Open() {
    if (m_isLocked)
        return;
    CheckErrors();
    m_isOpen = true;
    if (FirstVisual() != nullptr) {
        // Away from the actor that came last.
        float sign = 1.0f;
        if (!CollidersInTrigger().empty()) {
            if (const platform::Collider* last = CollidersInTrigger().back().Get()) {
                const Vector3 toActor =
                    (last->transform()->position() - transform()->position()).normalized();
                bool inFront = Vector3::Dot(toActor, transform()->forward()) > 0.0f;
                // Doors placed Down or Left count the sides the other way round; a door without a
                // record keeps the plain forward test.
                if (m_data != nullptr && (m_data->m_rotation == Directions::Down ||
                                          m_data->m_rotation == Directions::Left))
                    inFront = !inFront;
                // With m_openInverse false, an actor in front gives -1 and one behind gives 1, the
                // same as when nobody is in the trigger. For m_maxAngleToRotate (0, 90, 0) and
                // closed leaves at 0, -1 sends the first leaf to 90 degrees and the second to -90.
                sign = inFront == m_openInverse ? 1.0f : -1.0f;
            }
        }
        StopAnimation();
        m_animation = StartCoroutine(OpenAnimation(sign));
    }
    SetWayClosed(false);
}

platform::Routine BasicDoorController::OpenAnimation(float sign) {
    platform::Transform* first = FirstVisual();
    platform::Transform* second = SecondVisual();
    if (first != nullptr)
        m_openSound.PlaySound(first->position(), DamageGroups::None, HearingIntensities::None);
    if (second != nullptr)
        m_openSound.PlaySound(second->position(), DamageGroups::None, HearingIntensities::None);
    const Quaternion firstTarget =
        Quaternion::Euler(m_originalRotation.eulerAngles() - m_maxAngleToRotate * sign);
    const Quaternion secondTarget =
        Quaternion::Euler(m_secondOriginalRotation.eulerAngles() + m_maxAngleToRotate * sign);
    // Starting from the present pose rather than the closed one lets a door reopened halfway
    // through closing carry on without a jump. A missing leaf starts at its target, which leaves
    // nothing to blend.
    const Quaternion firstStart = first != nullptr ? first->localRotation() : firstTarget;
    const Quaternion secondStart = second != nullptr ? second->localRotation() : secondTarget;
    for (float t = 0.0f; t < 1.0f;) {
        const float f = m_animationCurve.Evaluate(t);
        SetLeaves(LerpUnclamped(firstStart, firstTarget, f),
                  LerpUnclamped(secondStart, secondTarget, f));
        // With m_timeToOpen 0.5, a VelocityToOpen of 1 and a frame of 0.02 seconds, t grows by
        // 0.04, so the swing takes about 25 frames; a velocity of 2 halves that.
        t += platform::Time::deltaTime() * VelocityToOpen() / m_timeToOpen;
        co_await platform::NextFrame();
    }
    // The loop ends once t reaches 1 without drawing that pose, so the exact target is set here,
    // whatever value the curve ends on.
    SetLeaves(firstTarget, secondTarget);
}

void BasicDoorController::Close() {
    CheckErrors();
    m_isOpen = false;
    if (FirstVisual() != nullptr) {
        StopAnimation();
        m_animation = StartCoroutine(CloseAnimation());
    }
    SetWayClosed(true);
}

platform::Routine BasicDoorController::CloseAnimation() {
    // Close has already stopped any opening swing, so the leaves hold still during the delay;
    // their rotations are read after it.
    co_await platform::WaitForSeconds(m_delayToClose);
    platform::Transform* first = FirstVisual();
    platform::Transform* second = SecondVisual();
    const Quaternion firstFrom = first != nullptr ? first->localRotation() : m_originalRotation;
    const Quaternion secondFrom =
        second != nullptr ? second->localRotation() : m_secondOriginalRotation;
    for (float t = 0.0f; t < 1.0f;) {
        const float f = m_animationCurve.Evaluate(t);
        SetLeaves(Quaternion::Lerp(firstFrom, m_originalRotation, f),
                  Quaternion::Lerp(secondFrom, m_secondOriginalRotation, f));
        t += platform::Time::deltaTime() / m_timeToOpen;
        co_await platform::NextFrame();
    }
    if (first != nullptr)
        m_closeSound.PlaySound(first->position(), DamageGroups::None, HearingIntensities::None);
    SetLeaves(m_originalRotation, m_secondOriginalRotation);
}

void BasicDoorController::Destroy() {
    CheckErrors();
    ClearColliders();
    StopAnimation();
    if (platform::Transform* first = FirstVisual())
        first->gameObject()->SetActive(false);
    m_doorDestroyed = true;
    if (!m_destroyParticles.empty()) {
        // An unknown template or an absent particle manager only drops the effect; the way is
        // still freed below.
        if (platform::GameObject* effect = Prefabs::Get(m_destroyParticles)) {
            if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
                particles->Emit(effect, transform()->TransformPoint(m_destroyParticlesPosition),
                                true);
        }
    }
    SetWayClosed(false);
}

}  // namespace game
