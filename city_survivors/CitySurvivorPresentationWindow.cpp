/*
 * Shows a recruit as a passport and carries the player's answer through to the city. The window
 * reads its parameters, hands the recruit to the passport and preview modules, and asks the
 * thumbnail for a model, which reaches the preview module by callback. The passport fills its
 * labels and equipment row, then waits for one decision; m_decided lets either the hire or the
 * discard take effect, not both. A hire runs as a routine that closes the window before storing
 * the recruit, while a discard just closes it. Widgets come from template paths or from setters,
 * and a missing one is skipped.
 */
#include "city_survivors/CitySurvivorPresentationWindow.h"

#include <utility>

#include "city/CityData.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/ObjRenderer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/GameUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorEquipmentSlotPreview);
REGISTER_COMPONENT(CitySurvivorEquipPreviewModule);
REGISTER_COMPONENT(CitySurvivorPreviewInfoDataModule);
REGISTER_COMPONENT(CitySurvivorPresentationWindow);

namespace {

// Replaces the whole list instead of appending to it. A null pointer still gets its own entry, so
// entry i stands for objects[i]: three objects with the second null give three parts, and later
// parts keep their index.
template <class T>
void PresentationSetParts(std::vector<WidgetPart<T>>& parts, const std::vector<T*>& objects) {
    parts.clear();
    for (T* object : objects)
        parts.emplace_back().Set(object);
}

void PresentationShow(platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// Switches the whole object that carries the component, not just the component, so anything else
// on that object is shown or hidden with it.
void PresentationShow(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

// Null when there is no item database or the database has no palette. Callers test for this and
// then leave the template's colours in place.
const ColorPaletteSO* PresentationPalette() {
    ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GameColors() : nullptr;
}

}  // namespace

// --- One equipment slot of the passport ---

void CitySurvivorEquipmentSlotPreview::Initialize(const InventorySlot* inventorySlot) {
    // A null slot, an empty slot and a slot without an item all collapse to a null item here, so
    // the rest of the method has just two cases to tell apart.
    const InventoryItemSO* item = inventorySlot != nullptr && !inventorySlot->IsEmpty()
                                      ? inventorySlot->InventoryItem()
                                      : nullptr;
    SetColor(item != nullptr);
    if (platform::Image* icon = m_icon.Get()) {
        // An empty slot keeps its old sprite, which is harmless because the icon's object is
        // switched off on the next step. The sprite is replaced before the object is shown again.
        if (item != nullptr)
            icon->SetSprite(item->Icon());
        icon->gameObject()->SetActive(item != nullptr);
    }
    PresentationShow(m_emptySlotText.Get(), item == nullptr);
}

void CitySurvivorEquipmentSlotPreview::SetColor(bool active) {
    const platform::Color color = active ? m_activeColor : m_inactiveColor;
    // The colour goes to the text even while it is hidden, so the text and the bars agree whenever
    // the slot is emptied later.
    for (const auto& bar : m_bars) {
        if (platform::Image* image = bar.Get())
            image->SetColor(color);
    }
    if (platform::Text* text = m_emptySlotText.Get())
        text->SetColor(color);
}

void CitySurvivorEquipmentSlotPreview::SetParts(platform::Image* icon,
                                                platform::Text* emptySlotText,
                                                std::vector<platform::Image*> bars) {
    m_icon.Set(icon);
    m_emptySlotText.Set(emptySlotText);
    PresentationSetParts(m_bars, bars);
}

void CitySurvivorEquipmentSlotPreview::Awake() {
    // ForEachPart visits just the single widgets. The bars are a list and need their own loop
    // here, as well as their own read in Deserialize; a new single widget needs adding to
    // ForEachPart alone to be both read and resolved.
    ForEachPart(PartResolver(*this));
    for (auto& bar : m_bars)
        bar.Resolve(*this, "m_bars");
}

void CitySurvivorEquipmentSlotPreview::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    ReadWidgetPaths(reader, "m_bars", m_bars);
    reader.Optional("m_activeColor", m_activeColor);
    reader.Optional("m_inactiveColor", m_inactiveColor);
}

// --- The passport's equipment row ---

void CitySurvivorEquipPreviewModule::Initialize(const Inventory* inventory) {
    // Without an inventory the row keeps what it showed before; it is not cleared.
    if (inventory == nullptr)
        return;
    // The smaller count bounds both lists. With 6 inventory slots and 4 previews, slots 0 to 3 are
    // shown; with 2 slots and 4 previews, previews 2 and 3 are not touched.
    const int count = std::min(inventory->SlotCount(), static_cast<int>(m_slots.size()));
    for (int i = 0; i < count; ++i) {
        // A preview that did not resolve is skipped without shifting the others, so slot i is
        // still shown in preview i.
        if (CitySurvivorEquipmentSlotPreview* preview = m_slots[i].Get())
            preview->Initialize(inventory->GetSlot(i));
    }
}

void CitySurvivorEquipPreviewModule::SetSlots(
    const std::vector<CitySurvivorEquipmentSlotPreview*>& slots) {
    PresentationSetParts(m_slots, slots);
}

void CitySurvivorEquipPreviewModule::Awake() {
    for (auto& slot : m_slots)
        slot.Resolve(*this, "m_slots");
}

void CitySurvivorEquipPreviewModule::Deserialize(platform::JsonReader& reader) {
    ReadWidgetPaths(reader, "m_slots", m_slots);
}

// --- The passport ---

std::string CitySurvivorPreviewInfoDataModule::GenerateDni(int seed) {
    return CitySurvivorIdCode::GenerateDni(seed);
}

void CitySurvivorPreviewInfoDataModule::Initialize(Window* owner, SurvivorPlayer* player,
                                                   CitySurvivorData* survivor) {
    // Resolved here as well as in Awake, so filling the passport does not depend on Awake having
    // run first.
    ForEachPart(PartResolver(*this));
    // The module can be filled again for another recruit. Clearing the flag makes the buttons
    // answer again, and clearing the code matters because RefreshLargeCodeText generates one only
    // when m_dni is empty and would otherwise show the previous recruit's.
    m_decided = false;
    m_dni.clear();
    if (survivor != nullptr) {
        // Both answers of the recruit analytics speak of the recruit shown
        // here, also before (or without) its model being spawned.
        MerkaAnalyticsUtils::StoreCitySurvivorData(*survivor);
        m_dni = GenerateDni(survivor->ShortSeed());
    }
    // The code is ready before the base runs, because RefreshName is overridden here and its
    // identity line uses m_dni. The base is called for a null survivor too; the stamp, equipment,
    // code and band are then left as they were.
    CitySurvivorInfoDataModuleBase::Initialize(owner, player, survivor);
    if (survivor == nullptr)
        return;
    // A stamp left visible by an earlier hire would mark this recruit as hired already.
    PresentationShow(m_hiredStamp.Get(), false);
    if (CitySurvivorEquipPreviewModule* equip = m_equipPreview.Get())
        equip->Initialize(survivor->Inventory());
    if (platform::Text* dni = m_dniText.Get())
        dni->SetText(m_dni);
    // Refreshed explicitly, so the identity line is filled whether or not the base initialisation
    // went through RefreshName.
    RefreshLargeCodeText();
    const ColorPaletteSO* palette = PresentationPalette();
    if (platform::Image* band = m_passportBand.Get(); band && palette)
        band->SetColor(palette->GetSurvivorRarityColorForPresentationPassport(survivor->Rarity()));
}

void CitySurvivorPreviewInfoDataModule::RefreshName() {
    // The base updates the name first; the identity line follows because its namesake count
    // depends on that name.
    CitySurvivorInfoDataModuleBase::RefreshName();
    RefreshLargeCodeText();
}

void CitySurvivorPreviewInfoDataModule::RefreshLargeCodeText() {
    CitySurvivorData* survivor = Survivor();
    if (survivor == nullptr)
        return;
    // Fallback for a refresh that arrives before Initialize has made the code. Once generated it
    // is kept, so later renames change the count but not the code.
    if (m_dni.empty())
        m_dni = GenerateDni(survivor->ShortSeed());
    CitySurvivorIdCode::BuildIdentityLine(m_builder, m_dni, GetTocayosCount(),
                                          survivor->CitySurvivorStatsData());
    if (platform::Text* line = m_largeCodeText.Get())
        line->SetText(m_builder);
}

int CitySurvivorPreviewInfoDataModule::GetTocayosCount() const {
    // Counts in the main local player's city, which is also where CloseWithHireAnim puts the
    // recruit, rather than in that of the player passed to Initialize. Without a survivor or a
    // player the count is 0.
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (Survivor() == nullptr || player == nullptr)
        return 0;
    return CitySurvivorIdCode::GetTocayosCount(*Survivor(), player->CityData().m_citySurvivorsData);
}

void CitySurvivorPreviewInfoDataModule::GreenClicked() {
    // A second click during the stamp finds m_decided set and does nothing, so the recruit is
    // hired once. A click refused because the module is inactive leaves the flag clear, and the
    // passport can still be decided.
    if (Survivor() == nullptr || m_decided || !isActiveAndEnabled())
        return;
    m_decided = true;
    StartCoroutine(CloseWithHireAnim());
    // Carries no survivor of its own; it relies on the one stored by Initialize.
    MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(1);
}

platform::Routine CitySurvivorPreviewInfoDataModule::CloseWithHireAnim() {
    // Everything up to the wait is feedback for the player. The recruit is not yet in the city
    // during these 1.5 seconds.
    HideButtons(true);
    PresentationShow(m_hiredStamp.Get(), true);
    m_stampSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    co_await platform::WaitForSeconds(HIRE_STAMP_SECONDS);

    // Closing the window below stops this routine at its next wait, so all
    // of the hire happens in this one step.
    CitySurvivorData* survivor = Survivor();
    // The survivor pointer is taken before this call, so the hire does not have to ask the module
    // for it once the window has closed. The early returns below therefore leave the window closed
    // as well.
    if (Window* owner = Owner())
        owner->Close(WindowCloseModes::CloseButton);
    if (survivor == nullptr)
        co_return;
    CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    if (factory == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor factory can not be null.");
        co_return;
    }
    // From here on the object returned by the factory is used, not the presented one: it is the
    // one to select and to report to the manager.
    CitySurvivorData* hired = factory->SaveCitySurvivorData(*survivor);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (hired == nullptr || player == nullptr)
        co_return;
    // Selecting can fail when no bed is free. The recruit has been stored by then and stays in the
    // city unselected, so failure is logged as a warning and the routine goes on.
    if (factory->SelectCitySurvivor(player->CityData(), *hired, true)) {
        if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance())
            manager->CitySurvivorStatusChange(hired);
    } else {
        platform::Debug::LogWarning(
            "[WARNING] Can not active new city survivor because there are no beds available.");
    }
    // Reached with or without a free bed, since the city's list of survivors has changed in both
    // cases.
    SaveGameManager::MarkChanged();
    Window* management = nullptr;
    WindowDirectory::OpenCitySurvivorManagementWindow(WindowOpenModes::Single,
                                                      &player->CityData().m_citySurvivorsData,
                                                      player->PlayerId(), management);
}

