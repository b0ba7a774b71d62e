/*
 * Loads the settings of worn clothing pieces from JSON and finds the model parts they name. Each
 * Deserialize runs its base class's first, then reads its own optional fields; anchors and straps
 * are stored there as paths. The accessors return the direct reference when one is set, and
 * otherwise look the path up under the piece's own transform on every call, without keeping the
 * result.
 */
#include "player/SurvivorCloth.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SurvivorCloth);
REGISTER_COMPONENT(SurvivorBackpack);
REGISTER_COMPONENT(SurvivorChest);

namespace {

platform::Transform* FindUnder(const platform::Component& owner, const std::string& path) {
    // An unset path gives null without a search, which is how a template that leaves the field out
    // reports no anchor.
    return path.empty() ? nullptr : owner.transform()->Find(path);
}

}  // namespace

void SurvivorCloth::Deserialize(platform::JsonReader& reader) {
    ItemBase::Deserialize(reader);
    reader.Optional("m_hidesHair", m_hidesHair);
    reader.Optional("m_hidesBear", m_hidesBear);
}

platform::Transform* SurvivorBackpack::SecondaryWeaponAnchor() const {
    if (platform::Transform* anchor = m_secondaryWeaponAnchor.Get())
        return anchor;
    return FindUnder(*this, m_secondaryWeaponAnchorPath);
}

platform::GameObject* SurvivorBackpack::BackpackStraps() const {
    if (platform::GameObject* straps = m_backpackStraps.Get())
        return straps;
    platform::Transform* t = FindUnder(*this, m_backpackStrapsPath);
    return t != nullptr ? t->gameObject() : nullptr;
}

void SurvivorBackpack::Deserialize(platform::JsonReader& reader) {
    SurvivorCloth::Deserialize(reader);
    reader.Optional("m_secondaryWeaponAnchor", m_secondaryWeaponAnchorPath);
    reader.Optional("m_backpackStraps", m_backpackStrapsPath);
}

platform::Transform* SurvivorChest::SecondaryWeaponAnchor() const {
    if (platform::Transform* anchor = m_secondaryWeaponAnchor.Get())
        return anchor;
    return FindUnder(*this, m_secondaryWeaponAnchorPath);
}

void SurvivorChest::Deserialize(platform::JsonReader& reader) {
    SurvivorCloth::Deserialize(reader);
    reader.Optional("m_secondaryWeaponAnchor", m_secondaryWeaponAnchorPath);
}

}  // namespace game
