#include "platform/codec/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

using namespace platform;
using nlohmann::json;

namespace {

// Reads field "v" of {"v": <value>} and checks the outcome.
using Read = std::function<bool(JsonReader&)>;

template <class T>
Read Gives(T expected, bool required = true) {
    return [=](JsonReader& reader) {
        T value{};
        const bool ok = required ? reader.Required("v", value) : reader.Optional("v", value);
        return ok && value == expected;
    };
}

// The read fails and leaves the output as it was.
template <class T>
Read Fails(T initial, bool required = true) {
    return [=](JsonReader& reader) {
        T value = initial;
        const bool ok = required ? reader.Required("v", value) : reader.Optional("v", value);
        return !ok && value == initial;
    };
}

struct FieldCase {
    const char* value;  // the JSON of "v"; null leaves it out
    Read read;
    const char* error;  // every error of the file, "" for none
};

TEST(JsonReaderTest, ReadsEveryFieldTypeAndNamesTheExpectedOne) {
    using Ints = std::vector<int32_t>;
    using Floats = std::vector<float>;
    using Strings = std::vector<std::string>;
    const FieldCase cases[] = {
        {"true", Gives(true), ""},
        {"1", Fails(false), "unit.json: v: expected a boolean"},
        {"-2147483648", Gives<int32_t>(INT32_MIN), ""},
        {"2147483648", Fails<int32_t>(4),
         "unit.json: v: expected an integer from -2147483648 to 2147483647"},
        {"1.5", Fails<int32_t>(4), "unit.json: v: expected an integer"},
        {"2.0", Fails<int32_t>(4), "unit.json: v: expected an integer"},
        {"\"5\"", Fails<int32_t>(4), "unit.json: v: expected an integer"},
        {"9223372036854775807", Gives<int64_t>(INT64_MAX), ""},
        {"9223372036854775808", Fails<int64_t>(4),
         "unit.json: v: expected an integer from -9223372036854775808 to 9223372036854775807"},
        {"4294967295", Gives<uint32_t>(UINT32_MAX), ""},
        {"-1", Fails<uint32_t>(4), "unit.json: v: expected an integer from 0 to 4294967295"},
        {"255", Gives<uint8_t>(255), ""},
        {"256", Fails<uint8_t>(4), "unit.json: v: expected an integer from 0 to 255"},
        {"-0.25", Gives(-0.25f), ""},
        {"3", Gives(3.0f), ""},
        {"1e39", Fails(4.0f), "unit.json: v: expected a number within the float range"},
        {"\"1\"", Fails(4.0f), "unit.json: v: expected a number"},
        {"1e300", Gives(1e300), ""},
        {"null", Fails(4.0), "unit.json: v: expected a number"},
        {"\"hi\"", Gives(std::string("hi")), ""},
        {"5", Fails(std::string("old")), "unit.json: v: expected a string"},
        {"[1, 2]", Gives(Vector2(1, 2)), ""},
        {"[1, 2, 3]", Gives(Vector3(1, 2, 3)), ""},
        {"[1, 2]", Fails(Vector3(4, 4, 4)), "unit.json: v: expected an array of 3 numbers"},
        {"[1, \"2\", 3]", Fails(Vector3(4, 4, 4)), "unit.json: v: expected an array of 3 numbers"},
        {"{\"x\": 1}", Fails(Vector2(4, 4)), "unit.json: v: expected an array of 2 numbers"},
        {"[1, 2, 3, 4]", Gives(Vector4(1, 2, 3, 4)), ""},
        {"[0, 90, 0]", Gives(Quaternion::Euler(0, 90, 0)), ""},
        {"[0, 0, 0.6, 0.8]", Gives(Quaternion(0, 0, 0.6f, 0.8f)), ""},
        {"[0, 0, 3, 4]", Gives(Quaternion(0, 0, 0.6f, 0.8f)), ""},
        {"[0, 0, 0, 0]", Fails(Quaternion(0, 0, 0, 1)),
         "unit.json: v: expected a rotation, not a zero quaternion"},
        {"[0, 90]", Fails(Quaternion(0, 0, 0, 1)),
         "unit.json: v: expected an array of 3 Euler angles or 4 quaternion components"},
        {"[1, 0.5, 0]", Gives(Color(1, 0.5f, 0, 1)), ""},
        {"[1, 0.5, 0, 0.25]", Gives(Color(1, 0.5f, 0, 0.25f)), ""},
        {"\"#FF000080\"", Gives(Color(1, 0, 0, 128 / 255.0f)), ""},
        {"\"#00FF00\"", Gives(Color(0, 1, 0, 1)), ""},
        {"\"#GG0000\"", Fails(Color(4, 4, 4, 4)),
         "unit.json: v: expected an html color like \"#RRGGBB\" or \"#RRGGBBAA\", not \"#GG0000\""},
        {"[1, 0]", Fails(Color(4, 4, 4, 4)),
         "unit.json: v: expected an array of 3 or 4 numbers or an html color string"},
        {"[1, -2, 3]", Gives(Ints{1, -2, 3}), ""},
        {"[]", Gives(Ints{}), ""},
        {"[1, 2.5]", Fails(Ints{9}), "unit.json: v[1]: expected an integer"},
        {"[1, 3000000000]", Fails(Ints{9}),
         "unit.json: v[1]: expected an integer from -2147483648 to 2147483647"},
        {"7", Fails(Ints{9}), "unit.json: v: expected an array of integers"},
        {"[1, 2.5]", Gives(Floats{1, 2.5f}), ""},
        {"[true]", Fails(Floats{9}), "unit.json: v[0]: expected a number"},
        {"\"a\"", Fails(Floats{9}), "unit.json: v: expected an array of numbers"},
        {"[\"a\", \"b\"]", Gives(Strings{"a", "b"}), ""},
        {"[\"a\", 1]", Fails(Strings{"z"}), "unit.json: v[1]: expected a string"},
        {"{}", Fails(Strings{"z"}), "unit.json: v: expected an array of strings"},
        // Required and Optional differ only when the field is absent.
        {nullptr, Fails<int32_t>(4), "unit.json: v: missing required field"},
        {nullptr, Gives<int32_t>(0, false), ""},
        {"\"x\"", Fails<int32_t>(4, false), "unit.json: v: expected an integer"},
        {"5", Gives<int32_t>(5, false), ""},
    };
    for (const FieldCase& c : cases) {
        const std::string text =
            c.value == nullptr ? "{}" : std::string("{\"v\": ") + c.value + "}";
        SCOPED_TRACE(text);
        ContentErrors errors;
        json root;
        ASSERT_TRUE(ParseJsonText(text, "unit.json", root, errors));
        JsonReader reader(root, "unit.json", "", errors);
        EXPECT_TRUE(c.read(reader));
        EXPECT_EQ(reader.Finish(), c.error[0] == '\0');
        EXPECT_EQ(errors.ToString(), c.error);
    }
}

TEST(JsonReaderTest, OptionalFieldThatIsAbsentKeepsItsValue) {
    const json root = json::parse(R"({})");
    ContentErrors errors;
    JsonReader reader(root, "unit.json", "", errors);
    float speed = 2.5f;
    Color tint(1, 0, 0, 1);
    std::vector<std::string> tags{"keep"};
    EXPECT_TRUE(reader.Optional("speed", speed));
    EXPECT_TRUE(reader.Optional("tint", tint));
    EXPECT_TRUE(reader.Optional("tags", tags));
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(tint, Color(1, 0, 0, 1));
    EXPECT_EQ(tags, std::vector<std::string>{"keep"});
    EXPECT_TRUE(reader.Finish());
}

enum class Faction { Player, Enemy, Neutral };
constexpr std::pair<std::string_view, Faction> kFactions[] = {
    {"player", Faction::Player}, {"enemy", Faction::Enemy}, {"neutral", Faction::Neutral}};

TEST(JsonReaderTest, EnumsReadByName) {
    const json root = json::parse(R"({"a": "enemy", "b": "Enemy", "c": 1})");
    ContentErrors errors;
    JsonReader reader(root, "unit.json", "", errors);
    Faction a = Faction::Player, b = Faction::Player, c = Faction::Player, d = Faction::Neutral;
    EXPECT_TRUE(reader.RequiredEnum("a", a, kFactions));
    EXPECT_EQ(a, Faction::Enemy);
    EXPECT_FALSE(reader.RequiredEnum("b", b, kFactions));
    EXPECT_FALSE(reader.OptionalEnum("c", c, kFactions));
    EXPECT_TRUE(reader.OptionalEnum("d", d, kFactions));
    EXPECT_FALSE(reader.RequiredEnum("e", d, kFactions));
    EXPECT_EQ(b, Faction::Player);
    EXPECT_EQ(c, Faction::Player);
    EXPECT_EQ(d, Faction::Neutral);
    EXPECT_EQ(errors.ToString(),
              "unit.json: b: unknown value 'Enemy'\n"
              "unit.json: c: expected a string\n"
              "unit.json: e: missing required field");
}

TEST(JsonReaderTest, UnknownFieldsAreReportedOnceWithFileAndPath) {
    const json root = json::parse(R"({"speed": 2, "sped": 3, "free": {"any": 1}, "skin": "x"})");
    ContentErrors errors;
    JsonReader reader(root, "enemies/bat.json", "", errors);
    float speed = 0;
    EXPECT_TRUE(reader.Required("speed", speed));
    EXPECT_NE(reader.Raw("free"), nullptr);
    EXPECT_EQ(reader.Raw("absent"), nullptr);
    // Looking without reading does not count.
    EXPECT_TRUE(reader.Has("skin"));
    EXPECT_EQ(reader.Keys(), (std::vector<std::string>{"free", "skin", "sped", "speed"}));
    EXPECT_TRUE(reader.Ok());
    EXPECT_FALSE(reader.Finish());
    EXPECT_FALSE(reader.Finish());
    EXPECT_EQ(errors.ToString(),
              "enemies/bat.json: skin: unknown field\n"
              "enemies/bat.json: sped: unknown field");
}

TEST(JsonReaderTest, NestedReadersReportTheFullPath) {
    const json root = json::parse(R"({
        "objects": [
            {"name": "a"},
            {"name": "b", "components": []},
            {"name": "c", "components": [{"type": "Mover", "speed": "fast"}, 5, {"type": "Health"}]}
        ],
        "settings": {"audio": {"volume": 0.5, "loud": true}},
        "extra": 1
    })");
    ContentErrors errors;
    JsonReader reader(root, "scene.json", "", errors);
    std::vector<std::string> visited;
    EXPECT_FALSE(reader.Array(
        "objects",
        [&](JsonReader& object, size_t index) {
            std::string name;
            object.Required("name", name);
            visited.push_back(object.Path() + "=" + name + "#" + std::to_string(index));
            object.Array(
                "components",
                [&](JsonReader& component, size_t) {
                    std::string type;
                    float speed = 0;
                    component.Required("type", type);
                    component.Optional("speed", speed);
                    if (type == "Health")
                        component.Error("", "needs a maximum");
                },
                false);
        },
        true));
    EXPECT_FALSE(reader.Object(
        "settings",
        [&](JsonReader& settings) {
            settings.Object(
                "audio",
                [&](JsonReader& audio) {
                    float volume = 0;
                    audio.Required("volume", volume);
                    EXPECT_EQ(audio.Path(), "settings.audio");
                },
                true);
        },
        true));
    EXPECT_TRUE(reader.Object(
        "missing", [](JsonReader&) { FAIL(); }, false));
    EXPECT_FALSE(reader.Object(
        "absent", [](JsonReader&) { FAIL(); }, true));
    EXPECT_NE(reader.Raw("extra"), nullptr);
    reader.Error("extra", "not allowed here");
    EXPECT_FALSE(reader.Finish());
    EXPECT_EQ(visited,
              (std::vector<std::string>{"objects[0]=a#0", "objects[1]=b#1", "objects[2]=c#2"}));
    EXPECT_EQ(errors.ToString(),
              "scene.json: objects[2].components[0].speed: expected a number\n"
              "scene.json: objects[2].components[1]: expected an object\n"
              "scene.json: objects[2].components[2]: needs a maximum\n"
              "scene.json: settings.audio.loud: unknown field\n"
              "scene.json: absent: missing required field\n"
              "scene.json: extra: not allowed here");
}

