#include "save/SerializablePlayerData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "items/tasks/TaskData.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "save/SerializationExt.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// A task as the tasks module stores one, behind its class code.
std::shared_ptr<TaskData> Task() {
    auto task = std::make_shared<TaskData>();
    task->targetId = static_cast<ItemIds>(77);
    task->creationDate = 0xBEEF;
    task->lengthInSeconds = 30.0;
    return task;
}

Bytes TaskBytes() {
    platform::BinaryWriter writer;
    Task()->Serialize(writer);
    return writer.TakeData();
}

// The list framing before the one task: its count and the task's class code.
const Bytes kTaskListHead = {0x01, 0x01, 0xFF, 0x01};

Bytes Encode(const SerializablePlayerData& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Text(std::string_view text) {
    Bytes out{static_cast<uint8_t>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes Single(float value) {
    Bytes out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::shared_ptr<SerializableItemData> Item(int type, int quantity = 1) {
    return std::make_shared<SerializableItemData>(static_cast<ItemIds>(type), quantity);
}

ItemListPtr List(std::initializer_list<std::shared_ptr<SerializableItemData>> items) {
    return std::make_shared<ItemList>(items);
}

// Reads the bytes as a file of `version` into a new record and checks that
// exactly they were consumed.
SerializablePlayerData Decode(const Bytes& bytes, int version = 15) {
    platform::BinaryReader reader(bytes);
    SerializablePlayerData record;
    record.Deserialize(reader, version, 15);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Remaining(), 0u);
    return record;
}

SerializablePlayerData Named(std::string name) {
    SerializablePlayerData record;
    record.SetPlayerName(std::move(name));
    return record;
}

// The bytes of a named new record after the name: level 1, narrow experience
// and count, equipment none, bag 1 0, global none, no recipes or skills.
const Bytes kNewRecordMiddle = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
// Health 1 and an empty task list with room for 10.
const Bytes kNewRecordTail = Concat({Single(1.0f), {0x0A, 0x00}});

TEST(SerializablePlayerDataTest, NewRecordWritesTheDocumentedBytes) {
    SerializablePlayerData record;
    EXPECT_EQ(record.Level(), 1);
    EXPECT_TRUE(record.IsMale());
    EXPECT_FALSE(record.PlayerName().has_value());
    EXPECT_FALSE(record.PlayerId().has_value());

    platform::LogCapture log;  // no localization manager: the key itself
    EXPECT_EQ(Encode(record),
              Concat({{0x82, 0x00}, Text("SURVIVOR_KEY"), kNewRecordMiddle, kNewRecordTail}));

    const SerializablePlayerData back = Decode(Encode(Named("Ann")));
    EXPECT_EQ(back.PlayerName(), "Ann");
    EXPECT_EQ(back.Level(), 1);
    EXPECT_TRUE(back.IsMale());
    EXPECT_FLOAT_EQ(back.HealthNormalized(), 1.0f);
    ASSERT_NE(back.Bag(), nullptr);
    EXPECT_EQ(back.Bag()->size(), 1u);  // the empty bag reads as one default slot
    EXPECT_EQ(back.Equipment(), nullptr);
    EXPECT_EQ(back.GlobalInventory(), nullptr);
    ASSERT_NE(back.TasksData(), nullptr);
    EXPECT_TRUE(back.TasksData()->empty());
}

class SerializablePlayerDataNameTest : public platform::testkit::EngineTest {};

TEST_F(SerializablePlayerDataNameTest, NamelessPlayerIsWrittenUnderTheLocalizedDefaultName) {
    const auto previous = platform::Application::dataPath();
    platform::Application::SetDataPath(Root());
    WriteFile("localization/LOC_EN", "SURVIVOR_KEY,Survivor\n");
    platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();

    const Bytes bytes = Encode(SerializablePlayerData());
    platform::Application::SetDataPath(previous);
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 11), Text("Survivor"));
    // An empty name is a name: it is not replaced.
    EXPECT_EQ(Encode(Named(""))[2], 0x00);
}

TEST(SerializablePlayerDataTest, NumbersTakeTheirNarrowOrWideForm) {
    struct Case {
        const char* what;
        float experience;
        int craftedCount;
        uint8_t flags;
        Bytes numbers;  // experience, then crafted count
        float experienceBack;
    };
    const Case cases[] = {
        {"narrow experience loses its fraction", 123.9f, 7, 0x82, {0x7B, 0x00, 0x07, 0x00}, 123},
        {"65534 is still narrow", 65534.0f, 65534, 0x82, {0xFE, 0xFF, 0xFE, 0xFF}, 65534},
        {"above 65534 is a Single kept whole", 70000.5f, 0, 0xA2,
         Concat({Single(70000.5f), {0x00, 0x00}}), 70000.5f},
        {"a count of 65535 is an Int32", 0, 65535, 0x92, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, 0},
        {"a negative experience goes wide instead of wrapping", -5.5f, -2, 0xB2,
         Concat({Single(-5.5f), {0xFE, 0xFF, 0xFF, 0xFF}}), -5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SerializablePlayerData record = Named("A");
        record.SetExperience(c.experience);
        record.SetCraftedItemCount(c.craftedCount);
        const Bytes bytes = Encode(record);
        EXPECT_EQ(bytes[0], c.flags);
        EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.begin() + 5 + c.numbers.size()), c.numbers);
        const SerializablePlayerData back = Decode(bytes);
        EXPECT_FLOAT_EQ(back.Experience(), c.experienceBack);
        EXPECT_EQ(back.CraftedItemCount(), c.craftedCount);
    }
}

