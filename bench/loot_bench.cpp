// Loot rolls: a sub-tables table over a query table and a fixed table on a
// small item database, recording recent rewards as the game does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/loot/LootTableSO.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"

namespace {

class BenchItemSO : public game::GameItemSO {
public:
    BenchItemSO(game::ItemIds id, game::Rarity rarity, float weight) {
        m_id = id;
        m_category = game::ItemCategories::Resources;
        m_rarity = rarity;
        m_dropWeight = weight;
    }
};

void BM_LootRolls(benchmark::State& state) {
    using game::ItemIds;
    platform::Engine::Reset();
    game::LootTableSO::RunOnStart();
    std::vector<std::unique_ptr<BenchItemSO>> owned;
    std::vector<const game::GameItemSO*> items;
    const ItemIds ids[] = {ItemIds::TestItem1, ItemIds::TestItem2, ItemIds::TestItem3,
                           ItemIds::TestItem4, ItemIds::TestItem5, ItemIds::TestItem6,
                           ItemIds::TestItem7, ItemIds::TestItem8};
    float weight = 1.0f;
    for (ItemIds id : ids) {
        owned.push_back(std::make_unique<BenchItemSO>(id, game::Rarity::R1, weight));
        items.push_back(owned.back().get());
        weight += 0.5f;
    }
    game::ItemDatabase* database =
        platform::GameObject::Create("Database")->AddComponent<game::ItemDatabase>();
    database->SetItems(items);
    database->Init();

    game::LootTableSO query;
    query.m_type = game::LootTableType::Query;
    game::LootTableSO fixed;
    fixed.m_type = game::LootTableType::Fixed;
    for (size_t i = 0; i < 4; ++i) {
        game::LootTableItem entry;
        entry.m_entry = items[i];
        fixed.m_fixedItems.push_back(entry);
    }
    game::LootTableSO table;
    table.m_subTables.resize(2);
    table.m_subTables[0].m_entry = &query;
    table.m_subTables[1].m_entry = &fixed;

    platform::Random::ScopedSeed seed(42);
    constexpr int kRolls = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kRolls; ++i) {
            benchmark::DoNotOptimize(table.GetReward(0, nullptr, false, true));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRolls);
    game::LootTableSO::RunOnStart();
    platform::Engine::Reset();
}
BENCHMARK(BM_LootRolls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
