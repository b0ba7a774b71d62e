/*
 * Reads a survivor template from JSON and writes it over a player. Deserialize fills the public
 * fields, and InjectPlayerData later reads them without changing the asset, so one template can
 * serve several players. The injection first decides whether it acts, then resets if asked, and
 * then sets name, equipment and look. The game data is written last, because it has to pick up the
 * finished player.
 */
#include "player/SurvivorPlayerTemplateSO.h"

#include <array>
#include <string_view>
#include <utility>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/SurvivorPlayer.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SaveGameManager.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_ASSET(SurvivorPlayerTemplateSO);

namespace {

// Pairs the text an asset holds with the enum value; a new mode needs a row here before assets can
// name it.
constexpr std::pair<std::string_view, SurvivorPlayerTemplateSO::OverrideModes> OVERRIDE_MODES[] = {
    {"None", SurvivorPlayerTemplateSO::OverrideModes::None},
    {"Always", SurvivorPlayerTemplateSO::OverrideModes::Always},
    {"OnlyFirstTime", SurvivorPlayerTemplateSO::OverrideModes::OnlyFirstTime},
};
constexpr std::pair<std::string_view, SurvivorPlayerTemplateSO::PlayerNameModes> NAME_MODES[] = {
    {"CustomName", SurvivorPlayerTemplateSO::PlayerNameModes::CustomName},
    {"DeviceName", SurvivorPlayerTemplateSO::PlayerNameModes::DeviceName},
};

// What a device without a name of its own reports.
bool IsUnnamedDevice(std::string_view name) {
    // The comparison is exact, so "N/A" in capitals would pass as a real device name.
    return name.empty() || name == "n/a" || name == "<unknown>";
}

// The upper bound is excluded: with a count of 3, indices 0 to 2 pass, while -1 and 3 don't. A
// count of 0 refuses every index.
bool InRange(int index, int count) {
    return index >= 0 && index < count;
}

}  // namespace

SurvivorPlayerTemplateSO::SurvivorPlayerTemplateSO()
    : m_equipment(InventoryTypes::Equipment, 8, std::string(), 0) {}

void SurvivorPlayerTemplateSO::InjectPlayerData(SurvivorPlayer& player) const {
    // Settled before the reset below, so the reset has no say in whether the template acts.
    const bool acts = m_overrideMode == OverrideModes::Always ||
                      (m_overrideMode == OverrideModes::OnlyFirstTime && player.IsNewPlayer());
    if (!acts)
        return;
    // Must come before the other steps, as a reset would wipe what they set. It also makes the
    // player male again with hair index 0, so the hair check further down then uses the male list.
    if (m_forceReset)
        player.Reset();

    if (m_playerNameMode == PlayerNameModes::CustomName) {
        if (!m_customPlayerName.empty())
            player.SetPlayerName(VantorLocalization::Get(SURVIVOR_KEY));
    } else {
        const std::string& device = platform::DeviceInfo::deviceName();
        // The tick count tells unnamed devices apart: injections at different moments give
        // different names.
        player.SetPlayerName(
            IsUnnamedDevice(device)
                ? platform::Format("Survivor {0}", platform::Clock::UtcNow().Ticks())
                : device);
    }

    // A player without equipment skips this block but still gets the look and the save data.
    if (Inventory* equipment = player.Equipment()) {
        for (const auto& templateSlot : m_equipment.GetSlots()) {
            if (templateSlot == nullptr)
                continue;
            // An empty template slot gives a null item and so passes the fist check below: it goes
            // on to the copy even when m_forceEmptySlots is off.
            const InventoryItemSO* item =
                templateSlot->IsEmpty() ? nullptr : templateSlot->InventoryItem();
            if (item != nullptr && item->Id() == ItemIds::UnarmedFist && !m_forceEmptySlots)
                continue;
            InventorySlot* target = nullptr;
            // Slots are matched by type, not by position; a type that the player's equipment lacks
            // is passed over.
            if (!equipment->GetSlot(templateSlot->SlotType(), target) || target == nullptr)
                continue;
            // A stack of its own: the player wears it out, the asset must not change.
            target->CreateSlotAndCopyInfoFrom(*templateSlot, false);
        }
    }

    // The library supplies the bounds for the indices, so without one no look is applied. An index
    // out of range leaves the player's present value, and the others are still tried.
    if (m_overrideVisualConfig && m_playerCustomizationLibrary != nullptr) {
        const PlayerCustomizationLibrarySO& library = *m_playerCustomizationLibrary;
        if (InRange(m_beardIndex, library.MaleBeardCount()))
            player.SetBeardIndex(m_beardIndex);
        if (InRange(m_skinColor, library.SkinColorCount()))
            player.SetSkinColorIndex(m_skinColor);
        if (InRange(m_hairColor, library.HairColorCount()))
            player.SetHairColorIndex(m_hairColor);
        // The hair lists are kept by sex: the index must exist in the list
        // the player's model is built from.
        const int hairs = player.IsMale() ? library.MaleHairCount() : library.FemaleHairCount();
        // With 5 male and 3 female hairs, index 4 is set on a man and ignored on a woman.
        if (InRange(m_hairIndex, hairs))
            player.SetHairIndex(m_hairIndex);
    }

    if (player.IsLocalPlayer()) {
        if (SaveGameManager* save = SaveGameManager::Instance())
            GameStateToGameDataConverter::MainLocalPlayerToData(player,
                                                                save->SerializableGameData());
    }
}

void SurvivorPlayerTemplateSO::Deserialize(platform::JsonReader& reader) {
    std::string library;
    // A missing or empty key leaves the pointer as it was. A failed load leaves it null and is
    // reported, and the remaining fields are still read.
    if (reader.Optional("m_playerCustomizationLibrary", library) && !library.empty()) {
        m_playerCustomizationLibrary =
            platform::AssetDatabase::Load<PlayerCustomizationLibrarySO>(library, &reader.Errors());
        if (m_playerCustomizationLibrary == nullptr)
            reader.Error("m_playerCustomizationLibrary", "'" + library + "' couldn't be loaded");
    }
    reader.OptionalEnum("m_overrideMode", m_overrideMode, OVERRIDE_MODES);
    reader.Object(
        "m_equipment",
        [this](platform::JsonReader& inventory) { m_equipment.Deserialize(inventory); }, false);
    reader.OptionalEnum("m_playerNameMode", m_playerNameMode, NAME_MODES);
    reader.Optional("m_customPlayerName", m_customPlayerName);
    reader.Optional("m_forceReset", m_forceReset);
    reader.Optional("m_forceEmptySlots", m_forceEmptySlots);
    reader.Optional("m_overrideVisualConfig", m_overrideVisualConfig);
    // The look indices are taken unchecked here, because the valid hair range depends on the sex
    // of the player met at injection.
    reader.Optional("m_beardIndex", m_beardIndex);
    reader.Optional("m_hairIndex", m_hairIndex);
    reader.Optional("m_hairColor", m_hairColor);
    reader.Optional("m_skinColor", m_skinColor);
}

}  // namespace game
