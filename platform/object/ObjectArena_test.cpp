#include "platform/object/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class ArenaBody : public Component {
public:
    std::vector<int> payload = std::vector<int>(64, 7);
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
REGISTER_COMPONENT(ArenaBody);

// Wider than the blocks' alignment: made from the heap, aligned.
class alignas(64) ArenaWideComponent : public Component {
public:
    float lanes[16] = {};
};
REGISTER_COMPONENT(ArenaWideComponent);

constexpr const char* kCreature = R"({
  "name": "Creature",
  "components": [ { "type": "ArenaBody" }, { "type": "ArenaWideComponent" } ],
  "children": [
    { "name": "Sneak", "components": [ { "type": "ArenaBody" } ],
      "children": [ { "name": "Origin" } ] },
    { "name": "Model", "components": [ { "type": "ArenaBody" } ] }
  ]
})";

class ObjectArenaTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("templates/Creature.json", kCreature);
        m_blocksBefore = ObjectArena::LiveBlocks();
    }
    size_t BlocksMade() const { return ObjectArena::LiveBlocks() - m_blocksBefore; }

    // Every game object, transform and component of the hierarchy.
    static std::vector<const Object*> ObjectsOf(GameObject* root) {
        std::vector<const Object*> out;
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            out.push_back(go);
            for (const auto& c : go->components())
                out.push_back(c.get());
            for (Transform* child : go->transform()->children())
                stack.push_back(child->gameObject());
        }
        return out;
    }

private:
    size_t m_blocksBefore = 0;
};

}  // namespace

TEST_F(ObjectArenaTest, AnInstanceLiesInOneBlockOfItsOwn) {
    GameObject* first = Instantiate("Creature");
    GameObject* second = Instantiate("Creature");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::vector<const Object*> objects = ObjectsOf(first);
    ASSERT_EQ(objects.size(), 12u) << "4 game objects, 4 transforms, 4 components";
    for (const Object* o : objects) {
        if (dynamic_cast<const ArenaWideComponent*>(o) != nullptr)
            continue;  // over-aligned: checked below
        EXPECT_TRUE(ObjectArena::SameBlock(first, o)) << o->name();
        EXPECT_FALSE(ObjectArena::SameBlock(second, o)) << o->name();
    }
    EXPECT_EQ(BlocksMade(), 2u);

    // Objects made outside an instance's build come from the heap.
    GameObject* loose = GameObject::Create("Loose");
    auto* body = loose->AddComponent<ArenaBody>();
    EXPECT_FALSE(ObjectArena::SameBlock(loose, body));
    EXPECT_FALSE(ObjectArena::SameBlock(loose, loose->transform()));
}

TEST_F(ObjectArenaTest, OverAlignedComponentsKeepTheirAlignment) {
    GameObject* creature = Instantiate("Creature");
    ASSERT_NE(creature, nullptr);
    GameObject* loose = GameObject::Create("Loose");
    for (ArenaWideComponent* wide : {creature->GetComponent<ArenaWideComponent>(),
                                     loose->AddComponent<ArenaWideComponent>()}) {
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
        wide->lanes[15] = 1.0f;
    }
    Object::DestroyImmediate(loose->GetComponent<ArenaWideComponent>());
    EXPECT_EQ(loose->GetComponent<ArenaWideComponent>(), nullptr);
}

TEST_F(ObjectArenaTest, ObjectsStillDieOneByOneAndTheBlockGoesWithTheLast) {
    GameObject* creature = Instantiate("Creature");
    ASSERT_NE(creature, nullptr);
    const size_t blocks = ObjectArena::LiveBlocks();

    // One component destroyed: its handle empties, its neighbours live on.
    auto* body = creature->GetComponent<ArenaBody>();
    Ref<ArenaBody> bodyRef(body);
    Object::Destroy(body);
    Frames(1);
    EXPECT_FALSE(bodyRef);
    EXPECT_EQ(creature->GetComponent<ArenaBody>(), nullptr);
    Transform* model = creature->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetComponent<ArenaBody>()->payload.size(), 64u);

    // A child taken out of the instance keeps the block alive after the
    // rest of the instance is gone.
    Ref<GameObject> kept(model->gameObject());
    model->SetParent(nullptr);
    Ref<GameObject> creatureRef(creature);
    Object::Destroy(creature);
    Frames(1);
    EXPECT_FALSE(creatureRef);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ObjectArena::LiveBlocks(), blocks);
    kept->GetComponent<ArenaBody>()->payload[63] = 1;
    EXPECT_EQ(kept->GetComponent<ArenaBody>()->destroyed, 0);

    Object::Destroy(kept.Get());
    Frames(1);
    EXPECT_FALSE(kept);
    EXPECT_EQ(ObjectArena::LiveBlocks(), blocks - 1);
}

TEST_F(ObjectArenaTest, FailedInstancesAndSceneObjectsLeaveNoBlockBehind) {
    WriteFile("templates/Broken.json",
              R"({ "name": "Broken", "components": [ { "type": "ArenaBody" },
                   { "type": "NoSuchComponent" } ] })");
    {
        LogCapture log;
        EXPECT_EQ(Instantiate("Broken"), nullptr);
        EXPECT_TRUE(log.Contains("NoSuchComponent"));
    }
    EXPECT_EQ(BlocksMade(), 0u);

    WriteFile("scenes/Field.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "ArenaBody" } ],
          "children": [ { "name": "A1" } ] },
        { "name": "B", "components": [ { "type": "ArenaBody" } ] } ] })");
    ASSERT_TRUE(SceneManager::LoadScene("Field"));
    Frames(1);
    GameObject* a = GameObject::Find("A");
    GameObject* b = GameObject::Find("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each root object of a scene lies with what it holds.
    EXPECT_TRUE(ObjectArena::SameBlock(a, a->transform()->Find("A1")->gameObject()));
    EXPECT_TRUE(ObjectArena::SameBlock(b, b->GetComponent<ArenaBody>()));
    EXPECT_FALSE(ObjectArena::SameBlock(a, b));
    Engine::Reset();
    EXPECT_EQ(BlocksMade(), 0u);
}

TEST_F(ObjectArenaTest, NestedScopesCutFromBlocksOfTheirOwn) {
    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
    GameObject* outerAgain = nullptr;
    {
        ObjectArena::Scope outerScope;
        outer = GameObject::Create("Outer");
        {
            ObjectArena::Scope innerScope;
            inner = GameObject::Create("Inner");
            EXPECT_GT(innerScope.BytesUsed(), 0u);
        }
        outerAgain = GameObject::Create("Outer again");
    }
    EXPECT_TRUE(ObjectArena::SameBlock(outer, outerAgain));
    EXPECT_FALSE(ObjectArena::SameBlock(outer, inner));
    EXPECT_EQ(BlocksMade(), 2u);
    Object::DestroyImmediate(inner);
    EXPECT_EQ(BlocksMade(), 1u);
    Object::DestroyImmediate(outer);
    EXPECT_EQ(BlocksMade(), 1u) << "the block holds one more object";
    Object::DestroyImmediate(outerAgain);
    EXPECT_EQ(BlocksMade(), 0u);
}
