#include "core/util/PeltoExtensionMethods.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using TF = PeltoExtensionMethods::TIME_FORMAT;

namespace {

class Door : public platform::Component {};
class Hinge : public platform::Component {};

class PeltoExtensionMethodsTest : public platform::testkit::EngineTest {};

}  // namespace

TEST_F(PeltoExtensionMethodsTest, RequiredComponentIsFoundOrLoggedWithTheCaller) {
    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<Door>();
    auto* hinge = go->AddComponent<Hinge>();

    Hinge* found = nullptr;
    EXPECT_TRUE(PeltoExtensionMethods::GetRequiredComponent(door, found));
    EXPECT_EQ(found, hinge);
    platform::Ref<Hinge> ref;
    EXPECT_TRUE(PeltoExtensionMethods::GetRequiredComponent(go, ref));
    EXPECT_EQ(ref.Get(), hinge);

    LogCapture log;
    GameObject* other = GameObject::Create("Wall");
    EXPECT_FALSE(PeltoExtensionMethods::GetRequiredComponent(other->AddComponent<Door>(), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(PeltoExtensionMethods::GetRequiredComponent(other, ref));
    EXPECT_FALSE(ref);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message,
              "[ERROR] You need the component Hinge in the GameObject Wall in the script: Door");
    EXPECT_EQ(log.Entries()[1].message,
              "[ERROR] You need the component Hinge in the GameObject Wall in the script: "
              "GameObject");
    EXPECT_EQ(log.Entries()[0].type, LogType::Error);
}

TEST_F(PeltoExtensionMethodsTest, RequiredComponentInChildrenSearchesTheHierarchy) {
    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<Door>();
    GameObject* child = GameObject::Create("Frame");
    child->transform()->SetParent(go->transform());
    GameObject* grandchild = GameObject::Create("Pin");
    grandchild->transform()->SetParent(child->transform());
    auto* hinge = grandchild->AddComponent<Hinge>();

    Hinge* found = nullptr;
    EXPECT_TRUE(PeltoExtensionMethods::GetRequiredComponentInChildren(door, found));
    EXPECT_EQ(found, hinge);

    LogCapture log;
    grandchild->SetActive(false);
    EXPECT_FALSE(PeltoExtensionMethods::GetRequiredComponentInChildren(door, found))
        << "inactive children do not count";
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] You need the component Hinge in one of the children of the "
                             "GameObject Gate in the script: Door"));
    EXPECT_FALSE(PeltoExtensionMethods::GetRequiredComponent(
        static_cast<platform::Component*>(nullptr), found))
        << "a missing source is refused, not dereferenced";
}

TEST_F(PeltoExtensionMethodsTest, SingleCoordinatesChangeInWorldOrLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("Child");
    go->transform()->SetParent(parent->transform());
    go->transform()->SetPosition({11, 2, 3});

    PeltoExtensionMethods::SetPositionX(go->transform(), 20);
    EXPECT_EQ(go->transform()->position(), Vector3(20, 2, 3));
    PeltoExtensionMethods::SetPositionY(go->transform(), 5);
    PeltoExtensionMethods::SetPositionZ(go->transform(), 6);
    EXPECT_EQ(go->transform()->position(), Vector3(20, 5, 6));
    PeltoExtensionMethods::SetLocalPositionX(go->transform(), 1);
    EXPECT_EQ(go->transform()->position(), Vector3(11, 5, 6));
    PeltoExtensionMethods::SetLocalPositionY(go->transform(), 0);
    PeltoExtensionMethods::SetLocalPositionZ(go->transform(), 0);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
}

TEST_F(PeltoExtensionMethodsTest, SingleVelocityComponentsChange) {
    auto* body = GameObject::Create("Crate")->AddComponent<platform::Rigidbody>();
    body->SetVelocity({1, 2, 3});
    PeltoExtensionMethods::SetVelocityX(body, -4);
    EXPECT_EQ(body->velocity(), Vector3(-4, 2, 3));
    PeltoExtensionMethods::SetVelocityY(body, 0);
    PeltoExtensionMethods::SetVelocityZ(body, 9);
    EXPECT_EQ(body->velocity(), Vector3(-4, 0, 9));
}

TEST(PeltoExtensionMethodsTimeTest, TimeTextsDropHoursAndKeepEightCharacters) {
    struct Case {
        float seconds;
        TF format;
        const char* expected;
    };
    const Case cases[] = {
        {3725.5f, TF::ToSeconds, "02:05"},
        {62.345f, TF::ToMilliseconds, "01:02:34"},
        {62.005f, TF::ToMilliseconds, "01:02:05"},
        {0.0f, TF::ToSeconds, "00:00"},
        {59.9996f, TF::ToSeconds, "01:00"},  // rounded to whole milliseconds first
        {5.0f, static_cast<TF>(7), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeltoExtensionMethods::FormatFloatToTime(c.seconds, c.format), c.expected)
            << c.seconds;
}

TEST(PeltoExtensionMethodsTimeTest, TimesThatAreNoDurationReportAnOverflow) {
    const float bad[] = {FLT_MAX, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), 1e15f, -1e15f};
    for (float t : bad) {
        LogCapture log;
        EXPECT_EQ(PeltoExtensionMethods::FormatFloatToTime(t, TF::ToSeconds),
                  "[ERROR] Format Owerflow");
        EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Format overflow")) << t;
    }
}

TEST(PeltoExtensionMethodsRotationTest, AxisClampKeepsEachAngleNearZero) {
    struct Case {
        Vector3 euler, expected;
    };
    const Vector3 limits(30, 30, 30);
    const Case cases[] = {
        {{0, 90, 0}, {0, 30, 0}}, {{0, 300, 0}, {0, 330, 0}}, {{0, 20, 0}, {0, 20, 0}},
        {{45, 0, 0}, {30, 0, 0}}, {{0, 0, 200}, {0, 0, 330}},
    };
    for (const Case& c : cases) {
        const Quaternion q =
            PeltoExtensionMethods::ClampAxisRotation(Quaternion::Euler(c.euler), limits);
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(c.expected)), 0.01f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST_F(PeltoExtensionMethodsTest, LayersChangeOverTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(root->transform());
    const auto layers = [&] {
        return std::vector<int>{root->layer(), a->layer(), b->layer(), c->layer()};
    };
    root->SetLayer(1);
    a->SetLayer(2);
    b->SetLayer(1);
    c->SetLayer(3);

    PeltoExtensionMethods::SetLayersInRootAndChildren(root->transform(), 1, 9);
    EXPECT_EQ(layers(), (std::vector<int>{9, 2, 9, 3})) << "b is reached under a non-matching a";
    PeltoExtensionMethods::SetLayerInChildren(root->transform(), 5, 2);
    EXPECT_EQ(layers(), (std::vector<int>{9, 5, 9, 3}));
    PeltoExtensionMethods::SetLayerInChildren(root->transform(), 7);
    EXPECT_EQ(layers(), (std::vector<int>{9, 7, 7, 7})) << "the root itself is left alone";
    PeltoExtensionMethods::SetLayersInRootAndChildren(root->transform(), 4);
    EXPECT_EQ(layers(), (std::vector<int>{4, 4, 4, 4}));
}
