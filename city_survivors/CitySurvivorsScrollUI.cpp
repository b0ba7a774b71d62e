/*
 * Fills a set of slots with the city's active survivors and passes clicks on them to the commander
 * screen. The list puts survivors in from the first slot on, then turns the remaining slots into
 * empty places, locked or open depending on the bed count. A click travels from the button to its
 * slot, which raises its own event with the record it shows; the list checks that record against
 * the survivor list before handing it on. Both classes subscribe when enabled and unsubscribe when
 * disabled, and slots borrow their records from the list that owns them.
 */
#include "city_survivors/CitySurvivorsScrollUI.h"

#include <algorithm>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/CommanderModeUI.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/CitySurvivorThumbnail.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorsSlotUI);
REGISTER_COMPONENT(CitySurvivorsScrollUI);

namespace {

// Scene parts are optional here: a slot laid out without, say, a lock or glow object skips that
// step and still shows the rest.
void CitySurvivorsSlotShow(platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// The free beds of the main local player's city; 0 before there is one.
int CitySurvivorsScrollAvailableBeds() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    // With 0 beds, each slot that gets no survivor is shown locked.
    if (player == nullptr || factory == nullptr)
        return 0;
    return player->CityData().GetTotalBedsAvailable(factory->BedsConfig());
}

platform::Color CitySurvivorsScrollRarityColor(Rarity rarity) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    return palette != nullptr ? palette->GetSurvivorRarityColor(rarity) : platform::Color::white();
}

}  // namespace

void CitySurvivorsSlotUI::Initialize(CitySurvivorData* survivor, platform::Color backgroundColor) {
    ForEachPart(PartResolver(*this));
    m_isEmpty = false;
    // A borrowed pointer: the survivor list owns the record, so it can go stale until the slot is
    // filled again. A null survivor still makes the slot count as full, with a blank name.
    m_data = survivor;
    CitySurvivorsSlotShow(m_fullGameObject.Get(), true);
    CitySurvivorsSlotShow(m_emptyGameObject.Get(), false);
    CitySurvivorsSlotShow(m_lockGameObject.Get(), false);
    if (platform::Text* name = m_nameText.Get())
        name->SetText(survivor != nullptr ? survivor->Name() : std::string());
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Initialize(survivor, nullptr);
    if (platform::Image* background = m_background.Get())
        background->SetColor(backgroundColor);
}

void CitySurvivorsSlotUI::InitializeAsEmpty(bool isLocked) {
    ForEachPart(PartResolver(*this));
    m_isEmpty = true;
    // Cleared so that a click on an empty place carries null, which the list ignores.
    m_data = nullptr;
    // The portrait holds its survivor until closed.
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Close();
    CitySurvivorsSlotShow(m_emptyGameObject.Get(), true);
    CitySurvivorsSlotShow(m_fullGameObject.Get(), false);
    CitySurvivorsSlotShow(m_lockGameObject.Get(), isLocked);
}

void CitySurvivorsSlotUI::ToggleGlow(bool toggle) {
    ForEachPart(PartResolver(*this));
    CitySurvivorsSlotShow(m_glow.Get(), toggle);
}

CitySurvivorThumbnail* CitySurvivorsSlotUI::Thumbnail() const {
    return m_thumbnail.Get();
}

bool CitySurvivorsSlotUI::IsLocked() const {
    const platform::GameObject* lock = m_lockGameObject.Get();
    // No flag stores the lock: the lock object's own active state is the answer. A slot without
    // that object therefore reports unlocked even after InitializeAsEmpty(true).
    return m_isEmpty && lock != nullptr && lock->activeSelf();
}

bool CitySurvivorsSlotUI::IsGlowing() const {
    const platform::GameObject* glow = m_glow.Get();
    return glow != nullptr && glow->activeSelf();
}

void CitySurvivorsSlotUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void CitySurvivorsSlotUI::OnEnable() {
    ForEachPart(PartResolver(*this));
    if (VantorButton* button = m_button.Get()) {
        button->OnClickEvent.Subscribe(this, &CitySurvivorsSlotUI::Clicked);
        // Remembers the button actually subscribed to, so that OnDisable unsubscribes from that
        // one even if m_button has come to refer to another since.
        m_boundButton = button;
    }
    // A highlight does not outlast hiding: after the slot is enabled again it has to be selected
    // anew.
    ToggleGlow(false);
}

void CitySurvivorsSlotUI::OnDisable() {
    if (VantorButton* button = m_boundButton.Get())
        button->OnClickEvent.Unsubscribe(this, &CitySurvivorsSlotUI::Clicked);
    m_boundButton.Reset();
}

void CitySurvivorsSlotUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void CitySurvivorsSlotUI::Clicked(platform::GameObject* /*source*/) {
    OnItemClick.Invoke(m_data, this);
}