void CitySurvivorPreviewInfoDataModule::RedClicked() {
    // Asking does not set m_decided, because the player may still answer no. The hire button's own
    // check is therefore unaffected by an open question.
    if (Survivor() == nullptr || m_decided)
        return;
    Window* window = nullptr;
    // The answer arrives later, when this module may be gone. The callback holds a Ref instead of
    // a bare pointer and drops the answer if the module no longer exists.
    WindowDirectory::OpenDualOptionWindow(
        WindowOpenModes::Overlay, VantorLocalization::Get(DISCARD_TITLE_KEY),
        VantorLocalization::Get(DISCARD_QUESTION_KEY), "",
        [self = platform::Ref<CitySurvivorPreviewInfoDataModule>(this)](bool confirmed) {
            if (CitySurvivorPreviewInfoDataModule* module = self.Get())
                module->CloseAction(confirmed);
        },
        window);
    m_lastConfirmationWindow = window;
}

void CitySurvivorPreviewInfoDataModule::CloseAction(bool confirmed) {
    // A hire may have begun while the question was open; a late yes is then ignored, so it cannot
    // close the window in the middle of the stamp.
    if (!confirmed || m_decided)
        return;
    m_decided = true;
    // Nothing has to be removed from the city, because a recruit is added to it only by the hire
    // routine.
    if (Window* owner = Owner())
        owner->Close(WindowCloseModes::CloseButton);
}

