/*
 * Round-trip and byte-level tests for the save form of one city survivor. The fixture registers
 * small name tables, builds a minimal record, and turns records into bytes and back. Tests change
 * a few fields, then compare either the exact bytes or the values read back, so both the stored
 * layout and its meaning are pinned. The name tables are static state of the record class, so they
 * are set before a test and cleared after it. The last tests put records into a list and feed the
 * reader damaged bytes.
 */
#include "save/SerializableSurvivorData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// Name tables with "Ann" at female index 3, "Bob" at male index 1 and
// "Smith" at last-name index 7.
class SerializableSurvivorDataTest : public ::testing::Test {
protected:
    // Each name's position in its list is the index byte the tests expect, so adding or reordering
    // entries changes the expected bytes below. "Smith" is the eighth last name and is stored as
    // 7.
    void SetUp() override {
        auto tables = std::make_shared<SurvivorNameTables>();
        tables->m_maleNames = {"Al", "Bob"};
        tables->m_femaleNames = {"Eva", "Ida", "Joy", "Ann"};
        tables->m_lastNames = {"Li", "Ng", "Ho", "Do", "Wu", "Ma", "Yu", "Smith"};
        SerializableSurvivorData::SetNameTables(tables);
    }
    // The tables are static, so without this they would outlive the fixture and still be set for
    // whatever runs next in the process.
    void TearDown() override { SerializableSurvivorData::SetNameTables(nullptr); }

    static Bytes Encode(const SerializableSurvivorData& record) {
        platform::BinaryWriter writer;
        record.Serialize(writer);
        return writer.TakeData();
    }
    // Reads with 15 for both version arguments. Comparing the position with the size catches a
    // field that is read narrower than it was written, even when the values happen to match. The
    // checks are EXPECT because gtest's ASSERT macros need a function returning void.
    static SerializableSurvivorData Decode(const Bytes& bytes) {
        platform::BinaryReader reader(bytes);
        SerializableSurvivorData record;
        record.Deserialize(reader, 15, 15);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
        return record;
    }
    // The smallest record the tests build on: every other field keeps its default. The
    // two-character id puts a known six bytes at the end of the record, a four-byte length and
    // then the text.
    static SerializableSurvivorData Survivor() {
        SerializableSurvivorData record;
        record.SetType(ItemIds::CitySurvivorMale1);
        record.SetUniqueID("ab");
        return record;
    }
    // The language is set along with the counters because it is written as a byte of its own in
    // front of them.
    static std::shared_ptr<CitySurvivorStatsData> Stats(int humans, int zombies, int days) {
        auto stats = std::make_shared<CitySurvivorStatsData>();
        stats->SetKilledHumans(humans);
        stats->SetKilledZombies(zombies);
        stats->SetDaysInShelter(days);
        stats->SetSurvivorLanguageType(SurvivorLanguageTypes::Irish);
        return stats;
    }
};

TEST_F(SerializableSurvivorDataTest, WritesTheDocumentedRecord) {
    SerializableSurvivorData record = Survivor();
    record.SetIsFemale(true);
    record.SetIsActive(true);
    record.SetName("ann SMITH");
    record.SetType(ItemIds(113));
    record.SetRarity(Rarity::R3);
    record.SetProfession(CitySurvivorProfessionTypes::Doctor);
    record.SetThumbnailIndex(9);
    record.SetShortSeed(0x1234);
    // 0x38 sets three flag bits, for female, active and name by index (0x08). The next byte is the
    // empty equipment mask, then come name indexes 3 and 7. 0x33 packs type 113 - 110 = 3 with
    // rarity 3, followed by the profession, the portrait slot 9 and the seed with its low byte
    // first. The six zeros cover the attribute mask, two bytes of statistics and three of look.
    // The id ends the record as a four-byte length and its characters.
    EXPECT_EQ(Encode(record),
              (Bytes{0x38, 0x00, 0x03, 0x07, 0x33, 0x04, 0x09, 0x34, 0x12, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'a',  'b'}));
    const SerializableSurvivorData read = Decode(Encode(record));
    EXPECT_EQ(read.Name(), "Ann Smith") << "names come back as the tables write them";
    EXPECT_TRUE(read.IsFemale());
    EXPECT_TRUE(read.IsActive());
    EXPECT_EQ(read.Type(), ItemIds(113));
    EXPECT_EQ(read.Rarity(), Rarity::R3);
    EXPECT_EQ(read.Profession(), CitySurvivorProfessionTypes::Doctor);
    EXPECT_EQ(read.ThumbnailIndex(), 9);
    EXPECT_EQ(read.ShortSeed(), 0x1234);
    EXPECT_EQ(read.UniqueID(), "ab");
    EXPECT_EQ(read.Attributes(), nullptr);
}

