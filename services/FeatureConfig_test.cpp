/*
 * Checks the switches at two levels: the asset parsed from JSON text, with its defaults, and the
 * static getters against the built-in resource.
 */
#include "services/FeatureConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

// Parses the text and reads it into a fresh asset. Problems in either step fail the calling test
// through EXPECT, yet the asset is still returned, so the caller's own checks run as well.
FeatureConfigSO ReadFeatureConfigForTest(std::string_view text) {
    nlohmann::json root;
    platform::ContentErrors errors;
    EXPECT_TRUE(platform::ParseJsonText(text, "FeatureConfig.json", root, errors));
    FeatureConfigSO config;
    platform::JsonReader reader(root, "FeatureConfig.json", "", errors);
    config.Deserialize(reader);
    EXPECT_TRUE(reader.Finish()) << errors.ToString();
    return config;
}

TEST(FeatureConfig, ANewAssetHasOnlineAndTheNeedsOffAndTheSkillTreeOn) {
    const FeatureConfigSO empty = ReadFeatureConfigForTest("{}");
    EXPECT_FALSE(empty.ServerEnabled());
    EXPECT_FALSE(empty.PooAndWeeEnabled());
    EXPECT_TRUE(empty.SkillTreeEnabled());

    // Each value is the opposite of its default, so a switch that Deserialize failed to read would
    // show up below.
    const FeatureConfigSO set = ReadFeatureConfigForTest(
        R"({ "m_serverEnabled": true, "m_pooAndWeeEnabled": true, "m_skillTreeEnabled": false })");
    EXPECT_TRUE(set.ServerEnabled());
    EXPECT_TRUE(set.PooAndWeeEnabled());
    EXPECT_FALSE(set.SkillTreeEnabled());
}

TEST(FeatureConfig, TheShippedSwitchesAreReadOnceFromTheBuiltInResource) {
    // Starts before the first switch is read here, so that an error logged by a load at that point
    // is counted at the end.
    platform::LogCapture log;
    // The first read of any switch loads the resource; the same one answers later.
    const bool skillTree = FeatureConfig::SkillTreeEnabled();
    const platform::ScriptableObject* shipped =
        platform::Resources::LoadAny(FeatureConfig::ResourceName);
    ASSERT_NE(shipped, nullptr);
    const auto* asset = dynamic_cast<const FeatureConfigSO*>(shipped);
    // Stops the test if the resource is of another type, before the pointer is used.
    ASSERT_NE(asset, nullptr);
    // Comparing the getters with the asset catches a switch that Init does not copy. The switches
    // are static, so an override left by an earlier test in the same process would also show here.
    EXPECT_EQ(skillTree, asset->SkillTreeEnabled());
    EXPECT_EQ(FeatureConfig::ServerEnabled(), asset->ServerEnabled());
    EXPECT_EQ(FeatureConfig::PooAndWeeEnabled(), asset->PooAndWeeEnabled());
    // The build plays online with every need, and its skill tree opens.
    EXPECT_TRUE(asset->ServerEnabled());
    EXPECT_TRUE(asset->PooAndWeeEnabled());
    EXPECT_TRUE(asset->SkillTreeEnabled());
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

}  // namespace
}  // namespace game