void CitySurvivorPreviewInfoDataModule::SetPassportParts(platform::Text* dni,
                                                         platform::Text* largeCode,
                                                         platform::GameObject* hiredStamp,
                                                         CitySurvivorEquipPreviewModule* equip) {
    m_dniText.Set(dni);
    m_largeCodeText.Set(largeCode);
    m_hiredStamp.Set(hiredStamp);
    m_equipPreview.Set(equip);
}

void CitySurvivorPreviewInfoDataModule::Awake() {
    CitySurvivorInfoDataModuleBase::Awake();
    ForEachPart(PartResolver(*this));
}

void CitySurvivorPreviewInfoDataModule::Deserialize(platform::JsonReader& reader) {
    CitySurvivorInfoDataModuleBase::Deserialize(reader);
    ForEachPart(PartReader(reader));
    m_stampSound.Deserialize(reader, "m_stampSound");
}

// --- The window ---

CitySurvivorPresentationWindow::CitySurvivorPresentationWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool CitySurvivorPresentationWindow::Initialize(WindowOpenModes openMode,
                                                WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    ForEachPart(PartResolver(*this));
    for (auto& graphic : m_rarityGraphics)
        graphic.Resolve(*this, "m_rarityGraphics");
    CitySurvivorData* survivor = nullptr;
    SurvivorPlayer* player = nullptr;
    bool presentationAnim = false;
    // The fields are assigned only after all three reads succeed, so a refused call leaves the
    // previous recruit, player and flag in place. The code further down dereferences the survivor
    // and the player, and relies on a successful read giving real objects.
    if (!GetObjectParameter(CITY_SURVIVOR_DATA, survivor, true) ||
        !GetObjectParameter(SURVIVOR_PLAYER, player, true) ||
        !GetValueParameter(PRESENTATION_ANIM, presentationAnim, true))
        return false;
    m_citySurvivorData = survivor;
    m_survivorPlayer = player;
    m_presentationAnim = presentationAnim;
    // Comes before the thumbnail is asked for a model, so the preview module already knows its
    // survivor when OnModelSpawned hands it the instance, however early the callback comes.
    InitializeModules(survivor, player);
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get()) {
        // A Ref, because the callback may outlive the window; a model that arrives afterwards is
        // ignored.
        platform::Ref<CitySurvivorPresentationWindow> self(this);
        thumbnail->Initialize(survivor, [self](platform::GameObject* model) {
            if (CitySurvivorPresentationWindow* window = self.Get())
                window->OnModelSpawned(model);
        });
    }

    if (platform::Text* count = m_survivorsCountText.Get()) {
        const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
        // Builds "current/maximum": 12 survivors with a limit of 20 read "12/20", and "12/0" if
        // there is no factory to ask.
        m_builder = std::to_string(player->CityData().GetTotalCitySurvivorsQuantity());
        m_builder += '/';
        m_builder +=
            std::to_string(factory != nullptr ? factory->GetMaxCitySurvivorsAllowedInCity() : 0);
        count->SetText(m_builder);
    }
    if (const ColorPaletteSO* palette = PresentationPalette()) {
        const platform::Color logo =
            palette->GetSurvivorRarityColorForPresentationLogo(survivor->Rarity());
        // Only red, green and blue come from the rarity. Each graphic keeps its own alpha, so one
        // drawn at 0.4 stays just as translucent in the new colour.
        for (const auto& part : m_rarityGraphics) {
            if (platform::Graphic* graphic = part.Get())
                graphic->SetColor({logo.r, logo.g, logo.b, graphic->color().a});
        }
    }
    return true;
}

