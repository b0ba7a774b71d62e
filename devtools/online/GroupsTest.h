// A developer panel for the account's groups: one row per group the user
// belongs to, rebuilt whenever the session's list changes, with buttons to
// create a squad or join a group by id, and per row to remove or leave the
// group or copy its id.
#pragma once

#include <string>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
class InputField;
class Text;
}  // namespace platform

namespace game {

// One row of the groups panel.
class GroupInfoRowTest : public platform::Component {
public:
    // "{name} {id} State: {state} Open: {True|False} Creator Id: {id|Myself}
    // Max Members: {count}"; the creator is "Myself" when it is this user.
    static std::string RowText(const platform::UserGroup& userGroup, const std::string& userId);

    void Init(const platform::UserGroup& userGroup);
    const platform::UserGroup& UserGroup() const { return m_userGroup; }
    void SetInfoTextLabel(platform::Text* text) { m_infoTextLabel.Set(text); }

    void RemoveGroup();
    void LeaveGroup();
    void CopyGroupIdToClipboard();

    // "m_infoTextLabel": a path below the row, optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    WidgetPart<platform::Text> m_infoTextLabel;
    platform::UserGroup m_userGroup;
};

class GroupsTest : public platform::Component {
public:
    void CreateSquad();
    void JoinGroup();

    // The session's events: both rebuild the rows.
    void InstanceOnOnGroupAdded(const platform::UserGroup& group);
    void InstanceOnOnGroupRemoved(const std::string& groupId);

    // The live rows, in the session's order.
    std::vector<GroupInfoRowTest*> Rows() const;
    // A prefab (core/pools/Prefabs.h) whose object carries a GroupInfoRowTest.
    void SetRowTemplate(const platform::GameObject* prefab) { m_groupInfoRowTemplate = prefab; }
    void SetRowParent(platform::Transform* parent) { m_groupInfoRowParent.Set(parent); }
    void SetJoinGroupInputField(platform::InputField* field) { m_joinGroupInputField.Set(field); }

    // "m_groupInfoRowTemplate" (template id of the row), "m_groupInfoRowParent"
    // (path below the panel where rows go; the panel itself by default),
    // "m_joinGroupInputField" (path), "m_squadSize",
    // "m_secondsToRemoveGroupIfEmpty"; all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int m_squadSize = 2;
    int m_secondsToRemoveGroupIfEmpty = 300;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_groupInfoRowParent, "m_groupInfoRowParent");
        f(m_joinGroupInputField, "m_joinGroupInputField");
    }
    void Setup();
    void Rebuild();

    const platform::GameObject* m_groupInfoRowTemplate = nullptr;
    WidgetPart<platform::Transform> m_groupInfoRowParent;
    WidgetPart<platform::InputField> m_joinGroupInputField;
    int m_lastGroupCount = 0;
    std::vector<platform::Ref<GroupInfoRowTest>> m_groupInfoRows;
    bool m_isSetup = false;
};

}  // namespace game
