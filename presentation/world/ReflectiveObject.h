// A water or wet-floor surface: while its renderer is seen by some camera it
// is listed with the scene's planar reflection, so the reflection is only
// rendered while a reflective surface is in view.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ReflectiveObject : public platform::Component {
public:
    // Lists the object with the reflection settings, when there are any and
    // it is not listed yet.
    void Register();
    // Takes it off the list again, when listed and the settings exist.
    void Deregister();

    bool IsRegistered() const { return m_isRegistered; }
    bool IsVisible() const { return m_isVisible; }

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_isRegistered = false;
    bool m_isVisible = false;
};

}  // namespace game
