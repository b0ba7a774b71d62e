// One shop offer (a shop content): its price, what it grants (fixed items, a
// walkie-talkie, loot-table rolls, draws from a random item set), how it is
// presented, and an optional limited-time discount with its date window. Also
// the definition asset that holds one offer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootOptions.h"
#include "items/shop/ContentDates.h"
#include "items/shop/ShopTypes.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"

namespace platform {
class JsonReader;
}

namespace game {

class WalkieSO;

// The limited-time offer of a content: while it runs, the content sells under
// another product id at a discount.
class OfferData {
public:
    OfferData() = default;
    // The dates are copied without their parsed values.
    OfferData(const OfferData& other) = default;
    OfferData& operator=(const OfferData& other) = default;

    bool OfferActive() const { return m_offerActive; }
    const ContentDates& Dates() const { return m_dates; }
    ContentDates& Dates() { return m_dates; }
    const std::string& NewPaymentId() const { return m_newPaymentId; }
    // Shown as the number followed by " %".
    int DiscountPercentage() const { return m_discountPercentage; }

    // Switched on and inside its window at server time now.
    bool IsOfferActive() const;

    // "m_offerActive", "m_dates" (see ContentDates), "m_newPaymentId",
    // "m_discountPercentage"; all optional.
    void Deserialize(platform::JsonReader& reader);

    bool m_offerActive = false;
    ContentDates m_dates;
    std::string m_newPaymentId;
    int m_discountPercentage = 0;
};

// One entry of a random item set: its weight and per-draw reduction, and the
// item, quantity, rarity and durability granted when it is drawn.
class RandomItemData : public WeightedRandomData {
public:
    RandomItemData() = default;
    RandomItemData(float weight, float reductionPerRoll, std::unique_ptr<InventorySlot> slot)
        : WeightedRandomData(weight, reductionPerRoll), m_slot(std::move(slot)) {}
    RandomItemData(RandomItemData&&) = default;
    RandomItemData& operator=(RandomItemData&&) = default;

    // Null for an entry without an item.
    const InventorySlot* Slot() const { return m_slot.get(); }

    std::unique_ptr<InventorySlot> m_slot;
};

// Draws per purchase from weighted entries; 0 rolls grants nothing.
class RandomItemSet {
public:
    std::vector<RandomItemData> m_itemsAndWeights;
    int m_rolls = 0;
};

// One icon of a slot's content strip.
struct ShopContentHighlightedItems {
    const InventoryItemSO* m_itemSO = nullptr;
    bool m_isRandom = false;
    int m_quantity = 0;
};

class ShopContent {
public:
    using SpriteLoaded = std::function<void(const std::string& spriteKey)>;

    // Empty texts and costs, new loot options and random set, active, white
    // chest, info allowed.
    ShopContent();
    // A runtime copy: its own offer record (dates unparsed) and cost list;
    // the loot options, random set, highlighted items, sprite references and
    // walkie-talkie are those of `other`.
    ShopContent(const ShopContent& other);
    ShopContent& operator=(const ShopContent&) = delete;

    game::ShopContentType ShopContentType() const { return m_shopContentType; }
    int Priority() const { return m_priority; }
    game::ShopContentCategory ShopContentCategory() const { return m_shopContentCategory; }
    bool TestAb() const { return m_testAb; }
    const game::OfferData& OfferData() const { return m_offerData; }
    game::OfferData& OfferData() { return m_offerData; }
    void SetOfferData(const game::OfferData& offerData) { m_offerData = offerData; }
    const std::vector<ItemAndQuantity>& ResourcesCost() const { return m_resourcesCost; }
    const WalkieSO* SurvivorFixed() const { return m_survivorFixed; }
    // Shared with the asset; rolling changes its picker's weights.
    LootOptions* LootTableQuery() const { return m_lootTableQuery.get(); }
    game::RandomItemSet* RandomItemSet() const { return m_randomItemSet.get(); }
    const std::vector<ShopContentHighlightedItems>& HighlightedItems() const {
        return *m_highlightedItems;
    }
    const platform::AssetReference& ArtAssetReference() const { return m_artAssetReference; }
    const platform::AssetReference& BgAssetReference() const { return m_bgAssetReference; }
    // For hard-coin packs the bonus coins in decimal; "" for none.
    const std::string& Metadata1() const { return m_metadata1; }
    const std::string& Metadata2() const { return m_metadata2; }
    const std::string& CustomSerializedData() const { return m_customSerializedData; }
    const std::string& PackNameKey() const { return m_packNameKey; }
    bool Recommended() const { return m_recommended; }
    bool BestValue() const { return m_bestValue; }
    game::Rarity Rarity() const { return m_rarity; }
    game::ChestRewardType ChestRewardType() const { return m_chestRewardType; }
    const platform::Color& ChestColor() const { return m_chestColor; }
    bool AllowToShowInfo() const { return m_allowToShowInfo; }
    bool Active() const { return m_active; }

