/*
 * Pins the byte layout of a level's saved state and what survives a write and a read. Most tests
 * build records with Entity, turn them into bytes with Encode, compare those with rows laid out by
 * Concat and Str, and read them back through Decode. The long form is a four-byte seed, a two-byte
 * count, then per record a two-byte type, the local id and a body chosen by the type's category,
 * low bytes first. Several bodies drop or round fields, so the value read back often differs from
 * the one stored. The later tests cover the lazy reading of records, where kept bytes and decoded
 * records must write the same result.
 */
#include "flow/LevelConfigData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

MatchEntityData Entity(ItemIds type, std::string localId, int state = -1) {
    MatchEntityData entity;
    entity.type = type;
    entity.localId = std::move(localId);
    entity.state = state;
    return entity;
}

// Serialize is const yet can be asked for at two stages: a level just read writes its kept bytes,
// one whose records were made writes from those. Tests choose the stage by what they call before
// this.
Bytes Encode(const LevelConfigData& level) {
    platform::BinaryWriter writer;
    level.Serialize(writer);
    return writer.TakeData();
}

LevelConfigData Decode(const Bytes& bytes) {
    platform::BinaryReader reader(bytes);
    LevelConfigData level;
    // Both versions are unused by the layout, so the value 15 has no effect on the result.
    level.Deserialize(reader, 15, 15);
    // EXPECT is needed here, as a failing ASSERT returns without a value and does not compile in a
    // function that returns one. The level handed back still holds its records as bytes, until
    // Entities() or a lookup is called.
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return level;
}

