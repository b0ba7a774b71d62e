#include "flow/LoadingScreen.h"

#include <algorithm>
#include <cctype>

#include "core/util/PeltoExtensionMethods.h"
#include "flow/GameConfig.h"
#include "flow/GameVersion.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "needs/VitalStateDirectory.h"
#include "needs/VitalStateSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableActorData.h"
#include "services/FeatureConfig.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/options/PublisherPages.h"
#include "ui/widgets/VantorText.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(LoadingBar);
REGISTER_COMPONENT(LoadingScreen);

// A new run is an app start.
REGISTER_RUN_STATE_RESET(LoadingScreen::ResetOnInit);

namespace {

std::string KindKey(MissionTypes type) {
    std::string name = std::to_string(static_cast<int>(type));
    for (const auto& [typeName, value] : kMissionTypesNames) {
        if (value == type)
            name = typeName;
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name + "_KEY";
}

void SetObjectActive(platform::GameObject* object, bool active) {
    if (object != nullptr)
        object->SetActive(active);
}

void SetTextObjectActive(VantorText* text, bool active) {
    if (text != nullptr)
        text->gameObject()->SetActive(active);
}

void SetLocalizedText(VantorText* text, std::string_view key) {
    if (text != nullptr)
        text->SetText(VantorLocalization::Get(key));
}

// The units of an item the pool holds, leaving the safes out as every stock
// count does.
int QuantityInPool(const InventoryPool& pool, ItemIds itemId) {
    int quantity = 0;
    for (const Inventory* inventory : pool.Inventories()) {
        if (inventory != nullptr && inventory->InventoryType() != InventoryTypes::Safe)
            quantity += inventory->GetItemCount(itemId);
    }
    return quantity;
}

template <class T>
T* FindPart(const platform::Component& owner, const std::string& path, std::string_view field) {
    platform::Transform* t = path.empty() ? owner.transform() : owner.transform()->Find(path);
    T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        platform::Debug::LogError("[ERROR] " + owner.gameObject()->name() + ": no " +
                                  std::string(field) + " at '" + path + "'");
    }
    return found;
}

platform::GameObject* FindObject(const platform::Component& owner, const std::string& path,
                                 std::string_view field) {
    platform::Transform* t = FindPart<platform::Transform>(owner, path, field);
    return t != nullptr ? t->gameObject() : nullptr;
}

}  // namespace

void LoadingBar::SetFillImages(const std::vector<platform::Image*>& fillImages) {
    m_fillImages.assign(fillImages.begin(), fillImages.end());
}

void LoadingBar::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_fillImages", m_fillImagePaths);
}

void LoadingBar::Awake() {
    for (const std::string& path : m_fillImagePaths) {
        if (auto* image = FindPart<platform::Image>(*this, path, "m_fillImages"))
            m_fillImages.emplace_back(image);
    }
    m_fillImagePaths.clear();
}

void LoadingBar::SetProgress(float currentProgress) {
    for (const auto& image : m_fillImages) {
        if (image)
            image->SetFillAmount(currentProgress);
    }
}

void LoadingScreen::AddLoadingSteps(int loadingSteps) {
    s_loadingMaxStep += loadingSteps;
    RefreshLoadingProgress();
}

void LoadingScreen::IncreaseLoadingStep() {
    ++s_loadingCurrentStep;
    if (s_loadingCurrentStep > s_loadingMaxStep) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] Current loading step {0} is major than the amount of steps: {1}",
            s_loadingCurrentStep, s_loadingMaxStep));
    }
    RefreshLoadingProgress();
}

void LoadingScreen::RefreshLoadingProgress() {
    float progress = 0.0f;
    if (s_loadingMaxStep >= 1) {
        progress = std::clamp(
            static_cast<float>(s_loadingCurrentStep) / static_cast<float>(s_loadingMaxStep), 0.0f,
            1.0f);
    }
    LoadingScreen* active = s_activeLoading.Get();
    if (active != nullptr && active->m_loadingBar)
        active->m_loadingBar->SetProgress(progress);
}

void LoadingScreen::ResetOnInit() {
    s_activeLoading.Reset();
    s_loadingCurrentStep = 0;
    s_loadingMaxStep = 0;
}

