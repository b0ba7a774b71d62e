// The squad screens played headless on the shipped game, offline, in the
// City: the HUD menu's squad entry opens the squad window, which follows the
// party the party system holds (set here as the party build sets it) and the
// statuses its members publish; the HUD's squad list shows the other players
// and, on the world map, a mission's marker names the member who plays it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "camera_hud/PlayerLocationUI.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartyMemberInfo.h"
#include "online/PartyMembersUI.h"
#include "online/PartyMembersWorldMapMissionUI.h"
#include "online/PartySystem.h"
#include "online/PartySystemWindow.h"
#include "online/PartySystemWindowMemberInfoRow.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/WorldMapMarker.h"

namespace game {
namespace {

namespace p = play;

// One string serves as both username and display name, so a label reads the same whichever of the
// two it uses. The tests pass state 0 for the squad's creator and 2 for everybody else.
platform::GroupUser SquadMember(const std::string& id, const std::string& name, bool online,
                                int state) {
    platform::GroupUser member;
    member.user.id = id;
    member.user.username = name;
    member.user.displayName = name;
    member.user.online = online;
    member.state = state;
    return member;
}

// A status as a member's device publishes it, arriving with its presence.
void ReceiveStatus(const std::string& playerId, int level, PlayerGamePlaces place,
                   const std::string& missionId, const std::string& matchId = {}) {
    // The status goes through GetStatusString() into a presence and the controller reads it back,
    // so each call exercises both the writing and the reading of the published text. The
    // controller's instance has to exist already; ArriveInCity() checks that.
    OnlinePlayerStatusData status;
    status.m_playerId = playerId;
    status.m_playerLevel = level;
    status.m_gamePlace = place;
    status.m_currentMissionId = missionId;
    status.m_matchId = matchId;
    platform::UserPresence presence;
    presence.userId = playerId;
    // The presence carries the id where a name could stand. A row that reads "Bob" and not "bob"
    // therefore took its name from the squad's member list, not from the presence.
    presence.username = playerId;
    presence.status = OnlinePlayerStatusController::GetStatusString(status);
    OnlinePlayerStatusController::Instance()->SavePlayerStatusFromUserPresence(presence, false);
}

// Common ground of the squad tests. A test calls ArriveInCity() first, because the other helpers
// use the party system, the HUD and the player that it brings up, and then drives the squad with
// SetParty() and ReceiveStatus().
class SquadPlayTest : public p::ShippedGameTest {
protected:
    // Offline in the City, settled, with a status controller.
    void ArriveInCity() {
        p::StartInCity();
        // A fatal assertion only returns from the function it stands in, so each helper that can
        // fail is followed by this check; without it the test would run on with a scene that never
        // came up.
        ASSERT_FALSE(HasFatalFailure());
        p::Step(20);
        ASSERT_NE(PartySystem::Instance(), nullptr) << "the gameplay root holds the party system";
        ASSERT_NE(OnlinePlayerStatusController::Instance(), nullptr)
            << "the gameplay root holds the status controller";
        // Both stay empty until here, and MakeSquad() builds the group's name, its creator and its
        // first member from them.
        me = p::Player()->PlayerId();
        myName = p::Player()->PlayerName();
    }

    // The squad the party build would make: this player created it.
    Party MakeSquad(const std::vector<platform::GroupUser>& others, int maxCount) const {
        // The local player is put in front of `others`, so the window's row 0 is expected to be
        // his and others[0] is expected in row 1. The member count is others.size() + 1: two
        // others with maxCount 4 make a squad of three out of four.
        platform::ApiGroup group;
        group.id = "squad-group-1";
        group.name = me + "_squad";
        group.creatorId = me;
        group.maxCount = maxCount;
        std::vector<platform::GroupUser> members = {SquadMember(me, myName, true, 0)};
        members.insert(members.end(), others.begin(), others.end());
        return Party(group, members);
    }
    // The party system takes `party` (none ends it) and says so.
    static void SetParty(std::optional<Party> party) {
        // The party is stored before the event goes out, so a listener that asks the party system
        // instead of using the event's argument already finds the new squad.
        PartySystem::Instance()->SetActiveParty(party);
        // The pointer is taken from what the party system now holds, not from the parameter, and
        // is null when the squad has ended.
        const Party* active = PartySystem::Instance()->ActiveParty()
                                  ? &*PartySystem::Instance()->ActiveParty()
                                  : nullptr;
        // The second argument is true for any squad set here, also when it replaces an earlier one
        // with the same group id, and false when the squad ends.
        PartySystem::PartyChanged.Invoke(active, active != nullptr);
        PartyMembersUI::SetDirty();
    }

