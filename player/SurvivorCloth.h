// The worn clothing pieces the survivor's model is assembled from: each part
// template carries one, naming its item; head pieces may hide the hair or the
// beard, and backpacks and chest pieces say where the back weapon hangs.
#pragma once

#include <string>

#include "player/EquipableItem.h"

namespace game {

class SurvivorCloth : public ItemBase {
public:
    bool HidesHair() const { return m_hidesHair; }
    bool HidesBear() const { return m_hidesBear; }

    // The item fields, then "m_hidesHair" and "m_hidesBear" (optional).
    void Deserialize(platform::JsonReader& reader) override;

    bool m_hidesHair = false;
    bool m_hidesBear = false;
};

class SurvivorBackpack : public SurvivorCloth {
public:
    // Where the back weapon anchor is placed while the backpack is worn;
    // null when unset.
    platform::Transform* SecondaryWeaponAnchor() const;
    // The straps, shown only over the bare body; null when unset.
    platform::GameObject* BackpackStraps() const;

    // The cloth fields, then "m_secondaryWeaponAnchor" and "m_backpackStraps"
    // (paths under the backpack, optional).
    void Deserialize(platform::JsonReader& reader) override;

    platform::Ref<platform::Transform> m_secondaryWeaponAnchor;
    platform::Ref<platform::GameObject> m_backpackStraps;

private:
    std::string m_secondaryWeaponAnchorPath;
    std::string m_backpackStrapsPath;
};

class SurvivorChest : public SurvivorCloth {
public:
    // Where the back weapon anchor is placed for this chest piece; null when unset.
    platform::Transform* SecondaryWeaponAnchor() const;

    // The cloth fields, then "m_secondaryWeaponAnchor" (a path, optional).
    void Deserialize(platform::JsonReader& reader) override;

    platform::Ref<platform::Transform> m_secondaryWeaponAnchor;

private:
    std::string m_secondaryWeaponAnchorPath;
};

}  // namespace game