void LoadingScreen::Awake() {
    PeltoExtensionMethods::GetRequiredComponent(this, m_canvasGroup);
    for (const auto& [field, path] : m_partPaths) {
        if (field == "m_loadingBar")
            m_loadingBar = FindPart<LoadingBar>(*this, path, field);
        else if (field == "m_defaultLoadingText")
            m_defaultLoadingText = FindObject(*this, path, field);
        else if (field == "m_levelNameText")
            m_levelNameText = FindPart<VantorText>(*this, path, field);
        else if (field == "m_levelDescText")
            m_levelDescText = FindPart<VantorText>(*this, path, field);
        else if (field == "m_levelTypeObject")
            m_levelTypeObject = FindObject(*this, path, field);
        else if (field == "m_levelTypeText")
            m_levelTypeText = FindPart<VantorText>(*this, path, field);
        else if (field == "m_levelBgImage")
            m_levelBgImage = FindPart<platform::Image>(*this, path, field);
        else if (field == "m_difficulty")
            m_difficulty = FindObject(*this, path, field);
        else if (field == "m_healthImage")
            m_healthImage = FindPart<platform::Image>(*this, path, field);
        else if (field == "m_energyObject")
            m_energyObject = FindObject(*this, path, field);
        else if (field == "m_energyIcon")
            m_energyIcon = FindPart<platform::Image>(*this, path, field);
        else if (field == "m_energyImage")
            m_energyImage = FindPart<platform::Image>(*this, path, field);
        else if (field == "m_gameVersion") {
            if (auto* label = FindPart<platform::Text>(*this, path, field))
                label->SetText(GameVersion::GetGameVersionFormat());
        }
    }
    m_partPaths.clear();
    for (const std::string& path : m_vitalsTemplatePaths) {
        if (auto* gauge = FindPart<LoadingScreenVitalUITemplate>(*this, path, "m_vitalsTemplates"))
            m_vitalsTemplates.emplace_back(gauge);
    }
    m_vitalsTemplatePaths.clear();
}

void LoadingScreen::Deserialize(platform::JsonReader& reader) {
    static constexpr const char* kParts[] = {
        "m_loadingBar",      "m_defaultLoadingText", "m_levelNameText", "m_levelDescText",
        "m_levelTypeObject", "m_levelTypeText",      "m_levelBgImage",  "m_difficulty",
        "m_healthImage",     "m_energyObject",       "m_energyIcon",    "m_energyImage",
        "m_gameVersion",
    };
    for (const char* field : kParts) {
        std::string path;
        if (reader.Has(field) && reader.Required(field, path))
            m_partPaths.emplace_back(field, std::move(path));
    }
    reader.Optional("m_vitalsTemplates", m_vitalsTemplatePaths);
    reader.Optional("m_canDoFadeIn", m_canDoFadeIn);
    reader.Optional("m_customLoadingScreen", m_customLoadingScreen);
    reader.Optional("m_publisherWebsite", m_publisherWebsite);
    reader.Optional("m_normalStatColor", m_normalStatColor);
    reader.Optional("m_regularStatColor", m_regularStatColor);
    reader.Optional("m_criticalStatColor", m_criticalStatColor);
    reader.Object(
        "m_defaultLevelInfo", [this](platform::JsonReader& info) { m_defaultLevelInfo.Read(info); },
        false);
    reader.Object(
        "m_cityLevelInfo", [this](platform::JsonReader& info) { m_cityLevelInfo.Read(info); },
        false);
    reader.Object(
        "m_worldMapLevelInfo",
        [this](platform::JsonReader& info) { m_worldMapLevelInfo.Read(info); }, false);
}

void LoadingScreen::SetLevelTexts(VantorText* levelNameText, VantorText* levelDescText,
                                  platform::GameObject* levelTypeObject,
                                  VantorText* levelTypeText) {
    m_levelNameText = levelNameText;
    m_levelDescText = levelDescText;
    m_levelTypeObject = levelTypeObject;
    m_levelTypeText = levelTypeText;
}

