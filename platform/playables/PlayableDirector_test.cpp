#include "platform/playables/PlayableDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// A cinematic of 2 s: markers on two tracks, one at the start, two at the
// same time on different tracks and one at the very end.
class PlayableDirectorTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_asset.SetDuration(2.0);
        TrackAsset& body = m_asset.AddTrack("Body", TrackType::Animation);
        body.AddMarker(0.5, "b-half");
        body.AddMarker(0.0, "b-start");
        TrackAsset& signals = m_asset.AddTrack("Signals", TrackType::Signal);
        signals.AddMarker(2.0, "s-end");
        signals.AddMarker(0.5, "s-half");
        m_asset.AddTrack("Camera", TrackType::VirtualCamera).AddMarker(1.2, "c-cut");

        m_director = GameObject::Create("Cinematic")->AddComponent<PlayableDirector>();
        m_director->SetPlayableAsset(&m_asset);
        m_markers = m_director->markerReached().Connect(
            [this](PlayableDirector&, const TrackAsset&, const TimelineMarker& marker) {
                m_heard.push_back(marker.name);
            });
        m_stop = m_director->stopped().Connect([this](PlayableDirector&) { ++m_stops; });
    }
    void TearDown() override {
        m_markers = {};
        m_stop = {};
        EngineTest::TearDown();
        AssetDatabase::Reset();
    }

    TimelineAsset m_asset;
    PlayableDirector* m_director = nullptr;
    std::vector<std::string> m_heard;
    int m_stops = 0;
    ScopedConnection m_markers;
    ScopedConnection m_stop;
};

TEST_F(PlayableDirectorTest, PlayingAnnouncesEachMarkerOnceInTimeOrderAndStopsAtTheEnd) {
    EXPECT_DOUBLE_EQ(m_director->duration(), 2.0) << "the cinematic's length";
    m_director->Play();
    std::vector<size_t> heardByFrame;
    for (int frame = 0; frame < 60 && m_director->isPlaying(); ++frame) {
        Frames(1, 0.1f);
        heardByFrame.push_back(m_heard.size());
    }
    const std::vector<std::string> expected = {"b-start", "b-half", "s-half", "c-cut", "s-end"};
    EXPECT_EQ(m_heard, expected);
    ASSERT_GE(heardByFrame.size(), 5u);
    EXPECT_EQ(heardByFrame[0], 1u) << "the start marker is heard in the first frame";
    EXPECT_EQ(heardByFrame[4], 3u) << "both half-way markers by 0.5 s";
    EXPECT_FALSE(m_director->isPlaying());
    EXPECT_DOUBLE_EQ(m_director->time(), 0.0) << "the end rewinds";
    EXPECT_EQ(m_stops, 1);

    // A second play is a new pass: every marker again.
    m_heard.clear();
    m_director->Play();
    Frames(30, 0.1f);
    EXPECT_EQ(m_heard, expected);
    EXPECT_EQ(m_stops, 2);
}

TEST_F(PlayableDirectorTest, ManualTimeAnnouncesWhatEachEvaluationPassedAndRearmsWhenMovedBack) {
    m_director->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    struct Step {
        double time;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {0.0, {"b-start"}},          {0.4, {}}, {1.3, {"b-half", "s-half", "c-cut"}}, {1.3, {}},
        {0.5, {"b-half", "s-half"}},  // moved back: markers from there on are pending again
        {5.0, {"c-cut", "s-end"}},    // clamped to the end
    };
    for (const Step& step : steps) {
        m_heard.clear();
        m_director->SetTime(step.time);
        EXPECT_TRUE(m_heard.empty()) << "setting the time alone announces nothing";
        m_director->Evaluate();
        EXPECT_EQ(m_heard, step.heard) << "evaluated at " << step.time;
        EXPECT_DOUBLE_EQ(m_director->evaluatedTime(), std::min(step.time, 2.0));
    }
    m_director->Play();
    Frames(5, 0.1f);
    EXPECT_DOUBLE_EQ(m_director->time(), 2.0) << "manual mode never moves by itself";
    EXPECT_EQ(m_stops, 0);
}

TEST_F(PlayableDirectorTest, PlayFromAMovedHeadSkipsEarlierMarkersAndStopAnnouncesOnlyAPlayback) {
    m_director->Stop();
    EXPECT_EQ(m_stops, 0) << "a stopped director does not stop again";
    m_director->SetTime(1.0);
    m_director->Play();
    Frames(3, 0.1f);
    EXPECT_EQ(m_heard, std::vector<std::string>{"c-cut"});
    m_director->Stop();
    EXPECT_EQ(m_stops, 1);
    EXPECT_DOUBLE_EQ(m_director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, AHandlerThatStopsTheCinematicEndsTheAnnouncementsOfItsPass) {
    ScopedConnection stopper = m_director->markerReached().Connect(
        [](PlayableDirector& director, const TrackAsset&, const TimelineMarker& marker) {
            if (marker.name == "b-half")
                director.Stop();
        });
    m_director->Play();
    Frames(10, 0.1f);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"b-start", "b-half"}));
    EXPECT_FALSE(m_director->isPlaying());
    EXPECT_EQ(m_stops, 1);
}

TEST_F(PlayableDirectorTest, BindingsFollowTheTracksAndANewCinematicDropsThem) {
    const TrackAsset& body = m_asset.GetOutputTracks()[0];
    const TrackAsset& camera = m_asset.GetOutputTracks()[2];
    GameObject* actor = GameObject::Create("Actor");
    GameObject* brain = GameObject::Create("Brain");
    m_director->SetGenericBinding(body, actor);
    m_director->SetGenericBinding(camera, brain);
    m_director->SetGenericBinding(camera, actor);
    EXPECT_EQ(m_director->GetGenericBinding(body), actor);
    EXPECT_EQ(m_director->GetGenericBinding(camera), actor) << "a second binding replaces";
    m_director->SetGenericBinding(body, nullptr);
    EXPECT_EQ(m_director->GetGenericBinding(body), nullptr);

    Object::DestroyImmediate(actor);
    EXPECT_EQ(m_director->GetGenericBinding(camera), nullptr) << "a destroyed object unbinds";

    m_director->SetGenericBinding(camera, brain);
    m_director->SetPlayableAsset(&m_asset);
    EXPECT_EQ(m_director->GetGenericBinding(camera), nullptr);
}

TEST_F(PlayableDirectorTest, ContentNamesTheCinematicByKey) {
    WriteFile("definitions/timelines/Intro.json", R"({ "type": "TimelineAsset", "duration": 3,
        "tracks": [ { "name": "Player", "trackType": "Animation",
                      "markers": [ { "time": 1, "name": "land" } ] },
                    { "name": "Cam", "trackType": "VirtualCamera" } ] })");
    AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* intro = AssetDatabase::Load<TimelineAsset>("timelines/Intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->GetOutputTracks().size(), 2u);
    EXPECT_EQ(intro->GetOutputTracks()[0].type(), TrackType::Animation);
    EXPECT_EQ(intro->GetOutputTracks()[1].name(), "Cam");
    EXPECT_EQ(intro->GetOutputTracks()[1].type(), TrackType::VirtualCamera);
    ASSERT_EQ(intro->GetOutputTracks()[0].markers().size(), 1u);
    EXPECT_DOUBLE_EQ(intro->GetOutputTracks()[0].markers()[0].time, 1.0);
    EXPECT_DOUBLE_EQ(intro->duration(), 3.0);
}

}  // namespace
}  // namespace platform
