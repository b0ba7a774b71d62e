// Base of the gameplay UIs that the UI root switches by screen: the HUD, the
// world map's and the commander mode's. Each is told which survivor it shows.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class Survivor;

// The gameplay UI of a screen.
enum class GameUiType : int { None = 0, PlayerDefault = 1, WorldMap = 2, CommanderMode = 3 };

class GameUIBase : public platform::Component {
public:
    GameUiType Type() const { return m_type; }
    void SetType(GameUiType type) { m_type = type; }

    // The base activates the UI's object.
    virtual void Initialize() { gameObject()->SetActive(true); }
    // The base deactivates it, so only the initialised UI of a screen shows.
    virtual void Close() { gameObject()->SetActive(false); }
    virtual void RegisterSurvivor(Survivor* /*survivor*/, bool /*toggleJoysticks*/) {}
    virtual void UnregisterSurvivor(Survivor* /*survivor*/) {}

private:
    GameUiType m_type = GameUiType::None;
};

}  // namespace game