void LoadingScreen::SetTravelEnergy(platform::GameObject* block, platform::Image* icon,
                                    platform::Image* fill) {
    m_energyObject = block;
    m_energyIcon = icon;
    m_energyImage = fill;
}

void LoadingScreen::SetStatColors(platform::Color normal, platform::Color regular,
                                  platform::Color critical) {
    m_normalStatColor = normal;
    m_regularStatColor = regular;
    m_criticalStatColor = critical;
}

void LoadingScreen::SetLevelInfos(LevelSceneInfo defaultInfo, LevelSceneInfo cityInfo,
                                  LevelSceneInfo worldMapInfo) {
    m_defaultLevelInfo = std::move(defaultInfo);
    m_cityLevelInfo = std::move(cityInfo);
    m_worldMapLevelInfo = std::move(worldMapInfo);
}

void LoadingScreen::SetSceneInfo(std::string_view sceneName, const MissionConfig* missionConfig,
                                 bool isPartialLoading) {
    if (m_customLoadingScreen)
        return;

    SetObjectActive(m_defaultLoadingText.Get(), isPartialLoading);
    SetTextObjectActive(m_levelNameText.Get(), !isPartialLoading);
    SetTextObjectActive(m_levelDescText.Get(), !isPartialLoading);
    SetObjectActive(m_levelTypeObject.Get(), !isPartialLoading);

    // A copy: the kind key is the screen's, never written into the shared
    // mission definition.
    LevelSceneInfo info;
    if (missionConfig != nullptr && missionConfig->m_missionType != MissionTypes::City) {
        info = missionConfig->m_sceneInfo;
        info.SetLevelType(KindKey(missionConfig->m_missionType));
    } else if (isPartialLoading) {
        info = m_defaultLevelInfo;
    } else if (sceneName == "City") {
        info = m_cityLevelInfo;
    } else if (sceneName == "World Map") {
        info = m_worldMapLevelInfo;
    } else {
        info = m_defaultLevelInfo;
    }
    if (info.SceneImagePath().empty())
        info.SetSceneImagePath(DEFAULT_BG);

    SetLocalizedText(m_levelNameText.Get(), info.LevelNameKey());
    SetLocalizedText(m_levelDescText.Get(), info.SceneDesc());
    SetLocalizedText(m_levelTypeText.Get(), info.LevelType());

    m_levelLoadedBg = info.SceneImagePath();
    if (m_levelBgImage)
        m_levelBgImage->SetSprite(m_levelLoadedBg);

    SetObjectActive(m_difficulty.Get(), info.ShowDifficulty());
    if (info.ShowDifficulty() && m_difficulty) {
        // The bar hides itself again without a mission or enemy density.
        if (auto* bar = m_difficulty->GetComponent<LevelDifficultyUI>())
            bar->Initialize(SurvivorPlayer::MainLocalPlayer(), missionConfig);
    }

    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player != nullptr && m_healthImage)
        m_healthImage->SetFillAmount(player->HealthNormalized());

    ShowVitalStates();
    ShowTravelEnergy();
}

void LoadingScreen::SetVitalsTemplates(
    const std::vector<LoadingScreenVitalUITemplate*>& templates) {
    m_vitalsTemplates.assign(templates.begin(), templates.end());
}

LoadingScreenVitalUITemplate* LoadingScreen::GetVitalStateTemplate(VitalStateTypes type) const {
    LoadingScreenVitalUITemplate* found = nullptr;
    for (const auto& ref : m_vitalsTemplates) {
        LoadingScreenVitalUITemplate* gauge = ref.Get();
        if (gauge != nullptr && gauge->Type() == type)
            found = gauge;
    }
    return found;
}

void LoadingScreen::ShowVitalStates() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    const VitalStateDirectory* directory = VitalStateDirectory::Instance();
    const bool ftueCompleted = player->IsFtueCompleted();
    for (const VitalStateData& record : player->VitalStatesData().States()) {
        LoadingScreenVitalUITemplate* gauge = GetVitalStateTemplate(record.VitalStateType());
        if (gauge == nullptr)
            continue;
        const bool bladderOrBowels =
            gauge->Type() == VitalStateTypes::Poo || gauge->Type() == VitalStateTypes::Pee;
        const VitalStateSO* definition =
            directory != nullptr ? directory->GetVitalStateSO(record.VitalStateType()) : nullptr;
        if (ftueCompleted && (!bladderOrBowels || FeatureConfig::PooAndWeeEnabled()) &&
            definition != nullptr) {
            gauge->Initialize(record.Value(), *definition);
        } else {
            gauge->gameObject()->SetActive(false);
        }
    }
}

