// The commander view's steps for the city's survivors, on the commander
// screen's touch surface: a tap on a survivor selects it (its selection
// marker shows) and a tap elsewhere lets it go; a drag that starts on the
// selected survivor locks it, carries it with the finger over the floor and
// releases it where the finger lifts, on the grid node there.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class Camera;
}

namespace game {

class CitySurvivor;
class CitySurvivorData;

class CitySurvivorCommanderDrag : public platform::Component,
                                  public platform::IPointerClickHandler,
                                  public platform::IBeginDragHandler,
                                  public platform::IDragHandler,
                                  public platform::IEndDragHandler {
public:
    // How near to a survivor's feet (world units) a tap or a drag's start
    // must land on the floor to take it.
    static constexpr float PICK_RADIUS = 0.8f;

    // Selects the survivor's actor in the city (the commander tabs' choice);
    // false when the view is not open or the record has no actor.
    bool SelectSurvivor(const CitySurvivorData& data);
    // Lets the selected survivor go; its drag lock, if any, is released.
    void Deselect();
    CitySurvivor* Selected() const { return m_selected.Get(); }
    bool IsDragging() const { return m_dragging; }

    // Where the screen point meets the floor through the commander camera;
    // false without a camera or when the ray misses the floor.
    static bool ScreenPointToFloor(platform::Vector2 screenPoint, platform::Vector3& floor);

    void OnPointerClick(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;

private:
    static bool CommanderViewOpen();
    // The in-use actor nearest to the floor point within PICK_RADIUS.
    static CitySurvivor* PickSurvivor(const platform::Vector3& floor);
    void Select(CitySurvivor* survivor);

    platform::Ref<CitySurvivor> m_selected;
    bool m_dragging = false;
};

}  // namespace game
