#include "needs/Fireplace.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/errors/ErrorRegistry.h"
#include "core/pools/Prefabs.h"
#include "items/tasks/TaskData.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiTesting.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {
namespace {

using platform::GameObject;

class FireplaceTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("templates/CookBar.json", R"({"name": "CookBar", "components": [
            {"type": "RectTransform"}, {"type": "FloatingUI"},
            {"type": "BuildingTaskFloating"}]})");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>();
        MakeCanvas("Floating")->gameObject()->AddComponent<FloatingUIManager>();
        Frames(1);

        // The flames wait to be lit.
        GameObject* flamesObject = GameObject::Create("Flames");
        flamesObject->SetActive(false);
        m_flames = flamesObject->AddComponent<platform::ParticleSystem>();
        m_flames->main().playOnAwake = false;
        flamesObject->SetActive(true);
        GameObject* go = GameObject::Create("Fireplace");
        m_fire = go->AddComponent<CampfireFX>();
        m_fire->SetParts(m_flames, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_fireplace = go->AddComponent<Fireplace>();
        m_fireplace->SetCraftingId("fireplace-1");
        m_fireplace->SetParts(nullptr, Prefabs::Get("CookBar"), m_fire);
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        UiTest::TearDown();
    }
    static TaskDataPtr Task(const char* processor, TaskStatus status) {
        auto task =
            std::make_shared<TaskData>(ItemIds::None, 1, 60.0, TaskTypes::None, processor, 1);
        task->status = status;
        return task;
    }

    std::filesystem::path m_previousDataPath;
    platform::ParticleSystem* m_flames = nullptr;
    CampfireFX* m_fire = nullptr;
    Fireplace* m_fireplace = nullptr;
};

TEST_F(FireplaceTest, ItsOwnRunningTaskLightsTheFireAndShowsOneDisplay) {
    m_fireplace->CraftingTaskUpdated(Task("bench-2", TaskStatus::Progress));
    EXPECT_FALSE(m_fire->IsLit()) << "another bench's task changes nothing";
    EXPECT_EQ(m_fireplace->CraftingTask(), nullptr);

    m_fireplace->CraftingTaskUpdated(Task("fireplace-1", TaskStatus::Pending));
    EXPECT_FALSE(m_fire->IsLit());
    EXPECT_EQ(m_fireplace->FloatingInstance(), nullptr);

    const TaskDataPtr task = Task("fireplace-1", TaskStatus::Progress);
    m_fireplace->CraftingTaskUpdated(task);
    m_fireplace->CraftingTaskUpdated(task);
    EXPECT_TRUE(m_fire->IsLit());
    EXPECT_TRUE(m_flames->isPlaying());
    BuildingTaskFloating* display = m_fireplace->FloatingInstance();
    ASSERT_NE(display, nullptr);
    // A paused task reports its stored progress.
    task->status = TaskStatus::Pending;
    task->progress = 0.5;
    Frames(1);
    EXPECT_EQ(m_fireplace->FloatingInstance(), display) << "one display for the same task";
    EXPECT_FLOAT_EQ(display->Value(), 0.5f);

    for (TaskStatus end : {TaskStatus::Completed, TaskStatus::Cancelled, TaskStatus::Finished}) {
        m_fireplace->CraftingTaskUpdated(Task("fireplace-1", TaskStatus::Progress));
        m_fireplace->CraftingTaskUpdated(Task("fireplace-1", end));
        EXPECT_FALSE(m_fire->IsLit());
        EXPECT_FALSE(m_flames->isPlaying());
        EXPECT_EQ(m_fireplace->FloatingInstance(), nullptr);
        EXPECT_EQ(m_fireplace->CraftingTask(), nullptr);
    }
}

TEST_F(FireplaceTest, ACompletedTaskPutsTheFireOutWithoutADisplay) {
    m_fire->SetIsLit(true);
    m_fireplace->CraftingTaskUpdated(Task("fireplace-1", TaskStatus::Completed));
    EXPECT_FALSE(m_fire->IsLit());
    EXPECT_TRUE(m_fireplace->BindWithContextualActionSource(ContextualActionTypes::Fireplace));
    EXPECT_FALSE(m_fireplace->BindWithContextualActionSource(ContextualActionTypes::Bench));
    EXPECT_FALSE(m_fireplace->CheckForErrorsBeforeTriggered(nullptr).HasErrors());
}

}  // namespace
}  // namespace game
