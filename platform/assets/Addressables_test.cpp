#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/assets/AssetTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace platform::assets_test;

namespace {

class AddressablesTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");
        Define("items/Bow.json", R"({ "type": "TestWeaponSO", "damage": 4 })");
        WriteFile("templates/Crate.json", R"({ "name": "Crate", "position": [1, 2, 3] })");
    }

    // Records, for every completion, the key, the frame and whether it ran on
    // the thread that requested it.
    struct Completion {
        std::string key;
        int frame;
        bool mainThread;
    };
    std::shared_ptr<AsyncOperationHandle> Request(const std::string& key) {
        auto handle = Addressables::LoadAssetAsync(AssetReference(key));
        m_connections.push_back(handle->Completed.Connect([this, key](AsyncOperationHandle&) {
            completions.push_back(
                {key, Time::frameCount(), std::this_thread::get_id() == m_mainThread});
        }));
        return handle;
    }
    std::vector<std::string> CompletedKeys() const {
        std::vector<std::string> keys;
        for (const auto& c : completions)
            keys.push_back(c.key);
        return keys;
    }

    std::vector<Completion> completions;

private:
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::vector<ScopedConnection> m_connections;
};

}  // namespace

TEST_F(AddressablesTest, LoadCompletesOnTheMainThreadInALaterFrameInRequestOrder) {
    auto axe = Request("items/Axe");
    auto crate = Request("templates/Crate");
    auto bow = Request("items/Bow");
    EXPECT_LT(axe->Id(), crate->Id());
    EXPECT_LT(crate->Id(), bow->Id());
    EXPECT_EQ(axe->Status(), AsyncOperationStatus::None);
    EXPECT_FALSE(axe->IsDone());
    EXPECT_EQ(Addressables::InFlightCount(), 3);

    Frames(1);
    EXPECT_EQ(CompletedKeys(),
              (std::vector<std::string>{"items/Axe", "templates/Crate", "items/Bow"}));
    for (const auto& c : completions)
        EXPECT_TRUE(c.mainThread) << c.key;
    EXPECT_EQ(Addressables::InFlightCount(), 0);
    EXPECT_EQ(axe->Status(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(axe->ResultAs<TestItemSO>(), nullptr);
    EXPECT_EQ(axe->ResultAs<TestItemSO>()->damage, 12);
    EXPECT_EQ(axe->ResultAs<TestItemSO>(), AssetDatabase::Load<TestItemSO>("items/Axe"));
    EXPECT_EQ(axe->ResultAs<TestWeaponSO>(), nullptr);
    EXPECT_EQ(bow->ResultAs<TestWeaponSO>(), bow->Result().asset);
    EXPECT_TRUE(axe->OperationException().empty());

    // Requests made inside a frame, before its async phase or from a
    // completion, wait for the next frame all the same.
    completions.clear();
    auto input = Engine::inputPhase().Connect([&] {
        if (Time::frameCount() == 2)
            Request("items/Bow");
    });
    auto chained = Request("items/Axe");
    auto chain =
        chained->Completed.Connect([&](AsyncOperationHandle&) { Request("templates/Crate"); });
    Frames(1);
    EXPECT_EQ(CompletedKeys(), (std::vector<std::string>{"items/Axe"}));
    Frames(1);
    ASSERT_EQ(CompletedKeys(),
              (std::vector<std::string>{"items/Axe", "items/Bow", "templates/Crate"}));
    EXPECT_EQ(completions[1].frame, 3);
    EXPECT_EQ(completions[2].frame, 3);
}

TEST_F(AddressablesTest, LatencyFramesHoldALoadInFlightWithoutLettingLaterLoadsOvertake) {
    Addressables::SetLatencyFrames(3);
    auto slow = Request("items/Axe");
    Addressables::SetLatencyFrames(1);
    auto quick = Request("items/Bow");
    Frames(2);
    EXPECT_FALSE(slow->IsDone());
    EXPECT_FALSE(quick->IsDone()) << "a quicker load waits for the ones asked for before it";
    EXPECT_EQ(Addressables::InFlightCount(), 2);
    Frames(1);
    EXPECT_EQ(CompletedKeys(), (std::vector<std::string>{"items/Axe", "items/Bow"}));
    EXPECT_EQ(completions[0].frame, 3);

    Addressables::SetLatencyFrames(0);
    EXPECT_EQ(Addressables::LatencyFrames(), 1)
        << "a load never completes in the frame that asked for it";
}

TEST_F(AddressablesTest, CancelledLoadNeverCompletes) {
    auto first = Request("items/Axe");
    auto second = Request("items/Bow");
    auto third = Request("templates/Crate");
    EXPECT_TRUE(Addressables::Cancel(*first));
    EXPECT_TRUE(Addressables::Cancel(third->Id()));
    EXPECT_EQ(Addressables::InFlightCount(), 1);
    Frames(3);
    EXPECT_EQ(CompletedKeys(), (std::vector<std::string>{"items/Bow"}));
    EXPECT_EQ(first->Status(), AsyncOperationStatus::None);
    EXPECT_EQ(first->Result().asset, nullptr);
    EXPECT_FALSE(Addressables::Cancel(*first));
    EXPECT_FALSE(Addressables::Cancel(*second)) << "a finished load cannot be cancelled";
}

TEST_F(AddressablesTest, TemplateReferenceLoadsATemplateThatInstantiates) {
    auto handle = Request("templates/Crate");
    Frames(1);
    ASSERT_EQ(handle->Status(), AsyncOperationStatus::Succeeded) << handle->OperationException();
    ASSERT_NE(handle->Template(), nullptr);
    EXPECT_EQ(handle->Template()->id(), "Crate");
    EXPECT_EQ(handle->Result().asset, nullptr);
    GameObject* go = handle->Template()->Instantiate();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Crate");
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(AddressablesTest, FailedLoadCompletesWithTheReason) {
    Define("items/Broken.json", R"({ "type": "TestItemSO", "damage": 1, "dammage": 2 })");
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"items/Missing", "items/Missing.json"},
        {"items/Broken", "dammage: unknown field"},
        {"templates/Missing", "Missing.json"},
        {"items/../../etc/passwd", "not a valid asset key"},
        {"", "not a valid asset key"},
    };
    LogCapture log;
    std::vector<std::shared_ptr<AsyncOperationHandle>> handles;
    for (const auto& c : cases)
        handles.push_back(Request(c.key));
    Frames(1);
    ASSERT_EQ(completions.size(), std::size(cases));
    for (size_t i = 0; i < handles.size(); ++i) {
        const auto& h = *handles[i];
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed) << cases[i].key;
        EXPECT_NE(h.OperationException().find(cases[i].expected), std::string::npos)
            << cases[i].key << ": " << h.OperationException();
        EXPECT_EQ(h.Result().asset, nullptr);
        EXPECT_EQ(h.Template(), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, cases[i].expected)) << "a failure is logged too";
    }
}

TEST_F(AddressablesTest, LoadsCompleteAcrossAnEngineReset) {
    Request("items/Axe");
    Frames(3);
    ASSERT_EQ(completions.size(), 1u);

    auto pending = Request("items/Bow");  // asked for at frame 3, which the reset restarts
    Engine::Reset();
    Frames(1);
    EXPECT_TRUE(pending->IsDone()) << "the frame count starting over does not hold a load back";

    Engine::Reset();
    auto after = Request("templates/Crate");
    Frames(1);
    EXPECT_EQ(after->Status(), AsyncOperationStatus::Succeeded) << after->OperationException();
}
