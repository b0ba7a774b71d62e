#include "ui/config/ConfigPlayerWindow.h"

#include <utility>

#include "city_survivors/EditTextWindow.h"
#include "city_survivors/NameRules.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "screens/SurvivorCameraHelper.h"
#include "ui/GameUI.h"
#include "ui/background3d/BackgroundCamera3D.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(ConfigPlayerWindow);

namespace {

void SaveForced() {
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

}  // namespace

ConfigPlayerWindow::ConfigPlayerWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

Survivor* ConfigPlayerWindow::CurrentSurvivor() const {
    return m_survivor.Get();
}

EditTextWindow* ConfigPlayerWindow::NameEditor() const {
    return m_editTextWindow.Get();
}

bool ConfigPlayerWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    Survivor* survivor = nullptr;
    if (!GetObjectParameter(SURVIVOR_PARAM_KEY, survivor, true)) {
        platform::Debug::LogError("[ERROR] ConfigPlayerWindow: no survivor to configure");
        return false;
    }
    m_survivor = survivor;
    if (!m_introMode) {
        m_survivorVisualHelper = survivor->GetComponent<SurvivorCameraHelper>();
        SurvivorCameraHelper* helper = m_survivorVisualHelper.Get();
        SurvivorRotateWithDragHelper* drag = m_cameraHelper.Get();
        if (drag != nullptr)
            drag->Initialize(helper);
        GameUI* gameUI = GameUI::IsAvailable() ? GameUI::Instance() : nullptr;
        BackgroundCamera3D* camera = gameUI != nullptr ? gameUI->BackgroundCamera() : nullptr;
        if (camera != nullptr && drag != nullptr && helper != nullptr)
            camera->SetupPlinth(drag->FrameRect(), helper->VisualParent(), PLINTH_HEIGHT,
                                PLINTH_PITCH, PLINTH_YAW);
        SurvivorUtils::SetupInventoryLayers(true, Model());
    }
    m_pendingNameToChangeOnServer.clear();
    if (WindowHeaderUI* header = m_windowHeaderUI.Get())
        header->Initialize(HEADER_KEY);
    return true;
}

void ConfigPlayerWindow::Open(bool playSound) {
    Window::Open(playSound);
    InitializeSelectors();
    Subscribe(true);
}

void ConfigPlayerWindow::Close(WindowCloseModes closeMode) {
    Subscribe(false);
    if (!m_introMode) {
        if (SurvivorRotateWithDragHelper* drag = m_cameraHelper.Get())
            drag->Close();
        SurvivorUtils::SetupInventoryLayers(false, Model());
    }
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(false);
    Window::Close(closeMode);
}

platform::Transform* ConfigPlayerWindow::Model() const {
    Survivor* survivor = m_survivor.Get();
    return survivor != nullptr ? survivor->VisualParent() : nullptr;
}

void ConfigPlayerWindow::InitializeSelectors() {
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    const PlayerCustomizationLibrarySO* library = m_customizationLibrary;
    if (player == nullptr || library == nullptr) {
        platform::Debug::LogError(
            "[ERROR] ConfigPlayerWindow: no player record or customization library");
        return;
    }
    const bool male = player->IsMale();
    if (ArraySelectorUI* selector = m_hairSelector.Get())
        selector->Initialize(HAIR_SELECTOR_TITLE,
                             male ? library->MaleHairCount() : library->FemaleHairCount(),
                             player->HairIndex());
    if (ArraySelectorUI* selector = m_beardSelector.Get()) {
        selector->Initialize(BEARD_SELECTOR_TITLE, library->MaleBeardCount(), player->BeardIndex());
        selector->gameObject()->SetActive(male);
    }
    if (ArraySelectorUI* selector = m_hairColorSelector.Get())
        selector->Initialize(HAIR_COLOR_SELECTOR_TITLE, library->HairColorCount(),
                             player->HairColorIndex());
    RecolorHairColorImage();
    if (ArraySelectorUI* selector = m_skinColorSelector.Get())
        selector->Initialize(SKIN_COLOR_SELECTOR_TITLE, library->SkinColorCount(),
                             player->SkinColorIndex());
    RecolorSkinColorImage();
    if (ArraySelectorUI* selector = m_genderSelector.Get()) {
        selector->Initialize(GENDER_COLOR_SELECTOR_TITLE, 2, male ? 0 : 1);
        selector->gameObject()->SetActive(false);
    }
}