    // "<type>_<priority>_<category>", e.g. "TacticalPack_3_Equipment".
    std::string UniqueId() const;
    // The offer's payment id while the offer is active, else the regular one.
    std::string GetProductId(bool& isOffer) const;
    // At least one cost: a content without a price cannot be bought.
    bool IsReady() const;
    // Parses the offer's dates.
    void Initialize();
    // Sprites are asset keys in the game's UI: the callback receives the key
    // of the picture or background, at once; nothing for an invalid key.
    void GetArt(const SpriteLoaded& callback) const;
    void GetBackground(const SpriteLoaded& callback) const;

    // Content fields, all optional except "m_shopContentType":
    // "m_shopContentType", "m_shopContentCategory", "m_rarity",
    // "m_chestRewardType" (names); "m_priority", "m_testAb", "m_offerData"
    // (see OfferData), "m_regularProductId", "m_resourcesCost" ([{"m_item":
    // key, "m_quantity"}]), "m_survivorFixed" (WalkieSO key),
    // "m_lootTableQuery" ("m_useFixedItems", "m_fixedItems" (slots as in
    // inventory templates, with "m_rarity"), "m_lootTable" (key),
    // "m_weightedRolls" ([{"m_rolls", "m_weight", "m_reductionPerRoll"}]),
    // "m_rollsDeprecatedUseWeightedRolls", "m_itemQuery", "m_lootLevel"
    // ({"m_levelMode", "m_levelValue"})), "m_randomItemSet" ("m_rolls",
    // "m_itemsAndWeights": [{"m_weight", "m_reductionPerRoll", "m_slot"}]),
    // "m_highlightedItems" ([{"m_itemSO", "m_isRandom", "m_quantity"}]),
    // "m_artAssetReference", "m_bgAssetReference", "m_metadata1",
    // "m_metadata2", "m_customSerializedData", "m_packNameKey",
    // "m_recommended", "m_bestValue", "m_active", "m_chestColor",
    // "m_allowToShowInfo".
    void Deserialize(platform::JsonReader& reader);

    game::ShopContentType m_shopContentType = game::ShopContentType::None;
    int m_priority = 0;
    game::ShopContentCategory m_shopContentCategory = game::ShopContentCategory::None;
    bool m_testAb = false;
    game::OfferData m_offerData;
    std::string m_regularProductId;
    std::vector<ItemAndQuantity> m_resourcesCost;
    const WalkieSO* m_survivorFixed = nullptr;
    std::shared_ptr<LootOptions> m_lootTableQuery;
    std::shared_ptr<game::RandomItemSet> m_randomItemSet;
    std::shared_ptr<std::vector<ShopContentHighlightedItems>> m_highlightedItems;
    platform::AssetReference m_artAssetReference;
    platform::AssetReference m_bgAssetReference;
    std::string m_metadata1;
    std::string m_metadata2;
    std::string m_customSerializedData;
    std::string m_packNameKey;
    bool m_recommended = false;
    bool m_bestValue = false;
    game::Rarity m_rarity = game::Rarity::None;
    bool m_active = true;
    game::ChestRewardType m_chestRewardType = game::ChestRewardType::Wood;
    platform::Color m_chestColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_allowToShowInfo = true;
};

// Offers are handed around by reference: the directory, the purchase record
// and the windows hold the same runtime copy.
using ShopContentPtr = std::shared_ptr<ShopContent>;

// The definition asset of one offer. Fields: "m_shopContent" (see
// ShopContent::Deserialize).
class ShopContentSO : public platform::ScriptableObject {
public:
    const game::ShopContent& ShopContent() const { return m_shopContent; }

    void Deserialize(platform::JsonReader& reader) override;

private:
    game::ShopContent m_shopContent;
};

}  // namespace game
