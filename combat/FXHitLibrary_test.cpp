// The hit effect chosen for a hit: by hit type, intensity and the pair of
// materials, with its fallbacks to the default pair and to blunt hits.
#include "combat/FXHitLibrary.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"

using namespace game;

namespace {

// Builds a small two-type table in memory and asks the library for effects by name. The library
// holds a plain pointer to the table, so both live in the fixture.
class FXHitLibraryTest : public platform::testkit::EngineTest {
protected:
    // Blunt and Slash, each with the 15 pairs; a pair is valid when `valid`
    // says so, with `intensities` entries named by their particle effect.
    void SetUp() override {
        EngineTest::SetUp();
        // The order matters: Blunt must be entry 0 and Slash entry 1, because the lookup uses the
        // hit type minus one.
        for (FXHitTypes type : {FXHitTypes::Blunt, FXHitTypes::Slash}) {
            HitType hitType;
            hitType.m_fxHitType = type;
            // Lower material outside, higher inside: this is the row order GetMaterialIndex
            // computes, giving 5 + 4 + 3 + 2 + 1 = 15 pairs.
            for (int lo = 1; lo <= 5; ++lo) {
                for (int hi = lo; hi <= 5; ++hi) {
                    MaterialPair pair;
                    pair.m_material1 = static_cast<FXMaterials>(lo);
                    pair.m_material2 = static_cast<FXMaterials>(hi);
                    // The name comes from the loop counters, not from GetMaterialIndex, so an
                    // expected string such as "2:2-3" also checks that the index lands on the
                    // right pair.
                    pair.m_name = std::to_string(static_cast<int>(type)) + ":" +
                                  std::to_string(lo) + "-" + std::to_string(hi);
                    // Pairs start without intensities and so are invalid; a test makes the ones it
                    // needs valid with Fill.
                    hitType.m_materialPairs.push_back(pair);
                }
            }
            table.m_hitTypes.push_back(hitType);
        }
        library = platform::GameObject::Create("FX")->AddComponent<FXHitLibrary>();
        library->SetLibrary(&table);
    }
    // Returns a reference into the table, so changes made through it are seen by the library at
    // once.
    MaterialPair& Pair(FXHitTypes type, FXMaterials a, FXMaterials b) {
        return table.m_hitTypes[static_cast<size_t>(type) - 1]
            .m_materialPairs[static_cast<size_t>(FXHitLibrarySO::GetMaterialIndex(a, b))];
    }
    void Fill(MaterialPair& pair, int intensities) {
        pair.m_intensityFxs.clear();
        for (int i = 0; i < intensities; ++i) {
            IntensityFXs fx;
            fx.m_audioCue.SetAudioCueSO(&cue);
            // The suffix is the intensity index, so "2:2-3/1" reads as Slash, Wood with Metal,
            // heavy entry.
            fx.m_particles = {pair.m_name + "/" + std::to_string(i)};
            pair.m_intensityFxs.push_back(fx);
        }
    }
    std::string Chosen(FXHitTypes type, FXHitIntensities intensity, FXMaterials a, FXMaterials b) {
        const IntensityFXs* fx = library->GetFX(library->gameObject(), type, intensity, a, b);
        // "none" covers both a null result and an entry without particles.
        return fx != nullptr && !fx->m_particles.empty() ? fx->m_particles[0] : "none";
    }
    game::testing::PlayableCueSO cue;
    FXHitLibrarySO table;
    FXHitLibrary* library = nullptr;
};

TEST_F(FXHitLibraryTest, TheMaterialPairAndIntensityChooseTheEffect) {
    Fill(Pair(FXHitTypes::Slash, FXMaterials::Metal, FXMaterials::Wood), 2);
    Fill(Pair(FXHitTypes::Slash, FXMaterials::Metal, FXMaterials::Flesh), 1);
    platform::LogCapture log;
    // Wood on Metal finds the pair filled as Metal on Wood, since the index sorts the two
    // materials.
    EXPECT_EQ(
        Chosen(FXHitTypes::Slash, FXHitIntensities::Heavy, FXMaterials::Wood, FXMaterials::Metal),
        "2:2-3/1");
    // Intensity None is clamped up to the first entry.
    EXPECT_EQ(
        Chosen(FXHitTypes::Slash, FXHitIntensities::None, FXMaterials::Metal, FXMaterials::Wood),
        "2:2-3/0");
    // A heavy hit on a pair with one intensity takes that one.
    EXPECT_EQ(
        Chosen(FXHitTypes::Slash, FXHitIntensities::Heavy, FXMaterials::Metal, FXMaterials::Flesh),
        "2:3-4/0");
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);
}

TEST_F(FXHitLibraryTest, AnEmptyPairFallsBackToTheDefaultPairThenToBlunt) {
    Fill(Pair(FXHitTypes::Slash, FXMaterials::Default, FXMaterials::Concrete), 1);
    Fill(Pair(FXHitTypes::Blunt, FXMaterials::Default, FXMaterials::Wood), 1);
    platform::LogCapture log;
    // Slash has nothing for Metal on Concrete, so Default on Concrete of the same hit type is
    // used, with a warning.
    EXPECT_EQ(Chosen(FXHitTypes::Slash, FXHitIntensities::Normal, FXMaterials::Metal,
                     FXMaterials::Concrete),
              "2:1-5/0");
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "No Fxs set for hit: Slash object: FX material1: Metal material2: "
                             "Concrete, fallback to default"));
    log.Clear();
    // Here Default on Wood is empty for Slash as well, so the choice moves to the same pair under
    // Blunt, and the leading 1 in the name shows it.
    EXPECT_EQ(
        Chosen(FXHitTypes::Slash, FXHitIntensities::Normal, FXMaterials::Metal, FXMaterials::Wood),
        "1:1-2/0");
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "FX fallback failed with material1: Default material2: Wood with "
                             "hit type: Slash in object: FX"));

    log.Clear();
    // The pair still falls back to Default on Concrete, but the mark keeps the log free of
    // warnings.
    Pair(FXHitTypes::Slash, FXMaterials::Wood, FXMaterials::Concrete).m_dontUse = true;
    EXPECT_EQ(Chosen(FXHitTypes::Slash, FXHitIntensities::Normal, FXMaterials::Wood,
                     FXMaterials::Concrete),
              "2:1-5/0");
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);
}

}  // namespace