TEST_F(SerializableSurvivorDataTest, StoresNamesByIndexOnlyWhenTheTablesHoldThem) {
    struct Case {
        const char* name;
        bool isFemale;
        bool byIndex;
        uint8_t first, last;
    };
    // Each row gives the name, the sex, whether it is stored by index, and the two indexes. A
    // trailing space does not stop "Bob " from matching. One unknown word is enough to refuse the
    // index form, although the part that was found keeps its index: "Ann Jones" gives 3 and 255.
    // "Ann Smith" as a male fails because only the male first names are searched.
    const Case cases[] = {
        {"Ann Smith", true, true, 3, 7},    {"Bob", false, true, 1, 255},
        {"Bob ", false, true, 1, 255},      {"Ann Lee Smith", true, false, 3, 255},
        {"Zed Smith", true, false, 255, 7}, {"Ann Smith", false, false, 255, 7},
        {"Ann Jones", true, false, 3, 255}, {"", true, false, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0 rather than 255 shows that the call itself sets both indexes when
        // nothing matches.
        uint8_t first = 0, last = 0;
        EXPECT_EQ(SerializableSurvivorData::ConvertNameToBytes(c.name, c.isFemale, first, last),
                  c.byIndex);
        // For three words only the refusal and the text round trip are checked, not the indexes.
        if (std::string(c.name) != "Ann Lee Smith") {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
        SerializableSurvivorData record = Survivor();
        record.SetIsFemale(c.isFemale);
        record.SetName(c.name);
        const Bytes bytes = Encode(record);
        EXPECT_EQ((bytes[0] & 0x08) != 0, c.byIndex);
        // A name by index comes back in the tables' spelling, so "Bob " returns as "Bob"; a text
        // name returns unchanged. The rows stored by index are "Ann Smith" for the female and
        // "Bob" for the male, which is why the sex alone picks the expected text.
        const std::string expected = c.byIndex ? (c.isFemale ? "Ann Smith" : "Bob") : c.name;
        EXPECT_EQ(Decode(bytes).Name(), expected);
    }
}

TEST_F(SerializableSurvivorDataTest, TextNamesAreCutToFortyCharacters) {
    SerializableSurvivorData record = Survivor();
    record.SetName(std::string(50, 'x'));
    EXPECT_EQ(Decode(Encode(record)).Name(), std::string(40, 'x'));
    record.SetName("\xC3\xA9" + std::string(45, 'y'));  // a two-byte letter counts once
    // The limit counts characters, not bytes: one two-byte letter and 39 single-byte ones make 40
    // characters in 41 bytes.
    EXPECT_EQ(Decode(Encode(record)).Name(), "\xC3\xA9" + std::string(39, 'y'));
}

TEST_F(SerializableSurvivorDataTest, NamesByIndexNeedOnlyTheRegisteredTables) {
    SerializableSurvivorData record = Survivor();
    record.SetName("Bob Smith");
    const Bytes bytes = Encode(record);
    EXPECT_EQ(Decode(bytes).Name(), "Bob Smith");
    // The bytes above were made while the tables were set and hold only indexes, so they can no
    // longer be resolved. Encoding the same record again now takes the text form.
    SerializableSurvivorData::SetNameTables(nullptr);
    EXPECT_EQ(Decode(bytes).Name(), "") << "without tables there is no name";
    EXPECT_EQ(Decode(Encode(record)).Name(), "Bob Smith") << "without tables names are text";
}

TEST_F(SerializableSurvivorDataTest, AttributesReturnToTheirOwnTypes) {
    SerializableSurvivorData record = Survivor();
    record.SetAttributes(
        std::make_shared<AttributeList>(AttributeList{{CitySurvivorAttributeTypes::Survival, 5},
                                                      {CitySurvivorAttributeTypes::Military, 3},
                                                      {CitySurvivorAttributeTypes::Crafting, 0}}));
    platform::BinaryWriter writer;
    SerializableSurvivorData::WriteAttributes(writer, record.Attributes().get());
    // Mask 0x06 has bits 1 and 2 set. Points follow from the highest type down, so 3 belongs to
    // Military (bit 2) and 5 to Survival (bit 1). Crafting has 0 points and gets neither a bit nor
    // a byte.
    EXPECT_EQ(writer.Data(), (Bytes{0x06, 0x03, 0x05}));
    EXPECT_EQ((*record.Attributes())[0].CitySurvivorAttributeType(),
              CitySurvivorAttributeTypes::Survival)
        << "writing does not reorder the survivor's list";

    const auto read = Decode(Encode(record)).Attributes();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u);
    // Points are matched by type, so the test does not depend on the order of the list that was
    // read.
    for (const AttributePoints& attribute : *read) {
        EXPECT_EQ(
            attribute.Points(),
            attribute.CitySurvivorAttributeType() == CitySurvivorAttributeTypes::Survival ? 5 : 3);
    }

    record.SetAttributes(
        std::make_shared<AttributeList>(AttributeList{{CitySurvivorAttributeTypes::Crafting, 0}}));
    EXPECT_EQ(Decode(Encode(record)).Attributes(), nullptr) << "no points: mask 0, null";
}

TEST_F(SerializableSurvivorDataTest, StatisticsTakeTheNarrowestForm) {
    struct Case {
        const char* what;
        int humans, zombies, days;
        uint8_t flagBits;
        Bytes bytes;  // after the language byte
        int readZombies;
    };
    // Flag 0x04 means kill counters are present and 0x02 means two bytes per counter. Counters go
    // out as humans, zombies, days, low byte first: 300 is 0x012C, written 2C 01. One large
    // counter widens them all, so 40000 zombies also make the 1 human take two bytes. 70000 is
    // limited to 65535.
    const Case cases[] = {
        {"days only, small", 0, 0, 12, 0x00, {12}, 0},
        {"days only, big", 0, 0, 300, 0x02, {0x2C, 0x01}, 0},
        {"kills, small", 2, 40, 7, 0x04, {2, 40, 7}, 40},
        {"kills, big", 1, 40000, 3, 0x06, {1, 0, 0x40, 0x9C, 3, 0}, 40000},
        {"kills beyond UInt16", 0, 70000, 0, 0x06, {0, 0, 0xFF, 0xFF, 0, 0}, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SerializableSurvivorData record = Survivor();
        record.SetStats(Stats(c.humans, c.zombies, c.days));
        const Bytes bytes = Encode(record);
        EXPECT_EQ(bytes[0] & 0x06, c.flagBits);
        platform::BinaryWriter writer;
        // WriteStats puts out only the language and the counters. Their width and the presence of
        // kills live in the record's flag byte, which is why that is checked separately above.
        SerializableSurvivorData::WriteStats(writer, *record.Stats());
        Bytes expected = {static_cast<uint8_t>(SurvivorLanguageTypes::Irish)};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(writer.Data(), expected);
        const SerializableSurvivorData read = Decode(bytes);
        ASSERT_NE(read.Stats(), nullptr);
        EXPECT_EQ(read.Stats()->KilledHumans(), c.humans);
        EXPECT_EQ(read.Stats()->KilledZombies(), c.readZombies);
        EXPECT_EQ(read.Stats()->DaysInShelter(), c.days);
        EXPECT_EQ(read.Stats()->SurvivorLanguageType(), SurvivorLanguageTypes::Irish);
    }
}

TEST_F(SerializableSurvivorDataTest, SmallLooksTakeThreeBytesAndBigOnesSix) {
    const SkinConfigData small{1, 2, 3, 4, 5, 6};
    platform::BinaryWriter writer;
    SerializableSurvivorData::WriteSkin(writer, small);
    // Two indexes share a byte, the first in the high four bits: 0x23 holds 2 and 3. The wide form
    // below keeps the same order with one byte for each index.
    EXPECT_EQ(writer.Data(), (Bytes{0x23, 0x54, 0x16}));
    SkinConfigData big = small;
    // 16 is the first value that does not fit four bits, and this one index moves the whole look
    // to the wide form.
    big.SetScaleIndex(16);
    platform::BinaryWriter bigWriter;
    SerializableSurvivorData::WriteSkin(bigWriter, big);
    EXPECT_EQ(bigWriter.Data(), (Bytes{2, 3, 5, 4, 1, 16}));

    for (const SkinConfigData& skin : {small, big}) {
        SerializableSurvivorData record = Survivor();
        record.SetSkin(skin);
        const SerializableSurvivorData read = Decode(Encode(record));
        EXPECT_EQ(read.Skin().IndexVisualPreset(), skin.IndexVisualPreset());
        EXPECT_EQ(read.Skin().IndexClothing(), skin.IndexClothing());
        EXPECT_EQ(read.Skin().IndexSkin(), skin.IndexSkin());
        EXPECT_EQ(read.Skin().IndexHairBear(), skin.IndexHairBear());
        EXPECT_EQ(read.Skin().IndexBlendShape(), skin.IndexBlendShape());
        EXPECT_EQ(read.Skin().ScaleIndex(), skin.ScaleIndex());
    }
}

TEST_F(SerializableSurvivorDataTest, OnlyFilledEquipmentSlotsAreWrittenAndKeepTheirPlace) {
    SerializableSurvivorData record = Survivor();
    auto inventory = std::make_shared<ItemList>();
    for (int i = 0; i < 5; ++i)
        inventory->push_back(std::make_shared<SerializableItemData>(ItemIds::None, 0));
    (*inventory)[0] = std::make_shared<SerializableItemData>(ItemIds(10), 1);
    (*inventory)[3] = std::make_shared<SerializableItemData>(ItemIds(20), 4);
    record.SetInventory(inventory);
    const Bytes bytes = Encode(record);
    // Bit i of the mask stands for slot i, so slots 0 and 3 give 0x01 + 0x08 = 0x09.
    EXPECT_EQ(bytes[1], 0x09);
    const SerializableSurvivorData read = Decode(bytes);
    ASSERT_NE(read.Inventory(), nullptr);
    ASSERT_EQ(read.Inventory()->size(), 5u);
    const int types[] = {10, 0, 0, 20, 0};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*read.Inventory())[i]->Type(), ItemIds(types[i]));
        // Empty slots went in with quantity 0 but read back with 1, because nothing about them is
        // stored beyond their clear mask bit.
        EXPECT_EQ((*read.Inventory())[i]->Quantity(), i == 3 ? 4 : 1);
    }
}

