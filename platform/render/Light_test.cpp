/*
 * Loads a light from a JSON template, instantiates it and checks the values that reach the
 * component. In the content "type" names the component class and "lightType" the kind of light, so
 * the two keys must stay apart.
 */
#include "platform/render/Light.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class LightTest : public testkit::EngineTest {};

TEST_F(LightTest, ContentGivesALightItsKindBesideTheComponentsType) {
    WriteFile("templates/Sun.json", R"({"name": "Sun", "components": [
        {"type": "Light", "lightType": "Directional", "intensity": 2, "shadows": "Soft"}]})");
    LogCapture log;
    const auto sunTemplate = ObjectTemplate::Load("Sun");
    ASSERT_NE(sunTemplate, nullptr);
    GameObject* sun = sunTemplate->Instantiate();
    ASSERT_NE(sun, nullptr);
    // Content problems are looked for in the log as well, since the instance alone might not show
    // them.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    const Light* light = sun->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type(), LightType::Directional);
    EXPECT_FLOAT_EQ(light->intensity(), 2.0f);
    EXPECT_EQ(light->shadows(), LightShadows::Soft);
}

}  // namespace
