/*
 * Turns physics trigger callbacks into calls to the Open and Close that concrete doors supply.
 * Entering remembers the actor and whatever reports its movement, each step inside compares its
 * heading with the direction to the door, and leaving closes the door. This class only reads
 * m_isOpen, so a concrete door has to keep it current, or Open is called again on each qualifying
 * step. Once the door is marked destroyed, the trigger callbacks do nothing. Paths must be read
 * before Awake, which resolves them into parts.
 */
#include "needs/DoorController.h"

#include <algorithm>
#include <type_traits>

#include "combat/BasicDamageTarget.h"
#include "combat/FlagNames.h"
#include "core/math/EnumMaskUtils.h"
#include "core/math/GroundPlane.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavmeshCut.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::Vector3;

namespace {

// Leaves `out` alone if it is already set. An empty path means the owner itself; a path that
// matches no child leaves `out` empty, so users of a part must expect null.
template <class T>
void FindPart(const platform::Component& owner, const std::string& path, platform::Ref<T>& out) {
    if (out)
        return;
    platform::Transform* at = path.empty() ? owner.transform() : owner.transform()->Find(path);
    if (at == nullptr)
        return;
    if constexpr (std::is_same_v<T, platform::Transform>)
        out = at;
    else
        out = at->gameObject()->template GetComponent<T>();
}

// The actor a collider belongs to: its own object, else its body's.
template <class T>
T* ActorComponent(const platform::Collider& collider) {
    // The collider's own object goes first, so a component there wins over one on the body it is
    // attached to.
    if (T* found = collider.gameObject()->GetComponent<T>())
        return found;
    if (const platform::Rigidbody* body = collider.attachedRigidbody())
        return body->gameObject()->GetComponent<T>();
    return nullptr;
}

}  // namespace

void DoorController::CheckErrors() const {
    if (!m_initialized)
        platform::Debug::LogError("The door " + gameObject()->name() +
                                  " has not been initialized.");
}

void DoorController::OnTriggerEnter(platform::Collider* other) {
    if (m_doorDestroyed || other == nullptr)
        return;
    BasicDamageTarget* target = ActorComponent<BasicDamageTarget>(*other);
    m_damageTarget = target;
    if (target == nullptr)
        return;
    // The two groups move by different means: friendly actors report their velocity through the
    // path-finding agent, players through their rigidbody. OnTriggerStay reads whichever fits the
    // group.
    if (target->DamageGroup() == DamageGroups::PlayerFriendly)
        m_citySurvivorRichAi = ActorComponent<platform::RichAI>(*other);
    else if (target->DamageGroup() == DamageGroups::Player)
        m_survivorRigibody = other->attachedRigidbody() != nullptr
                                 ? other->attachedRigidbody()
                                 : ActorComponent<platform::Rigidbody>(*other);
}

void DoorController::OnTriggerStay(platform::Collider* other) {
    if (m_doorDestroyed || other == nullptr)
        return;
    const BasicDamageTarget* target = m_damageTarget.Get();
    if (target == nullptr ||
        !EnumMaskUtils::HasDamageGroupInFlaggedEnum(target->DamageGroup(), m_groupTriggered))
        return;
    // This callback repeats while the collider stays inside, so the search keeps it to one entry.
    if (std::find(m_collidersInTrigger.begin(), m_collidersInTrigger.end(), other) ==
        m_collidersInTrigger.end())
        m_collidersInTrigger.emplace_back(other);
    Vector3 position;
    Vector3 velocity;
    if (target->DamageGroup() == DamageGroups::PlayerFriendly) {
        if (const platform::RichAI* agent = m_citySurvivorRichAi.Get()) {
            position = agent->transform()->position();
            velocity = agent->Velocity();
        }
    } else if (target->DamageGroup() == DamageGroups::Player) {
        if (const platform::Rigidbody* body = m_survivorRigibody.Get()) {
            position = body->position();
            velocity = body->velocity();
        }
    }
    // Flattened to the ground plane, so a height difference between the door's pivot and the
    // walker does not tilt the direction.
    const Vector3 toDoor = Horizontal(transform()->position() - position).normalized();
    const float dot = Vector3::Dot(toDoor, velocity.normalized());
    // Speed along the door's own z axis: for an unrotated door, a velocity of (3, 0, 4) gives 4.
    // The sign tells the side and is dropped below, so both directions open equally fast.
    const float localSpeed = transform()->InverseTransformDirection(velocity).z;
    // Both limits are exclusive. With a band of -0.5 to 0.5, walking along the door (dot 0) is
    // ignored and walking straight at it (dot 1) opens it. The default band of 0 to 0 holds no
    // value, so no heading is ignored.
    if (m_minDotToNotOpen < dot && dot < m_maxDotToNotOpen)
        return;
    // Set before Open, so that a concrete door can read it through VelocityToOpen while opening.
    m_velocityToOpen = std::abs(localSpeed);
    if (!m_isOpen)
        Open();
}