TEST_F(SerializableSurvivorDataTest, AnyRecordReadsBackFromASurvivorList) {
    // A male, inactive survivor with a text name and nothing big would have
    // the flag byte 0, the empty-entry marker of a list.
    SerializableSurvivorData plain = Survivor();
    plain.SetName("Zed");
    const Bytes bytes = Encode(plain);
    // The low six bits carry the flags and are all clear here; the byte is nonzero only through
    // the filler bit 0x40.
    EXPECT_EQ(bytes[0] & 0x3F, 0x00);
    EXPECT_NE(bytes[0], 0x00);

    RecordList<SerializableSurvivorData> survivors;
    survivors.push_back(std::make_shared<SerializableSurvivorData>(plain));
    auto female = std::make_shared<SerializableSurvivorData>(Survivor());
    female->SetIsFemale(true);
    female->SetUniqueID("cd");
    // The second record shows that reading the first one stopped at the right byte, since a wrong
    // length would garble its sex and id.
    survivors.push_back(female);
    platform::BinaryWriter writer;
    SerializationExt::WriteFixed(writer, &survivors);
    const Bytes listBytes = writer.TakeData();
    platform::BinaryReader reader(listBytes);
    const auto read = SerializationExt::ReadListFixed<SerializableSurvivorData>(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), listBytes.size());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u);
    ASSERT_NE((*read)[0], nullptr);
    EXPECT_EQ((*read)[0]->Name(), "Zed");
    EXPECT_FALSE((*read)[0]->IsFemale());
    ASSERT_NE((*read)[1], nullptr);
    EXPECT_TRUE((*read)[1]->IsFemale());
    EXPECT_EQ((*read)[1]->UniqueID(), "cd");
}

TEST_F(SerializableSurvivorDataTest, AUniqueIdLongerThanTheBytesFailsTheReader) {
    Bytes bytes = Encode(Survivor());
    // The low byte of the four-byte length, six from the end. It now claims 80 bytes where only 2
    // remain. Decode is not used below because it expects the reader to succeed.
    bytes[bytes.size() - 6] = 0x50;  // the id's byte count
    platform::LogCapture capture;
    platform::BinaryReader reader(bytes);
    SerializableSurvivorData read;
    read.Deserialize(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(read.UniqueID(), "");
}

}  // namespace
}  // namespace game