    // Gives null while the window is not open, which is what OpenSquadWindow() polls for.
    static PartySystemWindow* SquadWindow() {
        return p::OpenWindow<PartySystemWindow>(WindowTypes::PartySystemWindow);
    }
    // An object counts as shown only if it and all its parents are active. Null counts as not
    // shown, so a check that something is hidden also passes when the object is missing; a null
    // check has to come first where that difference matters.
    static bool Shown(const platform::GameObject* go) {
        return go != nullptr && go->activeInHierarchy();
    }
    // Looks at the game object alone, not at the component's own enabled flag. What hides by
    // disabling its canvas has to be asked through the canvas.
    static bool Shown(const platform::Component* c) {
        return c != nullptr && Shown(c->gameObject());
    }
    // The squad window opened by the HUD menu's squad entry.
    void OpenSquadWindow() {
        // Goes the player's way, through the menu, so the entry itself is tested too. The window
        // may take a while to come, hence the wait of up to 100 steps.
        p::OpenHudMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(p::Tap("Menu/Background/Squad")) << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([] { return SquadWindow() != nullptr; }, 100))
            << "the squad window opens; " << p::DescribeScreen();
    }
    // What a row's location label reads.
    static std::string LocationText(const PartySystemWindowMemberInfoRow* row) {
        platform::Transform* text = row->LocationUI()->transform()->Find("Text");
        return text != nullptr ? text->GetComponent<platform::Text>()->text() : "(no label)";
    }
    // A toast shows `text`.
    static bool ToastShows(const std::string& text) {
        // Searches every root object, so it does not depend on where toasts are placed in the
        // hierarchy. The text must match exactly, and a toast that is inactive does not count even
        // if it still holds the text.
        for (platform::GameObject* root : p::AllRoots())
            for (const MessageTemplateUI* toast :
                 root->GetComponentsInChildren<MessageTemplateUI>())
                if (Shown(toast) && toast->Text() != nullptr && toast->Text()->text() == text)
                    return true;
        return false;
    }

