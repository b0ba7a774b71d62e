#include "core/math/WeightedRandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Random.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

struct Entry : WeightedRandomData {
    explicit Entry(float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll) {}
};

using Generator = WeightedRandomGenerator<Entry>;

const char* const RESET_LOG = "<color=orange>Reset Weights.</color>";

size_t ResetCount(const LogCapture& log) {
    size_t n = 0;
    for (const auto& e : log.Entries())
        n += e.type == LogType::Log && e.message == RESET_LOG;
    return n;
}

// Index of the drawn entry in entries, -1 when nothing was drawn.
int Draw(Generator& g, std::vector<Entry>& entries, float value) {
    static Entry sentinel(0);
    Entry* drawn = &sentinel;  // must be overwritten
    if (!g.WeightedRandomElement(value, drawn)) {
        EXPECT_EQ(drawn, nullptr);
        return -1;
    }
    return static_cast<int>(drawn - entries.data());
}

}  // namespace

TEST(WeightedRandomGeneratorTest, DrawsTheFirstElementWhoseRunningWeightReachesTheTarget) {
    std::vector<Entry> entries{Entry(1), Entry(1), Entry(2)};
    Generator g;
    ASSERT_TRUE(g.Initialize(std::span<Entry>(entries)));
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, 1}, {0.51f, 2}, {1.0f, 2}, {1.5f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Draw(g, entries, c.value), c.expected) << c.value;
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 1, 2})) << "no reduction";
}

TEST(WeightedRandomGeneratorTest, ReductionDrawsEachElementOnceThenRefills) {
    platform::Random::ScopedSeed seed(7);
    std::vector<Entry> entries(5, Entry(1, 1));
    Generator g;
    g.Initialize(std::span<Entry>(entries));
    LogCapture log;
    for (int round = 0; round < 3; ++round) {
        std::set<int> seen;
        for (size_t i = 0; i < entries.size(); ++i) {
            const int drawn = Draw(g, entries, platform::Random::value());
            EXPECT_TRUE(seen.insert(drawn).second) << "repeated " << drawn;
        }
        EXPECT_EQ(seen.size(), entries.size());
        EXPECT_EQ(ResetCount(log), static_cast<size_t>(round)) << "one refill per round";
        EXPECT_EQ(g.CopyWeights(), std::vector<float>(5, 0.0f));
    }
}

TEST(WeightedRandomGeneratorTest, ReductionStopsAtZero) {
    std::vector<Entry> entries{Entry(1, 0.75f), Entry(1)};
    Generator g;
    g.Initialize(std::span<Entry>(entries));
    EXPECT_EQ(Draw(g, entries, 0.0f), 0);
    EXPECT_EQ(g.CopyWeights()[0], 0.25f);
    EXPECT_EQ(Draw(g, entries, 0.0f), 0);
    EXPECT_EQ(g.CopyWeights()[0], 0.0f);
    EXPECT_EQ(Draw(g, entries, 0.0f), 1) << "an element at weight 0 waits for the refill";
}

TEST(WeightedRandomGeneratorTest, AvoidedElementsAreNeverDrawn) {
    std::vector<Entry> entries{Entry(1), Entry(1), Entry(2)};
    Generator g;
    g.Initialize(std::span<Entry>(entries));
    g.AvoidElement(&entries[0], true);
    EXPECT_EQ(Draw(g, entries, 0.0f), 1);
    g.AvoidElement(&entries[2], true);
    EXPECT_TRUE(g.IsAvoided(&entries[2]));
    for (float value : {0.0f, 0.5f, 1.0f, 1.5f})
        EXPECT_EQ(Draw(g, entries, value), 1) << value;
    g.ResetAvoidElements();
    EXPECT_FALSE(g.IsAvoided(&entries[0]));
    EXPECT_EQ(Draw(g, entries, 0.0f), 0);
}

TEST(WeightedRandomGeneratorTest, AvoidingTheLastDrawableElementRefillsAtOnce) {
    std::vector<Entry> entries{Entry(1, 1), Entry(3, 1)};
    Generator g;
    g.Initialize(std::span<Entry>(entries));
    ASSERT_EQ(Draw(g, entries, 0.0f), 0);
    LogCapture log;
    g.SetAvoid(&entries[1], true);
    EXPECT_EQ(ResetCount(log), 0u) << "SetAvoid has no other effect";
    g.SetAvoid(&entries[1], false);
    g.AvoidElement(&entries[1], true);
    EXPECT_EQ(ResetCount(log), 1u);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 3})) << "avoided weights refill too";
    EXPECT_EQ(Draw(g, entries, 1.0f), 0);
}

TEST(WeightedRandomGeneratorTest, AllAvoidedDrawsNothingAfterARefill) {
    std::vector<Entry> entries{Entry(1), Entry(2)};
    Generator g;
    EXPECT_TRUE(g.AllElementsAvoided()) << "an empty list";
    g.Initialize(std::span<Entry>(entries));
    g.SetAvoid(&entries[0], true);
    EXPECT_FALSE(g.AllElementsAvoided());
    g.SetAvoid(&entries[1], true);
    EXPECT_TRUE(g.AllElementsAvoided());
    LogCapture log;
    EXPECT_EQ(Draw(g, entries, 0.5f), -1);
    EXPECT_EQ(ResetCount(log), 1u);
}

TEST(WeightedRandomGeneratorTest, AvoidingBeforeInitializeIsRefused) {
    Entry entry(1);
    Generator g;
    LogCapture log;
    g.AvoidElement(&entry, true);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] You are avoiding elements before initialize the weighted random generator"));
    EXPECT_FALSE(g.IsAvoided(&entry));
}