TEST(SerializablePlayerDataTest, LookTakesTwoOrFourBytes) {
    struct Case {
        const char* what;
        int skinColor, hairColor, hair, beard;
        uint8_t lookFlags;  // bits 3 and 2
        Bytes look;
    };
    const Case cases[] = {
        {"small indexes share bytes", 3, 2, 15, 1, 0x08, {0x32, 0xF1}},
        {"an index above 15 takes a byte each", 16, 0, 0, 0, 0x0C, {0x10, 0x00, 0x00, 0x00}},
        {"a beard alone", 0, 0, 0, 4, 0x08, {0x00, 0x04}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SerializablePlayerData record = Named("A");
        record.SetSkinColorIndex(c.skinColor);
        record.SetHairColorIndex(c.hairColor);
        record.SetHairIndex(c.hair);
        record.SetBeardIndex(c.beard);
        const Bytes bytes = Encode(record);
        EXPECT_EQ(bytes[0] & 0x0C, c.lookFlags);
        const size_t lookAt = bytes.size() - kNewRecordTail.size() - c.look.size();
        EXPECT_EQ(Bytes(bytes.begin() + lookAt, bytes.end() - kNewRecordTail.size()), c.look);
        const SerializablePlayerData back = Decode(bytes);
        EXPECT_EQ(back.SkinColorIndex(), c.skinColor);
        EXPECT_EQ(back.HairColorIndex(), c.hairColor);
        EXPECT_EQ(back.HairIndex(), c.hair);
        EXPECT_EQ(back.BeardIndex(), c.beard);
    }
    // Without the look bit the reader keeps the indexes it has.
    SerializablePlayerData keeps;
    keeps.SetHairIndex(5);
    const Bytes plain = Encode(Named("A"));
    platform::BinaryReader reader(plain);
    keeps.Deserialize(reader, 15, 15);
    EXPECT_EQ(keeps.HairIndex(), 5);
}

SerializablePlayerData FullRecord() {
    SerializablePlayerData record(std::string("id-1"), std::string("Zoë"), 42,
                                  {Item(0, 0), Item(20), Item(0, 0), Item(21, 3)});
    record.SetExperience(1234.0f);
    record.SetCraftedItemCount(77);
    record.SetBuiltInitialCity(true);
    record.SetFtueCompleted(true);
    record.SetIsPaymentUser(true);
    record.SetIsMale(false);
    record.SetBag(List({Item(30, 5), Item(0, 0), Item(31)}));
    record.SetGlobalInventory(List({Item(static_cast<int>(ItemIds::HardCoin), 500), Item(40, 9)}));
    record.SetSafeInventory(List({Item(50, 2)}));
    record.SetLearnedRecipes({static_cast<ItemIds>(300), static_cast<ItemIds>(7)});
    record.SetSeenRecipes({static_cast<ItemIds>(8)});
    record.SetSkills({SkillType::FastMovement, SkillType::Ninja1});
    record.SetSkinColorIndex(2);
    record.SetHairColorIndex(1);
    record.SetHairIndex(4);
    record.SetBeardIndex(3);
    record.SetHealthNormalized(0.25f);
    auto tasks = std::make_shared<RecordList<ISerialize>>();
    tasks->push_back(Task());
    record.SetTasksData(tasks);
    return record;
}

TEST(SerializablePlayerDataTest, FullRecordRoundTrips) {
    const SerializablePlayerData record = FullRecord();
    const Bytes bytes = Encode(record);
    EXPECT_EQ(bytes[0], 0x49);  // city, look, ftue; female, safe written
    EXPECT_EQ(bytes[1], 0x80);  // payment user
    // The task entry carries its class code.
    const Bytes taskBytes = TaskBytes();
    const size_t tail = kTaskListHead.size() + taskBytes.size();
    ASSERT_GT(bytes.size(), tail);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail),
                    bytes.end() - static_cast<std::ptrdiff_t>(taskBytes.size())),
              kTaskListHead);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(taskBytes.size()), bytes.end()),
              taskBytes);

    const SerializablePlayerData back = Decode(bytes);
    EXPECT_EQ(back.PlayerName(), "Zoë");
    EXPECT_FALSE(back.PlayerId().has_value());  // the id is not saved
    EXPECT_EQ(back.Level(), 42);
    EXPECT_FLOAT_EQ(back.Experience(), 1234.0f);
    EXPECT_EQ(back.CraftedItemCount(), 77);
    EXPECT_TRUE(back.BuiltInitialCity());
    EXPECT_TRUE(back.FtueCompleted());
    EXPECT_TRUE(back.IsPaymentUser());
    EXPECT_FALSE(back.IsMale());
    ASSERT_NE(back.Equipment(), nullptr);
    ASSERT_EQ(back.Equipment()->size(), 4u);
    EXPECT_EQ((*back.Equipment())[1]->Type(), static_cast<ItemIds>(20));
    EXPECT_EQ((*back.Equipment())[3]->Quantity(), 3);
    ASSERT_EQ(back.Bag()->size(), 3u);
    EXPECT_EQ((*back.Bag())[1]->Type(), static_cast<ItemIds>(31));  // filled slots first
    EXPECT_EQ(SerializationExt::GetCount(back.GlobalInventory().get(), ItemIds::HardCoin), 500);
    EXPECT_EQ(SerializationExt::GetCount(back.GlobalInventory().get(), static_cast<ItemIds>(40)),
              9);
    EXPECT_EQ(SerializationExt::GetCount(back.SafeInventory().get(), static_cast<ItemIds>(50)), 2);
    EXPECT_EQ(back.LearnedRecipes(), record.LearnedRecipes());
    EXPECT_EQ(back.SeenRecipes(), record.SeenRecipes());
    EXPECT_EQ(back.Skills(), record.Skills());
    EXPECT_EQ(back.SkinColorIndex(), 2);
    EXPECT_EQ(back.HairColorIndex(), 1);
    EXPECT_EQ(back.HairIndex(), 4);
    EXPECT_EQ(back.BeardIndex(), 3);
    EXPECT_FLOAT_EQ(back.HealthNormalized(), 0.25f);
    ASSERT_NE(back.TasksData(), nullptr);
    ASSERT_EQ(back.TasksData()->size(), 1u);
    const auto* task = dynamic_cast<const TaskData*>((*back.TasksData())[0].get());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->creationDate, 0xBEEF);
    EXPECT_EQ(task->targetId, static_cast<ItemIds>(77));
    // Read slots come back as default records of quantity 1, which are
    // written again; from then on the bytes are stable.
    const Bytes again = Encode(back);
    EXPECT_EQ(Encode(Decode(again)), again);
}

