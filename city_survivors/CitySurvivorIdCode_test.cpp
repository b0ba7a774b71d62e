// The passport code drawn from a survivor's short seed and the identity line
// built from it, the survivor's namesakes, stats and language.
#include "city_survivors/CitySurvivorIdCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "platform/io/Application.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

struct DniCase {
    int32_t seed;
    const char* code;
    const char* why;
};

// Codes the game has always drawn for these seeds: a changed draw order,
// range or pattern shows here, and players would see other codes.
constexpr DniCase kDniCases[] = {
    {1, "Y-46916641", "first draw 121, the highest letter"},
    {7, "A-40545682", "first draw 97, the lowest letter"},
    {0, "B-00725065", "number below 10000000 padded to eight digits"},
    {12, "J-00250864", "number below 1000000 padded to eight digits"},
    {65534, "P-30183558", "highest short seed"},
    {-1, "E-51848286", "negative seed"},
};

TEST(CitySurvivorIdCodeTest, SeedsGiveTheirCodes) {
    for (const DniCase& c : kDniCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CitySurvivorIdCode::GenerateDni(c.seed), c.code) << c.seed;
        EXPECT_EQ(CitySurvivorIdCode::GenerateDni(c.seed), c.code) << "second call " << c.seed;
    }
}

// Over every short seed a generated survivor can have: a letter A..Y, a
// dash and eight digits; both ends of the alphabet are reached and Z never.
TEST(CitySurvivorIdCodeTest, EveryShortSeedGivesALetterAToYAndEightDigits) {
    const std::regex shape("[A-Y]-[0-9]{8}");
    std::set<char> letters;
    for (int32_t seed = 0; seed < 65535; ++seed) {
        const std::string code = CitySurvivorIdCode::GenerateDni(seed);
        ASSERT_TRUE(std::regex_match(code, shape)) << seed << ": " << code;
        letters.insert(code[0]);
    }
    EXPECT_EQ(letters.size(), 25u);
    EXPECT_FALSE(letters.contains('Z'));
}

TEST(CitySurvivorIdCodeTest, DrawingACodeLeavesTheGameStreamUntouched) {
    platform::Random::InitState(4242);
    const platform::Random::State before = platform::Random::state();
    const int expected = platform::Random::Range(0, 1000000);
    platform::Random::SetState(before);
    CitySurvivorIdCode::GenerateDni(1);
    EXPECT_EQ(platform::Random::state(), before);
    EXPECT_EQ(platform::Random::Range(0, 1000000), expected);
}

std::unique_ptr<CitySurvivorData> Named(const std::string& name, std::string id = "") {
    auto survivor = std::make_unique<CitySurvivorData>(id.empty() ? CitySurvivorData::NewUniqueID()
                                                                  : std::move(id));
    survivor->SetName(name);
    return survivor;
}

TEST(CitySurvivorIdCodeTest, NamesakesCountOthersWithExactlyTheSameName) {
    CitySurvivorData candidate("candidate-id");
    candidate.SetName("Ana");
    std::vector<std::unique_ptr<CitySurvivorData>> city;
    EXPECT_EQ(CitySurvivorIdCode::GetTocayosCount(candidate, city), 0) << "empty city";

    city.push_back(Named("Ana"));
    city.push_back(Named("ana"));   // ordinal: case counts
    city.push_back(Named("Ana "));  // and so do blanks
    city.push_back(Named("Bob"));
    city.push_back(Named("Ana"));
    EXPECT_EQ(CitySurvivorIdCode::GetTocayosCount(candidate, city), 2);

    // Once hired the survivor is in the list itself, as the record or as a
    // copy under its id: neither counts.
    city.push_back(Named("Ana", "candidate-id"));
    EXPECT_EQ(CitySurvivorIdCode::GetTocayosCount(candidate, city), 2);
    CitySurvivorData* hired = city.back().get();
    EXPECT_EQ(CitySurvivorIdCode::GetTocayosCount(*hired, city), 2);

    candidate.SetName("Zed");
    EXPECT_EQ(CitySurvivorIdCode::GetTocayosCount(candidate, city), 0) << "renamed unique";
}

class CitySurvivorIdentityLineTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "AMERICAN_KEY,American\nIRISH_KEY,Irish\n");
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Application::SetDataPath(m_dataPath);
    }

private:
    std::filesystem::path m_dataPath;
};

TEST_F(CitySurvivorIdentityLineTest, LineJoinsCodeNamesakesStatsAndLanguage) {
    CitySurvivorStatsData stats;
    stats.SetDaysInShelter(12);
    stats.SetKilledZombies(1034);
    stats.SetKilledHumans(0);
    stats.SetSurvivorLanguageType(SurvivorLanguageTypes::American);
    std::string builder = "left over";
    CitySurvivorIdCode::BuildIdentityLine(builder, "Y-46916641", 2, stats);
    EXPECT_EQ(builder, "<<<ID Y-46916641<<<2<<<12<1034<0<<<American<<<");

    CitySurvivorData survivor("id");
    survivor.SetName("Ana");
    survivor.SetShortSeed(0);
    survivor.CitySurvivorStatsData().SetSurvivorLanguageType(SurvivorLanguageTypes::Irish);
    std::vector<std::unique_ptr<CitySurvivorData>> city;
    city.push_back(Named("Ana"));
    EXPECT_EQ(CitySurvivorIdCode::GetIdentityLine(survivor, city),
              "<<<ID B-00725065<<<1<<<0<0<0<<<Irish<<<");
    EXPECT_EQ(CitySurvivorIdCode::LanguageKey(stats), "AMERICAN_KEY");
}

}  // namespace
}  // namespace game
