#include "actors/boosters/BoosterData.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

TEST(BoosterDataTest, SaveKeepsTheEndDateOfBackgroundAndTheRemainingTimeOfOtherBoosters) {
    struct Case {
        const char* text;
        bool background;
    };
    const Case cases[] = {
        {R"({"m_boosterType": "Speed", "m_totalBoosterValue": 4.5, "m_effectDuration": 60,
             "m_runInBackground": false, "m_remainingTime": 12.25})",
         false},
        {R"({"m_boosterType": "Regeneration", "m_totalBoosterValue": 30,
             "m_effectDuration": 10, "m_runInBackground": true,
             "m_endDate": 639000000000000000})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoosterData saved;
        ASSERT_TRUE(saved.FromJson(c.text));
        EXPECT_EQ(saved.BoosterLogic(), nullptr);
        const nlohmann::json written = nlohmann::json::parse(saved.ToJson());
        EXPECT_EQ(written, nlohmann::json::parse(c.text));
        EXPECT_EQ(written.contains("m_endDate"), c.background);
        EXPECT_EQ(written.contains("m_remainingTime"), !c.background);

        BoosterData loaded;
        ASSERT_TRUE(loaded.FromJson(saved.ToJson()));
        EXPECT_EQ(loaded.BoosterType(), saved.BoosterType());
        EXPECT_EQ(loaded.TotalBoosterValue(), saved.TotalBoosterValue());
        EXPECT_EQ(loaded.EffectDuration(), saved.EffectDuration());
        EXPECT_EQ(loaded.RunInBackground(), c.background);
        EXPECT_EQ(loaded.EndDate(), saved.EndDate());
        EXPECT_EQ(loaded.RemainingTime(), saved.RemainingTime());
    }
}

TEST(BoosterDataTest, BrokenSavedBoostersAreRefusedAndLeaveTheRecordAsItWas) {
    const char* broken[] = {
        "not json",
        R"({"m_boosterType": "Flying", "m_totalBoosterValue": 1, "m_effectDuration": 5,
            "m_runInBackground": false, "m_remainingTime": 2})",
        R"({"m_boosterType": "Speed", "m_totalBoosterValue": 1, "m_effectDuration": 5,
            "m_runInBackground": true, "m_remainingTime": 2})",
        R"({"m_boosterType": "Speed", "m_effectDuration": 5, "m_runInBackground": false,
            "m_remainingTime": 2})",
    };
    BoosterData booster;
    ASSERT_TRUE(booster.FromJson(
        R"({"m_boosterType": "Vital", "m_totalBoosterValue": 1, "m_effectDuration": 8,
            "m_runInBackground": false, "m_remainingTime": 6})"));
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        LogCapture capture;
        EXPECT_FALSE(booster.FromJson(text));
        EXPECT_EQ(capture.Count(LogType::Error), 1u);
        EXPECT_EQ(booster.BoosterType(), BoosterTypes::Vital);
        EXPECT_EQ(booster.RemainingTime(), 6.0f);
    }
}

TEST(BoosterDataTest, LogicIsMadeAnewFromTheDefinitionOfTheType) {
    BoosterSO definition;
    definition.m_boosterType = BoosterTypes::Speed;
    definition.m_icon = "icon_speed";
    BoosterData booster;
    ASSERT_TRUE(booster.FromJson(
        R"({"m_boosterType": "Speed", "m_totalBoosterValue": 0, "m_effectDuration": 8,
            "m_runInBackground": false, "m_remainingTime": 6})"));
    EXPECT_EQ(booster.Icon(), "");

    booster.RestoreLogic(&definition);
    ASSERT_NE(booster.BoosterLogic(), nullptr);
    EXPECT_EQ(booster.BoosterLogic()->BaseBoosterSO(), &definition);
    EXPECT_EQ(booster.Icon(), "icon_speed");
    EXPECT_FLOAT_EQ(booster.GetProgress(), 0.25f);
    EXPECT_FLOAT_EQ(booster.GetInverseProgress(), 0.75f);

    booster.RestoreLogic(nullptr);
    EXPECT_EQ(booster.BoosterLogic(), nullptr);
}

TEST(BoosterDataTest, ProgressOfABoosterWithoutDurationIsCompleteNotNaN) {
    BoosterData booster;
    ASSERT_TRUE(booster.FromJson(
        R"({"m_boosterType": "Speed", "m_totalBoosterValue": 0, "m_effectDuration": 0,
            "m_runInBackground": false, "m_remainingTime": 0})"));
    EXPECT_EQ(booster.GetProgress(), 1.0f);
    EXPECT_EQ(booster.GetInverseProgress(), 0.0f);
}

}  // namespace
