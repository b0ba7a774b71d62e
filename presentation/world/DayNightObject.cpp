/*
 * Gives a scene object its day or night look. Deserialize reads the flags, material names and
 * renderer path; Awake turns that path into a renderer, so the path must be read first. SetDay
 * then applies both visibility and material, and changes visibility alone when the renderer or
 * that time's material is missing.
 */
#include "presentation/world/DayNightObject.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DayNightObject);

void DayNightObject::SetDay(bool isDay) {
    // With m_disableInDay alone, day hides the object and night reaches the second branch, which
    // shows it. With both flags set this condition holds at either time, so the object stays
    // hidden.
    if ((m_disableInDay && isDay) || (m_disableInNight && !isDay))
        gameObject()->SetActive(false);
    else if (m_disableInDay || m_disableInNight)
        gameObject()->SetActive(true);
    const std::shared_ptr<platform::Material>& material = isDay ? m_dayMaterial : m_nightMaterial;
    platform::Renderer* renderer = m_renderer.Get();
    if (material != nullptr && renderer != nullptr)
        renderer->SetSharedMaterial(material);
}

void DayNightObject::SetRenderer(platform::Renderer* renderer) {
    m_renderer = renderer;
}

void DayNightObject::Awake() {
    // A renderer already given through SetRenderer wins over the path, and an empty path is no
    // error.
    if (m_renderer || m_rendererPath.empty())
        return;
    platform::Transform* found =
        m_rendererPath == "." ? transform() : transform()->Find(m_rendererPath);
    platform::Renderer* renderer =
        found != nullptr ? found->gameObject()->GetComponent<platform::Renderer>() : nullptr;
    if (renderer == nullptr)
        platform::Debug::LogError("DayNightObject: no renderer at \"" + m_rendererPath +
                                  "\" below " + gameObject()->name());
    m_renderer = renderer;
}

void DayNightObject::Deserialize(platform::JsonReader& reader) {
    std::string day;
    // An empty name leaves the pointer as it was, null by default, and SetDay skips a null
    // material.
    if (reader.Optional("m_dayMaterial", day) && !day.empty())
        m_dayMaterial = std::make_shared<platform::Material>(day);
    std::string night;
    if (reader.Optional("m_nightMaterial", night) && !night.empty())
        m_nightMaterial = std::make_shared<platform::Material>(night);
    reader.Optional("m_rendererPath", m_rendererPath);
    reader.Optional("m_disableInDay", m_disableInDay);
    reader.Optional("m_disableInNight", m_disableInNight);
    reader.Optional("m_isNew", m_isNew);
}

}  // namespace game
