// A window backdrop: the panel the UI root shows behind the windows that ask
// for its backdrop type.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "ui/windows/WindowTypes.h"

namespace game {

class WindowBackground : public platform::Component {
public:
    BackgroundTypes BackgroundType() const { return m_backgroundType; }
    void SetBackgroundType(BackgroundTypes type) { m_backgroundType = type; }

    // Shows or hides the backdrop's object.
    virtual void Toggle(bool toggle) { gameObject()->SetActive(toggle); }

    // Field "m_backgroundType" (a name), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    BackgroundTypes m_backgroundType = BackgroundTypes::Default;
};

}  // namespace game
