/*
 * Turns taps and drags on the commander screen into selecting and moving one survivor at a time.
 * Each pointer position is first projected onto the floor plane y = 0, and picking compares the
 * survivors' feet with that floor point instead of testing their models. A tap on a survivor and
 * SelectSurvivor both end in Select, which drops the previous choice through Deselect before
 * taking the new one. A drag needs an earlier selection, and OnBeginDrag sets the flag that OnDrag
 * and OnEndDrag depend on.
 */
#include "city_survivors/CitySurvivorCommanderDrag.h"

#include <cmath>

#include "camera_hud/CameraManager.h"
#include "city/CommanderManager.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/CommanderModeUI.h"
#include "city_survivors/Gestures.h"
#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorCommanderDrag);

bool CitySurvivorCommanderDrag::CommanderViewOpen() {
    const CommanderManager* commander = CommanderManager::Instance();
    if (commander == nullptr || !commander->IsInCommanderMode())
        return false;
    // While a building is being placed the view's taps are the placement's.
    const ConstructionEditBuildingStep* placing = commander->BuildingStep();
    return placing == nullptr || !placing->IsActive();
}

bool CitySurvivorCommanderDrag::ScreenPointToFloor(platform::Vector2 screenPoint,
                                                   platform::Vector3& floor) {
    const CameraManager* cameras = CameraManager::Instance();
    platform::Camera* camera = cameras != nullptr ? cameras->MainCamera() : nullptr;
    // The default camera stands in when there is no camera manager or it has no main camera.
    if (camera == nullptr)
        camera = platform::Camera::main();
    if (camera == nullptr)
        return false;
    const platform::Ray ray =
        camera->ScreenPointToRay(platform::Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // The city's floor is the ground plane.
    const float down = ray.direction().y;
    // A ray almost parallel to the floor would divide by nearly zero and land extremely far away.
    if (std::fabs(down) < 1e-6f)
        return false;
    // The ray's height is origin.y + distance * down, so it reaches 0 at -origin.y / down: from
    // height 10 with down = -0.5 that is 20. An upward ray with down = 0.5 gives -20, a point
    // behind the origin, and is refused.
    const float distance = -ray.origin().y / down;
    if (distance < 0.0f)
        return false;
    floor = ray.GetPoint(distance);
    // Removes any rounding left in the height, so a dragged survivor stays exactly on the plane.
    floor.y = 0.0f;
    return true;
}

CitySurvivor* CitySurvivorCommanderDrag::PickSurvivor(const platform::Vector3& floor) {
    const CitySurvivorsManager* manager = CitySurvivorsManager::Instance();
    if (manager == nullptr)
        return nullptr;
    CitySurvivor* nearest = nullptr;
    // The limit shrinks to the nearest distance so far: with feet 0.5 and then 0.3 away, both are
    // taken in turn and the second wins. Exactly 0.8 still counts, and of two equal distances the
    // later in the list wins.
    float best = PICK_RADIUS;
    for (const platform::Ref<CitySurvivor>& ref : manager->CitySurvivorsActive()) {
        CitySurvivor* actor = ref.Get();
        if (actor == nullptr || !actor->InUse())
            continue;
        platform::Vector3 feet = actor->transform()->position();
        feet.y = 0.0f;
        const float distance = (feet - floor).magnitude();
        if (distance <= best) {
            best = distance;
            nearest = actor;
        }
    }
    return nearest;
}

void CitySurvivorCommanderDrag::Select(CitySurvivor* survivor) {
    // Tapping the selected survivor again changes nothing, so its marker isn't switched off and
    // on.
    if (m_selected.Get() == survivor)
        return;
    Deselect();
    m_selected = survivor;
    if (survivor != nullptr) {
        survivor->ToggleCommanderActive(true);
        // The screen shows whom the view holds.
        if (auto* screen = gameObject()->GetComponentInParent<CommanderModeUI>(true))
            screen->SelectCurrentSurvivor(survivor->CitySurvivorData());
    }
    // A tap selects what the player sees already, so the view stays; the
    // commander view goes to a survivor chosen in the bar.
}

bool CitySurvivorCommanderDrag::SelectSurvivor(const CitySurvivorData& data) {
    const CitySurvivorsManager* manager = CitySurvivorsManager::Instance();
    CitySurvivor* actor = nullptr;
    if (!CommanderViewOpen() || manager == nullptr ||
        !manager->GetCitySurvivorInScene(data, actor, true))
        return false;
    Select(actor);
    return true;
}

void CitySurvivorCommanderDrag::Deselect() {
    m_dragging = false;
    CitySurvivor* selected = m_selected.Get();
    m_selected.Reset();
    // Deselecting releases the drag lock; outside the view the survivor
    // dropped its markers already.
    if (selected != nullptr && selected->IsInCommanderMode())
        selected->ToggleCommanderActive(false);
    if (selected != nullptr) {
        if (auto* screen = gameObject()->GetComponentInParent<CommanderModeUI>(true))
            screen->DeselectCurrentSurvivor();
    }
}

void CitySurvivorCommanderDrag::OnPointerClick(platform::PointerEventData& eventData) {
    if (!CommanderViewOpen() || Gestures::IsLocked())
        return;
    platform::Vector3 floor;
    // A tap that misses the floor keeps the selection; a tap on empty floor drops it.
    if (!ScreenPointToFloor(eventData.position, floor))
        return;
    if (CitySurvivor* picked = PickSurvivor(floor))
        Select(picked);
    else
        Deselect();
}

void CitySurvivorCommanderDrag::OnBeginDrag(platform::PointerEventData& eventData) {
    CitySurvivor* selected = m_selected.Get();
    platform::Vector3 floor;
    // The press position is tested because the finger has already moved when the drag begins and
    // may have left the pick radius.
    if (!CommanderViewOpen() || selected == nullptr || !selected->IsInCommanderMode() ||
        !ScreenPointToFloor(eventData.pressPosition, floor) || PickSurvivor(floor) != selected)
        return;
    m_dragging = true;
    selected->ToggleCommanderViewMovingPosition(true);
}

void CitySurvivorCommanderDrag::OnDrag(platform::PointerEventData& eventData) {
    CitySurvivor* selected = m_selected.Get();
    platform::Vector3 floor;
    if (!m_dragging || selected == nullptr || !ScreenPointToFloor(eventData.position, floor))
        return;
    selected->transform()->SetPosition(floor);
}

void CitySurvivorCommanderDrag::OnEndDrag(platform::PointerEventData& eventData) {
    CitySurvivor* selected = m_selected.Get();
    // The survivor may have gone during the drag; then only the flag is left to clear.
    if (!m_dragging || selected == nullptr) {
        m_dragging = false;
        return;
    }
    platform::Vector3 floor;
    // The final position is set before the lock is released, so the release acts on the place
    // where the finger lifted.
    if (ScreenPointToFloor(eventData.position, floor))
        selected->transform()->SetPosition(floor);
    m_dragging = false;
    selected->ToggleCommanderViewMovingPosition(false);
}

}  // namespace game