TEST(WeightedRandomGeneratorTest, RestoredWeightsSurviveInitializeUntilDropped) {
    std::vector<Entry> entries{Entry(1), Entry(1), Entry(2)};
    Generator g;
    g.DeserializeWeights(std::vector<float>{0.5f, 0.0f, 0.25f});
    g.Initialize(std::span<Entry>(entries));
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(Draw(g, entries, 0.7f), 2) << "the restored weights decide the draw";

    g.Initialize(std::span<Entry>(entries));
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.5f, 0.0f, 0.25f})) << "still in force";
    g.DeserializeWeights(std::vector<float>{});
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.5f, 0.0f, 0.25f})) << "empty is ignored";

    g.Initialize(std::span<Entry>(entries), false);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 1, 2}));
    g.Initialize(std::span<Entry>(entries));
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 1, 2})) << "dropped for good";
}

TEST(WeightedRandomGeneratorTest, RestoredWeightsOfAnotherCountAreDroppedWithAnError) {
    std::vector<Entry> entries{Entry(1), Entry(2), Entry(3)};
    Generator g;
    g.DeserializeWeights(std::vector<float>{0.0f, 0.5f});
    LogCapture log;
    EXPECT_TRUE(g.Initialize(std::span<Entry>(entries)));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Deserialization need the same length: 2. Serialization lost."));
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 2, 3}));
}

TEST(WeightedRandomGeneratorTest, WeightsRestoredAfterInitializeReplaceTheCurrentOnes) {
    std::vector<Entry> entries{Entry(1), Entry(1), Entry(1)};
    Generator g;
    g.Initialize(std::span<Entry>(entries));
    g.DeserializeWeights(std::vector<float>{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Draw(g, entries, 0.0f), 2);

    // A shorter list leaves the remaining elements their weights; a longer
    // one keeps the extra weights for elements added later. Neither may
    // misalign a draw.
    g.DeserializeWeights(std::vector<float>{0.0f});
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
    g.DeserializeWeights(std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f});
    Entry late(1);
    g.AddElement(&late);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f}));
    Entry* drawn = nullptr;
    ASSERT_TRUE(g.WeightedRandomElement(0.0f, drawn));
    EXPECT_EQ(drawn, &late);
    Entry later(1);
    g.AddElement(&later);
    EXPECT_EQ(g.CopyWeights().size(), 5u);
    EXPECT_EQ(g.CopyWeights()[4], 1.0f) << "no restored weight waited for it";
}

TEST(WeightedRandomGeneratorTest, SetWeightsClampsAndTouchesEveryOccurrence) {
    Entry a(1), b(1);
    std::vector<Entry*> list{&a, &b, &a};
    Generator g;
    g.Initialize(&list);
    g.SetWeights(&a, 5.0f);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 1, 1}));
    g.SetWeights(&a, -2.0f);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0, 1, 0}));
    g.SetWeights(&b, 0.25f);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0, 0.25f, 0}));
}

TEST(WeightedRandomGeneratorTest, RemoveElementTakesTheFirstOccurrenceWithItsState) {
    Entry a(1), b(2), absent(1);
    std::vector<Entry*> list{&a, &b, &a};
    Generator g;
    g.Initialize(&list);
    g.SetAvoid(&a, true);
    g.SetWeights(&b, 0.5f);
    g.RemoveElement(&absent);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{1, 0.5f, 1}));
    g.RemoveElement(&a);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0.5f, 1}));
    EXPECT_TRUE(g.IsAvoided(&a)) << "the second occurrence keeps its flag";
    Entry* drawn = nullptr;
    ASSERT_TRUE(g.WeightedRandomElement(1.0f, drawn));
    EXPECT_EQ(drawn, &b);
}

TEST(WeightedRandomGeneratorTest, ANullListChangesNothingAndAnEmptyOneClears) {
    Entry a(1);
    std::vector<Entry*> list{&a};
    Generator g;
    EXPECT_FALSE(g.Initialized());
    EXPECT_FALSE(g.Initialize(nullptr));
    g.Initialize(&list);
    EXPECT_FALSE(g.Initialize(nullptr));
    EXPECT_TRUE(g.Initialized());
    std::vector<Entry*> empty;
    EXPECT_TRUE(g.Initialize(&empty));
    EXPECT_FALSE(g.Initialized());
    EXPECT_TRUE(g.CopyWeights().empty());
    Entry* drawn = &a;
    LogCapture log;
    EXPECT_FALSE(g.WeightedRandomElement(0.5f, drawn));
    EXPECT_EQ(drawn, nullptr);
}

TEST(WeightedRandomGeneratorTest, NullElementsWeighNothing) {
    Entry a(1);
    std::vector<Entry*> list{nullptr, &a, nullptr};
    Generator g;
    g.Initialize(&list);
    EXPECT_EQ(g.CopyWeights(), (std::vector<float>{0, 1, 0}));
    for (float value : {0.0f, 1.0f, 2.0f}) {
        Entry* drawn = nullptr;
        EXPECT_TRUE(g.WeightedRandomElement(value, drawn));
        EXPECT_EQ(drawn, &a);
    }
    // A restored weight may still land on a null element: no element, false.
    g.DeserializeWeights(std::vector<float>{1, 0, 0});
    Entry* drawn = &a;
    EXPECT_FALSE(g.WeightedRandomElement(0.5f, drawn));
    EXPECT_EQ(drawn, nullptr);
}
