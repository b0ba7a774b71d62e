#include "actors/progress/ExperienceGainUI.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ExperienceGainUI);

float ExperienceGainUI::DurationAnim() const {
    const platform::PlayableDirector* director = m_playableDirector.Get();
    return director ? static_cast<float>(director->duration()) : 0.0f;
}

void ExperienceGainUI::Play(std::string_view expGained) {
    platform::PlayableDirector* director = m_playableDirector.Get();
    if (director != nullptr)
        director->Stop();
    if (VantorText* label = m_exp.Get()) {
        std::string text = "+";
        label->SetText(text.append(expGained).append(" XP"));
    }
    gameObject()->SetActive(true);
    m_timer.SetTime(DurationAnim());
    if (director == nullptr) {
        platform::Debug::LogError("[ERROR]: The playable director does not exist");
        return;
    }
    director->Play();
}

void ExperienceGainUI::SetParts(VantorText* exp, platform::PlayableDirector* director) {
    m_exp.Set(exp);
    m_playableDirector.Set(director);
}

void ExperienceGainUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void ExperienceGainUI::Update() {
    if (m_timer.HasFinished())
        gameObject()->SetActive(false);
    m_timer.Update(platform::Time::deltaTime());
}

void ExperienceGainUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
