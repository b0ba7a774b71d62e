/*
 * Runs ReadGradient on small JSON texts over a known starting gradient, then checks both the
 * collected error text and the gradient, because a failed read must show in the first and leave no
 * trace in the second.
 */
#include "platform/codec/GradientReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/math/Gradient.h"

using namespace platform;

namespace {

struct Outcome {
    Gradient gradient;
    std::string errors;
};

// Reads field "g" of the text over a gradient that is blue to black.
Outcome ReadG(const std::string& text) {
    Outcome out;
    out.gradient.SetKeys({{Color::blue(), 0.0f}, {Color::black(), 1.0f}}, {{0.5f, 0.0f}});
    ContentErrors errors;
    nlohmann::json root;
    EXPECT_TRUE(ParseJsonText(text, "unit.json", root, errors));
    JsonReader reader(root, "unit.json", "", errors);
    ReadGradient(reader, "g", out.gradient);
    // Unknown fields inside "g" are reported by the nested reader; this call covers the root,
    // which ReadGradient leaves to its caller.
    reader.Finish();
    out.errors = errors.ToString();
    return out;
}

}  // namespace

TEST(GradientReaderTest, ReadsModeAndKeys) {
    const Outcome o = ReadG(R"({"g": {"mode": "Fixed",
        "colorKeys": [{"time": 1, "color": "#00FF00"}, {"time": 0.5, "color": [1, 0, 0]}],
        "alphaKeys": [{"time": 0, "alpha": 0.25}]}})");
    EXPECT_EQ(o.errors, "");
    EXPECT_EQ(o.gradient.mode(), GradientMode::Fixed);
    ASSERT_EQ(o.gradient.colorKeys().size(), 2u);
    // The text lists time 1 before 0.5, so this shows that the keys come back ordered by time.
    EXPECT_FLOAT_EQ(o.gradient.colorKeys()[0].time, 0.5f);
    // In Fixed mode time 0.7 takes the colour of the next key, the green one at 1. A linear blend
    // from red at 0.5 would give a green of only 0.4.
    const Color c = o.gradient.Evaluate(0.7f);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(GradientReaderTest, AbsentFieldsKeepWhatTheGradientHad) {
    for (const char* text : {R"({})", R"({"g": {}})", R"({"g": {"mode": "Blend"}})"}) {
        SCOPED_TRACE(text);
        const Outcome o = ReadG(text);
        EXPECT_EQ(o.errors, "");
        EXPECT_EQ(o.gradient.Evaluate(0.0f), Color(0, 0, 1, 0.5f));
    }
}

TEST(GradientReaderTest, MalformedGradientsAreReportedAndChangeNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"g": 3})", "unit.json: g: expected an object"},
        {R"({"g": {"mode": "Smooth"}})", "unit.json: g.mode: "},
        {R"({"g": {"colorKeys": [{"time": 0}]}})",
         "unit.json: g.colorKeys[0].color: missing required field"},
        {R"({"g": {"alphaKeys": [{"time": 0, "alpha": "x"}]}})", "unit.json: g.alphaKeys[0].alpha"},
        {R"({"g": {"alphaKeys": [], "tint": 1}})", "unit.json: g.tint: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = ReadG(c.text);
        EXPECT_NE(o.errors.find(c.error), std::string::npos) << o.errors;
        EXPECT_EQ(o.gradient.Evaluate(0.0f), Color(0, 0, 1, 0.5f));
        // The case with an empty alphaKeys list would show a count of 0 here if its keys were
        // applied despite the unknown field.
        EXPECT_EQ(o.gradient.alphaKeys().size(), 1u);
    }
}
