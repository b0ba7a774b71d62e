/*
 * Keeps a list of row objects in step with the session's group list by destroying and recreating
 * all of them in Rebuild. The session's added and removed events call Rebuild at once, and Update
 * calls it when the number of groups differs from the one last built. Setup runs from Start and
 * again from Update, because the session may come up after the panel. The buttons only pass
 * requests to the session; the rows change later, when its list does.
 */
#include "devtools/online/GroupsTest.h"

#include "core/pools/Prefabs.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionTypes.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(GroupInfoRowTest);
REGISTER_COMPONENT(GroupsTest);

namespace {

// A state the server may send beyond the known ones shows as its number.
std::string GroupUserStateText(int state) {
    // The range test comes before the cast, so a number outside the enum never reaches
    // GroupUserStateName. It relies on None being the lowest state and JoinRequest the highest.
    if (state < static_cast<int>(GroupUserStates::None) ||
        state > static_cast<int>(GroupUserStates::JoinRequest))
        return std::to_string(state);
    return GroupUserStateName(static_cast<GroupUserStates>(state));
}

}  // namespace

// ---- GroupInfoRowTest ----

std::string GroupInfoRowTest::RowText(const platform::UserGroup& userGroup,
                                      const std::string& userId) {
    // The check for an empty user id matters when nobody is signed in: without it a group with an
    // empty creator id would equal the empty user id and read "Myself".
    const platform::ApiGroup& group = userGroup.group;
    const std::string creator =
        !userId.empty() && group.creatorId == userId ? std::string("Myself") : group.creatorId;
    return platform::Format("{0} {1} State: {2} Open: {3} Creator Id: {4} Max Members: {5}",
                            group.name, group.id, GroupUserStateText(userGroup.state),
                            group.open ? "True" : "False", creator, group.maxCount);
}

void GroupInfoRowTest::Deserialize(platform::JsonReader& reader) {
    m_infoTextLabel.Read(reader, "m_infoTextLabel");
}

void GroupInfoRowTest::Awake() {
    m_infoTextLabel.Resolve(*this, "m_infoTextLabel");
}

// Keeps its own copy of the group, so the row's buttons still have the id after the session's list
// changes. The text is written once here; a later change shows when Rebuild makes new rows.
void GroupInfoRowTest::Init(const platform::UserGroup& userGroup) {
    m_userGroup = userGroup;
    if (platform::Text* text = m_infoTextLabel.Get())
        text->SetText(RowText(userGroup, NakamaSessionManager::UserId()));
}

// The row stays until the session reports the removal or its group count changes; nothing is
// destroyed here.
void GroupInfoRowTest::RemoveGroup() {
    if (NakamaSessionManager::IsReady())
        NakamaSessionManager::Instance()->RemoveGroup(m_userGroup.group.id, nullptr);
}

void GroupInfoRowTest::LeaveGroup() {
    if (NakamaSessionManager::IsReady())
        NakamaSessionManager::Instance()->LeaveGroup(m_userGroup.group.id, nullptr);
}

void GroupInfoRowTest::CopyGroupIdToClipboard() {
    platform::Clipboard::SetSystemCopyBuffer(m_userGroup.group.id);
}

// ---- GroupsTest ----

void GroupsTest::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    std::string templateId;
    // A missing or empty id leaves the template as it was, so one given through SetRowTemplate is
    // kept.
    if (reader.Optional("m_groupInfoRowTemplate", templateId) && !templateId.empty())
        m_groupInfoRowTemplate = Prefabs::Get(templateId);
    reader.Optional("m_squadSize", m_squadSize);
    reader.Optional("m_secondsToRemoveGroupIfEmpty", m_secondsToRemoveGroupIfEmpty);
}

void GroupsTest::Awake() {
    ForEachPart(PartResolver(*this));
}

void GroupsTest::Start() {
    Setup();
}

