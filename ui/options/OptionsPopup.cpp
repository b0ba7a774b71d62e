#include "ui/options/OptionsPopup.h"

#include <algorithm>
#include <cmath>

#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/TerrainSkinSetter.h"
#include "ui/GameUI.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/VantorButton.h"

namespace game {

namespace {

// Every T of the loaded scenes.
template <class T>
std::vector<T*> FindAll(bool includeInactive) {
    std::vector<T*> found;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            std::vector<T*> below;
            root->GetComponentsInChildren(below, includeInactive);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

}  // namespace

REGISTER_COMPONENT(OptionsPopup);

int OptionsPopup::GetQualityInt(QualityEnum level) {
    return QualityToIndex(level);
}

QualityEnum OptionsPopup::GetQualityEnum(int index) {
    return QualityFromIndex(index);
}

std::string OptionsPopup::GetQualityString(QualityEnum level) {
    switch (level) {
        case QualityEnum::VeryLow:
            return "V. LOW";
        case QualityEnum::Low:
            return "LOW";
        case QualityEnum::Medium:
            return "MEDIUM";
        case QualityEnum::High:
            return "HIGH";
        case QualityEnum::VeryHigh:
            return "VERYHIGH";
        case QualityEnum::Ultra:
            return "ULTRA";
    }
    return std::to_string(static_cast<int>(level));
}

void OptionsPopup::Open() {
    gameObject()->SetActive(true);
    ResolveParts();
    const QualityEnum quality = QualityController::QualityLevel();
    if (platform::Slider* slider = m_qualitySlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(GetQualityInt(quality)));
    SetText(m_qualityText.Get(), GetQualityString(quality));

    const bool high = FPSController::IsHighFrameRate();
    if (platform::Slider* slider = m_fpsSlider.Get())
        slider->SetValueWithoutNotify(high ? 1.0f : 0.0f);
    SetText(m_fpsText.Get(), high ? "60" : "30");

    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const bool simple = player != nullptr && player->OptionsData().UseSimpleControllers();
    if (platform::Slider* slider = m_simpleControllerSlider.Get())
        slider->SetValueWithoutNotify(simple ? 1.0f : 0.0f);
    SetText(m_simpleControlText.Get(), simple ? "ON" : "OFF");

    RefreshBatterySaving();

    if (VantorButton* zombies = m_zombieButton.Get()) {
        platform::GameObject* root = m_zombiesRoot.Get();
        if (root == nullptr)
            zombies->gameObject()->SetActive(false);
        else
            SetGreen(zombies, root->activeSelf());
    }
    if (m_gameUIButton.Get() != nullptr && m_gameUICanvasGroup.Get() != nullptr)
        SetGreen(m_gameUIButton.Get(), GameUIShown());
    if (VantorButton* battery = m_batteryUIButton.Get();
        battery != nullptr && GameUI::IsAvailable()) {
        if (platform::GameObject* readOut = GameUI::Instance()->BatteryUI())
            SetGreen(battery, readOut->activeSelf());
    }
    ConfigureAdminSession();
}

void OptionsPopup::Close(platform::GameObject* /*source*/) {
    gameObject()->SetActive(false);
    platform::Object::Destroy(gameObject());
}

bool OptionsPopup::GameUIShown() const {
    const platform::CanvasGroup* group = m_gameUICanvasGroup.Get();
    return group != nullptr && group->alpha() > HIDDEN_ALPHA;
}

void OptionsPopup::RefreshBatterySaving() {
    const BatterySavingMode::StateEnum state = BatterySavingMode::State();
    SetText(m_batteryText.Get(), ToUpperInvariant(BatterySavingMode::StateName(state)));
    platform::Slider* slider = m_batterySlider.Get();
    const float value = static_cast<float>(state);
    if (slider != nullptr && std::fabs(slider->value() - value) > 0.01f)
        slider->SetValue(value);
}

void OptionsPopup::SetGreen(VantorButton* button, bool state) const {
    if (button == nullptr)
        return;
    const platform::Color from = state ? m_red : m_green;
    const platform::Color to = state ? m_green : m_red;
    for (platform::Graphic* graphic :
         button->gameObject()->GetComponentsInChildren<platform::Graphic>(true)) {
        if (graphic->color() == from)
            graphic->SetColor(to);
    }
}

void OptionsPopup::ConfigureAdminSession() {
    const bool show = NakamaSessionManager::IsAdminSession() || platform::Application::isEditor();
    platform::Transform* area = m_adminTools.Get();
    if (area == nullptr || area->gameObject()->activeSelf() == show)
        return;
    area->gameObject()->SetActive(show);
    auto* rect = GetComponent<platform::RectTransform>();
    if (rect == nullptr)
        return;
    if (!m_defaultSet) {
        m_defaultSet = true;
        m_defaultPos = rect->anchoredPosition();
    }
    platform::Vector2 position = m_defaultPos;
    if (show)
        position.y += ADMIN_OFFSET;
    rect->SetAnchoredPosition(position);
}

// --- Handlers ---

void OptionsPopup::OnQualityChanged(float level) {
    QualityController::SetQualityLevel(GetQualityEnum(platform::Mathf::RoundToInt(level)), 0,
                                       false);
    SetText(m_qualityText.Get(), GetQualityString(QualityController::QualityLevel()));
    if (BatterySavingMode::Enabled())
        BatterySavingMode::StartTransition(QUALITY_TRANSITION_SECONDS);
}

void OptionsPopup::OnFPSChanged(float level) {
    FPSController::SetIsHighFrameRate(level > 0.5f);
    SetText(m_fpsText.Get(), FPSController::IsHighFrameRate() ? "60" : "30");
}

void OptionsPopup::OnSimpleControl(float level) {
    const bool simple = level > 0.5f;
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->OptionsData().SetUseSimpleControllers(simple);
    SetText(m_simpleControlText.Get(), simple ? "ON" : "OFF");
}

void OptionsPopup::OnBatterySavingChanged(float level) {
    const int rounded = std::clamp(platform::Mathf::RoundToInt(level), 0, 2);
    BatterySavingMode::SetState(static_cast<BatterySavingMode::StateEnum>(rounded));
    if (m_recursionSafety)
        return;
    m_recursionSafety = true;
    RefreshBatterySaving();
    m_recursionSafety = false;
}

void OptionsPopup::OnResetButton() {
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
}

void OptionsPopup::OnZombieButton() {
    platform::GameObject* root = m_zombiesRoot.Get();
    if (root == nullptr)
        return;
    root->SetActive(!root->activeSelf());
    SetGreen(m_zombieButton.Get(), root->activeSelf());
}

void OptionsPopup::OnGameUIButton() {
    platform::CanvasGroup* group = m_gameUICanvasGroup.Get();
    if (group == nullptr)
        return;
    group->SetAlpha(GameUIShown() ? HIDDEN_ALPHA : 1.0f);
    const bool shown = GameUIShown();
    SetGreen(m_gameUIButton.Get(), shown);
    platform::PlayerPrefs::SetInt(UI_INVISIBLE_KEY, shown ? 0 : 1);
    platform::PlayerPrefs::Save();
    if (platform::CanvasGroup* own = m_optionsCanvasGroup.Get())
        own->SetAlpha(shown ? 1.0f : FADED_ALPHA);
}

void OptionsPopup::OnBatteryUIButton() {
    if (!GameUI::IsAvailable())
        return;
    platform::GameObject* readOut = GameUI::Instance()->BatteryUI();
    if (readOut == nullptr)
        return;
    readOut->SetActive(!readOut->activeSelf());
    const bool shown = readOut->activeSelf();
    SetGreen(m_batteryUIButton.Get(), shown);
    platform::PlayerPrefs::SetInt(SHOW_BATTERY_UI_KEY, shown ? 1 : 0);
    platform::PlayerPrefs::Save();
}

void OptionsPopup::OnTestButton() {
    for (BuildingLightmappedPrefab* building : FindAll<BuildingLightmappedPrefab>(false))
        building->ReplaceMaterials();
}

void OptionsPopup::OnExitButton() {
    platform::SceneManager::LoadScene(EXIT_SCENE_BUILD_INDEX);
}

void OptionsPopup::OnSetSkin(std::string_view skinName) {
    if (m_skins.empty() || !m_skins.front()) {
        m_skins.clear();
        for (TerrainSkinSetter* skin : FindAll<TerrainSkinSetter>(true))
            m_skins.emplace_back(skin);
    }
    for (const auto& each : m_skins) {
        TerrainSkinSetter* skin = each.Get();
        if (skin == nullptr)
            continue;
        const bool chosen = skin->gameObject()->name() == skinName;
        skin->gameObject()->SetActive(chosen);
        skin->SetIsActive(chosen);
    }
}

// --- Wiring ---

void OptionsPopup::OnCloseClicked(platform::GameObject* source) {
    Close(source);
}
void OptionsPopup::OnResetClicked(platform::GameObject* /*source*/) {
    OnResetButton();
}
void OptionsPopup::OnZombieClicked(platform::GameObject* /*source*/) {
    OnZombieButton();
}
void OptionsPopup::OnGameUIClicked(platform::GameObject* /*source*/) {
    OnGameUIButton();
}
void OptionsPopup::OnBatteryUIClicked(platform::GameObject* /*source*/) {
    OnBatteryUIButton();
}
void OptionsPopup::OnTestClicked(platform::GameObject* /*source*/) {
    OnTestButton();
}
void OptionsPopup::OnExitClicked(platform::GameObject* /*source*/) {
    OnExitButton();
}
void OptionsPopup::OnSkinClicked(platform::GameObject* source) {
    for (const SkinButton& each : m_skinButtons) {
        const VantorButton* button = each.button.Get();
        if (button != nullptr && button->gameObject() == source) {
            OnSetSkin(each.skin);
            return;
        }
    }
}

void OptionsPopup::Subscribe(bool subscribe) {
    if (subscribe == m_subscribed)
        return;
    m_subscribed = subscribe;
    auto button = [this, subscribe](VantorButton* b,
                                    void (OptionsPopup::*m)(platform::GameObject*)) {
        if (b == nullptr)
            return;
        if (subscribe)
            b->OnClickEvent.Subscribe(this, m);
        else
            b->OnClickEvent.Unsubscribe(this, m);
    };
    auto slider = [this, subscribe](platform::Slider* s, void (OptionsPopup::*m)(float)) {
        if (s == nullptr)
            return;
        if (subscribe)
            s->onValueChanged.Subscribe(this, m);
        else
            s->onValueChanged.Unsubscribe(this, m);
    };
    button(m_closeButton.Get(), &OptionsPopup::OnCloseClicked);
    button(m_resetButton.Get(), &OptionsPopup::OnResetClicked);
    button(m_zombieButton.Get(), &OptionsPopup::OnZombieClicked);
    button(m_gameUIButton.Get(), &OptionsPopup::OnGameUIClicked);
    button(m_batteryUIButton.Get(), &OptionsPopup::OnBatteryUIClicked);
    button(m_testButton.Get(), &OptionsPopup::OnTestClicked);
    button(m_exitButton.Get(), &OptionsPopup::OnExitClicked);
    for (const SkinButton& each : m_skinButtons)
        button(each.button.Get(), &OptionsPopup::OnSkinClicked);
    slider(m_qualitySlider.Get(), &OptionsPopup::OnQualityChanged);
    slider(m_fpsSlider.Get(), &OptionsPopup::OnFPSChanged);
    slider(m_simpleControllerSlider.Get(), &OptionsPopup::OnSimpleControl);
    slider(m_batterySlider.Get(), &OptionsPopup::OnBatterySavingChanged);
}

void OptionsPopup::Awake() {
    ResolveParts();
    Subscribe(true);
}

void OptionsPopup::OnDestroy() {
    Subscribe(false);
}

void OptionsPopup::ResolveParts() {
    ForEachPart(PartResolver(*this));
    for (SkinButton& each : m_skinButtons)
        each.button.Resolve(*this, "m_skinButtons");
}

void OptionsPopup::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Array(
        "m_skinButtons",
        [this](platform::JsonReader& element, size_t /*index*/) {
            SkinButton entry;
            entry.button.Read(element, "button");
            element.Required("skin", entry.skin);
            m_skinButtons.push_back(std::move(entry));
        },
        false);
    reader.Optional("m_red", m_red);
    reader.Optional("m_green", m_green);
}

}  // namespace game
