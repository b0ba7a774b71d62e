/*
 * Keeps an object listed with OpaqueTextureSettings while it is on screen and switches the whole
 * object with the quality setting. Visibility events and Start go through Register and Deregister,
 * where m_isRegistered makes a repeated call harmless.
 */
#include "presentation/render/RequiresOpaqueTexture.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/QualityController.h"
#include "presentation/render/OpaqueTextureSettings.h"

namespace game {

REGISTER_COMPONENT(RequiresOpaqueTexture);

void RequiresOpaqueTexture::SetFeatureEnabled(bool state) {
    // m_featureEnabled starts as false, so without m_isInit a first call with false would return
    // here and leave the object active.
    if (m_isInit && m_featureEnabled == state)
        return;
    // Stored before SetActive, so an OnBecameInvisible raised by the deactivation already finds
    // the feature off and keeps the registration.
    m_featureEnabled = state;
    m_isInit = true;
    gameObject()->SetActive(state);
}

void RequiresOpaqueTexture::Start() {
    SetFeatureEnabled(QualityController::OpaqueTextureEnabled());
    Deregister();
    Register();
}

void RequiresOpaqueTexture::OnDestroy() {
    Deregister();
}

void RequiresOpaqueTexture::OnBecameVisible() {
    m_isVisible = true;
    Register();
}

void RequiresOpaqueTexture::OnBecameInvisible() {
    // While the feature is off the object stays registered, so that turning
    // it on again reaches it.
    if (!m_featureEnabled)
        return;
    m_isVisible = false;
    Deregister();
}

void RequiresOpaqueTexture::Register() {
    OpaqueTextureSettings* settings = OpaqueTextureSettings::Instance();
    if (m_isRegistered || settings == nullptr)
        return;
    m_isRegistered = true;
    settings->Register(this);
}

void RequiresOpaqueTexture::Deregister() {
    OpaqueTextureSettings* settings = OpaqueTextureSettings::Instance();
    if (!m_isRegistered || settings == nullptr)
        return;
    m_isRegistered = false;
    settings->Deregister(this);
}

}  // namespace game
