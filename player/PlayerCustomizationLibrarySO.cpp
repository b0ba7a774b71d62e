/*
 * Turns the selector indices of the survivor's look into colours, tints and clothes definitions,
 * and reads the option lists from JSON. A bad index is logged and falls back to the last entry, by
 * EntryOrLast for the UI skin colour and the hair colour and by GetEntry for tints, hairs and
 * beards. Hair and beard entries are item names, which ClothesNamed then resolves through the item
 * database.
 */
#include "player/PlayerCustomizationLibrarySO.h"

#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_ASSET(PlayerCustomizationLibrarySO);

namespace {

// The entry at the index, or the last one (logged) when out of range.
template <class T>
const T* EntryOrLast(const std::vector<T>& entries, int index, const char* what) {
    // With 3 entries, index 5 or -1 is logged and gives entry 2. The result points into the
    // vector, so it holds only until the vector changes.
    if (index >= 0 && index < static_cast<int>(entries.size()))
        return &entries[index];
    platform::Debug::LogError(platform::Format("[ERROR] {0} index {1} out of range ({2} entries)",
                                               what, index, entries.size()));
    return entries.empty() ? nullptr : &entries.back();
}

}  // namespace

platform::Color PlayerCustomizationLibrarySO::GetSkinColorForUI(int index) const {
    const SkinColor* skin = EntryOrLast(m_skinColors, index, "Skin colour");
    return skin != nullptr ? skin->uiColor : platform::Color::white();
}

bool PlayerCustomizationLibrarySO::GetHairColor(int index, platform::Color& hairColor) const {
    // Checked separately because EntryOrLast does not tell its caller whether it fell back. With 4
    // colours, index 4 writes the last colour and returns false.
    const bool inRange = index >= 0 && index < HairColorCount();
    const platform::Color* color = EntryOrLast(m_hairColors, index, "Hair colour");
    hairColor = color != nullptr ? *color : platform::Color::white();
    return inRange;
}

bool PlayerCustomizationLibrarySO::GetSkinColor(int index, HLSColorConfigPtr& skinColor) const {
    SkinColor entry;
    const bool found = GetEntry(m_skinColors, index, entry);
    // Written on failure too: the last skin's tint, or null when there are no skins.
    skinColor = entry.tint;
    return found;
}

namespace {

// Gives null for an empty name, a missing database, an unknown item and an item that is not
// clothes, so callers have one case to handle.
const ClothesSO* ClothesNamed(const std::string& idName) {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr && !idName.empty()
               ? dynamic_cast<const ClothesSO*>(database->GetItem(std::string_view(idName)))
               : nullptr;
}

}  // namespace

const ClothesSO* PlayerCustomizationLibrarySO::GetHair(int index, bool male) const {
    std::string entry;
    // The result is ignored on purpose of the fallback: a bad index still yields the last hair,
    // and an empty list leaves an empty name, for which ClothesNamed gives null.
    GetEntry(male ? m_maleHairs : m_femaleHairs, index, entry);
    return ClothesNamed(entry);
}

const ClothesSO* PlayerCustomizationLibrarySO::GetBeard(int index) const {
    std::string entry;
    GetEntry(m_maleBeards, index, entry);
    return ClothesNamed(entry);
}

void PlayerCustomizationLibrarySO::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_skinColors",
        [this](platform::JsonReader& element, size_t) {
            SkinColor skin;
            element.Required("m_color", skin.color);
            element.Required("m_uiColor", skin.uiColor);
            element.Object(
                "m_tint",
                [&skin](platform::JsonReader& tint) {
                    auto config = std::make_shared<HLSColorConfig>();
                    config->Deserialize(tint);
                    skin.tint = std::move(config);
                },
                false);
            // Entries are appended in file order, and that position is the index the lookups take.
            // A skin without "m_tint" is stored with a null tint.
            m_skinColors.push_back(skin);
        },
        false);
    reader.Optional("m_maleHairs", m_maleHairs);
    reader.Optional("m_maleBeards", m_maleBeards);
    reader.Optional("m_femaleHairs", m_femaleHairs);
    reader.Array(
        "m_hairColors",
        [this](platform::JsonReader& element, size_t) {
            platform::Color color;
            element.Required("m_color", color);
            m_hairColors.push_back(color);
        },
        false);
}

}  // namespace game