TEST(JsonReaderTest, ChildErrorsFailTheParentButNotItsSiblings) {
    const json root = json::parse(R"({"good": {"a": 1}, "bad": {"a": "x"}, "list": {"a": 1}})");
    ContentErrors errors;
    JsonReader reader(root, "unit.json", "", errors);
    auto readA = [](JsonReader& child) {
        int32_t a = 0;
        child.Required("a", a);
    };
    EXPECT_TRUE(reader.Object("good", readA, true));
    EXPECT_TRUE(reader.Ok());
    EXPECT_FALSE(reader.Object("bad", readA, true));
    EXPECT_FALSE(reader.Ok());
    EXPECT_FALSE(reader.Array(
        "list", [](JsonReader&, size_t) { FAIL(); }, true));
    EXPECT_EQ(errors.Count(), 2u);
    EXPECT_EQ(errors[1].ToString(), "unit.json: list: expected an array");
}

TEST(JsonReaderTest, RecordsKeepOnlyTheElementsThatReadCleanly) {
    // A record whose read answers whether its element was sound.
    struct Point {
        int32_t x = 0;
        bool Deserialize(JsonReader& element) { return element.Required("x", x) && x >= 0; }
    };
    const json root = json::parse(R"({"points": [{"x": 1}, {"x": "no"}, {"x": -4}, {"x": 3}]})");
    ContentErrors errors;
    JsonReader reader(root, "unit.json", "", errors);
    std::vector<Point> points{{7}};
    EXPECT_FALSE(reader.Records("points", points, false));
    ASSERT_EQ(points.size(), 3u) << "appended after what was there";
    EXPECT_EQ(points[1].x, 1);
    EXPECT_EQ(points[2].x, 3);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors[0].ToString().rfind("unit.json: points[1].x: ", 0), 0u)
        << errors[0].ToString();

    std::vector<Point> none;
    EXPECT_TRUE(reader.Records("absent", none, false));
    EXPECT_FALSE(reader.Records("missing", none, true));
    EXPECT_TRUE(none.empty());
}

