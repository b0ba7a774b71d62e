// The per-player record of the party screens: its three sources attach to
// one player only.
#include "player/PlayerDataAggregation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {
namespace {

using platform::GameObject;

// The helpers build each kind of source for a chosen id, so a test can attach matching or
// conflicting ones.
class PlayerDataAggregationTest : public platform::testkit::EngineTest {
protected:
    // SetupPlayer takes the name before the id, the reverse of this helper's order. The log
    // capture lasts only for the setup.
    SurvivorPlayer* Player(const char* id, const char* name) {
        platform::LogCapture quiet;
        auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(false, 1, name, id, 1, 0.0f, Teams::None);
        return player;
    }
    static PartyMember Member(const std::string& id, const std::string& name) {
        platform::ApiUser user;
        user.id = id;
        user.displayName = name;
        user.online = true;
        return PartyMember(std::move(user), GroupUserStates::Member);
    }
    // Holds u-0 and u-1 but not u-2, the id used for the conflicting player. Each call builds an
    // equal party, so colours from separate calls can be compared.
    static Party Squad() {
        platform::ApiGroup group;
        group.id = "squad-1";
        platform::GroupUser first;
        first.user.id = "u-0";
        platform::GroupUser second;
        second.user.id = "u-1";
        return Party(group, {first, second});
    }
    static OnlinePlayerStatusData Status(const char* id) {
        OnlinePlayerStatusData status;
        status.m_playerId = id;
        status.m_gamePlace = PlayerGamePlaces::City;
        return status;
    }
};

// The status comes first and fixes the id as u-1 without giving a name. The member then brings the
// name "Bo", and the player record, attached last, replaces it with "Bo in the match".
TEST_F(PlayerDataAggregationTest, EachSourceAttachesToTheSamePlayerAndAnotherIdIsRefused) {
    PlayerDataAggregation record;
    EXPECT_FALSE(record.IsPartyMember());
    record.SetOnlineStatus(Status("u-1"));
    EXPECT_EQ(record.PlayerId(), "u-1");
    record.SetPartyMember(Member("u-1", "Bo"), Squad());
    EXPECT_TRUE(record.IsPartyMember());
    EXPECT_EQ(record.PlayerName(), "Bo");
    ASSERT_TRUE(record.PlayerColor().has_value());
    EXPECT_EQ(*record.PlayerColor(), Squad().GetColor("u-1"))
        << "the party's colour for the member";
    SurvivorPlayer* same = Player("u-1", "Bo in the match");
    record.SetSurvivorPlayer(same);
    EXPECT_EQ(record.SurvivorPlayer(), same);
    EXPECT_EQ(record.PlayerName(), "Bo in the match");

    struct Case {
        const char* what;
        std::function<void(PlayerDataAggregation&)> attach;
    };
    SurvivorPlayer* other = Player("u-2", "Cy");
    const PartyMember otherMember = Member("u-2", "Cy");
    const Party squad = Squad();
    const OnlinePlayerStatusData otherStatus = Status("u-2");
    // Every row tries to bring in u-2 by a different setter, and all of them end in the same check
    // in SetPlayerId.
    const Case cases[] = {
        {"a status", [&](PlayerDataAggregation& r) { r.SetOnlineStatus(otherStatus); }},
        {"a member", [&](PlayerDataAggregation& r) { r.SetPartyMember(otherMember, squad); }},
        {"a player record", [&](PlayerDataAggregation& r) { r.SetSurvivorPlayer(other); }},
        {"an id", [](PlayerDataAggregation& r) { r.SetPlayerId("u-2"); }},
    };
    // One record serves all rows, since a refused id leaves u-1 in place for the next attempt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the expected error must come from this attempt and not
        // from an earlier one.
        platform::LogCapture log;
        c.attach(record);
        EXPECT_EQ(record.PlayerId(), "u-1");
        EXPECT_TRUE(log.Contains(
            platform::LogType::Error,
            "[ERROR] You are assigning the wrong player, New id: u-2 != Current Id: u-1"));
    }
}

// Follows the answer through its stages: no record, a record without a survivor, one with a
// survivor, and a destroyed record.
TEST_F(PlayerDataAggregationTest, AGamePlayerIsARecordWhoseSurvivorIsInTheScene) {
    PlayerDataAggregation record;
    EXPECT_FALSE(record.IsGamePlayer());
    SurvivorPlayer* player = Player("u-1", "Bo");
    record.SetSurvivorPlayer(player);
    EXPECT_FALSE(record.IsGamePlayer()) << "no survivor spawned";
    auto* survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
    player->SetSurvivor(survivor);
    EXPECT_TRUE(record.IsGamePlayer());
    GameObject::Destroy(player->gameObject());
    // Destroy takes effect at the end of a frame, so one frame must pass before the reference
    // reads null. The survivor sits on its own object and is not destroyed, which shows that
    // losing the record alone is enough.
    Frames(1);
    EXPECT_EQ(record.SurvivorPlayer(), nullptr);
    EXPECT_FALSE(record.IsGamePlayer());
}

}  // namespace
}  // namespace game
