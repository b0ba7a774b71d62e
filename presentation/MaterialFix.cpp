#include "presentation/MaterialFix.h"

#include <memory>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/DeviceInfo.h"

namespace game {

REGISTER_COMPONENT(MaterialFixGameobject);

bool MaterialFixGameobject::IsAffectedDevice() {
    return platform::DeviceInfo::deviceModel().find(AFFECTED_DEVICES) != std::string::npos;
}

void MaterialFixGameobject::Deserialize(platform::JsonReader& reader) {
    reader.Optional("newMat", m_newMat);
}

void MaterialFixGameobject::Awake() {
    if (!IsAffectedDevice())
        return;
    if (m_newMat.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* renderer = GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterial(std::make_shared<platform::Material>(m_newMat));
}

}  // namespace game
