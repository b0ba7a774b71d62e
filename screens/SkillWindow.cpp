/*
 * Drives the skill tree screen: it groups the database's skills into lines, buys tiers with point
 * items and gives the points back on a reset. Initialize finds the widgets, the player and the
 * database, then SelectFamily picks a skill and Refresh writes the texts; Open and Close connect
 * and release the buttons. Clicks end in SelectFamily, Learn or ResetSkills, which call Refresh
 * once they have changed something. The chosen family and skill are the state they share, while
 * learned skills stay with the player and the points in the inventory.
 */
#include "screens/SkillWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actors/progress/SkillDatabase.h"
#include "actors/progress/SkillSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/TransactionManager.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(SkillWindow);

namespace {

// Null without an item database, so callers test the result before they count or pay points.
const InventoryItemSO* SkillPointItem() {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GetItem<InventoryItemSO>(ItemIds::SkillPoint) : nullptr;
}

// An empty key gives an empty text without a lookup, so a skill without a name or description
// leaves its label blank.
std::string Localized(std::string_view key) {
    return key.empty() ? std::string() : VantorLocalization::Get(key);
}

// The number is the first replacement: with the text "Points: [VALUE]" and the value 6 the label
// reads "Points: 6".
std::string Localized(std::string_view key, int value) {
    const std::string replacements[] = {std::to_string(value)};
    return VantorLocalization::Get(key, replacements);
}

// A part the layout leaves out drops the write, so Refresh can set its labels without checking
// each one.
void SetText(const WidgetPart<platform::Text>& part, const std::string& text) {
    if (platform::Text* label = part.Get())
        label->SetText(text);
}

void SetButtonLabel(VantorButton* button, std::string_view key) {
    if (button == nullptr)
        return;
    if (platform::Transform* label = button->transform()->Find("Label"))
        if (auto* text = label->GetComponent<platform::Text>())
            text->SetText(Localized(key));
}

}  // namespace

SkillWindow::SkillWindow() {
    SetWindowType(WindowTypes::SkillTree);
}

// Runs the base set-up first, but hands its result back only at the end: a missing player or
// database returns false before any text is written. The player is looked up again on each call,
// so a reopened window follows the current main local player.
bool SkillWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    m_player = SurvivorPlayer::MainLocalPlayer();
    if (!m_player) {
        platform::Debug::LogError("[ERROR] The skill tree needs the main local player.");
        return false;
    }
    if (SkillDatabase::Instance() == nullptr) {
        platform::Debug::LogError("[ERROR] The skill tree needs a skill database.");
        return false;
    }
    SetText(m_title, Localized(TITLE_KEY));
    SetButtonLabel(m_survivalTab.Get(), SURVIVAL_KEY);
    SetButtonLabel(m_shelterTab.Get(), SHELTER_KEY);
    SetButtonLabel(m_tacticalTab.Get(), TACTICAL_KEY);
    SetText(m_resetLabel, Localized(RESET_KEY));
    // The family chosen at the last opening is kept, but its first skill is chosen anew. This call
    // also fills the skill and point labels through Refresh, so it comes after the parts and the
    // player are set.
    SelectFamily(m_family == SkillFamilyType::None ? SkillFamilyType::Survival : m_family);
    return initialized;
}

void SkillWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindButtons(true);
}

void SkillWindow::Close(WindowCloseModes closeMode) {
    // Released before the base class closes the window, so no click reaches the handlers from then
    // on.
    BindButtons(false);
    Window::Close(closeMode);
}

// Compares addresses, not just ids: a second SkillSO with the id of a listed one is still refused.
// Learn, SelectSkill and LineOf rely on this to keep foreign definitions out.
bool SkillWindow::Listed(const SkillSO& skill) const {
    const SkillDatabase* database = SkillDatabase::Instance();
    return database != nullptr && skill.Type() != SkillType::None &&
           database->GetSkill(skill.Type()) == &skill;
}

