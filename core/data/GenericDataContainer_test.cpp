#include "core/data/GenericDataContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

enum class Vehicle { None = 0, Car = 1, Truck = 2 };

struct MissionRecord {
    int id = 0;
};

struct Reward : ISerializable {
    int coins = 0;
    std::string ToJson() const override { return "{\"coins\":" + std::to_string(coins) + "}"; }
    bool FromJson(std::string_view) override { return false; }
};

}  // namespace

TEST(GenericDataContainerTest, DefaultValuesAreSkippedUnlessTheCheckIsOff) {
    GenericDataContainer data;
    data.RegisterKeyValue("flag", false);
    data.RegisterKeyValue("count", 0);
    data.RegisterKeyValue("ratio", 0.0f);
    data.RegisterKeyValue("vehicle", Vehicle::None);
    data.RegisterKeyValue("record", std::shared_ptr<MissionRecord>());
    data.RegisterKeyValue("name", static_cast<const char*>(nullptr));
    data.RegisterKeyValue("nothing", nullptr);
    for (const char* key : {"flag", "count", "ratio", "vehicle", "record", "name", "nothing"})
        EXPECT_FALSE(data.HasValue(key)) << key;
    int count = 5;
    EXPECT_FALSE(data.GetValue("count", count));
    EXPECT_EQ(count, 0) << "the out-argument is set to the default first";

    data.RegisterKeyValue("text", "");
    EXPECT_TRUE(data.HasValue("text")) << "an empty text is no null";
    data.RegisterKeyValue("count", 0, false, false);
    EXPECT_TRUE(data.GetValue("count", count));
    EXPECT_EQ(count, 0);
}

