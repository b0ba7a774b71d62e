// The ghost-player and automatic match tools on a device with no match: the
// movement check snaps every listening copy to what the movement packet
// carries whatever entity it names, the ghost-player tool acts only inside
// the editor, and nothing starts or is made without a match to start from.
// Their match behaviour is played against the development server
// (app/GhostToolsPlay_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devtools/online/AutoCreateMatch.h"
#include "devtools/online/OnlineGhostPlayerTool.h"
#include "devtools/online/RTEntityMovementTest.h"
#include "devtools/online/ZombieGhostPlayerTool.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/MovementPacketTestSupport.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class GhostAndMatchToolsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    }
    void TearDown() override {
        platform::Application::SetEditor(false);
        EngineTest::TearDown();
    }
    // A survivor copy bound to `serverId` that carries the movement check.
    RTEntityMovementTest* Copy(const std::string& name, int serverId, bool local) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ServerEntity>()->SetServerId(serverId);
        go->AddComponent<Survivor>()->SetIsLocalPlayer(local);
        return go->AddComponent<RTEntityMovementTest>();
    }
    void Receive(const PlayerMovementParameter& sample) {
        PlayerMovementBytes writer;
        manager->ReceivePacket(writer.Bytes(sample),
                               static_cast<int64_t>(RTOpCodes::PlayerMovement), "peer-1", true);
    }

    RTPacketManager* manager = nullptr;
};

TEST_F(GhostAndMatchToolsTest, EveryCopySnapsToTheReceivedPoseWhateverEntityItNames) {
    struct Case {
        const char* what;
        int entityId;
    };
    const Case cases[] = {
        {"the first copy's id", 4},
        {"another entity's id", 99},
        {"no entity", -1},
    };
    RTEntityMovementTest* first = Copy("First", 4, false);
    RTEntityMovementTest* second = Copy("Second", 5, false);
    // Without a match this device hosts nothing: its own survivor follows too.
    RTEntityMovementTest* local = Copy("Local", 6, true);
    float x = 1.0f;
    for (const Case& c : cases) {
        PlayerMovementParameter sample;
        sample.Index = 0;
        sample.EntityId = c.entityId;
        sample.HasPositionChanged = true;
        sample.Position = Vector3(x, 0.5f, -2.0f);
        sample.HasRotationChanged = true;
        sample.Rotation = Vector3(0.0f, 90.0f, 0.0f);
        Receive(sample);
        for (RTEntityMovementTest* copy : {first, second, local}) {
            const Vector3 at = copy->transform()->position();
            EXPECT_NEAR(at.x, x, 1e-4f) << c.what << ", " << copy->gameObject()->name();
            EXPECT_NEAR(at.y, 0.5f, 1e-4f) << c.what;
            EXPECT_NEAR(at.z, -2.0f, 1e-4f) << c.what;
            EXPECT_NEAR(copy->transform()->eulerAngles().y, 90.0f, 0.05f) << c.what;
        }
        x += 1.0f;
    }
    // A removed copy hears nothing more.
    GameObject::DestroyImmediate(second->gameObject());
    PlayerMovementParameter last;
    last.HasPositionChanged = true;
    last.Position = Vector3(10.0f, 0.0f, 0.0f);
    Receive(last);
    EXPECT_NEAR(first->transform()->position().x, 10.0f, 1e-4f);
}

// What the host's survivor sends: its place and its angles, each in 0 to
// 360, under no entity id; a copy that hears it stands there.
TEST_F(GhostAndMatchToolsTest, TheSentPoseCarriesThePlaceAndTheAnglesInZeroTo360) {
    struct Case {
        Vector3 euler;   // as set on the sender
        Vector3 wanted;  // as it travels
    };
    const Case cases[] = {
        {Vector3(0.0f, 45.0f, 0.0f), Vector3(0.0f, 45.0f, 0.0f)},
        {Vector3(0.0f, -90.0f, 0.0f), Vector3(0.0f, 270.0f, 0.0f)},
        {Vector3(10.0f, 200.0f, 0.0f), Vector3(10.0f, 200.0f, 0.0f)},
    };
    std::vector<std::vector<uint8_t>> sent;
    manager->SetSender([&sent](RTOpCodes op, std::span<const uint8_t> bytes) {
        if (op == RTOpCodes::PlayerMovement)
            sent.emplace_back(bytes.begin(), bytes.end());
        return true;
    });
    RTEntityMovementTest* host = Copy("Host", 1, true);
    RTEntityMovementTest* copy = Copy("Copy", 2, false);
    for (const Case& c : cases) {
        sent.clear();
        host->transform()->SetPosition(Vector3(3.0f, 0.0f, c.euler.y / 100.0f));
        host->transform()->SetEulerAngles(c.euler);
        host->SendDataToServer();
        ASSERT_EQ(sent.size(), 1u);
        PlayerMovementParameter read;
        std::string error;
        ASSERT_TRUE(read.FromBytes(sent[0], error)) << error;
        EXPECT_EQ(read.EntityId, 65535) << "the record's id is never set";
        EXPECT_EQ(read.Position, host->transform()->position());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(read.Rotation[axis], c.wanted[axis], 0.05f)
                << c.euler.y << " axis " << axis;
        }
        manager->ReceivePacket(sent[0], static_cast<int64_t>(RTOpCodes::PlayerMovement), "host",
                               true);
        EXPECT_LT((copy->transform()->position() - host->transform()->position()).magnitude(),
                  1e-3f);
    }
}

// Outside the editor the ghost-player tool switches its object off when it
// is made; inside it stays and, with no match, makes no ghost.
TEST_F(GhostAndMatchToolsTest, TheGhostPlayerToolActsOnlyInsideTheEditor) {
    for (const bool editor : {false, true}) {
        platform::Application::SetEditor(editor);
        GameObject* go = GameObject::Create(editor ? "In the editor" : "On a device");
        auto* tool = go->AddComponent<OnlineGhostPlayerTool>();
        tool->SetEnableMovement(true);
        Frames(3);
        EXPECT_EQ(go->activeSelf(), editor) << (editor ? "editor" : "device");
        EXPECT_FALSE(tool->GhostCreated());
        EXPECT_EQ(tool->GhostSurvivor(), nullptr);
    }
}

// With no session nothing starts a match or makes a ghost zombie, and
// nothing is logged.
TEST_F(GhostAndMatchToolsTest, WithoutASessionNothingStartsOrIsMade) {
    platform::LogCapture log;
    GameObject* go = GameObject::Create("Starters");
    go->AddComponent<AutoCreateMatchmakingMatch>();
    go->AddComponent<AutoCreatePrivateMatch>();
    auto* zombieTool = go->AddComponent<ZombieGhostPlayerTool>();
    zombieTool->SetNpcPrefab("NoSuchTemplate");
    Frames(5);
    EXPECT_FALSE(zombieTool->GhostZombieCreated());
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

}  // namespace
}  // namespace game
