/*
 * Checks the splitting rules from the smallest unit up: single lines first, then grids, then keyed
 * tables, and last the component that logs its own text as a grid. Grids and tables are built from
 * many-line texts, so their tests mix in short, blank and repeated lines that the line cases
 * cannot show. Where a message is part of the expected result, a log capture is opened before the
 * call and read after it.
 */
#include "core/data/CSVReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using Fields = std::vector<std::string>;

// Each case names its separator, so the per-line choice plays no part here: with ',' the text a;b
// stays one field.
TEST(CSVReaderTest, SplitCsvLineFollowsTheFieldRules) {
    struct Case {
        const char* line;
        char separator;
        Fields fields;
    };
    const Case cases[] = {
        {"a,,b", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {"a,b,", ',', {"a", "b"}},
        {"\"x,y\",z", ',', {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",1", ',', {"say \"\"hi\"\"", "1"}},
        {"\"ab,c", ',', {"\"ab", "c"}},
        {"a,b\r", ',', {"a", "b", ""}},
        {"a\r\rb", ',', {"a", "", "", "b"}},
        {"", ',', {}},
        {",", ',', {""}},
        {"a;b", ',', {"a;b"}},
        // The line ends inside a quoted field: the match falls back to the
        // last doubled quote, whose second quote starts the next field.
        {"\"a\"\"", ',', {"a", "\""}},
        {"\"a\"\"b", ',', {"a", "\"b"}},
        // An empty quoted field has no content to match, so it is a plain run.
        {"\"\",x", ',', {"\"\"", "x"}},
        {"\"\"\"a\",x", ',', {"\"\"a", "x"}},
        {"\"q\"rest,x", ',', {"q", "rest", "x"}},
        {"\"a\rb\",c", ',', {"a\rb", "c"}},
        {"a\tb|c", '|', {"a\tb", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVReader::SplitCsvLine(c.line, c.separator), c.fields) << '"' << c.line << '"';
}

TEST(CSVReaderTest, SplitCsvLinePicksTheSeparatorPerLineWhenAskedFor0) {
    EXPECT_EQ(CSVReader::SplitCsvLine("a;b;c", 0), (Fields{"a", "b", "c"}));
    EXPECT_EQ(CSVReader::SplitCsvLine("a,b;c", 0), (Fields{"a,b", "c"})) << "a tie picks ';'";
    EXPECT_EQ(CSVReader::SplitCsvLine("a,b,c;d", 0), (Fields{"a", "b", "c;d"}));
    // Two commas against two semicolons is a tie, so ';' wins and the decimal commas stay inside
    // their fields.
    EXPECT_EQ(CSVReader::SplitCsvLine("1,5;2,5;3", 0), (Fields{"1,5", "2,5", "3"}));
    // Two commas against one semicolon pick ',', which cuts both decimals apart and leaves the
    // semicolon inside the middle field.
    EXPECT_EQ(CSVReader::SplitCsvLine("1,5;2,5", 0), (Fields{"1", "5;2", "5"}))
        << "decimal commas outnumbering the semicolons make ',' the separator";
}

TEST(CSVReaderTest, SplitCsvGridKeepsLinesWithTwoFieldsAndUnquotesCells) {
    // Four of the seven lines must be dropped. The one with the no-break space also ends in a
    // carriage return, which by the line rules would give it a second, empty field, so counting
    // fields alone would keep it.
    const CSVGrid grid = CSVReader::SplitCsvGrid(
        "id,name,extra\n"
        "single\n"
        "   \t\n"
        "\xC2\xA0\r\n"
        "\n"
        "1,\"say \"\"hi\"\"\"\n"
        "2,b,c,d\n",
        ',');
    ASSERT_EQ(grid.GetLength(0), 5) << "the widest line has 4 fields";
    // The header and the lines starting with 1 and 2 are kept, and the extra row makes four.
    ASSERT_EQ(grid.GetLength(1), 4) << "three kept lines";
    EXPECT_EQ(grid(0, 0), "id");
    EXPECT_EQ(grid(2, 0), "extra");
    EXPECT_EQ(grid(3, 0), "") << "beyond a shorter line";
    EXPECT_EQ(grid(1, 1), "say \"hi\"");
    EXPECT_EQ(grid(3, 2), "d");
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(grid(x, 3), "") << "the extra last row stays empty";
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(grid(4, y), "") << "the extra last column stays empty";

    // With no kept lines only the extra column and row remain, hence 1 by 1 and not 0 by 0.
    const CSVGrid empty = CSVReader::SplitCsvGrid("", ',');
    EXPECT_EQ(empty.GetLength(0), 1);
    EXPECT_EQ(empty.GetLength(1), 1);
}

TEST(CSVReaderTest, SplitCsvDictionaryInColumnModeKeysTheHeaderRow) {
    const std::string text =
        "comment,ignored\n"
        "hp,speed,,name\n"
        "10,1.5,x,zombie\n"
        "20,2\n";
    // Offset 1 skips the comment line, so the second line gives the keys and the two below it the
    // values. The extra empty grid row must not show up as a third value.
    const CSVTable table = CSVReader::SplitCsvDictionary(text, 1);
    ASSERT_EQ(table.Count(), 3u) << "a column with an empty key is skipped";
    EXPECT_EQ(table.Entries()[0].first, "HP");
    EXPECT_EQ(table.Entries()[1].first, "SPEED");
    EXPECT_EQ(table.Entries()[2].first, "NAME");
    EXPECT_EQ(*table.Find("HP"), (Fields{"10", "20"}));
    EXPECT_EQ(*table.Find("NAME"), (Fields{"zombie", ""})) << "an absent cell reads as empty";
    EXPECT_EQ(table.Find("hp"), nullptr) << "keys are stored upper-cased";

    // Offset 3 is the last of the four kept lines: it still gives keys, though no line is left
    // below to fill them.
    EXPECT_TRUE(CSVReader::SplitCsvDictionary(text, 3).Count() > 0);
    EXPECT_TRUE(CSVReader::SplitCsvDictionary(text, 4).Empty()) << "offset at the kept lines";
    EXPECT_TRUE(CSVReader::SplitCsvDictionary(text, 40).Empty()) << "offset beyond them";
    EXPECT_TRUE(CSVReader::SplitCsvDictionary(text, -1).Empty());
}

TEST(CSVReaderTest, SplitCsvDictionaryInRowModeKeysTheFirstColumn) {
    // The row with an empty first cell is skipped with its values, and the last row is padded to
    // the two value columns of the widest line.
    const CSVTable table = CSVReader::SplitCsvDictionary(
        "Key,first,second\n"
        ",orphan,row\n"
        "other,\"a,b\"\n",
        0, true, ',');
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(*table.Find("KEY"), (Fields{"first", "second"}));
    EXPECT_EQ(*table.Find("OTHER"), (Fields{"a,b", ""}));
}

TEST(CSVReaderTest, RepeatedKeysKeepTheFirstAndAreLoggedInBothModes) {
    platform::LogCapture log;
    const CSVTable rows = CSVReader::SplitCsvDictionary("Key,1\nKEY,2\nkey,3\n", 0, true, ',');
    ASSERT_EQ(rows.Count(), 1u);
    EXPECT_EQ(*rows.Find("KEY"), Fields{"1"});
    // The row in the message counts kept lines from 0, so the second and third lines report 1 and
    // 2.
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "This TextAsset already contains the key 'KEY' Row:1"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "This TextAsset already contains the key 'KEY' Row:2"));

    log.Clear();
    // Both headers become A, so the second column with its value 2 is dropped; this mode's message
    // carries no row.
    const CSVTable columns = CSVReader::SplitCsvDictionary("a,A\n1,2\n", 0, false, ',');
    ASSERT_EQ(columns.Count(), 1u);
    EXPECT_EQ(*columns.Find("A"), Fields{"1"});
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "This TextAsset already contains the key 'A'!"));
}

namespace {
class CSVReaderComponentTest : public platform::testkit::EngineTest {};
}  // namespace

TEST_F(CSVReaderComponentTest, StartLogsTheGridSizeAndItsCells) {
    platform::LogCapture log;
    auto* reader = platform::GameObject::Create("Reader")->AddComponent<CSVReader>();
    // The separator is chosen per line, so one text may mix both: two fields, then three.
    reader->SetCsvFile("a,b\nc;d;e\n");
    Frames(1);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "size = 4,3");
    // The size counts the extra column and row, but the cells are logged without them: three cells
    // for each of two lines, each followed by '|'. The short first line therefore ends in an empty
    // third cell.
    EXPECT_EQ(log.Entries()[1].message, "a|b||\nc|d|e|\n");
}
