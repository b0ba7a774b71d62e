/*
 * Reads a shop offer from JSON and answers what the shop asks of it at run time: its id, the
 * product id to sell under, its sprites and whether it has a price. A value that breaks a rule is
 * reported to the reader and reading goes on, so one pass can collect several errors. Copies of an
 * offer share their loot options, random set and highlighted items, so a change made through one
 * copy shows in the others. Initialize parses the dates that the check for a running offer relies
 * on.
 */
#include "items/shop/ShopContent.h"

#include <utility>

#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/loot/LootTableSO.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ShopContentSO);

namespace {

// The type of the output picks the table of names through EnumNames(out), so one template serves
// all the enums here.
template <class E>
void ReadEnum(platform::JsonReader& reader, std::string_view key, E& out, bool required = false) {
    if (required)
        reader.RequiredEnum(key, out, EnumNames(out));
    else
        reader.OptionalEnum(key, out, EnumNames(out));
}

// A granted slot: the item, quantity, rarity and durability of a stack,
// written as in inventory templates.
std::unique_ptr<InventorySlot> ReadSlot(platform::JsonReader& reader) {
    // A slot without "m_slotType" accepts all types.
    int bits = ToBits(InventorySlotType::All);
    // The first test refuses the empty set and negative numbers, the second any bit outside the
    // known ones. If the known bits were 0111, a value of 1001 would leave 1000 after masking and
    // be refused.
    if (reader.Optional("m_slotType", bits) && (bits <= 0 || (bits & ~kKnownSlotTypeBits) != 0))
        reader.Error("m_slotType", "must be a non-empty set of the slot type bits");
    const InventoryItemSO* item = nullptr;
    int quantity = 0;
    float durability = 1.0f;
    Rarity rarity = Rarity::None;
    reader.Object(
        "m_inventoryItemData",
        [&](platform::JsonReader& data) {
            ReadDefinitionField(data, "m_inventoryItem", item, true);
            if (data.Optional("m_quantity", quantity) && quantity < 1)
                data.Error("m_quantity", "must be at least 1");
            // Written as a negated range so that NaN, which fails every comparison, is refused as
            // well; testing for below 0 or above 1 would let it through.
            if (data.Optional("m_durabilityNormalized", durability) &&
                !(durability >= 0.0f && durability <= 1.0f))
                data.Error("m_durabilityNormalized", "must lie in 0..1");
            ReadEnum(data, "m_rarity", rarity);
        },
        true);
    // The slot is built even if a check above failed; the error stays with the reader. The caller
    // owns the slot, while the item is only pointed to.
    return std::make_unique<InventorySlot>(static_cast<InventorySlotType>(bits), item, quantity,
                                           rarity, durability, nullptr);
}

// Checks only values that are present; the caller sets the defaults beforehand. Zero is allowed
// for both numbers.
void ReadWeight(platform::JsonReader& reader, float& weight, float& reduction) {
    if (reader.Optional("m_weight", weight) && !(weight >= 0.0f))
        reader.Error("m_weight", "must not be negative");
    if (reader.Optional("m_reductionPerRoll", reduction) && !(reduction >= 0.0f))
        reader.Error("m_reductionPerRoll", "must not be negative");
}

void ReadRandomItemSet(platform::JsonReader& reader, RandomItemSet& set) {
    if (reader.Optional("m_rolls", set.m_rolls) && set.m_rolls < 0)
        reader.Error("m_rolls", "must not be negative");
    reader.Array(
        "m_itemsAndWeights",
        [&](platform::JsonReader& element, size_t) {
            // Entries that give no numbers all weigh 1 and lose nothing per roll, so they start
            // out equally likely.
            float weight = 1.0f;
            float reduction = 0.0f;
            ReadWeight(element, weight, reduction);
            std::unique_ptr<InventorySlot> slot;
            element.Object(
                "m_slot", [&](platform::JsonReader& slotReader) { slot = ReadSlot(slotReader); },
                true);
            // The entry takes over the slot. Entries are appended, so reading into a set that
            // already has some adds to them.
            set.m_itemsAndWeights.emplace_back(weight, reduction, std::move(slot));
        },
        false);
}

}  // namespace

bool OfferData::IsOfferActive() const {
    // The switch is tested first, so an offer that is off never looks at its dates. The time comes
    // from the server, not from the device's clock.
    return m_offerActive && m_dates.IsActive(ShopServerTime());
}

void OfferData::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_offerActive", m_offerActive);
    reader.Object(
        "m_dates", [this](platform::JsonReader& dates) { m_dates.Deserialize(dates); }, false);
    reader.Optional("m_newPaymentId", m_newPaymentId);
    reader.Optional("m_discountPercentage", m_discountPercentage);
}

// The three shared objects are created here because Deserialize and HighlightedItems() dereference
// them without a null check.
ShopContent::ShopContent()
    : m_lootTableQuery(std::make_shared<LootOptions>()),
      m_randomItemSet(std::make_shared<game::RandomItemSet>()),
      m_highlightedItems(std::make_shared<std::vector<ShopContentHighlightedItems>>()) {}

