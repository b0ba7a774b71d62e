// The camera that the player drags and zooms over the city and the world map.
// Header-only so far: the UI root holds it and the window manager blocks the
// player's dragging while windows are open.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: dragging, zoom, bounds, inertia and construction mode, with the
// city's camera of CameraManager (camera_hud/).
class DragCamera : public platform::Component {
public:
    // While set, drag and scroll input do not move the camera.
    void BlockUserMove(bool lockCamera) { m_lockDrag = lockCamera; }
    bool IsUserMoveBlocked() const { return m_lockDrag; }

private:
    bool m_lockDrag = false;
};

}  // namespace game
