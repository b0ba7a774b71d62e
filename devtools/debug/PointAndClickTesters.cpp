/*
 * Sends creatures to the point that is clicked in the scene. Two of the testers share one helper,
 * which turns a released primary button into a floor point, and pass that point to a list of
 * agents or movement controllers. The third reacts to the press, casts a ray from the main camera
 * against the physics world and moves only its own object. Without a click or a hit, nothing gets
 * a new destination.
 */
#include "devtools/debug/PointAndClickTesters.h"

#include <utility>

#include "camera_hud/CameraRaycast.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(PointAndClickAIGeneric);
REGISTER_COMPONENT(PointAndClickAIMovementTester);
REGISTER_COMPONENT(RichAITester);

namespace {

// The floor point under the pointer when the primary button was released
// this frame.
std::pair<bool, platform::Vector3> ReleasedOnTheFloor() {
    // A false first value covers a frame without a release, a missing raycaster and a pointer that
    // misses the floor, so callers test just that and then use the point.
    if (!platform::Input::GetMouseButtonUp(0))
        return {false, {}};
    CameraRaycast* raycast = CameraRaycast::Instance();
    if (raycast == nullptr)
        return {false, {}};
    const platform::Vector2 pointer = platform::Input::mousePosition();
    return raycast->GetMousePositionToTheFloor({pointer.x, pointer.y, 0.0f});
}

}  // namespace

// ---- PointAndClickAIGeneric ----

void PointAndClickAIGeneric::Awake() {
    if (m_findOnAwake)
        UpdateList();
}

void PointAndClickAIGeneric::UpdateList() {
    // Emptied first, so a repeated call does not list an agent twice.
    m_ai.clear();
    // The list is a snapshot of the active scene's agents: those created later are ordered about
    // only after another call.
    for (platform::GameObject* root :
         platform::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (platform::RichAI* agent : root->GetComponentsInChildren<platform::RichAI>())
            m_ai.emplace_back(agent);
    }
}

void PointAndClickAIGeneric::Update() {
    const auto [onFloor, point] = ReleasedOnTheFloor();
    if (!onFloor)
        return;
    for (const platform::Ref<platform::RichAI>& ref : m_ai) {
        // The list may outlive its agents; a destroyed one reads as null and is passed over.
        if (platform::RichAI* agent = ref.Get()) {
            agent->SetDestination(point);
            // Asks for a path right after the new destination is set.
            agent->SearchPath();
        }
    }
}

void PointAndClickAIGeneric::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_findOnAwake", m_findOnAwake);
}

// ---- PointAndClickAIMovementTester ----

void PointAndClickAIMovementTester::SetZombies(const std::vector<NPCMovementController*>& zombies) {
    // Replaces the whole earlier list and keeps references, so a controller destroyed later is
    // skipped in the update.
    m_zombies.assign(zombies.begin(), zombies.end());
}

void PointAndClickAIMovementTester::Update() {
    const auto [onFloor, point] = ReleasedOnTheFloor();
    if (!onFloor)
        return;
    for (const platform::Ref<NPCMovementController>& ref : m_zombies) {
        if (NPCMovementController* movement = ref.Get()) {
            // The gait is set before the destination, and again on every click, so a changed
            // setting counts from the next click on.
            movement->SetWalk(m_walk);
            movement->SetDestination(point);
        }
    }
}

void PointAndClickAIMovementTester::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_walk", m_walk);
}

// ---- RichAITester ----

void RichAITester::Update() {
    if (!platform::Input::GetMouseButtonDown(0))
        return;
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return;
    const platform::Vector2 pointer = platform::Input::mousePosition();
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f}), hit))
        return;
    // A brain comes first when the object has one; the return keeps the agent beneath it from
    // being given the destination directly as well.
    if (NPCBrain* brain = GetComponent<NPCBrain>()) {
        brain->MoveToPoint(hit.point, false);
        return;
    }
    // The rich agent and the plain one are one kind of agent here.
    if (platform::RichAI* agent = GetComponent<platform::RichAI>())
        agent->SetDestination(hit.point);
}

}  // namespace game
