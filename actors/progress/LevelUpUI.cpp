#include "actors/progress/LevelUpUI.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/PointsData.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(LevelUpUI);

namespace {
constexpr size_t kStringBuilderCapacity = 255;
}

float LevelUpUI::GetTimeLenght() const {
    const platform::PlayableDirector* director = m_playableDirector.Get();
    return director ? static_cast<float>(director->duration()) : 0.0f;
}

void LevelUpUI::LevelUp(int newLevel, const PointsData& points) {
    m_abilityPointLocalizedText = VantorLocalization::Get(ABILITY_POINT_KEY);
    m_learningPointLocalizedText = VantorLocalization::Get(LEARNING_POINT_KEY);
    m_timer.SetTime(GetTimeLenght());
    if (VantorText* level = m_level.Get())
        level->SetText(std::to_string(newLevel));
    if (VantorText* ability = m_abilityPoints.Get()) {
        m_stringBuilder.clear();
        m_stringBuilder.append("+").append(std::to_string(points.SkillPoints())).append(" ");
        m_stringBuilder.append(m_abilityPointLocalizedText);
        ability->SetText(m_stringBuilder);
    }
    if (VantorText* learning = m_learningPoints.Get()) {
        m_stringBuilder.clear();
        m_stringBuilder.append("+").append(std::to_string(points.LearningPoints())).append(" ");
        m_stringBuilder.append(m_learningPointLocalizedText);
        learning->SetText(m_stringBuilder);
    }
    m_timer.Rewind(false);
    gameObject()->SetActive(true);
    if (platform::PlayableDirector* director = m_playableDirector.Get()) {
        // From the start, also when a banner is still showing.
        director->Stop();
        director->Play();
    }
}

void LevelUpUI::SetParts(platform::PlayableDirector* director, VantorText* level,
                         VantorText* abilityPoints, VantorText* learningPoints) {
    m_playableDirector.Set(director);
    m_level.Set(level);
    m_abilityPoints.Set(abilityPoints);
    m_learningPoints.Set(learningPoints);
}

void LevelUpUI::Awake() {
    m_stringBuilder.reserve(kStringBuilderCapacity);
    ForEachPart(PartResolver(*this));
    if (GameUI::IsAvailable()) {
        if (GameUILayer* layer = GameUI::Instance()->GetLayerByType(GameUILayerTypes::WindowLevel1))
            gameUILayer = *layer;
    }
    gameObject()->SetActive(false);
}

void LevelUpUI::Update() {
    if (m_timer.HasFinished())
        gameObject()->SetActive(false);
    m_timer.Update(platform::Time::deltaTime());
}

void LevelUpUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
