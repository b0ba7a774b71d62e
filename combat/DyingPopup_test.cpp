/*
 * Checks the popup of a downed player at two levels. Two tests feed UpdateTimeLeft by hand to a
 * popup that has only its bar, label and button, and one calls its give-up handler with no main
 * player chosen. The other downs a real survivor, so that the popup opens through the game UI and
 * the death sequence, and then moves the UTC clock to see the countdown follow. The main player
 * and the clock are shared state, so SetUp fixes both and TearDown lets go of them.
 */
#include "combat/DyingPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/DeathController.h"
#include "combat/DeathSequence.h"
#include "combat/ReviveActionSource.h"
#include "flow/GameController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SerializationExt.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;
using States = PlayerDamageTarget::PlayerDeathStates;

class DyingPopupTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Pins the clock one hour past REF_DATE, so the death time and the time left depend only
        // on what a test advances.
        platform::Clock::SetUtcNow(SerializationExt::REF_DATE.AddSeconds(3600));
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        GameObject* go = GameObject::Create("Dying");
        bar = GameObject::Create("Bar")->AddComponent<platform::Image>();
        bar->transform()->SetParent(go->transform(), false);
        label = GameObject::Create("Label")->AddComponent<platform::Text>();
        label->transform()->SetParent(go->transform(), false);
        button = GameObject::Create("DieNow")->AddComponent<VantorButton>();
        button->transform()->SetParent(go->transform(), false);
        popup = go->AddComponent<DyingPopup>();
        popup->SetParts(bar, label, button);
        go->SetActive(false);
    }
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }

    // The main local player's survivor, downed by a revivable death: the
    // dying step runs against the game UI that holds the popup.
    void DownTheMainPlayer() {
        GameController* game = GameObject::Create("Game")->AddComponent<GameController>();
        SurvivorPlayer* me = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
        GameObject* body = GameObject::Create("Body");
        auto* entity = body->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(11);
        auto* survivor = body->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(true);
        me->SetSurvivor(survivor);
        body->AddComponent<DeathController>();
        target = body->AddComponent<PlayerDamageTarget>();
        target->Initialize(100.0f);
        GameObject* reviveObject = GameObject::Create("Revive");
        reviveObject->transform()->SetParent(body->transform(), false);
        target->SetReviveContextualAction(reviveObject->AddComponent<ReviveActionSource>());
        reviveObject->SetActive(false);
        auto* ui = GameObject::Create("UI")->AddComponent<GameUI>();
        ui->SetDyingOverlay(popup);
        death = GameObject::Create("Death")->AddComponent<DeathSequence>();
        death->SetOwner(body);
        // Health is brought to zero before the sequence plays, and the death is stamped with the
        // pinned time, so the whole countdown still lies ahead when the popup opens.
        target->OverrideHealth(0.0f, false);
        auto param = std::make_shared<DeathSequenceParam>();
        param->SetCanBeRevived(true);
        param->SetDeathTime(platform::Clock::UtcNow());
        death->Play(1, param, nullptr);
    }

    platform::Image* bar = nullptr;
    platform::Text* label = nullptr;
    VantorButton* button = nullptr;
    DyingPopup* popup = nullptr;
    PlayerDamageTarget* target = nullptr;
    DeathSequence* death = nullptr;
};

TEST_F(DyingPopupTest, TheLabelCountsWholeSecondsRoundedUp) {
    struct Case {
        float timeNormalized;
        float totalTime;
        const char* label;
    };
    // The label is the ceiling of share times total: 0.501 of 60 s is 30.06 and shows 31, while an
    // exact 30 stays 30. With 10 s, 0.25 gives 2.5 and shows 3.
    const Case cases[] = {
        {1.0f, 60.0f, "60"}, {0.501f, 60.0f, "31"}, {0.5f, 60.0f, "30"},
        {0.01f, 60.0f, "1"}, {0.0f, 60.0f, "0"},    {0.25f, 10.0f, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeNormalized);
        popup->UpdateTimeLeft(c.timeNormalized, c.totalTime);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.timeNormalized);
    }
}

TEST_F(DyingPopupTest, AnUnchangedCountdownWritesNothing) {
    popup->UpdateTimeLeft(0.75f, 60.0f);
    // Marks left by someone else stay while the values do not change.
    label->SetText("mark");
    // The share flips between 0.75 and 0.7499, that is 45 s and 44.994 s, which both round up to
    // 45. The label has no reason to be written, so the mark survives until 0.7 gives 42.
    for (int i = 0; i < 100; ++i)
        popup->UpdateTimeLeft(0.75f - 0.0001f * static_cast<float>(i % 2), 60.0f);
    EXPECT_EQ(label->text(), "mark");
    popup->UpdateTimeLeft(0.7f, 60.0f);
    EXPECT_EQ(label->text(), "42");
}

TEST_F(DyingPopupTest, ADownedPlayerSeesTheCountdownAndGivesUpAtOnce) {
    DownTheMainPlayer();
    EXPECT_EQ(target->State(), States::Dying);
    Frames(110, 0.02f);  // the popup opens two seconds after the fall
    ASSERT_TRUE(popup->IsOpen());
    // The 110 frames took 2.2 s of frame time, yet the label reads 60 and the bar is full: the
    // countdown follows the UTC clock, which the frames do not move.
    EXPECT_EQ(label->text(), "60");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);

    // Half of the sixty seconds pass at once on the clock, and a single frame is enough for the
    // popup to pick up the new time.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(30));
    Frames(1);
    EXPECT_EQ(label->text(), "30");
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-3f);

    // The button reaches the main player's damage target; this fixture plays
    // the death sequence outside the actor's state switcher, so the target
    // finds no running death to end and says so.
    platform::LogCapture log;
    button->OnClickEvent.Invoke(button->gameObject());
    EXPECT_TRUE(log.Contains("[ERROR] Player: Body can't be revived because isn't dying"));
}

TEST_F(DyingPopupTest, GivingUpWithoutADyingSurvivorIsLoggedAndHarmless) {
    platform::LogCapture log;
    // SetUp left no main local player, so the handler has to log and return instead of reaching
    // for a survivor.
    popup->OnDieNowButton();
    EXPECT_TRUE(log.Contains("[ERROR] Can't give up: the main player has no survivor."));
}

}  // namespace
}  // namespace game