TEST(JsonReaderTest, ReaderOnANonObjectReportsOnlyThat) {
    const json root = json::parse(R"([1, 2])");
    ContentErrors errors;
    JsonReader reader(root, "list.json", "", errors);
    int32_t value = 3;
    EXPECT_FALSE(reader.Required("v", value));
    EXPECT_FALSE(reader.Optional("v", value));
    EXPECT_FALSE(reader.Has("v"));
    EXPECT_TRUE(reader.Keys().empty());
    EXPECT_FALSE(reader.Finish());
    EXPECT_EQ(value, 3);
    EXPECT_EQ(errors.ToString(), "list.json: expected an object");
}

TEST(JsonReaderTest, ParseErrorsGiveLineColumnAndReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": }\n",
         "broken.json: line 3, column 8: syntax error while parsing value - unexpected '}'; "
         "expected '[', '{', or a literal"},
        {"{\"a\": [1, 2",
         "broken.json: line 1, column 12: syntax error while parsing array - unexpected end of "
         "input; expected ']'"},
        {"",
         "broken.json: line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"{\"a\": 1e500}", "broken.json: number overflow parsing '1e500'"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        json out = "untouched";
        EXPECT_FALSE(ParseJsonText(c.text, "broken.json", out, errors)) << c.text;
        EXPECT_EQ(errors.ToString(), c.error);
        EXPECT_EQ(out, "untouched");
    }
}

