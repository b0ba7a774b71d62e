#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class IHurt {
public:
    virtual ~IHurt() = default;
    virtual int Hurt() = 0;
};
class ISeen {
public:
    virtual ~ISeen() = default;
    virtual int Seen() = 0;
};
// The interfaces sit at different offsets in each type, so a wrong
// remembered offset shows as a wrong answer.
class Body : public Component, public IHurt {
public:
    int Hurt() override { return 1; }
};
class Eyes : public Component, public ISeen, public IHurt {
public:
    int Seen() override { return 2; }
    int Hurt() override { return 3; }
};
class Plain : public Component {};
// Two IHurt bases: dynamic_cast has no answer, and neither must the cache.
class HurtBase : public IHurt {
public:
    int Hurt() override { return 4; }
};
class OtherHurtBase : public IHurt {
public:
    int Hurt() override { return 5; }
};
class Twice : public Component, public HurtBase, public OtherHurtBase {
public:
    int Hurt() override { return 5; }
};
// A virtual base puts the interface at an offset the object's type fixes.
class Shared : public virtual IHurt {
public:
    int Hurt() override { return 6; }
};
class Diamond : public Component, public virtual Shared, public virtual ISeen {
public:
    int Seen() override { return 7; }
};

using ComponentCastTest = testkit::EngineTest;

TEST_F(ComponentCastTest, RemembersEachTypesAnswerAndGivesDynamicCastsResultForEveryObject) {
    for (int round = 0; round < 3; ++round) {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Plain>();
        auto* body = a->AddComponent<Body>();
        GameObject* b = GameObject::Create("b");
        b->AddComponent<Plain>();
        auto* eyes = b->AddComponent<Eyes>();
        auto* twice = b->AddComponent<Twice>();
        GameObject* c = GameObject::Create("c");
        auto* diamond = c->AddComponent<Diamond>();

        EXPECT_EQ(a->GetComponent<IHurt>(), static_cast<IHurt*>(body));
        EXPECT_EQ(a->GetComponent<IHurt>()->Hurt(), 1);
        EXPECT_EQ(a->GetComponent<ISeen>(), nullptr);
        EXPECT_EQ(b->GetComponent<IHurt>(), static_cast<IHurt*>(eyes));
        EXPECT_EQ(b->GetComponent<IHurt>()->Hurt(), 3);
        EXPECT_EQ(b->GetComponent<ISeen>()->Seen(), 2);
        EXPECT_EQ(b->GetComponent<Twice>(), twice);
        Component* asComponent = twice;
        EXPECT_EQ(ComponentCast<IHurt>(asComponent), dynamic_cast<IHurt*>(asComponent))
            << "an ambiguous base stays no answer";
        EXPECT_EQ(c->GetComponent<IHurt>()->Hurt(), 6);
        EXPECT_EQ(c->GetComponent<ISeen>(), static_cast<ISeen*>(diamond));
        EXPECT_EQ(c->GetComponent<Shared>(), static_cast<Shared*>(diamond));

        std::vector<IHurt*> hurts;
        b->GetComponents(hurts);
        ASSERT_EQ(hurts.size(), 1u) << "Twice's ambiguous IHurt is left out";
        EXPECT_EQ(hurts[0], static_cast<IHurt*>(eyes));
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
        Object::DestroyImmediate(c);
    }
    Component* none = nullptr;
    EXPECT_EQ(ComponentCast<IHurt>(none), nullptr);
}

}  // namespace