void LoadingScreen::ShowTravelEnergy() {
    const GameConfig* config = GameConfig::Instance();
    if (config == nullptr || !config->UseTravelPoints()) {
        SetObjectActive(m_energyObject.Get(), false);
        return;
    }
    SetObjectActive(m_energyObject.Get(), true);
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    const float quantity =
        pool != nullptr ? static_cast<float>(QuantityInPool(*pool, ItemIds::TravelPoint)) : 0.0f;
    const platform::Color color = GetColor(quantity, ENERGY_NORMAL_VALUE, ENERGY_CRITICAL_VALUE);
    if (m_energyImage) {
        m_energyImage->SetFillAmount(quantity / ENERGY_MAX_VALUE);
        m_energyImage->SetColor(color);
    }
    if (m_energyIcon)
        m_energyIcon->SetColor(color);
}

platform::Color LoadingScreen::GetColor(float currentValue, float normalValue,
                                        float criticalValue) const {
    if (currentValue >= normalValue)
        return m_normalStatColor;
    if (currentValue > criticalValue)
        return m_regularStatColor;
    return m_criticalStatColor;
}

float LoadingScreen::Toggle(bool toggle) {
    if (toggle) {
        s_activeLoading = this;
        gameObject()->SetActive(true);
        if (!m_canDoFadeIn)
            return 0.0f;
        StopFade();
        RefreshLoadingProgress();
        m_fadeCoroutine = StartCoroutine(Fade(true, FADE_LENGTH));
        return FADE_LENGTH;
    }
    StopFade();
    if (!gameObject()->activeInHierarchy())
        return FADE_LENGTH;
    m_fadeCoroutine = StartCoroutine(Fade(false, FADE_LENGTH));
    return FADE_LENGTH;
}

void LoadingScreen::StopFade() {
    if (m_fadeCoroutine)
        StopCoroutine(m_fadeCoroutine);
    m_fadeCoroutine = {};
}

void LoadingScreen::SetAlpha(float alpha) {
    // A screen without its canvas group (already logged) still ends its
    // fades, so a fade-out still clears the counters and hides it.
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(alpha);
}

platform::Routine LoadingScreen::Fade(bool isFadeIn, float length) {
    const float target = isFadeIn ? 1.0f : 0.0f;
    SetAlpha(1.0f - target);
    float timeLeft = length;
    while (timeLeft > 0.0f) {
        co_await platform::NextFrame{};
        const float ratio = timeLeft / length;
        SetAlpha(isFadeIn ? 1.0f - ratio : ratio);
        timeLeft -= platform::Time::deltaTime();
    }
    SetAlpha(target);
    m_fadeCoroutine = {};
    if (!isFadeIn)
        FadeOutFinished();
}

void LoadingScreen::FadeOutFinished() {
    s_loadingCurrentStep = 0;
    s_loadingMaxStep = 0;
    m_levelLoadedBg.clear();
    if (m_levelBgImage)
        m_levelBgImage->SetSprite("");
    if (m_customLoadingScreen)
        platform::Object::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void LoadingScreen::StartFirstTimeSplash() {
    platform::PlayerPrefs::SetInt(FIRST_TIME_KEY, 1);
    platform::Object::Destroy(gameObject());
}

void LoadingScreen::OpenPrivacyPolicy() {
    platform::Debug::Log("privacy policy");
    OpenPublisherPage(m_publisherWebsite, PRIVACY_PATH, "loading screen");
}

void LoadingScreen::OpenTermsConditions() {
    platform::Debug::Log("terms coditions");
    OpenPublisherPage(m_publisherWebsite, TERMS_PATH, "loading screen");
}

}  // namespace game
