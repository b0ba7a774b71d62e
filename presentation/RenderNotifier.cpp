/*
 * Derives one visibility flag each frame from a list of renderers, which Awake can fill from the
 * object's children in place of a list set before.
 */
#include "presentation/RenderNotifier.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RenderNotifier);

void RenderNotifier::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_findRendersOnAwake", m_findRendersOnAwake);
}

void RenderNotifier::Awake() {
    if (m_findRendersOnAwake) {
        m_renderers.clear();
        for (platform::Renderer* renderer :
             gameObject()->GetComponentsInChildren<platform::Renderer>(true))
            m_renderers.emplace_back(renderer);
    }
    m_isVisible = true;
}

void RenderNotifier::Update() {
    bool visible = false;
    // One visible renderer settles it. A reference whose renderer is gone gives null and counts as
    // unseen.
    for (const platform::Ref<platform::Renderer>& ref : m_renderers) {
        const platform::Renderer* renderer = ref.Get();
        if (renderer != nullptr && renderer->isVisible()) {
            visible = true;
            break;
        }
    }
    m_isVisible = visible;
}

}  // namespace game