void ConfigPlayerWindow::RecolorHairColorImage() {
    ArraySelectorUI* selector = m_hairColorSelector.Get();
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    platform::Image* image = selector != nullptr ? selector->SelectedElementImage() : nullptr;
    if (image == nullptr || player == nullptr || m_customizationLibrary == nullptr)
        return;
    platform::Color color;
    m_customizationLibrary->GetHairColor(player->HairColorIndex(), color);
    image->SetColor(color);
}

void ConfigPlayerWindow::RecolorSkinColorImage() {
    ArraySelectorUI* selector = m_skinColorSelector.Get();
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    platform::Image* image = selector != nullptr ? selector->SelectedElementImage() : nullptr;
    if (image == nullptr || player == nullptr || m_customizationLibrary == nullptr)
        return;
    image->SetColor(m_customizationLibrary->GetSkinColorForUI(player->SkinColorIndex()));
}

void ConfigPlayerWindow::OnHairChanged(int index) {
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr) {
        player->SetHairIndex(index);
        ApplyLook();
    }
}

void ConfigPlayerWindow::OnBeardChanged(int index) {
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr) {
        player->SetBeardIndex(index);
        ApplyLook();
    }
}

void ConfigPlayerWindow::OnHairColorChanged(int index) {
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr) {
        player->SetHairColorIndex(index);
        RecolorHairColorImage();
        ApplyLook();
    }
}

void ConfigPlayerWindow::OnSkinColorChanged(int index) {
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr) {
        player->SetSkinColorIndex(index);
        RecolorSkinColorImage();
        ApplyLook();
    }
}

void ConfigPlayerWindow::OnGenderChanged(int index) {
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    if (player == nullptr)
        return;
    player->SetIsMale(index == 0);
    // The hair list and the beard selector follow the gender. A selector
    // hidden meanwhile lost its listeners, so they are given back.
    InitializeSelectors();
    if (IsActive())
        Subscribe(true);
    ApplyLook();
}

void ConfigPlayerWindow::ApplyLook() {
    if (Survivor* survivor = m_survivor.Get())
        survivor->CreateVisualSurvivor(nullptr, false);
    SaveGameManager::MarkChanged();
    SendSkinModifiedMessage();
}