// Collects the line afresh from the database on each call, so nothing has to be kept in step when
// its skills change. An unlisted skill gives an empty line, which TierOf turns into 0 and
// IsUnlocked into false.
std::vector<const SkillSO*> SkillWindow::LineOf(const SkillSO& skill) const {
    std::vector<const SkillSO*> line;
    const SkillDatabase* database = SkillDatabase::Instance();
    if (database == nullptr || !Listed(skill))
        return line;
    // None means "no line", not a line named None; without this case all such skills would be
    // grouped as tiers of one another.
    if (skill.TypeGrouped() == SkillTypeGrouped::None)
        return {&skill};
    // The find at the end of the test drops a skill the database names twice, which would
    // otherwise count as an extra tier.
    for (const SkillSO* other : database->Skills()) {
        if (other != nullptr && Listed(*other) && other->TypeGrouped() == skill.TypeGrouped() &&
            std::find(line.begin(), line.end(), other) == line.end())
            line.push_back(other);
    }
    // Tiers follow the skill ids: Sturdy1 comes before Sturdy2.
    std::sort(line.begin(), line.end(),
              [](const SkillSO* a, const SkillSO* b) { return a->Type() < b->Type(); });
    return line;
}

// The index in the sorted line plus one: in the line Sturdy1, Sturdy2 the second skill has index 1
// and so tier 2.
int SkillWindow::TierOf(const SkillSO& skill) const {
    const std::vector<const SkillSO*> line = LineOf(skill);
    const auto it = std::find(line.begin(), line.end(), &skill);
    return it == line.end() ? 0 : static_cast<int>(it - line.begin()) + 1;
}

int SkillWindow::MaxTierOf(const SkillSO& skill) const {
    return static_cast<int>(LineOf(skill).size());
}

std::vector<std::vector<const SkillSO*>> SkillWindow::Tiers() const {
    std::vector<std::vector<const SkillSO*>> lines;
    const SkillDatabase* database = SkillDatabase::Instance();
    if (database == nullptr)
        return lines;
    for (const SkillSO* skill : database->Skills()) {
        if (skill == nullptr || !Listed(*skill) || skill->FamilyType() != m_family)
            continue;
        // The first skill met brings its whole line along, so later tiers must be skipped. With
        // the database order Sturdy2, Sturdy1 the line is added at Sturdy2 and found known at
        // Sturdy1.
        const bool known = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return std::find(line.begin(), line.end(), skill) != line.end();
        });
        if (!known)
            lines.push_back(LineOf(*skill));
    }
    return lines;
}

bool SkillWindow::IsLearned(const SkillSO& skill) const {
    const SurvivorPlayer* player = m_player.Get();
    if (player == nullptr)
        return false;
    // The cast is there to call Skills() from a const method; the list is only read here.
    const auto& learned = const_cast<SurvivorPlayer*>(player)->Skills();
    return std::find(learned.begin(), learned.end(), &skill) != learned.end();
}

// Walks the line from its lowest tier until it meets the skill itself, so the first tier is open
// at once and a gap below a higher tier closes it. The skill's own learned state plays no part.
bool SkillWindow::IsUnlocked(const SkillSO& skill) const {
    for (const SkillSO* lower : LineOf(skill)) {
        if (lower == &skill)
            return true;
        if (!IsLearned(*lower))
            return false;
    }
    return false;
}

// A missing pool or point item counts as 0 points, so the window still shows a number and costly
// skills stay out of reach.
int SkillWindow::AvailablePoints() const {
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    const InventoryItemSO* points = SkillPointItem();
    return pool != nullptr && points != nullptr ? pool->GetQuantityOfItem(points) : 0;
}

void SkillWindow::SelectFamily(SkillFamilyType family) {
    m_family = family;
    const auto lines = Tiers();
    // A family without skills leaves nothing chosen; Refresh then blanks the skill's texts and
    // disables the learn button.
    m_selected = lines.empty() || lines.front().empty() ? nullptr : lines.front().front();
    Refresh();
}

// Choosing a listed skill also switches to its family. Null or an unlisted skill clears the choice
// but leaves the family as it was.
void SkillWindow::SelectSkill(const SkillSO* skill) {
    m_selected = skill != nullptr && Listed(*skill) ? skill : nullptr;
    if (m_selected != nullptr)
        m_family = m_selected->FamilyType();
    Refresh();
}

