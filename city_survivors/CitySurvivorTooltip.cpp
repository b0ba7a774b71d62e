/*
 * Fills a card of optional widgets from one survivor. Initialize resolves the widgets, stores the
 * survivor in m_survivor and then runs the refresh steps, which read it from there. ShowEquipment,
 * ShowAttributes and ShowProfession use m_survivor without a null check, so they may run only
 * after Initialize has ruled out null. Widgets are tested before use, so a layout that lacks some
 * of them still shows the rest. Close releases the portrait and hides the card.
 */
#include "city_survivors/CitySurvivorTooltip.h"

#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatUtils.h"
#include "city_survivors/CitySurvivorAttributeElementUI.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/util/KQZ_Extensions.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorTooltip);

namespace {

void TooltipShow(platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// Switches the whole game object that carries the component, so anything else on that object is
// shown or hidden with it.
void TooltipShow(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

// The city survivors the namesakes are counted among; none before the main
// local player exists.
const std::vector<std::unique_ptr<CitySurvivorData>>* TooltipCitySurvivors() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? &player->CityData().m_citySurvivorsData : nullptr;
}

}  // namespace

void CitySurvivorTooltip::Initialize(CitySurvivorData* survivor) {
    // Resolving here as well as in Awake lets Initialize work even when it is called before Awake
    // has run.
    ForEachPart(PartResolver(*this));
    // Null is stored too: the card is then activated, but no widget is filled, and the identity
    // line and namesake count treat it as having no survivor.
    m_survivor = survivor;
    gameObject()->SetActive(true);
    if (survivor == nullptr)
        return;
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Initialize(survivor, nullptr);
    if (platform::Text* name = m_nameText.Get())
        name->SetText(survivor->Name());

    TooltipShow(m_weaponPlaceholder.Get(), true);
    TooltipShow(m_weaponImage.Get(), true);
    // ShowEquipment touches only slots that hold an equipable item, so the unarmoured look has to
    // be set before it. Otherwise the armour image of the survivor shown before would stay on the
    // card of one who wears none.
    TooltipShow(m_armorPlaceholder.Get(), true);
    TooltipShow(m_armorImage.Get(), false);

    RefreshLargeCodeText();
    ShowEquipment();
    ShowAttributes();
    ShowProfession();
}

void CitySurvivorTooltip::Close() {
    // The portrait holds its survivor until closed, and the survivor may
    // leave the city while the tooltip is hidden.
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Close();
    gameObject()->SetActive(false);
}

// The namesakes are counted anew at each call, so after the city's list has changed this alone
// brings the identity line up to date, without refilling the card.
void CitySurvivorTooltip::RefreshLargeCodeText() {
    if (m_survivor == nullptr)
        return;
    const int tocayos = GetTocayosCount();
    CitySurvivorIdCode::BuildIdentityLine(m_builder, GenerateDni(m_survivor->ShortSeed()), tocayos,
                                          m_survivor->CitySurvivorStatsData());
    if (platform::Text* code = m_largeCodeText.Get())
        code->SetText(m_builder);
}

void CitySurvivorTooltip::ResetPoints() {
    // This method is public and may be called before Initialize, so it resolves the elements
    // itself.
    ForEachPart(PartResolver(*this));
    for (CitySurvivorAttributeElementUI* element :
         {m_crafting.Get(), m_military.Get(), m_survival.Get(), m_intelligence.Get()})
        if (element != nullptr)
            element->Clear();
}

// Without a survivor or a main local player the count is 0, and the identity line is still built
// with that 0.
int CitySurvivorTooltip::GetTocayosCount() const {
    const auto* survivors = TooltipCitySurvivors();
    if (m_survivor == nullptr || survivors == nullptr)
        return 0;
    return CitySurvivorIdCode::GetTocayosCount(*m_survivor, *survivors);
}

std::string CitySurvivorTooltip::GenerateDni(int32_t seed) {
    return CitySurvivorIdCode::GenerateDni(seed);
}

// Images are chosen by the type of the inventory slot, the attack and armour figures by the slot
// type of the item itself. Every slot other than MainWeapon feeds the one armour image, so with
// several such items the last in slot order is shown.
void CitySurvivorTooltip::ShowEquipment() {
    ItemDatabase* database = ItemDatabase::Instance();
    for (const auto& slot : m_survivor->Inventory()->GetSlots()) {
        // IsEmpty is tested first so that only a filled slot is asked for its item. The cast gives
        // null for items that are not equipable, and those are skipped like empty slots.
        const auto* item =
            slot->IsEmpty() ? nullptr : dynamic_cast<const EquipableItemSO*>(slot->InventoryItem());
        if (item == nullptr)
            continue;
        if (slot->SlotType() == InventorySlotType::MainWeapon) {
            if (platform::Image* weapon = m_weaponImage.Get()) {
                weapon->SetSprite(item->Icon());
                TooltipShow(weapon, true);
            }
            TooltipShow(m_weaponPlaceholder.Get(), false);
        } else {
            if (platform::Image* armor = m_armorImage.Get()) {
                armor->SetSprite(item->Icon());
                TooltipShow(armor, true);
            }
            TooltipShow(m_armorPlaceholder.Get(), false);
        }
        // The database is needed only for the figures: without it, or without a preview for the
        // item, the icon set above stays and the text is left alone.
        const ActorStatModule* preview =
            database != nullptr ? database->GetActorStatModulePreview(*item) : nullptr;
        if (preview == nullptr)
            continue;
        if (item->SlotType() == InventorySlotType::Chest) {
            if (platform::Text* armor = m_armorText.Get())
                armor->SetText(ActorStatUtils::GetTotalValueSplitFormat(
                    preview->GetActorStat(ActorStatTypes::Armor, false), 1.0f));
        } else if (item->SlotType() == InventorySlotType::MainWeapon) {
            if (platform::Text* attack = m_attackText.Get())
                attack->SetText(ActorStatUtils::GetTotalValueSplitFormat(
                    preview->GetActorStat(ActorStatTypes::Damage, false), 1.0f));
        }
    }
}

// The elements are cleared first because only attributes in the survivor's list are filled below;
// one missing from the list would otherwise keep the previous survivor's points. A list of
// Military 3 and Crafting 1 initializes Military with 3 as the special one and Crafting with 1 as
// an ordinary one.
void CitySurvivorTooltip::ShowAttributes() {
    ResetPoints();
    const std::vector<AttributePoints>& attributes = m_survivor->AttributePointsList();
    for (size_t k = 0; k < attributes.size(); ++k) {
        CitySurvivorAttributeElementUI* element = nullptr;
        switch (attributes[k].CitySurvivorAttributeType()) {
            case CitySurvivorAttributeTypes::Crafting:
                element = m_crafting.Get();
                break;
            case CitySurvivorAttributeTypes::Military:
                element = m_military.Get();
                break;
            case CitySurvivorAttributeTypes::Survival:
                element = m_survival.Get();
                break;
            case CitySurvivorAttributeTypes::Intelligence:
                element = m_intelligence.Get();
                break;
            case CitySurvivorAttributeTypes::None:
                platform::Debug::LogError("[ERROR] CitySurvivorAttributeType can not be NONE.");
                // This continues the for loop, not the switch. The entry still uses up its index,
                // so if it comes first, no element is marked as special.
                continue;
            default:
                platform::Debug::LogError(
                    platform::Format("[ERROR] CitySurvivorAttributeType {0} is out of range.",
                                     static_cast<int>(attributes[k].CitySurvivorAttributeType())));
                continue;
        }
        // The survivor's first attribute is its special one.
        if (element != nullptr)
            element->Initialize(attributes[k].Points(), k == 0);
    }
}

void CitySurvivorTooltip::ShowProfession() {
    if (platform::Text* profession = m_professionText.Get()) {
        // The localization key is built from the enum name: a name such as Abc looks up ABC_KEY. A
        // renamed profession therefore needs a matching key in the texts.
        const std::string key =
            ToUpperInvariant(KQZ_Extensions::NameOf(m_survivor->ProfessionType())) + "_KEY";
        profession->SetText(ToUpperInvariant(VantorLocalization::Get(key)));
    }
    const ItemDatabase* database = ItemDatabase::Instance();
    // Without a database or a palette both backgrounds keep the colour they have.
    if (const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr) {
        const platform::Color color =
            palette->GetSurvivorRarityColorForProfession(m_survivor->Rarity());
        if (platform::Image* background = m_professionBackground.Get())
            background->SetColor(color);
        if (platform::Image* background = m_thumbnailBackground.Get())
            background->SetColor(color);
    }
    // The star count is the numeric value of the rarity, so renumbering the Rarity enum would
    // change the stars shown.
    if (ProgressBarBlockingUI* stars = m_starsBar.Get())
        stars->SetPoints(static_cast<int>(m_survivor->Rarity()), 0);
}

void CitySurvivorTooltip::Awake() {
    ForEachPart(PartResolver(*this));
}

void CitySurvivorTooltip::Deserialize(platform::JsonReader& reader) {
    // Reading and resolving both walk ForEachPart, so a new widget has to be listed there to get
    // its path and its object.
    ForEachPart(PartReader(reader));
}

}  // namespace game