// A length-prefixed short string.
Bytes Str(std::string_view text) {
    // One count byte is enough up to 127 characters. A longer text takes a second 7-bit group, so
    // this helper cannot build the expected bytes of one.
    Bytes bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(LevelConfigDataTest, DefaultsMatchAFreshLevel) {
    LevelConfigData level;
    // The unset seed of -1 lies outside the 0 to 9998 that LevelInitBootstrap draws from, so the
    // two cannot be confused.
    EXPECT_EQ(level.RandomSeed(), -1);
    EXPECT_FALSE(level.IsNew());
    EXPECT_TRUE(level.IsDay());
    EXPECT_EQ(level.LevelIndex(), -1);
    EXPECT_TRUE(level.MissionId().empty());
    EXPECT_TRUE(level.Entities().empty());
    EXPECT_FALSE(level.MatchCreationMode());
}

// 1234 is 0x04D2, written low byte first as D2 04 00 00, and the last two bytes are a count of
// zero. Six bytes leave no room for the level index, mission id, or the new and day flags: this
// form does not carry them, and LevelInitBootstrap sets the index and mission id again on each
// entry.
TEST(LevelConfigDataTest, SeedWithoutEntitiesIsSixBytes) {
    LevelConfigData level;
    level.SetRandomSeed(1234);
    EXPECT_EQ(Encode(level), (Bytes{0xD2, 0x04, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Decode(Encode(level)).RandomSeed(), 1234);
}

TEST(LevelConfigDataTest, StoringAnExistingLocalIdReplacesInPlace) {
    LevelConfigData level;
    level.CreateOrUpdateEntity(Entity(ItemIds::Wolf, "a", 1));
    level.CreateOrUpdateEntity(Entity(ItemIds::Rabbit, "b", 1));
    // The third store has the id of the first, so the list keeps two records, "a" stays ahead of
    // "b", and the state goes from 1 to 7.
    level.CreateOrUpdateEntity(Entity(ItemIds::Wolf, "a", 7));
    ASSERT_EQ(level.Entities().size(), 2u);
    EXPECT_EQ(level.Entities()[0].localId, "a");
    EXPECT_EQ(level.Entities()[0].state, 7);
    EXPECT_EQ(level.Entities()[1].localId, "b");

    MatchEntityData found;
    EXPECT_TRUE(level.GetEntity("b", found));
    EXPECT_EQ(found.type, ItemIds::Rabbit);
    // The probe has type None while the stored record is a Wolf, and it is still found: records
    // are matched by local id alone.
    EXPECT_TRUE(level.EntityDataExist(Entity(ItemIds::None, "a")));
    level.RemoveEntity("a");
    // Removing an unknown id changes nothing; the size below falls from two to one because of "a"
    // alone.
    level.RemoveEntity("missing");
    EXPECT_FALSE(level.GetEntity("a", found));
    EXPECT_EQ(level.Entities().size(), 1u);
}

TEST(LevelConfigDataTest, RecordsWithoutLocalIdOrTypeAreRefused) {
    platform::LogCapture log;
    LevelConfigData level;
    // Each of the two calls breaks one rule and keeps the other, so the logged message shows which
    // check refused it.
    level.CreateOrUpdateEntity(Entity(ItemIds::Wolf, ""));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "because the local id is null or empty"));
    level.CreateOrUpdateEntity(Entity(ItemIds::None, "x"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "because the id is <b>NONE</b>"));
    EXPECT_TRUE(level.Entities().empty());
}

TEST(LevelConfigDataTest, TypesMapToTheirBodyCategories) {
    // The mapping cannot be guessed from a type's name: ContextualActionLootDeadEnemyBag is not
    // Loot and HordeZombieMale0 is not CommonZombies. A changed category changes the body a type
    // is written with, and so how existing bytes are read.
    const struct {
        ItemIds type;
        ItemCategories category;
    } cases[] = {
        {ItemIds::ZombieMale0, ItemCategories::CommonZombies},
        {ItemIds::ZombieFemale1, ItemCategories::CommonZombies},
        {ItemIds::ZombieUncommonRiot, ItemCategories::UncommonZombies},
        {ItemIds::Crocodile, ItemCategories::AggressiveAnimals},
        {ItemIds::Rabbit, ItemCategories::PassiveAnimals},
        {ItemIds::ContextualActionGatherBerryNode, ItemCategories::GatherSource},
        {ItemIds::ContextualActionPickupWoodTier1, ItemCategories::GatherSource},
        {ItemIds::ContextualActionGatherNaturalFibersNode, ItemCategories::GatherSource},
        {ItemIds::ContextualActionPickupKingsFoil, ItemCategories::GatherSource},
        {ItemIds::LootPoint, ItemCategories::Loot},
        {ItemIds::ContextualActionLootChestTier3, ItemCategories::Loot},
        {ItemIds::ExplosiveBarrel, ItemCategories::DestroyableScenario},
        {ItemIds::C4, ItemCategories::Attachable},
        {ItemIds::SpikeTrap, ItemCategories::Attachable},
        {ItemIds::ImprovisedMine, ItemCategories::Attachable},
        {ItemIds::ShortcutGate, ItemCategories::Door},
        {ItemIds::ContextualActionLootDeadEnemyBag, ItemCategories::None},
        {ItemIds::HordeZombieMale0, ItemCategories::None},
    };
    // The last two rows map to None and log one error each, which gives the count of two below.
    // Another None row would raise it.
    platform::LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(LevelConfigData::TypeToCategory(c.type), c.category) << ToString(c.type);
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u) << "one line per unrecognised type";
}

