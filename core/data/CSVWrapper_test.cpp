/*
 * Checks the typed look-ups against a small shared table, then number parsing cell by cell, and
 * last the calls that take raw text. Since a failed read answers with zero, false or an empty
 * text, the returned value alone cannot tell failure from a real zero. The tests therefore read
 * the captured log as well, counting messages to show both that a failure is reported and that it
 * is reported once.
 */
#include "core/data/CSVWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

// Holds five keys with three values each, so the valid indices are 0 to 2. Just the axe line fills
// all five columns; the other two leave the Empty column without a cell. The ratio 1,5 is quoted
// to keep its comma from splitting the field.
class CSVWrapperTest : public ::testing::Test {
protected:
    // Keys down the columns from the first row.
    CSVTable table = CSVReader::SplitCsvDictionary(
        "Name,Count,Ratio,Flag,Empty\n"
        "axe,12,\"1,5\",TRUE,-\n"
        "saw, -7 ,0.25,false\n"
        "x,lots,abc,maybe\n",
        0, false, ',');
};

}  // namespace

TEST_F(CSVWrapperTest, GetStringUpperCasesTheKeyAndLogsMissingKeysAndIndices) {
    LogCapture log;
    EXPECT_EQ(CSVWrapper::GetString(table, "items", "name", 1), "saw");
    // The key exists and index 1 is in range, so the padded cell is returned without a log, unlike
    // the failures below.
    EXPECT_EQ(CSVWrapper::GetString(table, "items", "Empty", 1), "") << "an absent cell";
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(CSVWrapper::GetString(table, "items", "name", 3), "");
    EXPECT_EQ(CSVWrapper::GetString(table, "items", "name", -1), "");
    EXPECT_EQ(CSVWrapper::GetString(table, "items", "missing", 0), "");
    // Three failed look-ups, three messages, in call order.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].message,
              "ERROR PARSING STRING 'NAME': index 3 out of range [3 entries]");
    EXPECT_EQ(log.Entries()[1].message,
              "ERROR PARSING STRING 'NAME': index -1 out of range [3 entries]");
    EXPECT_EQ(log.Entries()[2].message,
              "ERROR PARSING STRING  'MISSING': doesn't exist in file items");

    log.Clear();
    EXPECT_EQ(CSVWrapper::GetString(table, "items", "missing", 0, false), "");
    EXPECT_TRUE(log.Entries().empty()) << "showError false silences the look-up";
}

TEST_F(CSVWrapperTest, TypedReadsParseTheirCellsOrLogAndAnswerZero) {
    LogCapture log;
    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "count", 0), 12);
    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "count", 1), -7) << "blanks around are allowed";
    EXPECT_FLOAT_EQ(CSVWrapper::GetFloat(table, "items", "ratio", 0), 1.5f) << "',' is the point";
    EXPECT_FLOAT_EQ(CSVWrapper::GetFloat(table, "items", "ratio", 1), 0.25f);
    EXPECT_TRUE(CSVWrapper::GetBool(table, "items", "flag", 0));
    EXPECT_FALSE(CSVWrapper::GetBool(table, "items", "flag", 1));
    // The first Empty cell holds '-' and the second was never written; both must give zero in
    // silence.
    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "empty", 0), 0) << "'-' is no value";
    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "empty", 1), 0) << "an absent cell is no value";
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "Count", 2), 0);
    EXPECT_EQ(CSVWrapper::GetFloat(table, "items", "Ratio", 2), 0.0f);
    EXPECT_FALSE(CSVWrapper::GetBool(table, "items", "Flag", 2));
    ASSERT_EQ(log.Entries().size(), 3u);
    // These messages keep the key as the caller wrote it, 'Count', while the STRING messages show
    // it upper-cased.
    EXPECT_EQ(log.Entries()[0].message, "ERROR PARSING INT 'Count': lots in items [index 2]");
    EXPECT_EQ(log.Entries()[1].message, "ERROR PARSING FLOAT 'Ratio': abc in items [index 2]");
    EXPECT_EQ(log.Entries()[2].message, "ERROR PARSING BOOL 'Flag': maybe in items [index 2]");

    log.Clear();
    // The failed look-up hands an empty text to the integer read, which counts as no value and
    // adds no second message.
    EXPECT_EQ(CSVWrapper::GetInt(table, "items", "missing", 0), 0);
    ASSERT_EQ(log.Entries().size(), 1u) << "a missing key logs only the STRING error";
    EXPECT_NE(log.Entries()[0].message.find("ERROR PARSING STRING"), std::string::npos);
}