TEST(JsonReaderTest, ParseJsonFileReadsAFileAndNamesAMissingOne) {
    std::string dir = (std::filesystem::temp_directory_path() / "survivor_json_XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::filesystem::path good = std::filesystem::path(dir) / "good.json";
    std::ofstream(good) << R"({"hp": 5})";

    ContentErrors errors;
    json out;
    EXPECT_TRUE(ParseJsonFile(good, out, errors));
    EXPECT_EQ(out["hp"], 5);
    const std::filesystem::path missing = std::filesystem::path(dir) / "missing.json";
    EXPECT_FALSE(ParseJsonFile(missing, out, errors));
    EXPECT_FALSE(ParseJsonFile(dir, out, errors));
    EXPECT_EQ(errors.ToString(), missing.string() +
                                     ": cannot read file: No such file or directory\n" + dir +
                                     ": cannot read file: Is a directory");
    std::filesystem::remove_all(dir);
}

TEST(ContentErrorsTest, FormatsAndMergesErrors) {
    ContentErrors a;
    a.Add("a.json", "hp", "expected an integer");
    a.Add({"a.json", "", "line 1, column 2: bad"});
    ContentErrors b;
    b.Add("", "", "no file at all");
    b.Merge(a);
    b.Merge(b);
    EXPECT_EQ(b.Count(), 6u);
    EXPECT_EQ(a.ToString(), "a.json: hp: expected an integer\na.json: line 1, column 2: bad");
    EXPECT_EQ(b[0].ToString(), "no file at all");
    size_t seen = 0;
    for (const ContentError& error : b)
        seen += error.file == "a.json" ? 1 : 0;
    EXPECT_EQ(seen, 4u);
    EXPECT_TRUE(ContentErrors().Empty());
}

}  // namespace
