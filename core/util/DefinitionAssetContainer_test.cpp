/*
 * Loads small JSON definitions through the AssetDatabase to check how a container asset fills its
 * record. Each test writes files under the definitions folder set by the fixture and loads them by
 * path without the extension. Valid content yields an asset with its record; invalid content
 * yields null and an entry in the error list.
 */
#include "core/util/DefinitionAssetContainer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

// Has one optional field with a default and one required field, so both ways of leaving a field
// out can be told apart.
struct TestSettings {
    int32_t lives = 3;
    std::string title;
    void Deserialize(platform::JsonReader& reader) {
        reader.Optional("lives", lives);
        reader.Required("title", title);
    }
};

class TestSettingsSO : public DefinitionAssetContainer<TestSettings> {};
// The registered name is what the "type" field in the JSON files below refers to.
REGISTER_ASSET(TestSettingsSO);

class DefinitionAssetContainerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    void TearDown() override {
        // Undoes the fixture's folder setting before the base class tears down, in the reverse
        // order of SetUp.
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(DefinitionAssetContainerTest, ContentIsTheAssetsOwnRecord) {
    WriteFile("definitions/config/Main.json",
              R"({ "type": "TestSettingsSO", "m_serializableContent": { "title": "Run" } })");
    const auto* asset = platform::AssetDatabase::Load<TestSettingsSO>("config/Main");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Content().title, "Run");
    EXPECT_EQ(asset->Content().lives, 3) << "fields left out keep the record's defaults";
    // Comparing addresses shows that a second load returns the same record rather than an equal
    // one.
    EXPECT_EQ(&asset->Content(),
              &platform::AssetDatabase::Load<TestSettingsSO>("config/Main")->Content());
}

TEST_F(DefinitionAssetContainerTest, ABrokenOrMissingRecordDiscardsTheAsset) {
    WriteFile("definitions/config/NoContent.json", R"({ "type": "TestSettingsSO" })");
    // The required title is present here, so it is the unknown key "livez" that makes the load
    // fail.
    WriteFile(
        "definitions/config/Typo.json",
        R"({ "type": "TestSettingsSO", "m_serializableContent": { "title": "A", "livez": 2 } })");
    platform::ContentErrors errors;
    EXPECT_EQ(platform::AssetDatabase::Load<TestSettingsSO>("config/NoContent", &errors), nullptr);
    EXPECT_EQ(platform::AssetDatabase::Load<TestSettingsSO>("config/Typo", &errors), nullptr);
    EXPECT_EQ(errors.Count(), 2u) << errors.ToString();
}
