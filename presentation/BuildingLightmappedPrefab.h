// A building with baked lighting. What the scenario buildings and the
// developer switches need of it so far: showing or hiding its roof (ceiling,
// shadow-only ceiling, interior) and re-applying its lighting.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the baked lighting data and the main light's inside flag, once the
// renderers and lights carry lightmaps (platform/render).
class BuildingLightmappedPrefab : public platform::Component {
public:
    // The objects a hidden roof switches off.
    void AddRoofPart(platform::GameObject* part) { m_roofParts.emplace_back(part); }
    void ShowRoof(bool show) {
        m_roofShown = show;
        for (const auto& part : m_roofParts) {
            if (part)
                part->SetActive(show);
        }
    }
    bool RoofShown() const { return m_roofShown; }

    // Re-applies the baked lighting data to the building's materials.
    // TODO: the lighting data itself, with the lightmaps above; so far only
    // the applications are counted.
    void ReplaceMaterials() { ++m_materialApplications; }
    int MaterialApplications() const { return m_materialApplications; }

private:
    std::vector<platform::Ref<platform::GameObject>> m_roofParts;
    bool m_roofShown = true;
    int m_materialApplications = 0;
};

}  // namespace game
