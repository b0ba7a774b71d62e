#include "items/transactions/ResourcesButton.h"

#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(ResourcesButton);

void ResourcesButton::Initialize(const ItemAndQuantity& resource) {
    // A button set up before its object was first activated has not woken yet.
    ForEachPart(PartResolver(*this));
    m_resource = resource;
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(resource.InventoryItem() != nullptr ? resource.InventoryItem()->Icon()
                                                            : "");
    if (platform::Text* text = m_quantityText.Get())
        text->SetText(std::to_string(resource.Quantity()));
}

void ResourcesButton::Initialize(std::span<const ItemAndQuantity> resources) {
    if (resources.empty()) {
        Initialize(ItemAndQuantity());
        if (platform::Text* text = m_quantityText.Get())
            text->SetText("");
    } else {
        Initialize(resources.front());
    }
    m_resources.assign(resources.begin(), resources.end());
}

void ResourcesButton::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void ResourcesButton::PrepareButton() {
    VantorButton::PrepareButton();
    ForEachPart(PartResolver(*this));
}

}  // namespace game