// A creature's body is x and z as 16-bit whole numbers, y as a full float, the payload text and
// one state byte. Fractions of x are cut toward zero, so -12.7 becomes -12 and not -13.
TEST(LevelConfigDataTest, CreatureIsCompressedAndReadsBackDead) {
    LevelConfigData level;
    level.SetRandomSeed(1);
    // 0x1FF is 511, too large for the single state byte, and comes back as 255.
    MatchEntityData wolf = Entity(ItemIds::Wolf, "w", 0x1FF);
    wolf.x = -12.7f;
    wolf.y = 1.5f;
    wolf.z = 70000.9f;  // only the low 16 bits of 70000 are kept
    wolf.health = 55.0f;
    wolf.base64 = "QQ==";
    level.CreateOrUpdateEntity(wolf);

    const Bytes bytes = Encode(level);
    EXPECT_EQ(bytes, Concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00},
                             {0x0E, 0x01},  // Wolf = 270
                             Str("w"),
                             {0xF4, 0xFF},              // -12
                             {0x00, 0x00, 0xC0, 0x3F},  // 1.5f
                             {0x70, 0x11},              // 70000 - 65536 = 4464
                             Str("QQ=="),
                             {0xFF}}));
    const LevelConfigData back = Decode(bytes);
    ASSERT_EQ(back.Entities().size(), 1u);
    const MatchEntityData& read = back.Entities()[0];
    EXPECT_EQ(read.type, ItemIds::Wolf);
    EXPECT_EQ(read.localId, "w");
    EXPECT_EQ(read.x, -12.0f);
    EXPECT_EQ(read.y, 1.5f);
    EXPECT_EQ(read.z, 4464.0f);
    EXPECT_EQ(read.base64, "QQ==");
    EXPECT_EQ(read.state, 0xFF);
    // Health has no place in the bytes, so the 55 stored above is lost and the record reads back
    // with 0.
    EXPECT_EQ(read.health, 0.0f);
}

// These two kinds are written as type and id with no body. The states 0 and 1 are therefore not
// saved, and reading gives both records state 2: being in the save at all is what marks them as
// used.
TEST(LevelConfigDataTest, GatherSourceAndDoorReadBackUsedUp) {
    LevelConfigData level;
    level.CreateOrUpdateEntity(Entity(ItemIds::ContextualActionGatherIronNode, "g", 0));
    level.CreateOrUpdateEntity(Entity(ItemIds::ShortcutGate, "d", 1));
    const Bytes bytes = Encode(level);
    EXPECT_EQ(bytes, Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00},
                             {0x82, 0x01},  // 386
                             Str("g"),
                             {0x88, 0x01},  // 392
                             Str("d")}));
    const LevelConfigData back = Decode(bytes);
    ASSERT_EQ(back.Entities().size(), 2u);
    for (const MatchEntityData& e : back.Entities())
        EXPECT_EQ(e.state, 2) << e.localId;
}

// Health is written in hundredths as an unsigned 16-bit number. 0.375 gives 37.5, which goes to
// the even 38, while 0.125 gives 12.5, which goes to the even 12. Values outside the range are
// clamped: -1 becomes 0, and 1000 would be 100000 but stops at 65535, read back as 655.35.
TEST(LevelConfigDataTest, DestroyableHealthRoundsHalvesToEven) {
    const struct {
        float health;
        uint16_t written;
        float readBack;
    } cases[] = {
        {0.375f, 38, 0.38f}, {0.125f, 12, 0.12f},       {1.0f, 100, 1.0f},
        {-1.0f, 0, 0.0f},    {1000.0f, 65535, 655.35f},
    };
    for (const auto& c : cases) {
        LevelConfigData level;
        MatchEntityData barrel = Entity(ItemIds::ExplosiveBarrel, "b");
        barrel.health = c.health;
        level.CreateOrUpdateEntity(barrel);
        const Bytes bytes = Encode(level);
        // Four bytes of seed, two of count, two of type and two for the id "b" put the health at
        // offsets 10 and 11. A longer id would move it.
        ASSERT_EQ(bytes.size(), 12u);
        EXPECT_EQ(bytes[10] | (bytes[11] << 8), c.written) << c.health;
        EXPECT_FLOAT_EQ(Decode(bytes).Entities()[0].health, c.readBack) << c.health;
    }
}

