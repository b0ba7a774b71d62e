// The scene's table of skill definitions by skill id: the save turns its
// learned skill ids into definitions here.
#pragma once

#include <vector>

#include "actors/progress/SkillTypes.h"
#include "platform/object/Component.h"

namespace game {

class SkillSO;

class SkillDatabase : public platform::Component {
public:
    // The first database created; null once it is destroyed.
    static SkillDatabase* Instance() { return m_instance; }

    // Null for None, any negative id and ids beyond the largest defined one.
    const SkillSO* GetSkill(SkillType type) const;

    // The designer's list (null entries allowed); the table is built anew.
    void SetSkills(std::vector<const SkillSO*> skills);
    const std::vector<const SkillSO*>& Skills() const { return m_skills; }

    // "m_skills": skill definition keys.
    void Deserialize(platform::JsonReader& reader) override;
    // The first instance registers and builds its table; later ones do not register.
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildTable();

    std::vector<const SkillSO*> m_skills;
    std::vector<const SkillSO*> m_skillsSorted;
    static inline SkillDatabase* m_instance = nullptr;
};

}  // namespace game
