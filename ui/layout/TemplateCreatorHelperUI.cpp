#include "ui/layout/TemplateCreatorHelperUI.h"

#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TemplateCreatorHelperUI);

void TemplateCreatorHelperUI::CreateTemplates() {
    if (m_template == nullptr)
        return;
    for (int i = 0; i < m_numberOfDuplicates; ++i) {
        platform::GameObject* copy = Prefabs::Instantiate(m_template, m_parent.Get());
        if (copy == nullptr)
            return;  // logged; every further copy would fail the same way
        copy->SetActive(true);
        copy->SetName(copy->name() + "_" + std::to_string(i));
        copy->transform()->SetLocalPosition(platform::Vector3::zero());
        copy->transform()->SetLocalScale(platform::Vector3::one());
    }
}

void TemplateCreatorHelperUI::Deserialize(platform::JsonReader& reader) {
    std::string id;
    if (reader.Optional("m_template", id) && !id.empty())
        m_template = Prefabs::Get(id);
    ForEachPart(PartReader(reader));
    reader.Optional("m_numberOfDuplicates", m_numberOfDuplicates);
}

}  // namespace game