void ConfigPlayerWindow::SendSkinModifiedMessage() {
    Survivor* survivor = m_survivor.Get();
    ServerEntity* entity = survivor != nullptr ? survivor->GetComponent<ServerEntity>() : nullptr;
    if (entity != nullptr && entity->IsManagedLocally())
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

void ConfigPlayerWindow::OnEditButtonClicked(platform::GameObject* /*source*/) {
    ChangeUserName();
}

void ConfigPlayerWindow::ChangeUserName() {
    Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    const std::string current = player != nullptr ? player->PlayerName() : std::string();
    platform::Ref<ConfigPlayerWindow> self = this;
    Window* window = nullptr;
    const bool opened = WindowDirectory::OpenEditTextPopUp(
        WindowOpenModes::Overlay, VantorLocalization::Get(PLAYER_NAME), current, "",
        [self](bool accepted, const std::string& newText) {
            if (ConfigPlayerWindow* me = self.Get())
                me->OnUserNameChanged(accepted, newText);
        },
        window);
    auto* editor = opened ? dynamic_cast<EditTextWindow*>(window) : nullptr;
    m_editTextWindow = editor;
    if (editor != nullptr)
        editor->EnableValidationMode(VantorLocalization::Get(UNIQUE_PLAYER_NAME));
}

void ConfigPlayerWindow::OnUserNameChanged(bool accepted, const std::string& newText) {
    if (accepted) {
        if (EditTextWindow* editor = m_editTextWindow.Get())
            editor->WaitingValidation(VantorLocalization::Get(WAITING_SERVER));
        // The server keeps the name in its trimmed form; so does the player.
        m_pendingNameToChangeOnServer = NakamaSessionManager::TrimDisplayName(newText);
        NakamaSessionManager* session = NakamaSessionManager::Instance();
        if (NakamaSessionManager::IsReady() && session != nullptr) {
            platform::Ref<ConfigPlayerWindow> self = this;
            session->SetUniqueDisplayName(newText,
                                          [self](bool success, const std::string& errorMsg) {
                                              if (ConfigPlayerWindow* me = self.Get())
                                                  me->UserNameChangedInServer(success, errorMsg);
                                          });
        } else if (m_pendingNameToChangeOnServer.empty()) {
            // Without the server nothing else would refuse a blank name.
            UserNameChangedInServer(false, "FORBIDDEN_NAME");
        } else {
            UserNameChangedInServer(true, "");
        }
    }
    SaveForced();
}

void ConfigPlayerWindow::UserNameChangedInServer(bool success, const std::string& errorMsg) {
    EditTextWindow* editor = m_editTextWindow.Get();
    if (!success) {
        const bool nameRefused = errorMsg == "ALREADY_TAKEN" || errorMsg == "FORBIDDEN_NAME";
        // The server checks the name rules too and names the broken one.
        const bool ruleBroken = errorMsg == NameRules::NAME_EMPTY ||
                                errorMsg == NameRules::NAME_LENGTH ||
                                errorMsg == NameRules::NAME_CHARS;
        if (editor != nullptr)
            editor->ValidationFinished(
                VantorLocalization::Get(ruleBroken    ? std::string_view(errorMsg)
                                        : nameRefused ? CHOOSE_DIFFERENT_USERNAME_ERROR
                                                      : GENERIC_SERVER_ERROR),
                false);
        return;
    }
    Survivor* survivor = m_survivor.Get();
    if (SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr)
        player->SetPlayerName(m_pendingNameToChangeOnServer);
    if (platform::Text* alt = m_altNameText.Get())
        alt->SetText(ToUpperInvariant(m_pendingNameToChangeOnServer));
    if (editor != nullptr) {
        editor->ValidationFinished(VantorLocalization::Get(USERNAME_CHANGED_MSG), true);
        if (m_autoCloseNameWindowWhenSuccess)
            editor->OnCloseButton();
    }
    SaveForced();
}

void ConfigPlayerWindow::Subscribe(bool subscribe) {
    struct Handler {
        ArraySelectorUI* selector;
        void (ConfigPlayerWindow::*method)(int);
    };
    const Handler handlers[] = {
        {m_hairSelector.Get(), &ConfigPlayerWindow::OnHairChanged},
        {m_beardSelector.Get(), &ConfigPlayerWindow::OnBeardChanged},
        {m_hairColorSelector.Get(), &ConfigPlayerWindow::OnHairColorChanged},
        {m_skinColorSelector.Get(), &ConfigPlayerWindow::OnSkinColorChanged},
        {m_genderSelector.Get(), &ConfigPlayerWindow::OnGenderChanged},
    };
    for (const Handler& h : handlers) {
        if (h.selector == nullptr)
            continue;
        if (subscribe)
            h.selector->SelectionChanged.Subscribe(this, h.method);
        else
            h.selector->SelectionChanged.Unsubscribe(this, h.method);
    }
    if (VantorButton* button = m_subscribedEditButton.Get())
        button->OnClickEvent.Unsubscribe(this, &ConfigPlayerWindow::OnEditButtonClicked);
    m_subscribedEditButton.Reset();
    if (subscribe) {
        if (VantorButton* button = m_editNameButton.Get()) {
            button->OnClickEvent.Subscribe(this, &ConfigPlayerWindow::OnEditButtonClicked);
            m_subscribedEditButton = button;
        }
    }
}

void ConfigPlayerWindow::SetParts(const Parts& parts) {
    m_cameraHelper.Set(parts.cameraHelper);
    m_hairSelector.Set(parts.hairSelector);
    m_beardSelector.Set(parts.beardSelector);
    m_hairColorSelector.Set(parts.hairColorSelector);
    m_skinColorSelector.Set(parts.skinColorSelector);
    m_genderSelector.Set(parts.genderSelector);
    m_editNameButton.Set(parts.editNameButton);
    m_altNameText.Set(parts.altNameText);
    m_windowHeaderUI.Set(parts.windowHeaderUI);
}

ConfigPlayerWindow::Parts ConfigPlayerWindow::GetParts() const {
    return {m_cameraHelper.Get(),      m_hairSelector.Get(),      m_beardSelector.Get(),
            m_hairColorSelector.Get(), m_skinColorSelector.Get(), m_genderSelector.Get(),
            m_editNameButton.Get(),    m_altNameText.Get(),       m_windowHeaderUI.Get()};
}

void ConfigPlayerWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void ConfigPlayerWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    std::string library;
    if (reader.Optional("m_customizationLibrary", library) && !library.empty())
        m_customizationLibrary =
            platform::AssetDatabase::Load<PlayerCustomizationLibrarySO>(library, &reader.Errors());
    reader.Optional("m_autoCloseNameWindowWhenSuccess", m_autoCloseNameWindowWhenSuccess);
    reader.Optional("m_introMode", m_introMode);
}

}  // namespace game