TEST(LevelConfigDataTest, LootAndAttachablesKeepStateAndPayload) {
    LevelConfigData level;
    MatchEntityData chest = Entity(ItemIds::ContextualActionLootChestTier1, "c", 3);
    chest.base64 = "AAAA";
    MatchEntityData mine = Entity(ItemIds::ClaymoreMine, "m", 4);
    mine.base64 = "BBBB";
    level.CreateOrUpdateEntity(chest);
    level.CreateOrUpdateEntity(mine);
    // The two bodies hold the same fields in opposite order: loot has its payload before the
    // state, an attachable has the state first.
    EXPECT_EQ(Encode(level), Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00},
                                     {0x93, 0x00},  // 147
                                     Str("c"),
                                     Str("AAAA"),
                                     {0x03},
                                     {0x44, 0x01},  // 324
                                     Str("m"),
                                     {0x04},
                                     Str("BBBB")}));
    const LevelConfigData back = Decode(Encode(level));
    ASSERT_EQ(back.Entities().size(), 2u);
    EXPECT_EQ(back.Entities()[0].base64, "AAAA");
    EXPECT_EQ(back.Entities()[0].state, 3);
    EXPECT_EQ(back.Entities()[1].base64, "BBBB");
    EXPECT_EQ(back.Entities()[1].state, 4);
}

TEST(LevelConfigDataTest, UnrecognisedTypeIsStoredWholeWithTwoErrors) {
    LevelConfigData level;
    MatchEntityData bag = Entity(ItemIds::ContextualActionLootDeadEnemyBag, "bag", 5);
    bag.x = 3.9f;
    bag.y = -2.25f;
    bag.z = -4.1f;
    bag.th = 359.99f;
    bag.base64 = "Zm9v";
    level.CreateOrUpdateEntity(bag);

    // The capture begins after the record is stored and is counted before Decode, so both errors
    // belong to writing: one from finding no category, one from the fallback that stores the
    // record whole.
    platform::LogCapture log;
    const Bytes bytes = Encode(level);
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains("Unrecognized entity of type: ContextualActionLootDeadEnemyBag"));
    EXPECT_TRUE(log.Contains("we will store it uncompressed: id: -1, localId: bag"));
    EXPECT_TRUE(log.Contains("Category: None"));

    const LevelConfigData back = Decode(bytes);
    ASSERT_EQ(back.Entities().size(), 1u);
    const MatchEntityData& read = back.Entities()[0];
    EXPECT_EQ(read.localId, "bag");
    EXPECT_EQ(read.state, 5);
    // Even the whole form cuts x, z and th toward zero: 3.9 becomes 3, -4.1 becomes -4 and 359.99
    // becomes 359. Only y keeps its fraction among the four.
    EXPECT_EQ(read.x, 3.0f);
    EXPECT_EQ(read.y, -2.25f);
    EXPECT_EQ(read.z, -4.0f);
    EXPECT_EQ(read.th, 359.0f);
    EXPECT_EQ(read.base64, "Zm9v");
}