// Safe to repeat: m_isSetup keeps the handlers from being subscribed twice, which would rebuild
// twice per event.
void GroupsTest::Setup() {
    if (m_isSetup)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    session->OnGroupAdded.Subscribe(this, &GroupsTest::InstanceOnOnGroupAdded);
    session->OnGroupRemoved.Subscribe(this, &GroupsTest::InstanceOnOnGroupRemoved);
    m_isSetup = true;
}

// The subscriptions hold this object's address, so they have to go before it does.
void GroupsTest::OnDestroy() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !m_isSetup)
        return;
    session->OnGroupAdded.Unsubscribe(this, &GroupsTest::InstanceOnOnGroupAdded);
    session->OnGroupRemoved.Unsubscribe(this, &GroupsTest::InstanceOnOnGroupRemoved);
}

void GroupsTest::Update() {
    Setup();
    if (!NakamaSessionManager::IsReady())
        return;
    // Compares sizes only. With 2 groups built and 3 in the session it logs "old: 2 new: 3" and
    // rebuilds, which stores 3 and keeps the next frame quiet.
    const int count = static_cast<int>(NakamaSessionManager::Instance()->Groups().size());
    if (count == m_lastGroupCount)
        return;
    platform::Debug::Log(
        platform::Format("Player groups changed old: {0} new: {1}", m_lastGroupCount, count));
    Rebuild();
}

void GroupsTest::InstanceOnOnGroupAdded(const platform::UserGroup& /*group*/) {
    Rebuild();
}

void GroupsTest::InstanceOnOnGroupRemoved(const std::string& /*groupId*/) {
    Rebuild();
}

void GroupsTest::Rebuild() {
    // A row may already have been destroyed elsewhere, in which case its Ref tests false and is
    // skipped.
    for (const platform::Ref<GroupInfoRowTest>& row : m_groupInfoRows) {
        if (row)
            platform::Object::Destroy(row->gameObject());
    }
    m_groupInfoRows.clear();
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    platform::Transform* parent =
        m_groupInfoRowParent.Get() != nullptr ? m_groupInfoRowParent.Get() : transform();
    for (const platform::UserGroup& group : session->Groups()) {
        platform::GameObject* copy = m_groupInfoRowTemplate != nullptr
                                         ? Prefabs::Instantiate(m_groupInfoRowTemplate, parent)
                                         : nullptr;
        GroupInfoRowTest* row = copy != nullptr ? copy->GetComponent<GroupInfoRowTest>() : nullptr;
        if (row == nullptr)
            continue;
        // The copy is switched on before Init, which writes to the label that Awake resolves.
        copy->SetActive(true);
        row->Init(group);
        m_groupInfoRows.emplace_back(row);
    }
    // Stores the session's count and not the number of rows made. If the template is missing no
    // row appears, and a count of rows would differ from the session's on each Update and rebuild
    // every frame.
    m_lastGroupCount = static_cast<int>(session->Groups().size());
}

// Leaves out rows destroyed since the last Rebuild. The pointers are not owning and go stale at
// the next one.
std::vector<GroupInfoRowTest*> GroupsTest::Rows() const {
    std::vector<GroupInfoRowTest*> rows;
    for (const platform::Ref<GroupInfoRowTest>& row : m_groupInfoRows) {
        if (row)
            rows.push_back(row.Get());
    }
    return rows;
}

void GroupsTest::CreateSquad() {
    if (NakamaSessionManager::IsReady())
        NakamaSessionManager::Instance()->CreateSquadGroup(m_squadSize,
                                                           m_secondsToRemoveGroupIfEmpty, nullptr);
}

void GroupsTest::JoinGroup() {
    if (!NakamaSessionManager::IsReady() || m_joinGroupInputField.Get() == nullptr)
        return;
    NakamaSessionManager::Instance()->JoinToGroup(m_joinGroupInputField.Get()->text(), nullptr);
}

}  // namespace game