// Every member is listed by hand: a new field has to be added here too, or copies will silently
// carry its default. Copying the shared pointers copies no contents, so weights changed by rolling
// on one copy stay changed for the asset and all its other copies.
ShopContent::ShopContent(const ShopContent& other)
    : m_shopContentType(other.m_shopContentType),
      m_priority(other.m_priority),
      m_shopContentCategory(other.m_shopContentCategory),
      m_testAb(other.m_testAb),
      m_offerData(other.m_offerData),
      m_regularProductId(other.m_regularProductId),
      m_resourcesCost(other.m_resourcesCost),
      m_survivorFixed(other.m_survivorFixed),
      m_lootTableQuery(other.m_lootTableQuery),
      m_randomItemSet(other.m_randomItemSet),
      m_highlightedItems(other.m_highlightedItems),
      m_artAssetReference(other.m_artAssetReference),
      m_bgAssetReference(other.m_bgAssetReference),
      m_metadata1(other.m_metadata1),
      m_metadata2(other.m_metadata2),
      m_customSerializedData(other.m_customSerializedData),
      m_packNameKey(other.m_packNameKey),
      m_recommended(other.m_recommended),
      m_bestValue(other.m_bestValue),
      m_rarity(other.m_rarity),
      m_active(other.m_active),
      m_chestRewardType(other.m_chestRewardType),
      m_chestColor(other.m_chestColor),
      m_allowToShowInfo(other.m_allowToShowInfo) {}

// The id works as a key only as long as no two contents agree in type, priority and category.
std::string ShopContent::UniqueId() const {
    return ShopEnumName(m_shopContentType) + "_" + std::to_string(m_priority) + "_" +
           ShopEnumName(m_shopContentCategory);
}

std::string ShopContent::GetProductId(bool& isOffer) const {
    // The offer is checked once and the answer used for both results, so the flag and the id agree
    // even if the window closes during the call.
    isOffer = m_offerData.IsOfferActive();
    return isOffer ? m_offerData.m_newPaymentId : m_regularProductId;
}

bool ShopContent::IsReady() const {
    return !m_resourcesCost.empty();
}

// Needed again on every copy, since copying an offer drops the parsed dates; the directory does it
// in RefreshShopItems.
void ShopContent::Initialize() {
    m_offerData.m_dates.ParseDates();
}

void ShopContent::GetArt(const SpriteLoaded& callback) const {
    // The callback runs before this returns. With no valid key it is not called at all, so a
    // caller must not wait for it.
    if (callback && m_artAssetReference.RuntimeKeyIsValid())
        callback(m_artAssetReference.RuntimeKey());
}

void ShopContent::GetBackground(const SpriteLoaded& callback) const {
    if (callback && m_bgAssetReference.RuntimeKeyIsValid())
        callback(m_bgAssetReference.RuntimeKey());
}

void ShopContent::Deserialize(platform::JsonReader& reader) {
    // The type is the one field that must be present, as GetShopContent finds offers by it.
    ReadEnum(reader, "m_shopContentType", m_shopContentType, true);
    reader.Optional("m_priority", m_priority);
    ReadEnum(reader, "m_shopContentCategory", m_shopContentCategory);
    reader.Optional("m_testAb", m_testAb);
    reader.Object(
        "m_offerData", [this](platform::JsonReader& offer) { m_offerData.Deserialize(offer); },
        false);
    reader.Optional("m_regularProductId", m_regularProductId);
    ReadItemAndQuantityList(reader, "m_resourcesCost", m_resourcesCost, "m_item");
    ReadDefinitionField(reader, "m_survivorFixed", m_survivorFixed, false);
    // Read into the object made by the constructor, not a new one, so anything sharing that object
    // sees the result. The random set below works the same way.
    reader.Object(
        "m_lootTableQuery",
        [this](platform::JsonReader& loot) { m_lootTableQuery->Deserialize(loot); }, false);
    reader.Object(
        "m_randomItemSet",
        [this](platform::JsonReader& set) { ReadRandomItemSet(set, *m_randomItemSet); }, false);
    reader.Array(
        "m_highlightedItems",
        [this](platform::JsonReader& element, size_t) {
            ShopContentHighlightedItems highlighted;
            ReadDefinitionField(element, "m_itemSO", highlighted.m_itemSO, true);
            element.Optional("m_isRandom", highlighted.m_isRandom);
            element.Optional("m_quantity", highlighted.m_quantity);
            // Appends, so a second Deserialize on the same content would list the icons twice.
            m_highlightedItems->push_back(highlighted);
        },
        false);
    std::string art;
    // The reference is replaced only when the key is present; otherwise it stays as it was.
    if (reader.Optional("m_artAssetReference", art))
        m_artAssetReference = platform::AssetReference(art);
    std::string background;
    if (reader.Optional("m_bgAssetReference", background))
        m_bgAssetReference = platform::AssetReference(background);
    reader.Optional("m_metadata1", m_metadata1);
    reader.Optional("m_metadata2", m_metadata2);
    reader.Optional("m_customSerializedData", m_customSerializedData);
    reader.Optional("m_packNameKey", m_packNameKey);
    reader.Optional("m_recommended", m_recommended);
    reader.Optional("m_bestValue", m_bestValue);
    ReadEnum(reader, "m_rarity", m_rarity);
    reader.Optional("m_active", m_active);
    ReadEnum(reader, "m_chestRewardType", m_chestRewardType);
    reader.Optional("m_chestColor", m_chestColor);
    reader.Optional("m_allowToShowInfo", m_allowToShowInfo);
}

// The asset keeps its content private and const to others; the directory sells from copies of it.
void ShopContentSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_shopContent",
        [this](platform::JsonReader& content) { m_shopContent.Deserialize(content); }, true);
}

}  // namespace game