TEST(LevelConfigDataTest, MatchCreationFormDropsLootAndCarriesTheDayFlag) {
    LevelConfigData level;
    level.SetRandomSeed(9);
    level.SetIsDay(false);
    MatchEntityData zombie = Entity(ItemIds::ZombieMale0, "z", 1);
    zombie.x = 10.0f;
    level.CreateOrUpdateEntity(Entity(ItemIds::LootPoint, "l", 1));
    level.CreateOrUpdateEntity(Entity(ItemIds::ShortcutGate, "d", 0));
    level.CreateOrUpdateEntity(zombie);

    platform::BinaryWriter writer;
    level.SerializeForMatchCreation(writer);
    // The call switches the short form on just for its own duration; left on, a later Serialize
    // would write the short form into a save.
    EXPECT_FALSE(level.MatchCreationMode());
    const Bytes bytes = writer.TakeData();
    // The count still says three although loot is written as a bare type, so the reader must know
    // from the type that no id follows. The zombie's position and state are left out too, and the
    // closing 0x00 is the day flag, not its state.
    EXPECT_EQ(bytes, Concat({{0x09, 0x00, 0x00, 0x00, 0x03, 0x00},
                             {0x5B, 0x01},  // LootPoint 347, no body
                             {0x88, 0x01},
                             Str("d"),
                             {0x85, 0x00},  // ZombieMale0 133
                             Str("z"),
                             {0x00}}));

    platform::BinaryReader reader(bytes);
    LevelConfigData back;
    back.DeserializeForMatchCreation(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_FALSE(back.MatchCreationMode());
    EXPECT_FALSE(back.IsDay());
    EXPECT_EQ(back.RandomSeed(), 9);
    // The loot record is read past and not stored, as it has no local id to be found by.
    ASSERT_EQ(back.Entities().size(), 2u);
    EXPECT_EQ(back.Entities()[0].localId, "d");
    EXPECT_EQ(back.Entities()[1].localId, "z");
    EXPECT_EQ(back.Entities()[1].health, 0.0f);
}

TEST(LevelConfigDataTest, TruncatedBytesFailTheReaderWithoutHalfRecords) {
    LevelConfigData level;
    level.CreateOrUpdateEntity(Entity(ItemIds::Wolf, "a", 1));
    level.CreateOrUpdateEntity(Entity(ItemIds::Wolf, "b", 1));
    Bytes bytes = Encode(level);
    // Each wolf takes 14 bytes, so 6 + 28 = 34 bytes shrink to 31. The second record then ends
    // halfway through its z, while the count still promises two. The whole record before the cut
    // is kept and the broken one is dropped.
    bytes.resize(bytes.size() - 3);
    platform::BinaryReader reader(bytes);
    LevelConfigData back;
    back.Deserialize(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    ASSERT_EQ(back.Entities().size(), 1u);
    EXPECT_EQ(back.Entities()[0].localId, "a");
}

// A level with a record of every body kind.
LevelConfigData EveryKindLevel() {
    // The values are picked to survive the encoding unchanged: whole numbers for x and z, state 2
    // for the gather source, and a health of 12.5 that is exactly 1250 hundredths. Tests can then
    // compare them directly after reading.
    LevelConfigData level;
    level.SetRandomSeed(77);
    MatchEntityData zombie = Entity(ItemIds::ZombieFemale1, "zombie", 2);
    zombie.x = -12.0f;
    zombie.y = 1.5f;
    zombie.z = 300.0f;
    zombie.base64 = "AAEC";
    level.CreateOrUpdateEntity(zombie);
    level.CreateOrUpdateEntity(Entity(ItemIds::ContextualActionGatherBerryNode, "berries", 2));
    MatchEntityData chest = Entity(ItemIds::ContextualActionLootChestTier2, "chest", 3);
    chest.base64 = std::string(200, 'Q');  // a count of two 7-bit groups
    level.CreateOrUpdateEntity(chest);
    MatchEntityData barrel = Entity(ItemIds::ExplosiveBarrel, "barrel");
    barrel.health = 12.5f;
    level.CreateOrUpdateEntity(barrel);
    MatchEntityData trap = Entity(ItemIds::BearTrap, "trap", 1);
    trap.base64 = "dHJhcA==";
    level.CreateOrUpdateEntity(trap);
    return level;
}

TEST(LevelConfigDataTest, AReadLevelWritesTheSameBytesTouchedOrNot) {
    const LevelConfigData original = EveryKindLevel();
    const Bytes bytes = Encode(original);

    // Untouched, after its records were looked at, and after one was looked up.
    EXPECT_EQ(Encode(Decode(bytes)), bytes);
    const LevelConfigData viewed = Decode(bytes);
    ASSERT_EQ(viewed.Entities().size(), original.Entities().size());
    // Looking at the records has made them from the bytes, so this write goes through the records
    // and must still match.
    EXPECT_EQ(Encode(viewed), bytes);
    const LevelConfigData looked = Decode(bytes);
    MatchEntityData found;
    ASSERT_TRUE(looked.GetEntity("chest", found));
    EXPECT_EQ(found.base64, std::string(200, 'Q'));
    EXPECT_EQ(found.state, 3);
    EXPECT_EQ(Encode(looked), bytes);

    // A change to a read level is written as the same change to the original.
    LevelConfigData changed = Decode(bytes);
    LevelConfigData expected = EveryKindLevel();
    // Both levels get the same edits, one starting from kept bytes and one from records. The edit
    // must first make the pending records; otherwise the unchanged bytes would be written and the
    // edit lost.
    for (LevelConfigData* level : {&changed, &expected}) {
        level->RemoveEntity("berries");
        level->CreateOrUpdateEntity(Entity(ItemIds::ShortcutGate, "gate", 0));
    }
    EXPECT_EQ(Encode(changed), Encode(expected));
    EXPECT_FALSE(changed.EntityDataExist(Entity(ItemIds::None, "berries")));

    // The short match-creation form of a read level.
    LevelConfigData forMatch = Decode(bytes);
    LevelConfigData fresh = EveryKindLevel();
    platform::BinaryWriter fromRead, fromFresh;
    // The kept bytes are in the long form and cannot be copied out here, so the records have to be
    // made first.
    forMatch.SerializeForMatchCreation(fromRead);
    fresh.SerializeForMatchCreation(fromFresh);
    EXPECT_EQ(fromRead.TakeData(), fromFresh.TakeData());
}

TEST(LevelConfigDataTest, RecordsReadOutliveTheBytesTheyWereReadFrom) {
    const Bytes bytes = Encode(EveryKindLevel());
    LevelConfigData level;
    {
        Bytes block = bytes;
        platform::BinaryReader reader(block);
        level.Deserialize(reader, 15, 15);
        ASSERT_TRUE(reader.Ok());
        // Overwriting the block before it is freed makes a level that merely pointed into it fail
        // plainly, rather than pass on memory that happens to be intact.
        std::fill(block.begin(), block.end(), uint8_t{0xEE});
    }
    // The copy is taken while the records are still pending, so it must carry the kept bytes and
    // make its own records. Calling Entities() on the original before this line would leave that
    // case untested.
    const LevelConfigData copy = level;
    for (const LevelConfigData* read : {static_cast<const LevelConfigData*>(&level), &copy}) {
        ASSERT_EQ(read->Entities().size(), 5u);
        EXPECT_EQ(read->Entities()[0].localId, "zombie");
        EXPECT_EQ(read->Entities()[0].z, 300.0f);
        EXPECT_EQ(read->Entities()[0].base64, "AAEC");
        EXPECT_EQ(read->Entities()[1].state, 2);  // gathered
        EXPECT_EQ(read->Entities()[3].health, 12.5f);
        EXPECT_EQ(read->Entities()[4].base64, "dHJhcA==");
        EXPECT_EQ(Encode(*read), bytes);
    }
}

TEST(LevelConfigDataTest, DamagedTextCountsFailTheReader) {
    // A zombie whose id count runs past the end, and one whose count has
    // more than five 7-bit groups.
    const Bytes past = Concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00}, {0x85, 0x00}, {0x09, 'z'}});
    // Parentheses make six bytes of 0xFF; braces would make the two bytes 6 and 255. Each 0xFF
    // says that another group follows, which runs past the five groups a 32-bit count can need.
    const Bytes endless =
        Concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00}, {0x85, 0x00}, Bytes(6, 0xFF), {0x01}});
    for (const Bytes& bytes : {past, endless}) {
        platform::BinaryReader reader(bytes);
        LevelConfigData level;
        level.Deserialize(reader, 15, 15);
        // The failure shows straight after Deserialize, before the records are asked for, because
        // the bytes are checked while reading.
        EXPECT_FALSE(reader.Ok());
        EXPECT_TRUE(level.Entities().empty());
    }
}

}  // namespace
}  // namespace game
