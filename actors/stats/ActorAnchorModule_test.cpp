#include "actors/stats/ActorAnchorModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "platform/log/Debug.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

class RecycleCounter : public platform::Component, public IRecyclable {
public:
    std::vector<bool> calls;  // the recycle-all flag of each call
    void Recycle(bool recycleAll) override { calls.push_back(recycleAll); }
};

class ActorAnchorModuleTest : public platform::testkit::EngineTest {
protected:
    // Survivor
    //   Mesh (anchor Head, inactive)
    //   Hips
    //     Spine (anchor LeftHand, "first")
    //       Hand (anchor LeftHand, "second"; a recyclable)
    //     Leg (anchor LeftLeg)
    //       Sheath (inactive)
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Survivor");
        GameObject* mesh = Child("Mesh", root);
        Anchor(mesh, ActorAnchorTypes::Head);
        mesh->SetActive(false);
        hips = Child("Hips", root);
        spine = Child("Spine", hips);
        hand = Child("Hand", spine);
        leg = Child("Leg", hips);
        Child("Sheath", leg)->SetActive(false);
        Anchor(spine, ActorAnchorTypes::LeftHand);
        Anchor(hand, ActorAnchorTypes::LeftHand);
        Anchor(leg, ActorAnchorTypes::LeftLeg);
        counter = hand->AddComponent<RecycleCounter>();
        for (GameObject* bone : {hips, spine, hand, leg}) {
            bone->transform()->SetLocalPosition({1, 2, 3});
            bone->transform()->SetLocalRotation(Quaternion::Euler({0, 30, 0}));
        }
    }

    static GameObject* Child(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static void Anchor(GameObject* go, ActorAnchorTypes type) {
        go->AddComponent<ActorAnchor>()->SetActorAnchorType(type);
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& bones) {
        std::vector<std::string> names;
        for (const Transform* t : bones)
            names.push_back(t->gameObject()->name());
        return names;
    }

    GameObject* root = nullptr;
    GameObject* hips = nullptr;
    GameObject* spine = nullptr;
    GameObject* hand = nullptr;
    GameObject* leg = nullptr;
    RecycleCounter* counter = nullptr;
};

TEST_F(ActorAnchorModuleTest, FindsActiveAnchorsAndTheBonesUnderTheHipDepthFirst) {
    auto* module = root->AddComponent<ActorAnchorModule>();
    EXPECT_EQ(Names(module->ActorBones()),
              (std::vector<std::string>{"Hips", "Spine", "Hand", "Leg"}))
        << "found at start; the inactive sheath is no bone";

    Transform* anchor = nullptr;
    ASSERT_TRUE(module->GetActorAnchor(ActorAnchorTypes::LeftHand, anchor));
    EXPECT_EQ(anchor, spine->transform()) << "the first of two of a type";
    ASSERT_TRUE(module->GetActorAnchor(ActorAnchorTypes::LeftLeg, anchor));
    EXPECT_EQ(anchor, leg->transform());
    anchor = root->transform();
    EXPECT_FALSE(module->GetActorAnchor(ActorAnchorTypes::Head, anchor)) << "inactive object";
    EXPECT_EQ(anchor, nullptr);
    EXPECT_EQ(module->ActorAnchors().size(), 3u);
}

TEST_F(ActorAnchorModuleTest, TheHipIsTheFirstNameWithHipAndWithoutOneTheBonesStay) {
    EXPECT_EQ(ActorAnchorModule::GetHip(root->transform()), hips);
    EXPECT_EQ(ActorAnchorModule::GetHip(hips->transform()), hips) << "its own hip";
    EXPECT_EQ(ActorAnchorModule::GetHip(spine->transform()), nullptr);
    GameObject* lower = Child("hip_lowercase", spine);
    EXPECT_EQ(ActorAnchorModule::GetHip(spine->transform()), nullptr) << "case-sensitive";
    lower->SetName("LeftHipTwist");
    EXPECT_EQ(ActorAnchorModule::GetHip(spine->transform()), lower);

    GameObject* prop = GameObject::Create("Prop");
    Child("Lid", prop);
    auto* module = prop->AddComponent<ActorAnchorModule>();
    module->SetActorBones({spine->transform()});
    platform::LogCapture log;
    module->FindAnchors();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] No hip found in: Prop"));
    EXPECT_EQ(Names(module->ActorBones()), (std::vector<std::string>{"Spine"}));
}

TEST_F(ActorAnchorModuleTest, BonesGoBackToTheRestPoseOneOrAll) {
    auto* module = root->AddComponent<ActorAnchorModule>();
    module->SaveRotation();
    ASSERT_EQ(module->RestPose().size(), 4u);

    for (GameObject* bone : {spine, leg}) {
        bone->transform()->SetLocalPosition({9, 9, 9});
        bone->transform()->SetLocalRotation(Quaternion::Euler({45, 0, 0}));
    }
    module->RestartBonePositionAndRotation(spine->transform());
    EXPECT_EQ(spine->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(platform::mathtest::SameRotation(spine->transform()->localRotation(),
                                                 Quaternion::Euler({0, 30, 0}), 1e-5f));
    EXPECT_EQ(leg->transform()->localPosition(), Vector3(9, 9, 9)) << "another bone stays moved";

    module->Recycle(true);
    EXPECT_EQ(leg->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(platform::mathtest::SameRotation(leg->transform()->localRotation(),
                                                 Quaternion::Euler({0, 30, 0}), 1e-5f));
    // Hips, Spine and Hand each reach the hand's component; never recycle-all.
    EXPECT_EQ(counter->calls, (std::vector<bool>{false, false, false}));
}

TEST_F(ActorAnchorModuleTest, AModelThatIsItsOwnHipRecyclesWithoutRecursing) {
    GameObject* model = GameObject::Create("Hips");
    Child("Bone", model)->AddComponent<RecycleCounter>();
    auto* module = model->AddComponent<ActorAnchorModule>();
    EXPECT_EQ(Names(module->ActorBones()), (std::vector<std::string>{"Hips", "Bone"}));
    module->SaveRotation();
    module->Recycle(false);
    EXPECT_EQ(
        model->transform()->GetChild(0)->gameObject()->GetComponent<RecycleCounter>()->calls.size(),
        2u);
}

}  // namespace
}  // namespace game
