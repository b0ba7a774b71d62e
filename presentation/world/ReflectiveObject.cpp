/*
 * Turns the renderer's visibility callbacks into list and unlist calls, with m_isRegistered making
 * repeated calls harmless. A Register that finds no settings instance leaves the flag false and is
 * not queued; it is tried again when the object next becomes visible, or in Start.
 */
#include "presentation/world/ReflectiveObject.h"

#include "platform/scene/ComponentRegistry.h"
#include "presentation/render/PlanarReflectionSettings.h"

namespace game {

REGISTER_COMPONENT(ReflectiveObject);

void ReflectiveObject::Register() {
    PlanarReflectionSettings* settings = PlanarReflectionSettings::Instance();
    if (m_isRegistered || settings == nullptr)
        return;
    settings->Register(gameObject());
    m_isRegistered = true;
}

void ReflectiveObject::Deregister() {
    PlanarReflectionSettings* settings = PlanarReflectionSettings::Instance();
    if (!m_isRegistered || settings == nullptr)
        return;
    settings->Deregister(gameObject());
    m_isRegistered = false;
}

void ReflectiveObject::OnBecameVisible() {
    m_isVisible = true;
    Register();
}

void ReflectiveObject::OnBecameInvisible() {
    m_isVisible = false;
    Deregister();
}

void ReflectiveObject::Start() {
    // Seen before it started (enabled again, or a scene loaded in view).
    if (m_isVisible) {
        // Deregister clears the flag first, because Register returns early for an object that
        // already counts as listed.
        Deregister();
        Register();
    }
}

void ReflectiveObject::OnDestroy() {
    Deregister();
}

}  // namespace game
