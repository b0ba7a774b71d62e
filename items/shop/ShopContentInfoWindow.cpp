/*
 * Fills a shop offer window from the content it is opened with and keeps its countdown running.
 * Deserialize only records where the parts lie; Awake turns those paths into pointers, and
 * Initialize then takes the content and the end date and calls Refresh, which redraws everything
 * except the coin count. Update counts down from the stored end date and calls Refresh again once
 * the time is up. The parts are optional, so the drawing code has to cope with null pointers
 * throughout.
 */
#include "items/shop/ShopContentInfoWindow.h"

#include <array>
#include <utility>

#include "city_survivors/ColorPaletteSO.h"
#include "core/timing/DateTimeUtils.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventoryPool.h"
#include "items/shop/ShopManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"

namespace game {

REGISTER_COMPONENT(ShopContentInfoWindow);

namespace {

// Accepts a null part, because the part's game object has to be read before it can be handed on.
void SetShopShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        SetShopPartShown(part->gameObject(), shown);
}

// Shows entries 0 ... count - 1 on the first icons and hides the others;
// icons beyond the strip's length are not shown.
template <class Show>
void FillIcons(const std::vector<ShopSlotUIContentTemplate*>& icons, size_t count, Show show) {
    // With four icons and a count of 2, icons 0 and 1 are shown and filled while 2 and 3 are
    // hidden. Hiding the rest matters on a second refresh, when the strip may still show entries
    // of an earlier, longer list.
    for (size_t j = 0; j < icons.size(); ++j) {
        ShopSlotUIContentTemplate* icon = icons[j];
        // A null icon still uses up its position, so the entry with that index is not drawn and
        // the later ones keep their places.
        if (icon == nullptr)
            continue;
        SetShopPartShown(icon->gameObject(), j < count);
        if (j < count)
            show(*icon, j);
    }
}

// The fields that hold a single path; the two icon lists are read separately. Each key here needs
// a branch of the same spelling in Awake, since a recorded key that matches no branch is dropped
// without a message.
constexpr const char* kPartKeys[] = {"m_specialBg",
                                     "m_specialItem",
                                     "m_itemImage",
                                     "m_fixedNumberOfItems",
                                     "m_fixedNumberOfItemsText",
                                     "m_fixedItemsHolder",
                                     "m_fixedScroll",
                                     "m_randomItemDesc",
                                     "m_randomNumberOfItems",
                                     "m_randomNumberOfItemsText",
                                     "m_randomItemsHolder",
                                     "m_randomScroll",
                                     "m_discount",
                                     "m_discountText",
                                     "m_timer",
                                     "m_timerText",
                                     "m_packName",
                                     "m_rarityName",
                                     "m_rarityBg",
                                     "m_buyButton",
                                     "m_hardCoinsQuantity"};

// An empty path stands for the owner itself, so a part may sit on the window's own object. A path
// that leads nowhere is logged with the field's name and gives null.
platform::GameObject* FindPart(const platform::Component& owner, const std::string& path,
                               std::string_view field) {
    platform::Transform* t = path.empty() ? owner.transform() : owner.transform()->Find(path);
    if (t == nullptr)
        platform::Debug::LogError(owner.TypeName() + " on '" + owner.gameObject()->name() +
                                  "': nothing at '" + path + "' for " + std::string(field));
    return t != nullptr ? t->gameObject() : nullptr;
}

// Finds a component of the field's own type at the path. A missing object is logged by FindPart
// and a missing component here, so each failure gives one message, and `out` is null after either.
template <class T>
void Resolve(const platform::Component& owner, const std::string& path, std::string_view field,
             T*& out) {
    platform::GameObject* go = FindPart(owner, path, field);
    out = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (go != nullptr && out == nullptr)
        platform::Debug::LogError(owner.TypeName() + " on '" + owner.gameObject()->name() +
                                  "': nothing fitting " + std::string(field) + " at '" + path +
                                  "'");
}

// Overload for parts that are plain game objects, which have no component to fetch. Being a
// non-template, it is preferred over the template above when the field is a GameObject pointer.
void Resolve(const platform::Component& owner, const std::string& path, std::string_view field,
             platform::GameObject*& out) {
    out = FindPart(owner, path, field);
}

}  // namespace

