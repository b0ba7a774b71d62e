#include "core/math/FastSortList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

std::vector<std::pair<float, float>> Chain(const FastSortList& list) {
    std::vector<std::pair<float, float>> out;
    for (const auto* item = list.First(); item != nullptr;
         item = item->hasNext ? item->next : nullptr)
        out.emplace_back(item->x, item->y);
    return out;
}

}  // namespace

TEST(FastSortListTest, KeepsItemsSortedAndRefusesPastItsCapacity) {
    FastSortList list(3);
    list.InsertSorted(50, 5);
    list.InsertSorted(10, 1);
    list.InsertSorted(30, 3);
    EXPECT_EQ(Chain(list), (std::vector<std::pair<float, float>>{{10, 1}, {30, 3}, {50, 5}}));

    LogCapture log;
    list.InsertSorted(0, 0);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "Capacity exceeded! FastSortLists have a fixed capacity defined in the constructor"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.First()->y, 1.0f);
}

TEST(FastSortListTest, EqualYKeepsInsertionOrderAndLargerGoesToTheEnd) {
    FastSortList list(6);
    const std::pair<float, float> inserts[] = {{1, 2}, {2, 2}, {3, 9}, {4, 2}, {5, 4}, {6, 2}};
    for (auto [x, y] : inserts)
        list.InsertSorted(x, y);
    EXPECT_EQ(Chain(list), (std::vector<std::pair<float, float>>{
                               {1, 2}, {2, 2}, {4, 2}, {6, 2}, {5, 4}, {3, 9}}));
}

TEST(FastSortListTest, ClearsEmptyTheListForReuse) {
    FastSortList list(2);
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(list.First(), nullptr);
    list.InsertSorted(1, 7);
    list.InsertSorted(2, 3);
    list.FastClear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    list.InsertSorted(3, 8);
    list.InsertSorted(4, 6);
    EXPECT_EQ(Chain(list), (std::vector<std::pair<float, float>>{{4, 6}, {3, 8}}))
        << "the lowest y is forgotten by a clear";
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.InsertSorted(5, 1);
    EXPECT_EQ(Chain(list), (std::vector<std::pair<float, float>>{{5, 1}}));

    EXPECT_EQ(FastSortList(0).Capacity(), 1);
}