void CitySurvivorsScrollUI::Initialize(const SurvivorList* survivors) {
    // Keeps the address of the caller's list, not a copy, so SlotClicked sees survivors added or
    // removed later. The list must stay alive until Initialize is called with another one or with
    // null.
    m_survivors = survivors;
    // The list may be filled while it is hidden, before it ever woke.
    for (WidgetPart<CitySurvivorsSlotUI>& part : m_citySurvivorsSlots)
        part.Resolve(*this, "m_citySurvivorsSlots");
    const int beds = CitySurvivorsScrollAvailableBeds();
    const std::vector<CitySurvivorsSlotUI*> slots = Slots();
    size_t next = 0;
    if (survivors != nullptr) {
        for (const std::unique_ptr<CitySurvivorData>& survivor : *survivors) {
            // Active survivors beyond the last slot are not shown.
            if (next >= slots.size())
                break;
            // Skipped entries use up no slot: for active, inactive, active, the third entry lands
            // in slot 1.
            if (survivor == nullptr || !survivor->Active())
                continue;
            slots[next]->Initialize(survivor.get(),
                                    CitySurvivorsScrollRarityColor(survivor->Rarity()));
            ++next;
        }
    }
    // The slot's own index is compared with the bed count. With 6 slots, 2 active survivors and 4
    // beds, slots 2 and 3 are open and slots 4 and 5 are locked.
    for (size_t k = next; k < slots.size(); ++k)
        slots[k]->InitializeAsEmpty(static_cast<int>(k) >= beds);
}

void CitySurvivorsScrollUI::SelectCurrentSurvivor(const CitySurvivorData* survivor) {
    for (CitySurvivorsSlotUI* slot : Slots()) {
        if (slot->IsEmpty() || slot->Data() == nullptr)
            continue;
        if (survivor != nullptr && slot->Data()->UniqueID() == survivor->UniqueID()) {
            slot->ToggleGlow(true);
            return;
        }
        slot->ToggleGlow(false);
    }
}

void CitySurvivorsScrollUI::DeselectCurrentSurvivor() {
    for (CitySurvivorsSlotUI* slot : Slots())
        slot->ToggleGlow(false);
}

std::vector<CitySurvivorsSlotUI*> CitySurvivorsScrollUI::Slots() const {
    std::vector<CitySurvivorsSlotUI*> slots;
    slots.reserve(m_citySurvivorsSlots.size());
    for (const WidgetPart<CitySurvivorsSlotUI>& part : m_citySurvivorsSlots) {
        // Parts that refer to no slot are left out, so positions in the result can differ from
        // positions in m_citySurvivorsSlots.
        if (CitySurvivorsSlotUI* slot = part.Get())
            slots.push_back(slot);
    }
    return slots;
}

void CitySurvivorsScrollUI::SetSlots(const std::vector<CitySurvivorsSlotUI*>& slots) {
    // Must be read before Listen(false) empties m_listened. The second test covers an enabled list
    // that had no slots to listen to so far.
    const bool listening = !m_listened.empty() || isActiveAndEnabled();
    Listen(false);
    m_citySurvivorsSlots.clear();
    for (CitySurvivorsSlotUI* slot : slots)
        m_citySurvivorsSlots.emplace_back().Set(slot);
    if (listening)
        Listen(true);
}

void CitySurvivorsScrollUI::Awake() {
    for (WidgetPart<CitySurvivorsSlotUI>& part : m_citySurvivorsSlots)
        part.Resolve(*this, "m_citySurvivorsSlots");
}

void CitySurvivorsScrollUI::OnEnable() {
    Listen(true);
}

void CitySurvivorsScrollUI::OnDisable() {
    Listen(false);
}

void CitySurvivorsScrollUI::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> paths;
    // Without the key the present slots stay; with it they are replaced as a whole. Only paths are
    // stored here, and Awake or Initialize resolves them to slots.
    if (reader.Optional("m_citySurvivorsSlots", paths)) {
        m_citySurvivorsSlots.clear();
        for (std::string& path : paths) {
            WidgetPart<CitySurvivorsSlotUI>& part = m_citySurvivorsSlots.emplace_back();
            part.path = std::move(path);
            part.named = true;
        }
    }
}

void CitySurvivorsScrollUI::SlotClicked(CitySurvivorData* survivor, CitySurvivorsSlotUI* slot) {
    if (survivor == nullptr || slot == nullptr || slot->IsEmpty())
        return;
    // A place filled before the survivor left the city names a record that
    // is gone: only a survivor still in the list is selected.
    const bool listed = m_survivors != nullptr &&
                        std::any_of(m_survivors->begin(), m_survivors->end(),
                                    [survivor](const std::unique_ptr<CitySurvivorData>& s) {
                                        // Compares addresses only, so a record that has already
                                        // been destroyed is never read through the slot's old
                                        // pointer.
                                        return s.get() == survivor;
                                    });
    if (!listed)
        return;
    if (CommanderModeUI* owner = m_owner.Get())
        owner->SurvivalClicked(survivor);
}

void CitySurvivorsScrollUI::Listen(bool listen) {
    // Unsubscribes from the slots recorded at subscription time rather than from the current ones,
    // which SetSlots may replace. Since this runs for listen = true as well, repeated calls leave
    // one subscription per recorded slot, not several.
    for (const platform::Ref<CitySurvivorsSlotUI>& ref : m_listened) {
        if (CitySurvivorsSlotUI* slot = ref.Get())
            slot->OnItemClick.Unsubscribe(this, &CitySurvivorsScrollUI::SlotClicked);
    }
    m_listened.clear();
    if (!listen)
        return;
    for (CitySurvivorsSlotUI* slot : Slots()) {
        slot->OnItemClick.Subscribe(this, &CitySurvivorsScrollUI::SlotClicked);
        m_listened.emplace_back(slot);
    }
}

}  // namespace game