// Nothing is looked up yet: the paths wait in the window until Awake. Only fields that are present
// are recorded, so an absent one leaves its part as it was.
void ShopContentInfoWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    for (const char* key : kPartKeys) {
        std::string path;
        if (reader.Optional(key, path))
            m_partPaths.emplace_back(key, std::move(path));
    }
    reader.Optional("m_fixedItems", m_fixedItemPaths);
    reader.Optional("m_randomItems", m_randomItemPaths);
}

// Must run before Initialize if the parts come from paths, since Refresh draws only on parts
// already resolved. A resolved path overwrites a pointer set earlier through SetParts.
void ShopContentInfoWindow::Awake() {
    Window::Awake();
    Parts& p = m_parts;
    // The exchange empties the stored list while its old content is being walked, so the paths are
    // used once and not kept for the window's lifetime.
    for (const auto& [key, path] : std::exchange(m_partPaths, {})) {
        const std::string_view k = key;
        if (k == "m_specialBg")
            Resolve(*this, path, k, p.specialBg);
        else if (k == "m_specialItem")
            Resolve(*this, path, k, p.specialItem);
        else if (k == "m_itemImage")
            Resolve(*this, path, k, p.itemImage);
        else if (k == "m_fixedNumberOfItems")
            Resolve(*this, path, k, p.fixedNumberOfItems);
        else if (k == "m_fixedNumberOfItemsText")
            Resolve(*this, path, k, p.fixedNumberOfItemsText);
        else if (k == "m_fixedItemsHolder")
            Resolve(*this, path, k, p.fixedItemsHolder);
        else if (k == "m_fixedScroll")
            Resolve(*this, path, k, p.fixedScroll);
        else if (k == "m_randomItemDesc")
            Resolve(*this, path, k, p.randomItemDesc);
        else if (k == "m_randomNumberOfItems")
            Resolve(*this, path, k, p.randomNumberOfItems);
        else if (k == "m_randomNumberOfItemsText")
            Resolve(*this, path, k, p.randomNumberOfItemsText);
        else if (k == "m_randomItemsHolder")
            Resolve(*this, path, k, p.randomItemsHolder);
        else if (k == "m_randomScroll")
            Resolve(*this, path, k, p.randomScroll);
        else if (k == "m_discount")
            Resolve(*this, path, k, p.discount);
        else if (k == "m_discountText")
            Resolve(*this, path, k, p.discountText);
        else if (k == "m_timer")
            Resolve(*this, path, k, p.timer);
        else if (k == "m_timerText")
            Resolve(*this, path, k, p.timerText);
        else if (k == "m_packName")
            Resolve(*this, path, k, p.packName);
        else if (k == "m_rarityName")
            Resolve(*this, path, k, p.rarityName);
        else if (k == "m_rarityBg")
            Resolve(*this, path, k, p.rarityBg);
        else if (k == "m_buyButton")
            Resolve(*this, path, k, p.buyButton);
        else if (k == "m_hardCoinsQuantity")
            Resolve(*this, path, k, p.hardCoinsQuantity);
    }
    for (auto [paths, icons] : {std::pair{&m_fixedItemPaths, &p.fixedItems},
                                std::pair{&m_randomItemPaths, &p.randomItems}}) {
        // A list without paths keeps the icons it already has, such as those given through
        // SetParts; otherwise the paths replace them all.
        if (paths->empty())
            continue;
        icons->clear();
        for (const std::string& path : std::exchange(*paths, {})) {
            ShopSlotUIContentTemplate* icon = nullptr;
            Resolve(*this, path, "icon", icon);
            // A failed look-up is stored as null too, which keeps icon positions in step with the
            // path list; FillIcons skips it.
            icons->push_back(icon);
        }
    }
}

