#include "actors/boosters/BoosterIconUI.h"

#include "actors/boosters/BoosterData.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BoosterIconUI);

void BoosterIconUI::SetBooster(const BoosterData& booster, BoosterController* owner) {
    if (platform::Image* fill = m_fillImage.Get())
        fill->SetFillAmount(0.0f);
    m_boosterData = &booster;
    m_owner = owner;
    if (platform::Image* sprite = m_sprite.Get())
        sprite->SetSprite(booster.Icon());
    m_boosterType = booster.BoosterType();
}

void BoosterIconUI::Update() {
    if (m_boosterData == nullptr)
        return;
    if (!m_owner) {
        m_boosterData = nullptr;  // its controller is gone, and the record with it
        return;
    }
    if (platform::Image* fill = m_fillImage.Get())
        fill->SetFillAmount(m_boosterData->GetInverseProgress());
}

void BoosterIconUI::Deserialize(platform::JsonReader& reader) {
    PriorityIconUI::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void BoosterIconUI::Awake() {
    ForEachPart(PartResolver(*this));
}

}  // namespace game