TEST(GenericDataContainerTest, DuplicateKeysKeepTheFirstValueUnlessUpdated) {
    GenericDataContainer data;
    LogCapture log;
    data.RegisterKeyValue("mission", 3);
    data.RegisterKeyValue("mission", 4);
    int mission = 0;
    EXPECT_TRUE(data.GetValue("mission", mission));
    EXPECT_EQ(mission, 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Duplicated key: mission"));

    data.RegisterOrUpdateKeyValue("mission", 5);
    data.GetValue("mission", mission);
    EXPECT_EQ(mission, 5);
    data.RegisterOrUpdateKeyValue("mission", 0);
    data.GetValue("mission", mission);
    EXPECT_EQ(mission, 5) << "a skipped default leaves the older value";

    data.RegisterKeyValue("mission", std::string("M1"), true);
    std::string name;
    EXPECT_TRUE(data.GetValue("mission", name)) << "an update may change the type";
    EXPECT_EQ(name, "M1");
    data.RegisterOrUpdateKeyValue("added", true);
    EXPECT_TRUE(data.HasValue("added"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(GenericDataContainerTest, ValuesReadBackOnlyAsTheirOwnType) {
    GenericDataContainer data;
    data.RegisterKeyValue("small", uint16_t{7});
    data.RegisterKeyValue("whole", 12);
    data.RegisterKeyValue("vehicle", Vehicle::Truck);
    data.RegisterKeyValue("record", std::make_shared<MissionRecord>(MissionRecord{42}));

    uint16_t small = 0;
    EXPECT_TRUE(data.GetValue("small", small));
    EXPECT_EQ(small, 7);
    LogCapture log;
    int asInt = 1;
    EXPECT_FALSE(data.GetValue("small", asInt));
    EXPECT_EQ(asInt, 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "[ERROR] Can't get value from the data container; Given Type: int Object Type: "
              "unsigned short Key: small Value: 7");

    int16_t asShort = 0;
    float asFloat = 0;
    EXPECT_FALSE(data.GetValue("whole", asShort));
    EXPECT_FALSE(data.GetValue("whole", asFloat));
    EXPECT_EQ(log.Count(LogType::Error), 3u);

    // An enumeration and its underlying integer are one type.
    int vehicleNumber = 0;
    EXPECT_TRUE(data.GetValue("vehicle", vehicleNumber));
    EXPECT_EQ(vehicleNumber, 2);
    Vehicle vehicle = Vehicle::None;
    EXPECT_TRUE(data.GetValue("whole", vehicle));
    EXPECT_EQ(static_cast<int>(vehicle), 12);

    std::shared_ptr<MissionRecord> record;
    EXPECT_TRUE(data.GetValue("record", record));
    EXPECT_EQ(record->id, 42);
    EXPECT_FALSE(data.GetValue("missing", record));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 3u) << "a missing key is no error";
}

TEST(GenericDataContainerTest, StoredNullReadsAsAnyNullableType) {
    GenericDataContainer data;
    data.RegisterKeyValue("record", std::shared_ptr<MissionRecord>(), false, false);
    ASSERT_TRUE(data.HasValue("record"));
    std::shared_ptr<MissionRecord> record = std::make_shared<MissionRecord>();
    EXPECT_TRUE(data.GetValue("record", record));
    EXPECT_EQ(record, nullptr);
    const char* text = "x";
    EXPECT_TRUE(data.GetValue("record", text));
    EXPECT_EQ(text, nullptr);
    std::optional<int> maybe = 3;
    EXPECT_TRUE(data.GetValue("record", maybe));
    EXPECT_FALSE(maybe.has_value());

    LogCapture log;
    int number = 0;
    EXPECT_FALSE(data.GetValue("record", number));
    EXPECT_TRUE(log.Contains(LogType::Error, "Given Type: int Object Type: null Key: record"));
}

TEST(GenericDataContainerTest, CopyFromReplacesEverythingAndSkipsNulls) {
    GenericDataContainer source;
    source.RegisterKeyValue("b", 2);
    source.RegisterKeyValue("zero", 0, false, false);
    source.RegisterKeyValue("null", nullptr, false, false);
    source.RegisterKeyValue("a", std::string("x"));

    GenericDataContainer target;
    target.RegisterKeyValue("old", true);
    target.CopyFrom(source);
    EXPECT_FALSE(target.HasValue("old"));
    EXPECT_FALSE(target.HasValue("null"));
    EXPECT_TRUE(target.HasValue("zero")) << "only nulls are defaults of a boxed value";
    EXPECT_EQ(target.ToJson(), R"({"b":2,"zero":0,"a":"x"})");

    target.CopyFrom(target);
    EXPECT_EQ(target.ToJson(), R"({"b":2,"zero":0,"a":"x"})") << "copying from itself keeps all";

    target.CopyFrom(GenericDataContainer());
    EXPECT_EQ(target.ToJson(), "{}");
}

TEST(GenericDataContainerTest, ToJsonWritesEveryKeyInInsertionOrder) {
    GenericDataContainer data;
    data.RegisterKeyValue("name", "Say \"hi\"\\");
    data.RegisterKeyValue("vehicle", Vehicle::Car);
    data.RegisterKeyValue("ratio", 0.5);
    data.RegisterKeyValue("small", uint16_t{3});
    data.RegisterKeyValue("ids", std::vector<int>{1, 2});
    Reward reward;
    reward.coins = 30;
    data.RegisterKeyValue("reward", reward);
    data.RegisterKeyValue("record", MissionRecord{1});
    data.RegisterKeyValue("null", nullptr, false, false);
    data.RegisterKeyValue("bad", std::string("\xFF"));
    EXPECT_EQ(data.ToJson(),
              R"({"name":"Say \"hi\"\\","vehicle":1,"ratio":0.5,"small":3,"ids":[1,2],)"
              R"("reward":{"coins":30},"record":{},"null":null,"bad":")"
              "\xEF\xBF\xBD"
              R"("})");
    EXPECT_EQ(data.ToString(), data.ToJson());
}

