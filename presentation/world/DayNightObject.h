// A scene object that looks different by night: its renderer swaps to the
// night material, or the object hides by day or by night (street lamps,
// lit windows, fireflies).
#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Material;
class Renderer;
}  // namespace platform

namespace game {

class DayNightObject : public platform::Component {
public:
    // Hides or shows the object by its flags (one with neither keeps its
    // state), then gives the renderer the material of that time of day.
    void SetDay(bool isDay);
    void DebugSetDay() { SetDay(true); }
    void DebugSetNight() { SetDay(false); }

    void SetMaterials(std::shared_ptr<platform::Material> day,
                      std::shared_ptr<platform::Material> night) {
        m_dayMaterial = std::move(day);
        m_nightMaterial = std::move(night);
    }
    void SetRenderer(platform::Renderer* renderer);
    void SetDisableInDay(bool value) { m_disableInDay = value; }
    void SetDisableInNight(bool value) { m_disableInNight = value; }

    void Awake() override;
    // Fields, all optional: "m_dayMaterial" and "m_nightMaterial" (material
    // names), "m_rendererPath" (the renderer's object below this one; "."
    // for this object), "m_disableInDay", "m_disableInNight", "m_isNew".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::shared_ptr<platform::Material> m_dayMaterial;
    std::shared_ptr<platform::Material> m_nightMaterial;
    platform::Ref<platform::Renderer> m_renderer;
    std::string m_rendererPath;
    bool m_disableInDay = false;
    bool m_disableInNight = false;
    bool m_isNew = true;
};

}  // namespace game