// Replaces the whole set, icon lists included, and redraws nothing. The buy button is subscribed
// in OnEnable, so parts set while the window is enabled get their clicks connected only at the
// next enabling.
void ShopContentInfoWindow::SetParts(const Parts& parts) {
    m_parts = parts;
}

// Returns false if any of the three parameters is missing, before the content, the background
// choice or the end date is touched. The content has to be stored before Refresh, which reads it,
// and m_initialize is set last because Update stays idle until then.
bool ShopContentInfoWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    std::string context;
    ShopContentPtr content;
    bool specialBg = false;
    const bool hasContext = GetValueParameter(CONTEXT_PARAM_KEY, context, true);
    const bool hasContent = GetObjectParameter(CONTENT_PARAM_KEY, content, true);
    const bool hasSpecialBg = GetValueParameter(SPECIAL_BG_PARAM_KEY, specialBg, true);
    if (!hasContext || !hasContent || !hasSpecialBg)
        return false;
    m_content = std::move(content);
    m_setSpecialBg = specialBg;
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    // The coin count is written here and not in Refresh, so it shows the quantity held at opening.
    // Without a main pool it reads 0.
    SetText(m_parts.hardCoinsQuantity,
            std::to_string(pool != nullptr ? pool->GetQuantityOfItem(ItemDatabase::HardCoinItem())
                                           : 0));
    // Only the end date is kept, for the countdown; the start is needed just to make the call.
    platform::DateTime start;
    m_content->OfferData().Dates().GetStartAndEndDate(ShopServerTime(), start, m_offerEndDate);
    Refresh();
    m_initialize = true;
    return true;
}

// Can be called again at any time; without a content it does nothing. The offer state is read
// afresh on each call, and that is how the window changes over when an offer ends.
void ShopContentInfoWindow::Refresh() {
    if (m_content == nullptr)
        return;
    const ShopContent& content = *m_content;
    m_offerRunning = content.OfferData().IsOfferActive();
    SetShopPartShown(m_parts.discount, m_offerRunning);
    SetShopPartShown(m_parts.timer, m_offerRunning);
    if (m_offerRunning)
        SetText(m_parts.discountText,
                std::to_string(content.OfferData().DiscountPercentage()) + " %");

    SetShopShown(m_parts.specialBg, m_setSpecialBg);
    if (m_setSpecialBg) {
        platform::Image* specialBg = m_parts.specialBg;
        // The callback holds its own copy of the image pointer, so it depends neither on this
        // local nor on later changes to m_parts.
        content.GetBackground([specialBg](const std::string& key) {
            if (specialBg != nullptr)
                specialBg->SetSprite(key);
        });
    }
    // The art goes to one of two images, depending on the special background. The other is hidden
    // so that art from an earlier refresh does not stay visible beside it.
    platform::Image* shown = m_setSpecialBg ? m_parts.specialItem : m_parts.itemImage;
    platform::Image* hidden = m_setSpecialBg ? m_parts.itemImage : m_parts.specialItem;
    content.GetArt([shown](const std::string& key) {
        if (shown != nullptr)
            shown->SetSprite(key);
    });
    SetShopShown(shown, true);
    SetShopShown(hidden, false);

    SetText(m_parts.packName, LocalizedUpper(content.PackNameKey()));
    // Without a database or a palette the background keeps its present colour.
    if (m_parts.rarityBg != nullptr) {
        const ItemDatabase* database = ItemDatabase::Instance();
        if (const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr)
            m_parts.rarityBg->SetColor(palette->GetShopRarityColor(content.Rarity()));
    }
    SetText(m_parts.rarityName, LocalizedUpper(ShopEnumName(content.Rarity())));
    // The button shows the first cost only; with no costs it is left as it was.
    if (m_parts.buyButton != nullptr && !content.ResourcesCost().empty())
        m_parts.buyButton->Initialize(content.ResourcesCost().front());

    RefreshFixedItems();
    RefreshRandomItems();
}