TEST(GenericDataContainerTest, JsonRoundTripKeepsTextsBooleansAndIntegers) {
    GenericDataContainer data;
    data.RegisterKeyValue("scene", std::string("CityMap"));
    data.RegisterKeyValue("vehicle", true);
    data.RegisterKeyValue("mission", 17);
    GenericDataContainer back;
    ASSERT_TRUE(back.FromJson(data.ToJson()));
    std::string scene;
    bool vehicle = false;
    int mission = 0;
    EXPECT_TRUE(back.GetValue("scene", scene));
    EXPECT_TRUE(back.GetValue("vehicle", vehicle));
    EXPECT_TRUE(back.GetValue("mission", mission));
    EXPECT_EQ(scene, "CityMap");
    EXPECT_TRUE(vehicle);
    EXPECT_EQ(mission, 17);
    EXPECT_EQ(back.ToJson(), data.ToJson());
}

TEST(GenericDataContainerTest, ParsedValuesCarryTheJsonReadersTypes) {
    GenericDataContainer data;
    ASSERT_TRUE(data.FromJson(
        R"({"i":-5,"big":5000000000,"d":2.0,"s":"t","n":null,"list":[1,"a"],"map":{"z":1,"a":2}})"));
    int32_t i = 0;
    int64_t big = 0;
    double d = 0;
    EXPECT_TRUE(data.GetValue("i", i));
    EXPECT_EQ(i, -5);
    EXPECT_TRUE(data.GetValue("big", big));
    EXPECT_EQ(big, 5000000000);
    EXPECT_TRUE(data.GetValue("d", d));
    EXPECT_EQ(d, 2.0);
    EXPECT_TRUE(data.HasValue("n"));
    nlohmann::ordered_json list, map;
    EXPECT_TRUE(data.GetValue("list", list));
    EXPECT_EQ(list.dump(), R"([1,"a"])");
    EXPECT_TRUE(data.GetValue("map", map));
    EXPECT_EQ(map.dump(), R"({"z":1,"a":2})");

    LogCapture log;
    uint16_t small = 0;
    Vehicle vehicle = Vehicle::None;
    float f = 0;
    EXPECT_FALSE(data.GetValue("i", small));
    EXPECT_FALSE(data.GetValue("d", f));
    EXPECT_TRUE(data.GetValue("i", vehicle)) << "enumerations read their integer";
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST(GenericDataContainerTest, UpdateOrCreateValuesMergesAndRefusesWhatIsNoObject) {
    GenericDataContainer data;
    data.RegisterKeyValue("keep", 1);
    data.RegisterKeyValue("change", 2);
    EXPECT_TRUE(data.UpdateOrCreateValues(R"({"change":"two","new":true})"));
    EXPECT_EQ(data.ToJson(), R"({"keep":1,"change":"two","new":true})");

    const std::string deep = "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}";
    const std::string bad[] = {"{",  "[1,2]", "42", "\"text\"", "{\"a\":}", "{\"a\":\"\xFF\"}",
                               deep, "null"};
    for (const std::string& text : bad) {
        LogCapture log;
        EXPECT_FALSE(data.UpdateOrCreateValues(text)) << text;
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Received JSON isn't empty but can't be converted to "
                                 "Dictionary<string,object> JSON: " +
                                     text))
            << text;
    }
    EXPECT_EQ(data.ToJson(), R"({"keep":1,"change":"two","new":true})");

    LogCapture log;
    EXPECT_FALSE(data.UpdateOrCreateValues(""));
    EXPECT_TRUE(log.Entries().empty()) << "an empty text is refused silently";
    EXPECT_TRUE(data.HasValue("keep"));
    EXPECT_FALSE(data.FromJson(""));
    EXPECT_FALSE(data.HasValue("keep")) << "FromJson empties first";
}

TEST(GenericDataContainerTest, RecycleRemovesEveryKey) {
    GenericDataContainer data;
    data.RegisterKeyValue("a", 1);
    data.RegisterKeyValue("b", true);
    IRecyclable& recyclable = data;
    recyclable.Recycle(true);
    EXPECT_FALSE(data.HasValue("a"));
    EXPECT_EQ(data.ToJson(), "{}");
    data.RegisterKeyValue("a", 2);
    EXPECT_TRUE(data.HasValue("a")) << "usable again";
}
