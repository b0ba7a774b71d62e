#include "core/util/KQZ_Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Random;

namespace {

class Lamp : public platform::Component {
public:
    float intensity = 1.0f;
    std::string label;
    void CopyFieldsFrom(const Lamp& other) {
        intensity = other.intensity;
        label = other.label;
    }
};
class FlickerLamp : public Lamp {};

class KQZ_ExtensionsTest : public platform::testkit::EngineTest {};

// A named enumeration of the shape of the game's (combat's hit forces).
enum class HitForceTypes : int {
    None = 0,
    LightAdditive = 1,
    Light = 2,
    KnockBack = 4,
    KnockDown = 8
};
constexpr std::pair<std::string_view, HitForceTypes> kHitForceTypesNames[] = {
    {"None", HitForceTypes::None},           {"LightAdditive", HitForceTypes::LightAdditive},
    {"Light", HitForceTypes::Light},         {"KnockBack", HitForceTypes::KnockBack},
    {"KnockDown", HitForceTypes::KnockDown},
};
constexpr std::span<const std::pair<std::string_view, HitForceTypes>> EnumNames(HitForceTypes) {
    return kHitForceTypesNames;
}

}  // namespace

TEST(KQZ_ExtensionsDelegateTest, InvokeSafeCallsOnlyASetDelegate) {
    int calls = 0;
    std::function<void(int, int)> add = [&](int a, int b) { calls += a + b; };
    KQZ_Extensions::InvokeSafe(add, 2, 3);
    std::function<void()> none;
    KQZ_Extensions::InvokeSafe(none);
    std::function<void(int, int, int)> three = [&](int a, int b, int c) { calls += a * b * c; };
    KQZ_Extensions::InvokeSafe(three, 1, 2, 3);
    EXPECT_EQ(calls, 11);
}