// The checks run from the skill to the purse, so a locked tier reports TierLocked even when the
// points are short as well. Any listed skill can be passed, whichever family is on show.
SkillWindow::LearnResult SkillWindow::Learn(const SkillSO* skill) {
    SurvivorPlayer* player = m_player.Get();
    if (player == nullptr || skill == nullptr || !Listed(*skill))
        return LearnResult::Unavailable;
    if (IsLearned(*skill))
        return LearnResult::AlreadyLearned;
    if (!IsUnlocked(*skill))
        return LearnResult::TierLocked;

    // A negative cost counts as free, here and in the refund of ResetSkills. A free skill skips
    // the transaction and needs neither pool nor manager.
    const int cost = std::max(0, skill->Cost());
    if (cost > 0) {
        const InventoryItemSO* points = SkillPointItem();
        InventoryPool* pool = InventoryPool::GetMainInventoryPool();
        TransactionManager* manager = TransactionManager::Instance();
        if (points == nullptr || pool == nullptr || manager == nullptr) {
            platform::Debug::LogError(
                "[ERROR] Can't pay a skill without skill points, the main "
                "inventory pool and the transaction manager.");
            return LearnResult::Unavailable;
        }
        // Checked before a transaction is made, so a purchase that is plainly too dear leaves none
        // behind.
        if (pool->GetQuantityOfItem(points) < cost)
            return LearnResult::NotEnoughPoints;
        const TransactionDefinition definition(
            std::to_string(static_cast<int>(skill->Type())), TransactionReasons::SkillPurchase,
            TransactionResultType::Skill, std::string(TRANSACTION_CONTEXT), false, 0.0f,
            {ItemAndQuantity(points, cost)});
        const TransactionPtr transaction = manager->GenerateTransaction(definition, *pool);
        manager->ProcessTransaction(*pool, transaction, ProcessTransactionModes::CanPayAllCosts,
                                    false);
        // Paid() has the last word on the payment; the skill is added only after it, so a failed
        // transaction teaches nothing.
        if (transaction == nullptr || !transaction->Paid())
            return LearnResult::NotEnoughPoints;
    }

    player->AddSkill(skill);
    // Sent with the clamped cost, and with the tier and the line's length: Sturdy1 in a line of
    // two goes out as level 1 of 2.
    MerkaAnalyticsUtils::SendGetSkillAnalytics(*skill, TierOf(*skill), MaxTierOf(*skill), cost);
    SaveGameManager::MarkChanged();
    Refresh();
    return LearnResult::Learned;
}

// Puts the points into the inventory first and removes the skills second, so a failed refund can
// still return with the skills in place. A result of 0 can also follow a successful reset, when
// all learned skills were free.
int SkillWindow::ResetSkills() {
    SurvivorPlayer* player = m_player.Get();
    if (player == nullptr || player->Skills().empty())
        return 0;
    int refund = 0;
    // The refund is summed from the definitions' present costs: skills of cost 2 and 3 give back
    // 5.
    for (const SkillSO* skill : player->Skills())
        if (skill != nullptr)
            refund += std::max(0, skill->Cost());

    if (refund > 0) {
        Inventory* global = nullptr;
        TransactionManager* manager = TransactionManager::Instance();
        if (!player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global) ||
            manager == nullptr) {
            platform::Debug::LogError(
                "[ERROR] Can't reset the skills without the global "
                "inventory and the transaction manager.");
            return 0;
        }
        int left = refund;
        // AddItems leaves in left what found no room. With a refund of 5 and room for 3, left ends
        // at 2 and 5 - 2 = 3 items are taken out again.
        if (!global->AddItems(ItemIds::SkillPoint, left, true)) {
            // What found room goes out again: the skills stay as they were.
            global->SubtractItems(ItemIds::SkillPoint, refund - left);
            platform::Debug::LogError(
                "[ERROR] The global inventory can't take the skill points back.");
            return 0;
        }
        // The points are already in the inventory, so this transaction lists no costs; it records
        // the reset under its own reason.
        const TransactionDefinition definition("SkillPoint", TransactionReasons::SkillPointsReset,
                                               TransactionResultType::RecoverSkillsPoints,
                                               std::string(TRANSACTION_CONTEXT), false, 0.0f, {});
        const TransactionPtr transaction =
            manager->GenerateTransaction(definition, player->InventoryPool());
        manager->ProcessTransaction(player->InventoryPool(), transaction,
                                    ProcessTransactionModes::CanPayAllCosts, false);
    }

    // A copy, because RemoveSkill changes the player's list and would upset a loop running over
    // it.
    const std::vector<const SkillSO*> learned = player->Skills();
    for (const SkillSO* skill : learned)
        player->RemoveSkill(skill);
    SaveGameManager::MarkChanged();
    // Reported from the tab on show; the reset itself costs nothing.
    MerkaAnalyticsUtils::SendResetSkillTreeAnalytics(m_family, 0);
    Refresh();
    return refund;
}