void CitySurvivorPresentationWindow::InitializeModules(CitySurvivorData* survivor,
                                                       SurvivorPlayer* player) {
    if (CitySurvivorPreviewModule* preview = m_previewModule.Get())
        preview->Initialize(this, survivor);
    if (CitySurvivorPreviewInfoDataModule* info = m_infoDataModule.Get())
        info->Initialize(this, player, survivor);
}

void CitySurvivorPresentationWindow::OnModelSpawned(platform::GameObject* model) {
    // A missing model, or one without a CitySurvivor component, is ignored and the preview module
    // keeps its current state.
    CitySurvivor* citySurvivor = model != nullptr ? model->GetComponent<CitySurvivor>() : nullptr;
    CitySurvivorPreviewModule* preview = m_previewModule.Get();
    if (citySurvivor != nullptr && preview != nullptr)
        preview->SetCitySurvivorInstance(citySurvivor);
}

void CitySurvivorPresentationWindow::Open(bool playSound) {
    Window::Open(playSound);
    // Depends on the flag read in Initialize, so Initialize has to succeed before the window is
    // opened.
    PresentationShow(m_animationObject.Get(), m_presentationAnim);
    if (platform::PlayableDirector* director = m_playableDirector.Get()) {
        if (m_presentationAnim)
            director->Play();
        else
            director->Stop();
    }
    m_waitingForModel = m_presentationAnim;
    // Drops any model tracked during an earlier opening, so Update cannot turn a stale one.
    m_modelTransform.Reset();
}