    std::string me;
    std::string myName;
};

// One window stays open through the whole test while the squad under it changes. The state and row
// pointers are taken once and used to the end, so the test relies on the window refilling its rows
// and not building new ones.
TEST_F(SquadPlayTest, TheSquadWindowFollowsThePartyAndShowsEachMembersPlaceAndLevel) {
    // Capturing starts before the arrival, so an error logged while the scene comes up also fails
    // the check at the end.
    platform::LogCapture log(false);
    ArriveInCity();
    ASSERT_FALSE(HasFatalFailure());
    OpenSquadWindow();
    ASSERT_FALSE(HasFatalFailure());
    PartySystemWindow* window = SquadWindow();
    PartySystemWindowJoinCreateState* joinCreate = window->JoinCreateState();
    PartySystemWindowInPartyState* inParty = window->InPartyState();
    ASSERT_TRUE(joinCreate != nullptr && inParty != nullptr);
    // Runs inside the StepUntil() conditions, at every poll, so an overlap that lasts a single
    // step during the change is caught and not only a wrong end state.
    auto neverBoth = [&] {
        EXPECT_FALSE(Shown(joinCreate->Parent()) && Shown(inParty->Parent()))
            << "the two states at once; " << p::DescribeScreen();
    };

    // Without a squad: create, or join by an id typed in the field.
    EXPECT_TRUE(Shown(joinCreate->Parent()));
    EXPECT_FALSE(Shown(inParty->Parent()));
    platform::InputField* field = joinCreate->SquadIdInputField();
    ASSERT_NE(field, nullptr);
    // Here a press on the disabled button must have no effect, unlike the travel buttons further
    // down, which take one in their disabled look.
    EXPECT_FALSE(p::Tap(joinCreate->JoinSquadButton())) << "no id, no join";
    field->SetText("s");
    EXPECT_TRUE(joinCreate->JoinSquadButton()->interactable()) << "any typed character";
    field->SetText("");
    EXPECT_FALSE(joinCreate->JoinSquadButton()->interactable());

    // A party change while the player types empties the field.
    field->SetText("half-typed");
    // Nothing really changes, as there was no squad before either; the event alone has to empty
    // the field and disable the button again.
    PartySystem::PartyChanged.Invoke(nullptr, false);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(joinCreate->JoinSquadButton()->interactable());

    // Bob and Cara join (Cara's device went offline), Bob plays Mission1 in
    // a match; the window turns to the squad.
    ReceiveStatus("bob", 12, PlayerGamePlaces::InWorldMapMission, "Mission1", "match-b");
    SetParty(
        MakeSquad({SquadMember("bob", "Bob", true, 2), SquadMember("cara", "Cara", false, 2)}, 4));
    ASSERT_TRUE(p::StepUntil(
        [&] {
            neverBoth();
            return Shown(inParty->Parent());
        },
        20))
        << p::DescribeScreen();
    EXPECT_FALSE(Shown(joinCreate->Parent()));
    EXPECT_EQ(inParty->SquadIdInputField()->text(), "squad-group-1");
    EXPECT_EQ(inParty->LeaderName()->text(), myName);
    // Three members, the player, Bob and Cara, against the maximum of 4 given to MakeSquad().
    EXPECT_EQ(inParty->PlayersQuantity()->text(), "3/4");
    ASSERT_GE(inParty->RowCount(), 4) << "the shipped window has a row per squad place";

    // The rows keep the order of the member list: the local player, then the others as they were
    // passed.
    PartySystemWindowMemberInfoRow* mine = inParty->Row(0);
    PartySystemWindowMemberInfoRow* bob = inParty->Row(1);
    PartySystemWindowMemberInfoRow* cara = inParty->Row(2);
    EXPECT_TRUE(mine->UsedBy(me));
    EXPECT_TRUE(Shown(mine->SquadLeaderImage()));
    EXPECT_TRUE(Shown(mine->SquadLeaderText())) << "the creator reads that he leads";
    EXPECT_FALSE(Shown(mine->PlayerColor()));
    EXPECT_FALSE(Shown(mine->TravelButton())) << "no travel to oneself";

    const MissionConfig* mission1 = nullptr;
    // The expected text comes from the mission's own configuration and the localization, so a
    // renamed or translated mission does not break the test.
    ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", mission1));
    const std::string missionName = VantorLocalization::Get(mission1->m_sceneInfo.LevelNameKey());
    EXPECT_TRUE(bob->UsedBy("bob"));
    EXPECT_EQ(bob->PlayerName()->text(), "Bob");
    EXPECT_EQ(bob->PlayerLevel()->text(), "12");
    ASSERT_NE(bob->LocationUI(), nullptr);
    EXPECT_TRUE(Shown(bob->LocationUI()));
    EXPECT_EQ(LocationText(bob), missionName);
    EXPECT_FALSE(Shown(bob->SquadLeaderImage()));
    EXPECT_FALSE(Shown(bob->SquadLeaderText()));
    EXPECT_TRUE(Shown(bob->PlayerColor()));
    // Compared with the colour the party itself assigns to the id, so no colour value is fixed
    // here.
    EXPECT_EQ(bob->PlayerColor()->color(), PartySystem::Instance()->ActiveParty()->GetColor("bob"));
    EXPECT_TRUE(Shown(bob->ConnectedImage()));
    EXPECT_FALSE(Shown(bob->OfflineLabel()));
    EXPECT_TRUE(Shown(bob->TravelButton()));

    EXPECT_TRUE(cara->UsedBy("cara"));
    EXPECT_TRUE(Shown(cara->OfflineLabel()));
    EXPECT_FALSE(Shown(cara->LocationUI()));
    EXPECT_FALSE(Shown(cara->ConnectedImage()));
    // No status of Cara's has been received in this test, so there is no level to show and the row
    // has a dash in its place.
    EXPECT_EQ(cara->PlayerLevel()->text(), "-");
    // Three members leave the fourth row without a user, and such a row is hidden, not shown
    // blank.
    EXPECT_FALSE(Shown(inParty->Row(3)));

    // Bob goes home: his row follows his status.
    ReceiveStatus("bob", 13, PlayerGamePlaces::City, "");
    p::Step(2);
    EXPECT_EQ(bob->PlayerLevel()->text(), "13");
    EXPECT_EQ(LocationText(bob), "City") << "the location labels' texts are shipped";

    // Travel that cannot be is refused with the toast that says why, and
    // the window stays.
    struct Refusal {
        // One attempt to travel that has to fail. `what` only labels the failure messages, and
        // `toast` is a localization key, not the text on the screen.
        const char* what;
        PartySystemWindowMemberInfoRow* row;
        PlayerGamePlaces place;
        const char* missionId;
        std::string_view toast;
    };
    // Cara's case gives her a place on the world map on purpose: the member list has her offline,
    // and that has to win over the place in her status. Bob's row serves the other two cases, with
    // only his place and mission changed between them.
    const Refusal refusals[] = {
        {"offline", cara, PlayerGamePlaces::WorldMap, "",
         PartySystemWindowMemberInfoRow::PLAYER_OFFLINE_ERROR},
        {"in the city", bob, PlayerGamePlaces::City, "",
         PartySystemWindowMemberInfoRow::CANT_TRAVEL_TO_PLAYER_ERROR},
        {"in a mission not reached yet", bob, PlayerGamePlaces::InWorldMapMission, "Mission6",
         PartySystemWindowMemberInfoRow::TRAVEL_DESTINATION_LOCKED_ERROR},
    };
    for (const Refusal& refusal : refusals) {
        // Each case carries the same level and match id, so neither can be what sets one refusal
        // apart from another.
        ReceiveStatus(refusal.row->PlayerId(), 13, refusal.place, refusal.missionId, "match-b");
        p::Step(1);
        ASSERT_TRUE(p::Tap(refusal.row->TravelButton()))
            << refusal.what << ": the disabled look still takes a press";
        EXPECT_TRUE(ToastShows(VantorLocalization::Get(refusal.toast)))
            << refusal.what << "; " << p::DescribeScreen();
        // The same window object must still be there; one closed and opened again would not pass.
        EXPECT_EQ(SquadWindow(), window) << refusal.what;
        p::Step(200);
    }

    // More members than rows: the rows show the first ones.
    std::vector<platform::GroupUser> crowd;
    // Makes as many others as there are rows, so with the local player the squad has one member
    // too many. With four rows that is five members, and the maximum of six keeps the squad from
    // being full.
    for (int i = 0; i < inParty->RowCount(); ++i)
        crowd.push_back(
            SquadMember("member-" + std::to_string(i), "M" + std::to_string(i), true, 2));
    SetParty(MakeSquad(crowd, inParty->RowCount() + 2));
    p::Step(2);
    for (int i = 0; i < inParty->RowCount(); ++i)
        EXPECT_TRUE(Shown(inParty->Row(i))) << i;
    // Row 0 is the local player's, so row n shows others[n - 1]: with four rows the last one, row
    // 3, has to show "member-2", and "member-3" has none.
    EXPECT_TRUE(inParty->Row(inParty->RowCount() - 1)
                    ->UsedBy("member-" + std::to_string(inParty->RowCount() - 2)));

    // A full squad reads so.
    SetParty(MakeSquad({SquadMember("bob", "Bob", true, 2)}, 2));
    p::Step(2);
    EXPECT_EQ(inParty->PlayersQuantity()->text(),
              VantorLocalization::Get(PartySystemWindowInPartyState::SQUAD_FULL_KEY));
    EXPECT_FALSE(Shown(cara)) << "a member gone leaves no row";

    // The squad ends: back to join or create, with an empty id field.
    SetParty(std::nullopt);
    // The way back is watched like the way in, with neverBoth() at each poll.
    ASSERT_TRUE(p::StepUntil(
        [&] {
            neverBoth();
            return Shown(joinCreate->Parent());
        },
        20));
    EXPECT_FALSE(Shown(inParty->Parent()));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(joinCreate->JoinSquadButton()->interactable());
    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "no error is logged:" << errors;
}

// Whether the list shows is read from its canvas's enabled flag, since Shown() tells only whether
// the game object is active. The slots below it are separate objects and are asked with Shown().
TEST_F(SquadPlayTest, TheHudListShowsOnlineMembersWhereTheyAreAndHidesWithNobodyThere) {
    platform::LogCapture log(false);
    ArriveInCity();
    ASSERT_FALSE(HasFatalFailure());
    platform::Transform* listObject = p::Hud()->transform()->Find("Party Members");
    auto* list = listObject != nullptr ? listObject->GetComponent<PartyMembersUI>() : nullptr;
    ASSERT_NE(list, nullptr) << "the shipped HUD holds the squad list";
    // Two slots are the least the test needs: one for Bob and one that has to stay hidden.
    ASSERT_GE(list->SlotCount(), 2);
    auto* canvas = list->GetComponent<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    p::Step(2);
    EXPECT_FALSE(canvas->enabled()) << "nobody else is there";

    ReceiveStatus("bob", 12, PlayerGamePlaces::WorldMap, "");
    SetParty(
        MakeSquad({SquadMember("bob", "Bob", true, 2), SquadMember("cara", "Cara", false, 2)}, 4));
    p::Step(2);
    EXPECT_TRUE(canvas->enabled());
    // The squad has three members, but the local player is left out as oneself and Cara as
    // offline.
    ASSERT_EQ(list->Players().size(), 1u) << "only Bob: the offline member and oneself are not";
    PartyMemberInfo* bob = list->Slot(0);
    EXPECT_TRUE(Shown(bob));
    EXPECT_EQ(bob->PlayerNameText()->text(), "Bob");
    // Bob is on the world map without a match, so the widget has to open its outside-match state
    // and keep the alive state, with its health bar, closed.
    EXPECT_TRUE(bob->OutsideMatchState().IsOpen());
    EXPECT_FALSE(bob->AliveState().IsOpen());
    EXPECT_FALSE(Shown(bob->PlayerPartyColor())) << "outside a match the band carries the colour";
    platform::Image* band = bob->OutsideMatchState().m_colorProlongation.Get();
    EXPECT_TRUE(Shown(band));
    EXPECT_EQ(band->color(), PartySystem::Instance()->ActiveParty()->GetColor("bob"));
    EXPECT_FALSE(Shown(list->Slot(1)));

    // A tap on Bob's widget opens the squad window.
    ASSERT_TRUE(p::Tap(bob->MemberInfoButton())) << p::DescribeScreen();
    PartySystemWindow* window = SquadWindow();
    ASSERT_NE(window, nullptr) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(window->CloseButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([&] { return Shown(list); }, 50)) << p::DescribeScreen();

    // Bob's status is still on the world map and has not been touched, so what takes him off the
    // list is the end of the squad.
    SetParty(std::nullopt);
    p::Step(2);
    EXPECT_FALSE(canvas->enabled()) << "the list hides again";
    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "no error is logged:" << errors;
}

// The squad and its statuses are set up in the City, before the world map is entered, so the
// marker has to work out its names from the state it finds and cannot wait for an event.
TEST_F(SquadPlayTest, AMissionsMarkerOnTheWorldMapNamesTheMemberWhoPlaysItAndCountsSeveral) {
    platform::LogCapture log(false);
    ArriveInCity();
    ASSERT_FALSE(HasFatalFailure());
    ReceiveStatus("bob", 12, PlayerGamePlaces::InWorldMapMission, "Mission1", "match-b");
    // Cara is online but elsewhere, so a marker that counted online members and not those in its
    // mission would fail the one-player checks.
    ReceiveStatus("cara", 4, PlayerGamePlaces::City, "");
    SetParty(
        MakeSquad({SquadMember("bob", "Bob", true, 2), SquadMember("cara", "Cara", true, 2)}, 4));
    p::Step(50);
    p::WalkOutToTheWorldMap("City");
    ASSERT_FALSE(HasFatalFailure());
    // The markers belong to the world map, so they are looked up only after the walk out, and
    // waited for.
    ASSERT_TRUE(p::StepUntil([] { return p::FindShown("Mission1 Marker") != nullptr; }, 100))
        << p::DescribeScreen();
    auto* marker = p::FindShown("Mission1 Marker")->GetComponent<WorldMapMissionMarker>();
    ASSERT_NE(marker, nullptr);
    PartyMembersWorldMapMissionUI* members = marker->PartyMembersUI();
    ASSERT_NE(members, nullptr) << "the shipped marker holds the squad's widget";
    EXPECT_EQ(members->Mission(), marker->Mission());
    EXPECT_TRUE(Shown(members->VisualParent()));
    EXPECT_TRUE(Shown(members->OnePlayerState()));
    EXPECT_FALSE(Shown(members->MorePlayersState()));
    EXPECT_EQ(members->PlayerName()->text(), "Bob");
    EXPECT_EQ(members->PlayerColor()->color(),
              PartySystem::Instance()->ActiveParty()->GetColor("bob"));

    // Cara travels to the same mission: the marker counts them.
    ReceiveStatus("cara", 4, PlayerGamePlaces::InWorldMapMission, "Mission1", "match-b");
    EXPECT_TRUE(Shown(members->MorePlayersState()));
    EXPECT_FALSE(Shown(members->OnePlayerState()));
    // The label counts everyone in the mission, Bob included: two members read "+2", not "+1".
    EXPECT_EQ(members->PlayersQuantityLabel()->text(), "+2");

    // A marker of a mission nobody plays stays empty; no squad, no names.
    auto* mission2 = p::FindShown("Mission2 Marker");
    // Runs only when a Mission2 marker is on show; its absence is not a failure.
    if (mission2 != nullptr) {
        auto* other = mission2->GetComponent<WorldMapMissionMarker>()->PartyMembersUI();
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(Shown(other->VisualParent()));
    }
    // Here too the check follows at once: the widget has to hide while the party event is being
    // handled, although both statuses still name the mission.
    SetParty(std::nullopt);
    EXPECT_FALSE(Shown(members->VisualParent()));
    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "no error is logged:" << errors;
}

// No squad is set in this test, so the list has to show a player merely because she is in the same
// match. Her widget is then taken through its states by changing her survivor directly.
TEST_F(SquadPlayTest, AnotherPlayersWidgetFollowsItsSurvivorFromAliveToDyingToDead) {
    platform::LogCapture log(false);
    ArriveInCity();
    ASSERT_FALSE(HasFatalFailure());
    platform::Transform* listObject = p::Hud()->transform()->Find("Party Members");
    auto* list = listObject != nullptr ? listObject->GetComponent<PartyMembersUI>() : nullptr;
    ASSERT_NE(list, nullptr);

    // Rita's survivor comes into the scene as a match brings a remote one;
    // she is not of the squad.
    bool created = false;
    // Two flags, so that a creation that never answers (the wait runs out) can be told from one
    // that answers with a failure.
    bool success = false;
    // The answer comes through the callback, possibly many steps later, which is why the test
    // waits on `created` before it looks for the player.
    PlayerInitBootstrap::CreatePlayer("rita", "Rita", 3, nullptr, false,
                                      [&](bool ok, InitBootstrap*) {
                                          created = true;
                                          success = ok;
                                      });
    ASSERT_TRUE(p::StepUntil([&] { return created; }, 600)) << p::DescribeScreen();
    ASSERT_TRUE(success);
    SurvivorPlayer* rita = nullptr;
    ASSERT_TRUE(GameController::Instance()->GetPlayerById("rita", rita));
    ASSERT_NE(rita->GetSurvivor(), nullptr);
    // Had the lookup given this device's own body, the health changes below would act on the wrong
    // survivor.
    ASSERT_NE(rita->GetSurvivor(), p::Body()) << "her own survivor, not this device's";
    auto* health = rita->GetSurvivor()->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(health, nullptr);
    p::Step(2);

    ASSERT_EQ(list->Players().size(), 1u);
    PartyMemberInfo* widget = list->Slot(0);
    ASSERT_TRUE(Shown(widget)) << p::DescribeScreen();
    EXPECT_TRUE(widget->AliveState().IsOpen());
    EXPECT_EQ(widget->PlayerNameText()->text(), "Rita");
    EXPECT_FALSE(Shown(widget->PlayerPartyColor())) << "not of the squad: no colour";
    platform::Slider* bar = widget->AliveState().m_healthBar.Get();
    ASSERT_NE(bar, nullptr);
    // A quarter of her own maximum, so the bar, which runs from 0 to 1, has to stand at 0.25
    // whatever that maximum is.
    health->OverrideHealth(health->GetMaxHealth() * 0.25f, true);
    p::Step(1);
    EXPECT_NEAR(bar->value(), 0.25f, 0.01f) << "the bar follows her health every frame";

    // She goes down, then dies.
    struct Case {
        // One death state with what the widget must show for it. Exactly one of `alive`, `dying`
        // and `dead` is true in each case.
        PlayerDamageTarget::PlayerDeathStates state;
        bool alive, dying, dead, nameShown;
    };
    // The last case goes from dead back to alive, which shows that the widget can leave the dead
    // state again. The usual name label is hidden only when she is dead, because that state has a
    // name label of its own.
    const Case cases[] = {
        {PlayerDamageTarget::PlayerDeathStates::Dying, false, true, false, true},
        {PlayerDamageTarget::PlayerDeathStates::FinalDeath, false, false, true, false},
        {PlayerDamageTarget::PlayerDeathStates::Alive, true, false, false, true},
    };
    for (const Case& c : cases) {
        health->SetState(c.state);
        // The list is marked as out of date by hand after each state change, and the following
        // step gives it the chance to refresh before the checks.
        PartyMembersUI::SetDirty();
        p::Step(1);
        const int state = static_cast<int>(c.state);
        EXPECT_EQ(widget->AliveState().IsOpen(), c.alive) << state;
        EXPECT_EQ(widget->DyingState().IsOpen(), c.dying) << state;
        EXPECT_EQ(widget->DeadState().IsOpen(), c.dead) << state;
        EXPECT_EQ(Shown(widget->PlayerNameText()), c.nameShown) << state;
        EXPECT_FALSE(widget->OutsideMatchState().IsOpen()) << state;
    }
    // The loop ended with her alive, so she is set dead once more to read the name in that state's
    // own label.
    health->SetState(PlayerDamageTarget::PlayerDeathStates::FinalDeath);
    PartyMembersUI::SetDirty();
    p::Step(1);
    EXPECT_EQ(widget->DeadState().m_playerNameDeadStyle.Get()->text(), "Rita");
    health->SetState(PlayerDamageTarget::PlayerDeathStates::Dying);
    PartyMembersUI::SetDirty();
    p::Step(1);
    // Both sides are read after the same step, so the comparison holds although the time left may
    // be running down.
    EXPECT_FLOAT_EQ(widget->DyingState().m_timeToDie.Get()->value(),
                    health->DyingTimeLeftNormalized());

    // She leaves the match: nobody is left to list.
    GameController::Instance()->UnregisterPlayer("rita");
    p::Step(2);
    EXPECT_FALSE(list->GetComponent<platform::Canvas>()->enabled());
    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "no error is logged:" << errors;
}

}  // namespace
}  // namespace game
