#include "needs/VitalStatesController.h"

#include <gtest/gtest.h>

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
