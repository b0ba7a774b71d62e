#include "ui/widgets/BaseStatUI.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BaseStatUI);

void BaseStatUI::Initialize(std::string_view icon, std::string_view statName,
                            std::string_view valueText) {
    m_iconKey = icon;
    m_statNameText = statName;
    m_valueText = valueText;
    if (platform::Image* image = m_icon.Get())
        image->SetSprite(icon);
    if (VantorText* name = m_statName.Get())
        name->SetText(m_statNameText);
    if (VantorText* value = m_statValue.Get())
        value->SetText(m_valueText);
}

void BaseStatUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void BaseStatUI::Awake() {
    ForEachPart(PartResolver(*this));
}

}  // namespace game