// Each cell is read both as an integer and as a float, since the two accept different texts: 1.5,
// 1e3 and .5 are floats only, and 2147483648 is one too large for an int but fine as a float.
TEST(CSVWrapperParseTest, NumbersAreReadStrictly) {
    struct Case {
        const char* cell;
        bool intOk;
        int intValue;
        bool floatOk;
        float floatValue;
    };
    const Case cases[] = {
        {"+5", true, 5, true, 5.0f},
        {"2147483647", true, 2147483647, true, 2147483647.0f},
        {"-2147483648", true, -2147483647 - 1, true, -2147483648.0f},
        {"2147483648", false, 0, true, 2147483648.0f},
        {"1.5", false, 0, true, 1.5f},
        {"1,000.5", false, 0, false, 0.0f},
        {"--1", false, 0, false, 0.0f},
        {"1e3", false, 0, true, 1000.0f},
        {".5", false, 0, true, 0.5f},
        {"inf", false, 0, false, 0.0f},
        {"nan", false, 0, false, 0.0f},
        {"1e50", false, 0, false, 0.0f},
        {"0x10", false, 0, false, 0.0f},
        {"1 2", false, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        // The cell is quoted so that 1,000.5 stays one field, and the second column is there
        // because a line with fewer than two fields would be dropped.
        const CSVTable table = CSVReader::SplitCsvDictionary(
            std::string("V,pad\n\"") + c.cell + "\",0\n", 0, false, ',');
        LogCapture log;
        EXPECT_EQ(CSVWrapper::GetInt(table, "t", "v", 0), c.intValue) << c.cell;
        // The count separates a rejected cell from one that holds zero: none when it parses,
        // exactly one when it does not.
        EXPECT_EQ(log.Count(LogType::Error), c.intOk ? 0u : 1u) << c.cell;
        // Without this the integer read's error would be counted against the float read.
        log.Clear();
        EXPECT_EQ(CSVWrapper::GetFloat(table, "t", "v", 0), c.floatValue) << c.cell;
        EXPECT_EQ(log.Count(LogType::Error), c.floatOk ? 0u : 1u) << c.cell;
    }
}

TEST_F(CSVWrapperTest, ContainKeyAndNoValueMarkers) {
    EXPECT_TRUE(CSVWrapper::ContainKey(table, "items", "name", 0));
    EXPECT_TRUE(CSVWrapper::ContainKey(table, "items", "empty", 0)) << "'-' is a non-empty text";
    // The cell is absent though the key is present, so the answer is false.
    EXPECT_FALSE(CSVWrapper::ContainKey(table, "items", "empty", 1, false));
    EXPECT_TRUE(CSVWrapper::IsNullEmptyOrDefault(""));
    EXPECT_TRUE(CSVWrapper::IsNullEmptyOrDefault("-"));
    EXPECT_FALSE(CSVWrapper::IsNullEmptyOrDefault("--"));
    // A blank is not a marker for no value; the comparison is made without trimming.
    EXPECT_FALSE(CSVWrapper::IsNullEmptyOrDefault(" "));
}

TEST(CSVWrapperTextTest, MissingTextIsInvalidAndLogged) {
    LogCapture log;
    EXPECT_FALSE(CSVWrapper::IsValidCSV(std::nullopt, "loot"));
    EXPECT_TRUE(log.Contains(LogType::Error, "CSV loot is null"));
    EXPECT_FALSE(CSVWrapper::GetDictionary(std::nullopt, "loot").has_value());
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(std::nullopt, "loot", 0, "a"), -1);
    EXPECT_TRUE(CSVWrapper::FindRow(std::nullopt, "loot", 0, "a").empty());

    // Empty text is still a text, unlike nullopt.
    EXPECT_TRUE(CSVWrapper::IsValidCSV("", "loot"));
    // No separator is passed, so it is picked for each line; the commas outnumber the absent
    // semicolons. The first line is skipped and the second gives the keys.
    const auto table = CSVWrapper::GetDictionary("skip,this\nKey,Other\n1,2\n", "loot");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table->Find("KEY"), std::vector<std::string>{"1"}) << "the default offset is 1";
}

TEST(CSVWrapperTextTest, RowSearchSplitsPlainlyAndMatchesExactly) {
    const std::string text =
        "id,name\n"
        "1,\"a,b\"\n"
        "2,Axe\n"
        "3,axe\r\n";
    LogCapture log;
    // Line indices start at 0 with the header, so the Axe line is 2. The later axe differs in case
    // and does not compete.
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", 1, "Axe"), 2);
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", 0, "3"), 3);
    // The comma inside the quotes splits as well, so the line gives three fields and the key must
    // carry the opening quote to match.
    EXPECT_EQ(CSVWrapper::FindRow(text, "items", 1, "\"a"),
              (std::vector<std::string>{"1", "\"a", "b\""}))
        << "quotes are not understood";
    EXPECT_TRUE(log.Entries().empty());

    // The last line's field is "axe\r" and the one above it is "Axe", so neither equals the key.
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", 1, "axe"), -1)
        << "the line's carriage return stays in its last field";
    // No line has a sixth field and a column of -1 names none, so each line is passed over and the
    // search ends in the usual warning.
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", 5, "x"), -1);
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", -1, "x"), -1);
    EXPECT_EQ(CSVWrapper::GetEntryRowIndex(text, "items", 0, ""), -1)
        << "an empty field never matches";
    EXPECT_TRUE(CSVWrapper::FindRow(text, "items", 1, "Saw").empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Couldn't find the key axe in CSV items's row 1"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Couldn't find the key x in CSV items's row -1"));
    // One for each of the four failed searches above and one for FindRow, which warns through the
    // same search.
    EXPECT_EQ(log.Count(LogType::Warning), 5u);
}