// Quantities and entries are counted separately: the number shown is the sum of quantities, while
// icons and scrolling go by entries. Entries of 2 and 3 plus a null one give the text "5" and
// three icons, the third of them empty.
void ShopContentInfoWindow::RefreshFixedItems() {
    const LootOptions* loot = m_content->LootTableQuery();
    const auto* fixed = loot != nullptr ? &loot->FixedItems() : nullptr;
    const size_t count = fixed != nullptr ? fixed->size() : 0;
    int sum = 0;
    for (size_t j = 0; j < count; ++j) {
        if ((*fixed)[j] != nullptr)
            sum += (*fixed)[j]->Quantity();
    }
    SetShopPartShown(m_parts.fixedNumberOfItems, sum != 0);
    SetShopPartShown(m_parts.fixedItemsHolder, sum != 0);
    // The holder is hidden at this point, so its icons and text may keep their old content.
    if (sum == 0)
        return;
    SetText(m_parts.fixedNumberOfItemsText, std::to_string(sum));
    // Scrolling starts with the seventh entry: a count of 6 leaves it off, 7 turns it on.
    if (m_parts.fixedScroll != nullptr)
        m_parts.fixedScroll->SetEnabled(static_cast<int>(count) >
                                        NUMBER_OF_ITEMS_TO_ACTIVATE_SCROLL);
    FillIcons(m_parts.fixedItems, count, [fixed](ShopSlotUIContentTemplate& icon, size_t j) {
        if ((*fixed)[j] != nullptr)
            icon.Initialize(*(*fixed)[j], false);
        else
            icon.InitializeAsEmpty();
    });
}

// Rebuilds m_randomRewards from two sources, the loot table first and then the random item set.
// Duplicates are kept, so an item found in both gets two icons. The description is made last
// because it reads the finished list.
void ShopContentInfoWindow::RefreshRandomItems() {
    m_randomRewards.clear();
    LootOptions* loot = m_content->LootTableQuery();
    if (loot != nullptr && loot->LootTable() != nullptr) {
        loot->LootTable()->GetAll(&m_randomFromLootTable, 1, nullptr, 100.0f, true);
        for (const LootTableItem& entry : m_randomFromLootTable) {
            const auto* item = dynamic_cast<const InventoryItemSO*>(entry.Value());
            // Loot entries whose value is not an inventory item are left out, as the icons can
            // only show items.
            if (item != nullptr)
                m_randomRewards.push_back(std::make_unique<InventorySlot>(
                    InventorySlotType::All, item, 1, entry.Rarity(), 1.0f, nullptr));
        }
    }
    const RandomItemSet* set = m_content->RandomItemSet();
    if (set != nullptr) {
        for (const RandomItemData& entry : set->m_itemsAndWeights) {
            const InventorySlot* slot = entry.Slot();
            if (slot != nullptr && slot->InventoryItem() != nullptr)
                m_randomRewards.push_back(std::make_unique<InventorySlot>(
                    InventorySlotType::All, slot->InventoryItemData(), nullptr));
        }
    }
    const bool any = !m_randomRewards.empty();
    SetShopPartShown(m_parts.randomItemsHolder, any);
    SetShopPartShown(m_parts.randomNumberOfItems, any);
    if (!any)
        return;
    // The rolls of both sources are added: 2 from the loot options and 3 from the set show as 5.
    // At 0 just the number's text is hidden, while the icons stay.
    const int rolls =
        (loot != nullptr ? loot->GetRolls() : 0) + (set != nullptr ? set->m_rolls : 0);
    SetShopShown(m_parts.randomNumberOfItemsText, rolls != 0);
    if (rolls != 0)
        SetText(m_parts.randomNumberOfItemsText, std::to_string(rolls));
    if (m_parts.randomScroll != nullptr)
        m_parts.randomScroll->SetEnabled(static_cast<int>(m_randomRewards.size()) >
                                         NUMBER_OF_ITEMS_TO_ACTIVATE_SCROLL);
    FillIcons(m_parts.randomItems, m_randomRewards.size(),
              [this](ShopSlotUIContentTemplate& icon, size_t j) {
                  icon.Initialize(*m_randomRewards[j], true);
              });
    SetText(m_parts.randomItemDesc, GetRandomDescString(rolls));
}