// Rewrites all labels and button states from the current data, so callers change the state first
// and call this last.
void SkillWindow::Refresh() {
    SetText(m_points, Localized(POINTS_KEY, AvailablePoints()));
    const SkillSO* skill = m_selected;
    SetText(m_skillName, skill != nullptr ? Localized(skill->NameKey()) : std::string());
    SetText(m_skillDescription, skill != nullptr ? Localized(skill->DescKey()) : std::string());
    SetText(m_skillValue, skill != nullptr ? skill->GetValueString() : std::string());
    SetText(m_skillCost, skill != nullptr ? Localized(COST_KEY, skill->Cost()) : std::string());
    std::string_view learnKey = LEARN_KEY;
    bool canLearn = false;
    // Learned is tested before locked, so a learned skill shows as learned whatever the tiers
    // below it look like.
    if (skill != nullptr && IsLearned(*skill)) {
        learnKey = LEARNED_KEY;
    } else if (skill != nullptr && !IsUnlocked(*skill)) {
        learnKey = LOCKED_KEY;
    } else if (skill != nullptr) {
        // Too few points keep the "learn" text and only disable the button: cost 2 with 1 point
        // shows it greyed out, not locked.
        canLearn = AvailablePoints() >= skill->Cost();
    }
    SetText(m_learnLabel, Localized(learnKey));
    if (VantorButton* learn = m_learnButton.Get())
        learn->SetInteractable(canLearn);
    if (VantorButton* reset = m_resetButton.Get()) {
        SurvivorPlayer* player = m_player.Get();
        reset->SetInteractable(player != nullptr && !player->Skills().empty());
    }
}

VantorButton* SkillWindow::FamilyTab(SkillFamilyType family) const {
    switch (family) {
        case SkillFamilyType::Survival:
            return m_survivalTab.Get();
        case SkillFamilyType::Shelter:
            return m_shelterTab.Get();
        case SkillFamilyType::Tactical:
            return m_tacticalTab.Get();
        default:
            return nullptr;
    }
}

// One handler serves the three tabs, so the clicked object is matched against each tab's own
// object; a source that is no tab changes nothing.
void SkillWindow::TabClicked(platform::GameObject* source) {
    for (SkillFamilyType family :
         {SkillFamilyType::Survival, SkillFamilyType::Shelter, SkillFamilyType::Tactical}) {
        if (VantorButton* tab = FamilyTab(family); tab != nullptr && tab->gameObject() == source)
            SelectFamily(family);
    }
}

void SkillWindow::LearnClicked(platform::GameObject* /*source*/) {
    LearnSelected();
}

void SkillWindow::ResetClicked(platform::GameObject* /*source*/) {
    ResetSkills();
}

// Lets go of the old subscriptions before making new ones, so opening twice in a row does not make
// one click count twice.
void SkillWindow::BindButtons(bool bind) {
    // The list does not say which handler a button was given, so all three are taken off each one.
    // A button that no longer exists is passed over.
    for (const auto& bound : m_boundButtons) {
        if (VantorButton* button = bound.Get()) {
            button->OnClickEvent.Unsubscribe(this, &SkillWindow::TabClicked);
            button->OnClickEvent.Unsubscribe(this, &SkillWindow::LearnClicked);
            button->OnClickEvent.Unsubscribe(this, &SkillWindow::ResetClicked);
        }
    }
    m_boundButtons.clear();
    if (!bind)
        return;
    auto subscribe = [this](VantorButton* button,
                            void (SkillWindow::*handler)(platform::GameObject*)) {
        if (button == nullptr)
            return;
        button->OnClickEvent.Subscribe(this, handler);
        // Remembered so that the next call releases the very buttons subscribed here, even if the
        // parts have been resolved again since.
        m_boundButtons.emplace_back(button);
    };
    subscribe(m_survivalTab.Get(), &SkillWindow::TabClicked);
    subscribe(m_shelterTab.Get(), &SkillWindow::TabClicked);
    subscribe(m_tacticalTab.Get(), &SkillWindow::TabClicked);
    subscribe(m_learnButton.Get(), &SkillWindow::LearnClicked);
    subscribe(m_resetButton.Get(), &SkillWindow::ResetClicked);
}

void SkillWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

// Reads the parts' paths under the names ForEachPart gives them; a new widget added to that list
// is both read here and resolved later.
void SkillWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