TEST(KQZ_ExtensionsCollectionTest, NullOrEmptyCoversTextsAndCollections) {
    const std::vector<int> empty, full = {1};
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(KQZ_Extensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(KQZ_Extensions::IsNullOrEmpty(""));
    EXPECT_FALSE(KQZ_Extensions::IsNullOrEmpty(std::string("a")));
    EXPECT_TRUE(KQZ_Extensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(KQZ_Extensions::IsNullOrEmpty(full));
    EXPECT_TRUE(KQZ_Extensions::IsNullOrEmpty(missing));
    EXPECT_FALSE(KQZ_Extensions::IsNullOrEmpty(&full));
    EXPECT_TRUE(KQZ_Extensions::IsNullOrEmpty(std::map<int, int>{}));
}

TEST(KQZ_ExtensionsCollectionTest, PopsRemoveTheFirstEqualElement) {
    std::vector<std::string> list = {"A", "B", "A"};
    EXPECT_EQ(KQZ_Extensions::PopLastElement(list), "A");
    EXPECT_EQ(list, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(KQZ_Extensions::PopFirstElement(list), "B");
    EXPECT_EQ(list, (std::vector<std::string>{"A"}));

    Random::ScopedSeed seed(4);
    std::vector<int> numbers = {1, 2, 3, 4};
    std::vector<int> popped;
    while (!numbers.empty())
        popped.push_back(KQZ_Extensions::PopRandomElement(numbers));
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 4}));

    std::vector<int> none;
    EXPECT_EQ(KQZ_Extensions::PopLastElement(none), 0) << "an empty list gives a default";
    EXPECT_EQ(KQZ_Extensions::PopFirstElement(none), 0);
    EXPECT_EQ(KQZ_Extensions::PopRandomElement(none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(KQZ_ExtensionsCollectionTest, RandomElementsComeFromTheListOrAreRefused) {
    Random::ScopedSeed seed(8);
    const std::vector<int> list = {5, 6, 7};
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        const int e = KQZ_Extensions::GetRandomElement(list);
        ASSERT_TRUE(e >= 5 && e <= 7) << e;
        ++seen[static_cast<size_t>(e - 5)];
    }
    for (int count : seen)
        EXPECT_GT(count, 60);
    EXPECT_EQ(KQZ_Extensions::GetRandomElement(std::vector<int>{}), 0);

    LogCapture log;
    const std::vector<const char*>* missing = nullptr;
    EXPECT_EQ(KQZ_Extensions::GetRandomElementProtected(missing), nullptr);
    EXPECT_EQ(KQZ_Extensions::GetRandomElementProtected(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "The list can not be null or count 0."));
    EXPECT_EQ(KQZ_Extensions::GetRandomElementProtected(std::vector<int>{9}), 9);
}

TEST(KQZ_ExtensionsValueTest, ColoursAndClamps) {
    EXPECT_EQ(KQZ_Extensions::Invert({0.25f, 1, 0, 0.3f}), platform::Color(0.75f, 0, 1, 1));
    float f = 1.5f;
    KQZ_Extensions::Clamp01(f);
    EXPECT_EQ(f, 1.0f);
    f = -2.0f;
    KQZ_Extensions::Clamp01(f);
    EXPECT_EQ(f, 0.0f);
}

TEST(KQZ_ExtensionsEnumTest, TextsParseAfterLosingBlanksAndUnderscores) {
    EXPECT_EQ(KQZ_Extensions::FormatStringToEnumString(" knock _back_ "), "knockback");
    struct Case {
        const char* text;
        bool ignoreCase;
        HitForceTypes expected;
    };
    const Case cases[] = {
        {"knock back", true, HitForceTypes::KnockBack},
        {"Knock_Down", false, HitForceTypes::KnockDown},
        {"LIGHT additive", true, HitForceTypes::LightAdditive},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(KQZ_Extensions::ToEnum(c.text, HitForceTypes::None, c.ignoreCase), c.expected)
            << c.text;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(KQZ_ExtensionsEnumTest, UnknownTextsGiveTheDefaultAndLogUnlessSilenced) {
    LogCapture log;
    EXPECT_EQ(KQZ_Extensions::ToEnum("knock back", HitForceTypes::Light, false),
              HitForceTypes::Light)
        << "case counts when asked to";
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Error trying to get enum value of knockback, returning default value Light"));
    EXPECT_EQ(KQZ_Extensions::ToEnum("", HitForceTypes::None), HitForceTypes::None);
    EXPECT_EQ(KQZ_Extensions::ToEnum("Mega Punch", HitForceTypes::Light, true, false),
              HitForceTypes::Light);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Error trying to get enum value of , returning default value "
                             "None"));
}

TEST_F(KQZ_ExtensionsTest, ChildByNameSearchesDepthFirstAndLogsWhatItExamines) {
    GameObject* root = GameObject::Create("Root");
    const auto child = [](GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    };
    GameObject* first = child(root, "First");
    GameObject* second = child(root, "Second");
    GameObject* target = child(first, "Hand");
    child(second, "Hand");

    LogCapture log;
    EXPECT_EQ(KQZ_Extensions::GetChildByName(root->transform(), "Hand"), target->transform());
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "First");
    EXPECT_EQ(log.Entries()[1].message, "Hand");
    EXPECT_EQ(log.Entries()[0].type, LogType::Log);

    EXPECT_EQ(KQZ_Extensions::GetChildByName(root->transform(), "Foot"), nullptr);
    EXPECT_EQ(log.Entries().size(), 6u) << "every descendant was examined once";
    EXPECT_EQ(KQZ_Extensions::GetChildByName(root->transform(), "Root"), nullptr)
        << "the object itself is not its own child";
}

TEST_F(KQZ_ExtensionsTest, ComponentCopiesNeedTheSameExactType) {
    GameObject* source = GameObject::Create("Source");
    auto* lamp = source->AddComponent<Lamp>();
    lamp->intensity = 3.5f;
    lamp->label = "porch";

    GameObject* target = GameObject::Create("Target");
    Lamp* copy = KQZ_Extensions::AddComponent(target, lamp);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject(), target);
    EXPECT_EQ(copy->intensity, 3.5f);
    EXPECT_EQ(copy->label, "porch");

    auto* flicker = target->AddComponent<FlickerLamp>();
    EXPECT_EQ(KQZ_Extensions::GetCopyOf<Lamp>(flicker, lamp), nullptr);
    EXPECT_EQ(flicker->intensity, 1.0f) << "nothing is copied across types";
    EXPECT_EQ(KQZ_Extensions::GetCopyOf<Lamp>(copy, nullptr), nullptr);
}
