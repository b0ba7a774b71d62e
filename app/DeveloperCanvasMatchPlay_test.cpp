// The multiplayer developer canvas in the shipped game on survivor-devserver:
// a tester opens it with a fourth finger in a mission level, and entering the
// level's realtime match hides it; opened again in the match, it stays.
#include <gtest/gtest.h>

#include "app/MatchPlayKit.h"
#include "app/PlayDriver.h"
#include "devtools/debug/MultiplayerUtilsPrefab.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "realtime/RTState.h"

namespace game {
namespace {

namespace p = play;

class DeveloperCanvasMatchPlayTest : public matchplay::MatchPlayTest {
protected:
    // Four fingers at the screen's top edge, then lifted: one toggle on a
    // phone.
    static void FourFingers() {
        for (int finger = 0; finger < 4; ++finger)
            platform::Input::SetTouch(finger, {600.0f + 40.0f * static_cast<float>(finger), 5.0f});
        p::Step(2);
        for (int finger = 0; finger < 4; ++finger)
            platform::Input::ReleaseTouch(finger);
        p::Step(2);
    }
};

TEST_F(DeveloperCanvasMatchPlayTest, EnteringTheLevelsMatchHidesTheOpenedCanvas) {
    SignInAndStartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(platform::GameObject::Find("Multiplayer Utils"), nullptr)
        << "the gameplay root holds the toggle";

    // The shipped levels author no developer canvas: the level gets one
    // under the name the toggle looks for.
    platform::GameObject* canvas =
        platform::GameObject::Create(MultiplayerUtilsPrefab::CANVAS_NAME);
    FourFingers();
    ASSERT_FALSE(canvas->activeSelf()) << "the first press finds the canvas and switches it";
    FourFingers();
    ASSERT_TRUE(canvas->activeSelf());
    Settle(0.5);
    EXPECT_TRUE(canvas->activeSelf()) << "it stays open while nothing loads";

    CreateMatchInitBootstrap* creation = CreateMatchInitBootstrap::CreatePrivateMatch();
    ASSERT_NE(creation, nullptr) << "the gameplay root holds the match creation";
    ASSERT_TRUE(Pump([&] { return !creation->IsRunning(); }));
    ASSERT_FALSE(creation->InitErrors().HasErrors()) << creation->InitErrors().ToString();
    ASSERT_EQ(Session()->GetRTState(), RTState::InMatch);
    EXPECT_FALSE(canvas->activeSelf()) << "entering the match hides it";

    FourFingers();
    EXPECT_TRUE(canvas->activeSelf()) << "a tester opens it again in the match";
    Settle(1.0);
    EXPECT_TRUE(canvas->activeSelf()) << "and it stays open while the match goes on";
    EXPECT_EQ(Session()->GetRTState(), RTState::InMatch);
}

}  // namespace
}  // namespace game
