#include "actors/progress/SkillDatabase.h"

#include <algorithm>

#include "actors/progress/SkillSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SkillDatabase);

const SkillSO* SkillDatabase::GetSkill(SkillType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(m_skillsSorted.size()))
        return nullptr;
    return m_skillsSorted[static_cast<size_t>(index)];
}

void SkillDatabase::SetSkills(std::vector<const SkillSO*> skills) {
    m_skills = std::move(skills);
    BuildTable();
}

void SkillDatabase::BuildTable() {
    int largest = -1;
    for (const SkillSO* skill : m_skills) {
        if (skill != nullptr)
            largest = std::max(largest, static_cast<int>(skill->Type()));
    }
    m_skillsSorted.assign(static_cast<size_t>(largest + 1), nullptr);
    for (const SkillSO* skill : m_skills) {
        if (skill != nullptr && static_cast<int>(skill->Type()) >= 0)
            m_skillsSorted[static_cast<size_t>(skill->Type())] = skill;
    }
}

void SkillDatabase::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    if (!reader.Optional("m_skills", keys))
        return;
    m_skills.clear();
    for (const std::string& key : keys) {
        const SkillSO* skill = platform::AssetDatabase::Load<SkillSO>(key);
        if (skill == nullptr)
            reader.Error("m_skills", "no skill definition '" + key + "'");
        m_skills.push_back(skill);
    }
}

void SkillDatabase::Awake() {
    if (m_instance != nullptr)
        return;
    m_instance = this;
    BuildTable();
}

void SkillDatabase::OnDestroy() {
    if (m_instance == this)
        m_instance = nullptr;
}

}  // namespace game
