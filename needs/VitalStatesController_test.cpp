#include "needs/VitalStatesController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "needs/VitalState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

TEST(VitalStateTest, CurrentLevelIsTheHighestLevelStillGranted) {
    using L = VitalStateLevel;
    struct Step {
        bool add;
        L level;
        bool removed;  // what a removal answers
        L current;
    };
    const Step steps[] = {
        {true, L::Level02, true, L::Level02},   {true, L::Level01, true, L::Level02},
        {true, L::Level02, true, L::Level02},   {false, L::Level02, true, L::Level02},
        {false, L::Level03, false, L::Level02}, {false, L::Level02, true, L::Level01},
        {false, L::Level01, true, L::None},     {false, L::Level01, false, L::None},
    };
    VitalState thirst(VitalStateTypes::Thirst);
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        if (step.add)
            thirst.AddVitalStateLevel(step.level);
        else
            EXPECT_EQ(thirst.RemoveVitalStateLevel(step.level), step.removed);
        EXPECT_EQ(thirst.VitalStateLevel(), step.current);
    }
}

TEST(VitalStateTest, ValueStartsFullAndStaysWithinTheRange) {
    VitalState stamina(VitalStateTypes::Stamina, 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(stamina.ActualValue(), 1.0f);
    struct Step {
        float delta;
        float value;
    };
    const Step steps[] = {
        {-0.5f, 0.5f},
        {-5.0f, 0.2f},  // spending more than is left stops at the minimum
        {std::numeric_limits<float>::quiet_NaN(), 0.2f},
        {9.0f, 1.0f},
    };
    for (const Step& step : steps) {
        stamina.AddValue(step.delta);
        EXPECT_FLOAT_EQ(stamina.ActualValue(), step.value) << "after adding " << step.delta;
    }
    stamina.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(stamina.ActualValue(), 1.0f);
}
class VitalStatesControllerTest : public platform::testkit::EngineTest {};

TEST_F(VitalStatesControllerTest, GetVitalStateGivesTheLastNeedOfTheTypeOrWarns) {
    auto* controller =
        platform::GameObject::Create("Survivor")->AddComponent<VitalStatesController>();
    std::vector<std::unique_ptr<VitalState>> needs;
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry));
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst));
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry));
    VitalState* lastHunger = needs[2].get();
    controller->SetVitalStates(std::move(needs));

    EXPECT_EQ(controller->GetVitalState(VitalStateTypes::Hungry), lastHunger);
    platform::LogCapture log;
    EXPECT_EQ(controller->GetVitalState(VitalStateTypes::Stamina), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning, "The type Stamina do not exist."));
}

}  // namespace
}  // namespace game
