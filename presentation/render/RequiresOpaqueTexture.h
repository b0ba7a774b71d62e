// On an object whose material samples the opaque image (water, glass): it
// registers with the camera's OpaqueTextureSettings while its renderer is on
// screen, and its object is switched off while the quality does not allow
// the copy.
#pragma once

#include "platform/object/Component.h"

namespace game {

class RequiresOpaqueTexture : public platform::Component {
public:
    bool IsVisible() const { return m_isVisible; }
    bool IsRegistered() const { return m_isRegistered; }

    // Activates or deactivates this object; a repeat of the state already
    // applied does nothing.
    void SetFeatureEnabled(bool state);

    void Start() override;
    void OnDestroy() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void Register();
    void Deregister();

    bool m_isRegistered = false;
    bool m_isVisible = false;
    bool m_featureEnabled = false;
    bool m_isInit = false;
};

}  // namespace game
