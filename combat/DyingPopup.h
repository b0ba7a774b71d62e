// The overlay shown while the survivor is downed and dying; the UI root opens
// and closes it itself, not through the window directory.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

// TODO: the countdown and the revive and give-up controls come with the
// downed popup and death window (combat/); the dying step already opens it.
class DyingPopup : public platform::Component {
public:
    void Open() { gameObject()->SetActive(true); }
    void Close() { gameObject()->SetActive(false); }
    bool IsOpen() const { return gameObject()->activeSelf(); }
};

}  // namespace game