// Depends on m_randomRewards being filled. It uses the rarity of each item itself, not the rarity
// passed along with a loot entry, and ignores values outside 1 to 5.
std::string ShopContentInfoWindow::GetRandomDescString(int numberOfItems) const {
    std::array<bool, 6> present{};
    for (const auto& slot : m_randomRewards) {
        const InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
        const int index = item != nullptr ? static_cast<int>(item->Rarity()) : -1;
        if (index >= 1 && index <= 5)
            present[index] = true;
    }
    static constexpr std::array<const char*, 6> kColors = {
        "", R1_TEXT_COLOR, R2_TEXT_COLOR, R3_TEXT_COLOR, R4_TEXT_COLOR, R5_TEXT_COLOR};
    // Rarity 1 is named only when nothing higher is present: items of rarities 1 and 3 name just
    // 3, while a list with 1 alone names 1.
    const bool onlyR1 = !present[2] && !present[3] && !present[4] && !present[5];
    std::string rarities;
    for (int r = 1; r <= 5; ++r) {
        if (!(r == 1 ? onlyR1 && present[1] : present[r]))
            continue;
        rarities += std::string("<b><color=") + kColors[r] + "> " +
                    LocalizedUpper(ShopEnumName(static_cast<Rarity>(r))) + " </color></b> /";
    }
    // Each entry ends in " /", so cutting two characters removes the last separator together with
    // its space.
    if (!rarities.empty() && rarities.back() == '/')
        rarities.erase(rarities.size() - 2);
    std::string text = VantorLocalization::Get(RANDOM_DESC_KEY);
    // The search resumes behind the inserted value, so a value that contained its own tag could
    // not make the loop run forever.
    auto replace = [&text](std::string_view tag, const std::string& value) {
        for (size_t at = text.find(tag); at != std::string::npos;
             at = text.find(tag, at + value.size()))
            text.replace(at, tag.size(), value);
    };
    // "[VALUE1]" first: "[VALUE]" is not a prefix of it, but the order keeps
    // either tag out of the other's replacement.
    replace("[VALUE1]", rarities);
    replace("[VALUE]", "<b>" + std::to_string(numberOfItems) + "</b>");
    return text;
}

// Does nothing while there is no shop manager.
void ShopContentInfoWindow::BuyButtonOnClickEvent(platform::GameObject* /*source*/) {
    if (ShopManager* shop = ShopManager::Instance())
        shop->BuyProduct(m_content, "", "");
}

// Remembers the button it subscribed to, because SetParts may put another one into m_parts before
// the window is disabled.
void ShopContentInfoWindow::OnEnable() {
    Window::OnEnable();
    if (ShopButton* buy = m_parts.buyButton) {
        buy->OnClickEvent.Subscribe(this, &ShopContentInfoWindow::BuyButtonOnClickEvent);
        m_subscribedBuyButton = buy;
    }
}

// Unsubscribes from the remembered button, not from the current part, so the handler is removed
// from the button it was added to.
void ShopContentInfoWindow::OnDisable() {
    if (ShopButton* buy = m_subscribedBuyButton.Get())
        buy->OnClickEvent.Unsubscribe(this, &ShopContentInfoWindow::BuyButtonOnClickEvent);
    m_subscribedBuyButton.Reset();
    Window::OnDisable();
}

// Idle until Initialize has succeeded, and again once no offer is running, so an expired offer
// triggers a refresh instead of a new countdown text.
void ShopContentInfoWindow::Update() {
    if (!m_initialize || !m_offerRunning)
        return;
    const platform::TimeSpan remaining = m_offerEndDate - ShopServerTime();
    // Exactly zero seconds left already counts as ended. Refresh then asks the content for the
    // offer state again, so its answer, not the false set here, decides what is shown.
    if (remaining.TotalSeconds() <= 0.0) {
        SetShopPartShown(m_parts.timer, false);
        m_offerRunning = false;
        Refresh();
        return;
    }
    SetText(m_parts.timerText, DateTimeUtils::FormatTime(remaining));
}

}  // namespace game