TEST(SerializablePlayerDataTest, OlderFormatVersionsLackTheirFields) {
    const Bytes current = Encode(FullRecord());
    // Version 14: no task list at the end.
    const Bytes v14(
        current.begin(),
        current.end() - static_cast<std::ptrdiff_t>(kTaskListHead.size() + TaskBytes().size()));
    // Version 13: no payment byte either.
    Bytes v13 = v14;
    v13.erase(v13.begin() + 1);
    // Version 1: no health either.
    const Bytes v1(v13.begin(), v13.end() - 4);

    struct Case {
        int version;
        const Bytes* bytes;
        bool paymentUser;
        float health;
        bool tasksKept;  // the new record's empty list stays
    };
    const Case cases[] = {
        {14, &v14, true, 0.25f, true},
        {13, &v13, false, 0.25f, true},
        {1, &v1, false, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const SerializablePlayerData back = Decode(*c.bytes, c.version);
        EXPECT_EQ(back.IsPaymentUser(), c.paymentUser);
        EXPECT_FLOAT_EQ(back.HealthNormalized(), c.health);
        ASSERT_NE(back.TasksData(), nullptr);
        EXPECT_TRUE(back.TasksData()->empty());
        EXPECT_EQ(back.PlayerName(), "Zoë");
        EXPECT_EQ(back.Skills().size(), 2u);
    }
}

TEST(SerializablePlayerDataTest, CountsWiderThanTheirFieldsKeepWhatFollowsAligned) {
    SerializablePlayerData record = Named("A");
    record.SetLevel(300);
    std::vector<ItemIds> many(300, static_cast<ItemIds>(9));
    record.SetLearnedRecipes(many);
    record.SetSeenRecipes({static_cast<ItemIds>(4)});
    record.SetSkills(std::vector<SkillType>(260, SkillType::Sturdy1));
    record.SetHealthNormalized(0.5f);

    platform::LogCapture log;
    const SerializablePlayerData back = Decode(Encode(record));
    EXPECT_EQ(back.Level(), 255);
    EXPECT_EQ(back.LearnedRecipes().size(), 255u);
    EXPECT_EQ(back.SeenRecipes(), std::vector<ItemIds>{static_cast<ItemIds>(4)});
    EXPECT_EQ(back.Skills().size(), 255u);
    EXPECT_FLOAT_EQ(back.HealthNormalized(), 0.5f);
    EXPECT_EQ(log.Count(platform::LogType::Warning), 2u);
}

TEST(SerializablePlayerDataTest, SafeIsWrittenOnlyWhenItHoldsSomething) {
    SerializablePlayerData record = Named("A");
    record.SetSafeInventory(List({Item(0, 0), Item(12, 0)}));  // nothing with a quantity
    const Bytes bytes = Encode(record);
    EXPECT_EQ(bytes[0] & 0x02, 0x02);
    EXPECT_EQ(bytes, Encode(Named("A")));

    // Reading a record without a safe keeps the safe the reader holds.
    SerializablePlayerData reader = Named("B");
    const ItemListPtr held = List({Item(60, 4)});
    reader.SetSafeInventory(held);
    platform::BinaryReader in(bytes);
    reader.Deserialize(in, 15, 15);
    EXPECT_EQ(reader.SafeInventory(), held);
}

TEST(SerializablePlayerDataTest, WritingLeavesTheRecordAsItWas) {
    SerializablePlayerData record = Named("A");
    record.SetBag(nullptr);
    record.SetGlobalInventory(nullptr);
    const Bytes bytes = Encode(record);
    EXPECT_EQ(bytes, Encode(Named("A")));  // a null bag writes as an empty one
    EXPECT_EQ(record.Bag(), nullptr);
    EXPECT_EQ(record.GlobalInventory(), nullptr);
}

TEST(SerializablePlayerDataTest, EquipmentSetterRefillsTheHeldList) {
    SerializablePlayerData record(std::nullopt, std::nullopt, 3, {Item(5)});
    const ItemList* held = record.Equipment().get();
    ASSERT_EQ(held->size(), 1u);
    record.SetEquipment({Item(6), Item(7)});
    EXPECT_EQ(record.Equipment().get(), held);
    ASSERT_EQ(held->size(), 2u);
    EXPECT_EQ((*held)[1]->Type(), static_cast<ItemIds>(7));
}

TEST(SerializablePlayerDataTest, TruncatedBytesFailTheReaderWithoutHarm) {
    const Bytes bytes = Encode(FullRecord());
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        platform::BinaryReader reader(cut);
        platform::LogCapture log;
        SerializablePlayerData record;
        record.Deserialize(reader, 15, 15);
        EXPECT_FALSE(reader.Ok());
    }
}

}  // namespace
}  // namespace game
