// Base of the UI elements that open and close in two steps (buttons, crafting
// modules): an owner first arms an element with PreClose, then Close hides
// only an armed one, so a stray Close cannot hide what was never meant to go.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ObjectUI : public platform::Component {
public:
    // Disarms, activates the object and marks it opened.
    void SetActiveTrue();
    // Arms the element for closing.
    virtual void PreClose();
    // Not armed: false and nothing else. Armed: deactivates the object, marks
    // it closed and returns true; the arm stays set until SetActiveTrue, so a
    // second Close also answers true.
    virtual bool Close();

    bool Opened() const { return m_opened; }
    void SetOpened(bool opened) { m_opened = opened; }

protected:
    bool m_preClose = false;

private:
    bool m_opened = false;
};

}  // namespace game
