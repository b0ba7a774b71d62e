// The skill tree: one tab per skill family, the skill lines of the chosen
// family in tiers, the chosen skill's texts, its learn button and the reset
// of the whole tree. Skills are paid in SkillPoint items of the main player's
// pool; a learned skill's modifiers go to the survivor under the Skill
// context, so a reset takes them away again.
#pragma once

#include <string_view>
#include <vector>

#include "actors/progress/SkillTypes.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class SkillDatabase;
class SkillSO;
class SurvivorPlayer;

class SkillWindow : public Window {
public:
    static constexpr std::string_view TITLE_KEY = "SKILL_TREE_WINDOW_TITLE";
    static constexpr std::string_view LEARN_KEY = "SKILL_LEARN";
    static constexpr std::string_view LEARNED_KEY = "SKILL_LEARNED";
    static constexpr std::string_view LOCKED_KEY = "SKILL_LOCKED";
    static constexpr std::string_view RESET_KEY = "SKILL_RESET";
    // "[VALUE]": the SkillPoint items the player holds.
    static constexpr std::string_view POINTS_KEY = "SKILL_POINTS";
    // "[VALUE]": the chosen skill's SkillPoint cost.
    static constexpr std::string_view COST_KEY = "SKILL_COST";
    static constexpr std::string_view SURVIVAL_KEY = "SKILL_FAMILY_SURVIVAL";
    static constexpr std::string_view SHELTER_KEY = "SKILL_FAMILY_SHELTER";
    static constexpr std::string_view TACTICAL_KEY = "SKILL_FAMILY_TACTICAL";
    // The transactions' context, for logs and analytics.
    static constexpr std::string_view TRANSACTION_CONTEXT = "SkillTree";

    enum class LearnResult {
        Learned,
        // No player, no skill, or a skill the database does not list.
        Unavailable,
        AlreadyLearned,
        // A lower tier of the same skill line is not learned yet.
        TierLocked,
        NotEnoughPoints,
    };

    SkillWindow();

    // Opened by kind with no table: it shows the main local player's tree.
    // Refuses, logged, without that player or without a skill database.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The tabs. Choosing a family chooses its first skill.
    void SelectFamily(SkillFamilyType family);
    SkillFamilyType SelectedFamily() const { return m_family; }
    // The skill lines of the chosen family, in the database's order of their
    // first tier; each line lowest tier first.
    std::vector<std::vector<const SkillSO*>> Tiers() const;
    // A skill's tier within its line (1 for the lowest) and the line's
    // number of tiers; 0 for a skill the database does not list. Skills
    // without a line are a line of their own.
    int TierOf(const SkillSO& skill) const;
    int MaxTierOf(const SkillSO& skill) const;

    void SelectSkill(const SkillSO* skill);
    const SkillSO* SelectedSkill() const { return m_selected; }
    bool IsLearned(const SkillSO& skill) const;
    // Every lower tier of its line is learned.
    bool IsUnlocked(const SkillSO& skill) const;
    // The SkillPoint items of the main player's pool.
    int AvailablePoints() const;

    // Pays the skill's cost in a SkillPurchase transaction, then learns it:
    // the player's list, the survivor's modifiers, "get_skill" and the save
    // marked changed. Nothing is paid or learned unless Learned comes back.
    LearnResult Learn(const SkillSO* skill);
    // The learn button, on the chosen skill.
    LearnResult LearnSelected() { return Learn(m_selected); }
    // Forgets every learned skill and gives their costs back as SkillPoint
    // items in a SkillPointsReset transaction; the points returned. Nothing
    // changes when the global inventory cannot take them back.
    int ResetSkills();

    platform::Text* Title() const { return m_title.Get(); }
    platform::Text* SkillName() const { return m_skillName.Get(); }
    platform::Text* SkillDescription() const { return m_skillDescription.Get(); }
    platform::Text* SkillValue() const { return m_skillValue.Get(); }
    platform::Text* SkillCost() const { return m_skillCost.Get(); }
    platform::Text* Points() const { return m_points.Get(); }
    platform::Text* LearnLabel() const { return m_learnLabel.Get(); }
    VantorButton* LearnButton() const { return m_learnButton.Get(); }
    VantorButton* ResetButton() const { return m_resetButton.Get(); }
    VantorButton* FamilyTab(SkillFamilyType family) const;

    void Awake() override;
    // The window's fields, and the paths below the window, all optional:
    // "m_title", "m_survivalTab", "m_shelterTab", "m_tacticalTab" (buttons,
    // each with a "Label" text child), "m_skillName", "m_skillDescription",
    // "m_skillValue", "m_skillCost", "m_points", "m_learnButton",
    // "m_learnLabel", "m_resetButton", "m_resetLabel".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_survivalTab, "m_survivalTab");
        f(m_shelterTab, "m_shelterTab");
        f(m_tacticalTab, "m_tacticalTab");
        f(m_skillName, "m_skillName");
        f(m_skillDescription, "m_skillDescription");
        f(m_skillValue, "m_skillValue");
        f(m_skillCost, "m_skillCost");
        f(m_points, "m_points");
        f(m_learnButton, "m_learnButton");
        f(m_learnLabel, "m_learnLabel");
        f(m_resetButton, "m_resetButton");
        f(m_resetLabel, "m_resetLabel");
    }
    // The database's skills of that line (or that skill alone without a
    // line), lowest tier first.
    std::vector<const SkillSO*> LineOf(const SkillSO& skill) const;
    bool Listed(const SkillSO& skill) const;
    void Refresh();
    void BindButtons(bool bind);
    void TabClicked(platform::GameObject* source);
    void LearnClicked(platform::GameObject* source);
    void ResetClicked(platform::GameObject* source);

    WidgetPart<platform::Text> m_title;
    WidgetPart<VantorButton> m_survivalTab;
    WidgetPart<VantorButton> m_shelterTab;
    WidgetPart<VantorButton> m_tacticalTab;
    WidgetPart<platform::Text> m_skillName;
    WidgetPart<platform::Text> m_skillDescription;
    WidgetPart<platform::Text> m_skillValue;
    WidgetPart<platform::Text> m_skillCost;
    WidgetPart<platform::Text> m_points;
    WidgetPart<VantorButton> m_learnButton;
    WidgetPart<platform::Text> m_learnLabel;
    WidgetPart<VantorButton> m_resetButton;
    WidgetPart<platform::Text> m_resetLabel;
    std::vector<platform::Ref<VantorButton>> m_boundButtons;

    platform::Ref<SurvivorPlayer> m_player;
    SkillFamilyType m_family = SkillFamilyType::Survival;
    // A definition asset of the database; assets live as long as the game.
    const SkillSO* m_selected = nullptr;
};

}  // namespace game