void DoorController::OnTriggerExit(platform::Collider* other) {
    if (m_doorDestroyed || other == nullptr)
        return;
    const DamageTarget* target = ActorComponent<DamageTarget>(*other);
    if (target == nullptr ||
        !EnumMaskUtils::HasDamageGroupInFlaggedEnum(target->DamageGroup(), m_groupTriggered))
        return;
    std::erase(m_collidersInTrigger, platform::Ref<platform::Collider>(other));
    // Others still inside open the door again on their next step at it.
    Close();
}

void DoorController::OnDisable() {
    m_collidersInTrigger.clear();
}

void DoorController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_firstVisual", m_firstVisualPath);
    reader.Optional("m_commanderFirstVisual", m_commanderFirstVisualPath);
    reader.Optional("m_secondVisual", m_secondVisualPath);
    reader.Optional("m_commanderSecondVisual", m_commanderSecondVisualPath);
    reader.Optional("m_doorCollider", m_doorColliderPath);
    reader.Optional("m_navmeshCut", m_navmeshCutPath);
    ReadFlagNames(reader, "m_groupTriggered", m_groupTriggered);
    reader.Optional("m_minDotToNotOpen", m_minDotToNotOpen);
    reader.Optional("m_maxDotToNotOpen", m_maxDotToNotOpen);
}

void DoorController::Awake() {
    // Room for five colliders without reallocating; it is not a limit.
    m_collidersInTrigger.reserve(5);
    // Leaves are children; a missing path leaves the part out.
    if (!m_firstVisualPath.empty())
        FindPart(*this, m_firstVisualPath, m_firstVisual);
    // The empty check matters for the visuals: FindPart would take an empty path as the door's own
    // transform. For the collider and the navmesh cut below, that fallback is wanted.
    if (!m_commanderFirstVisualPath.empty())
        FindPart(*this, m_commanderFirstVisualPath, m_commanderFirstVisual);
    if (!m_secondVisualPath.empty())
        FindPart(*this, m_secondVisualPath, m_secondVisual);
    if (!m_commanderSecondVisualPath.empty())
        FindPart(*this, m_commanderSecondVisualPath, m_commanderSecondVisual);
    FindPart(*this, m_doorColliderPath, m_doorCollider);
    FindPart(*this, m_navmeshCutPath, m_navmeshCut);
}

// Null if the path was empty or matched no child; the same holds for the other visuals.
platform::Transform* DoorController::FirstVisual() const {
    return m_firstVisual.Get();
}
platform::Transform* DoorController::SecondVisual() const {
    return m_secondVisual.Get();
}
platform::Transform* DoorController::CommanderFirstVisual() const {
    return m_commanderFirstVisual.Get();
}
platform::Transform* DoorController::CommanderSecondVisual() const {
    return m_commanderSecondVisual.Get();
}
platform::Collider* DoorController::DoorCollider() const {
    return m_doorCollider.Get();
}
platform::NavmeshCut* DoorController::NavmeshCut() const {
    return m_navmeshCut.Get();
}

}  // namespace game