void CitySurvivorPresentationWindow::Update() {
    // Opened without the presentation, the window does no per-frame work and leaves the model's
    // rotation alone.
    if (!m_presentationAnim)
        return;
    if (m_waitingForModel) {
        BatterySavingMode::SetType(BatterySavingMode::TypeEnum::InGame);
        if (ObjRenderer* renderer = ObjRenderer::Instance())
            m_modelTransform = renderer->CurrentTarget();
    } else if (platform::Transform* model = m_modelTransform.Get()) {
        model->SetLocalEulerAngles(PRESENTATION_ROTATION);
    }
}

void CitySurvivorPresentationWindow::Close(WindowCloseModes closeMode) {
    // The flag is changed in the parameters, not just in the member, because Initialize reads it
    // from there. A window brought back with the same parameters then finds false and skips the
    // cinematic.
    if (closeMode == WindowCloseModes::AddedToQueue && Parameters() != nullptr)
        Parameters()->Set(PRESENTATION_ANIM, false);
    // The instance came from the thumbnail's callback, so the preview module lets go of it before
    // the thumbnail is closed.
    if (CitySurvivorPreviewModule* preview = m_previewModule.Get())
        preview->ClearCitySurvivorInstance();
    if (CitySurvivorThumbnail* thumbnail = m_thumbnail.Get())
        thumbnail->Close();
    if (ObjRenderer* renderer = ObjRenderer::Instance()) {
        if (platform::GameObject* camera = renderer->ObjRendererCamera())
            camera->SetActive(false);
    }
    m_modelTransform.Reset();
    if (GameUI* ui = GameUI::Instance()) {
        if (BackgroundCamera3D* background = ui->BackgroundCamera()) {
            // Null for both objects takes the recruit's display off the plinth, while the three
            // constants still set its height and angles for whatever uses the background next.
            background->SetupPlinth(nullptr, nullptr, PLINTH_HEIGHT, PLINTH_PITCH, PLINTH_YAW);
            background->ClearBackgrounds();
        }
    }
    StopAllCoroutines();
    Window::Close(closeMode);
    // Asked for after the base has closed the window. On a hire this comes before the recruit is
    // stored, as the routine closes the window first and marks the save changed later.
    if (SaveGameManager* saves = SaveGameManager::Instance())
        saves->AutoSave(false);
}

platform::Text* CitySurvivorPresentationWindow::NameLabel() const {
    // The label and both buttons belong to the passport module, so these three accessors give null
    // when it is missing, as they do when the module has no such widget.
    CitySurvivorPreviewInfoDataModule* info = m_infoDataModule.Get();
    return info != nullptr ? info->NameText() : nullptr;
}

VantorButton* CitySurvivorPresentationWindow::HireButton() const {
    CitySurvivorPreviewInfoDataModule* info = m_infoDataModule.Get();
    return info != nullptr ? info->GreenButton() : nullptr;
}

VantorButton* CitySurvivorPresentationWindow::DiscardButton() const {
    CitySurvivorPreviewInfoDataModule* info = m_infoDataModule.Get();
    return info != nullptr ? info->RedButton() : nullptr;
}

void CitySurvivorPresentationWindow::SetParts(CitySurvivorPreviewInfoDataModule* info,
                                              platform::Text* survivorsCount,
                                              std::vector<platform::Graphic*> rarityGraphics) {
    // Covers just these three; the preview module, thumbnail and cinematic parts are not touched
    // and still come from the template.
    m_infoDataModule.Set(info);
    m_survivorsCountText.Set(survivorsCount);
    PresentationSetParts(m_rarityGraphics, rarityGraphics);
}

void CitySurvivorPresentationWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
    // The graphics are a list outside ForEachPart, so they are resolved separately. Initialize
    // repeats both steps and so works even if it runs before Awake.
    for (auto& graphic : m_rarityGraphics)
        graphic.Resolve(*this, "m_rarityGraphics");
}

void CitySurvivorPresentationWindow::Deserialize(platform::JsonReader& reader) {
    // The base reads its own fields first, and the paths read after it are only stored; the
    // widgets are looked up later, in Awake or Initialize.
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    ReadWidgetPaths(reader, "m_rarityGraphics", m_rarityGraphics);
}

}  // namespace game
