/*
 * Adds stats rows to the shared survivor panel and handles its green and red buttons for the
 * configuration window. Initialize runs the base filling first, then hands the survivor to the
 * stats module, which formats each value and passes it with a colour to a row element. The green
 * button switches the owning window to its inventory state. The red one opens a two-option window
 * whose confirmed answer reaches RedAction, which detaches other users of the record, removes it
 * from the city's list, closes the windows and saves. That order matters, because the list owns
 * the record.
 */
#include "city_survivors/CitySurvivorInfoDataModuleUI.h"

#include "city/CityData.h"
#include "city_survivors/CitySurvivorConfigWindow.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "core/util/KQZ_Extensions.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "presentation/ObjRenderer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryController.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorStatsElementUI);
REGISTER_COMPONENT(CitySurvivorsStatsModule);
REGISTER_COMPONENT(CitySurvivorInfoDataModuleUI);

void CitySurvivorStatsElementUI::Initialize(std::string_view title, std::string_view value,
                                            platform::Color valueColor) {
    ForEachPart(PartResolver(*this));
    if (platform::Text* text = m_titleText.Get())
        text->SetText(title);
    if (platform::Text* text = m_valueText.Get()) {
        text->SetText(value);
        text->SetColor(valueColor);
    }
}

void CitySurvivorStatsElementUI::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void CitySurvivorsStatsModule::Initialize(const CitySurvivorData& survivor) {
    ForEachPart(PartResolver(*this));
    const game::CitySurvivorStatsData& stats = survivor.CitySurvivorStatsData();
    // The day count picks the colour: 0 is written in the empty colour, 5 in the normal one.
    if (CitySurvivorStatsElementUI* days = m_daysInShelter.Get())
        days->Initialize(VantorLocalization::Get(DAYS_IN_SHELTER_KEY),
                         std::to_string(stats.DaysInShelter()),
                         stats.DaysInShelter() != 0 ? m_normalColor : m_emptyColor);
    if (CitySurvivorStatsElementUI* language = m_language.Get()) {
        // Title and value are both localized; the value's key comes from the language's name, so a
        // name of Abc is looked up as ABC_KEY.
        const std::string key =
            ToUpperInvariant(KQZ_Extensions::NameOf(stats.SurvivorLanguageType())) + "_KEY";
        language->Initialize(VantorLocalization::Get(LANGUAGE_KEY), VantorLocalization::Get(key),
                             m_specialColor);
    }
}

void CitySurvivorsStatsModule::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_emptyColor", m_emptyColor);
    reader.Optional("m_normalColor", m_normalColor);
    reader.Optional("m_specialColor", m_specialColor);
}

void CitySurvivorInfoDataModuleUI::Initialize(Window* owner, SurvivorPlayer* player,
                                              CitySurvivorData* survivor) {
    CitySurvivorInfoDataModuleBase::Initialize(owner, player, survivor);
    ForEachOwnPart(PartResolver(*this));
    // The stats module takes a reference and so needs a record; with no survivor its rows are left
    // as they are.
    if (CitySurvivorsStatsModule* stats = m_statsModule.Get(); stats != nullptr && survivor)
        stats->Initialize(*survivor);
}

void CitySurvivorInfoDataModuleUI::GreenClicked() {
    // The cast gives null for a missing owner or another kind of window, and the click then does
    // nothing.
    if (auto* window = dynamic_cast<CitySurvivorConfigWindow*>(Owner()))
        window->SetStateWindow(CitySurvivorConfigWindow::WindowState::Inventory);
}

void CitySurvivorInfoDataModuleUI::RedClicked() {
    // The answer may come after this module is gone, so the lambda reaches it through a checked
    // reference.
    platform::Ref<CitySurvivorInfoDataModuleUI> self(this);
    Window* window = nullptr;
    WindowDirectory::OpenDualOptionWindow(
        WindowOpenModes::Overlay, VantorLocalization::Get(EXPEL_KEY),
        VantorLocalization::Get(EXPEL_DESCRIPTION_KEY), "",
        [self](bool confirmed) {
            if (CitySurvivorInfoDataModuleUI* module = self.Get())
                module->RedAction(confirmed);
        },
        window);
    // Kept so that RedAction can close the confirmation if it is still active.
    m_lastConfirmationWindow = window;
}

void CitySurvivorInfoDataModuleUI::RedAction(bool confirmed) {
    CitySurvivorData* survivor = Survivor();
    if (!confirmed || survivor == nullptr)
        return;
    // Sent while the record is still complete, before any removal begins.
    MerkaAnalyticsUtils::SendExpelSurvivorAnalytics(*survivor);
    if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance()) {
        manager->RemoveCitySurvivor(*survivor);
        // The equipment viewer must not keep the record it is about to lose.
        if (CitySurvivorInventoryUser* user = manager->GetCitySurvivorInventoryUser();
            user != nullptr && user->EditedSurvivor() == survivor)
            user->Initialize(nullptr);
    }
    // Nor may the inventory controller, which keeps the window's pair until
    // the next screen sets its own.
    if (InventoryController* controller = InventoryController::Instance();
        controller != nullptr && controller->MainInventory() == survivor->Inventory())
        controller->SetInventories(nullptr, controller->SecondaryInventory());
    // The city's list owns the record: what follows must not read it once
    // it is removed.
    const std::string name = survivor->Name();
    // Needed after the record is gone, to free its portrait slot.
    const int32_t thumbnail = survivor->ThumbnailIndex();
    SurvivorPlayer* player = Player();
    // A missing player takes this exit too; the portrait slot then stays taken and nothing is
    // saved here.
    if (player == nullptr || !player->CityData().RemoveCitySurvivor(*survivor)) {
        platform::Debug::LogError("[ERROR] City survivor " + name + " can not be removed.");
        return;
    }
    // The qualified call runs the base version, not this class's override. Its null survivor makes
    // Survivor() return null, so a late rename or expel answer stops at its own check instead of
    // using the removed record.
    CitySurvivorInfoDataModuleBase::Initialize(Owner(), player, nullptr);
    if (ObjRenderer* renderer = ObjRenderer::Instance(); renderer != nullptr && thumbnail >= 0)
        renderer->CacheManager().FreeSlotRemoveFromDiskAndFreeMemory(thumbnail);
    if (Window* confirmation = m_lastConfirmationWindow.Get();
        confirmation && confirmation->IsActive())
        confirmation->Close(WindowCloseModes::None);
    if (Window* owner = Owner(); owner != nullptr && owner->IsActive())
        owner->Close(WindowCloseModes::CloseButton);
    // Comes last, so that the save is taken after the record has left the list.
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

void CitySurvivorInfoDataModuleUI::Awake() {
    CitySurvivorInfoDataModuleBase::Awake();
    // The base walks only its own list of parts, so those added by this class need a pass of their
    // own.
    ForEachOwnPart(PartResolver(*this));
}

void CitySurvivorInfoDataModuleUI::Deserialize(platform::JsonReader& reader) {
    CitySurvivorInfoDataModuleBase::Deserialize(reader);
    ForEachOwnPart(PartReader(reader));
}

}  // namespace game
