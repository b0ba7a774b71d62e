// Test support for physics: a fresh engine with the world's settings put
// back after each test, shapes placed in one line, and a component that
// records the contact calls it receives. Included by tests only.
#pragma once

#include <string>
#include <vector>

#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/EngineFixture.h"

namespace platform::physicstest {

// Builds small physics scenes for tests and drives them in whole fixed steps. Box, Ball and Pill
// each go through Place and then add their collider, while FreeBall puts a Rigidbody on top of a
// Ball. Steps then advances the engine, and a ContactLog on one of the objects gathers the contact
// calls for the test to check. Gravity, the query flags and the layer matrix are static Physics
// settings rather than fixture members, so TearDown has to reset them or they would carry over
// into the next test.
class PhysicsTest : public testkit::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Physics::SetQueriesHitTriggers(true);
        Physics::SetAutoSyncTransforms(true);
        for (int a = 0; a < LayerMask::kLayerCount; ++a) {
            // Starting b at a visits each unordered pair once, a layer with itself included: three
            // layers would take 6 calls, not 9.
            for (int b = a; b < LayerMask::kLayerCount; ++b)
                Physics::IgnoreLayerCollision(a, b, false);
        }
    }

    // Position and layer are set before the caller adds components, because World::Add reads a
    // body's starting pose from the transform; a later move would count as a teleport.
    static GameObject* Place(const char* name, Vector3 position, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one(),
                            int layer = 0) {
        auto* box = Place(name, position, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static SphereCollider* Ball(const char* name, Vector3 position, float radius, int layer = 0) {
        auto* ball = Place(name, position, layer)->AddComponent<SphereCollider>();
        ball->SetRadius(radius);
        return ball;
    }
    static CapsuleCollider* Pill(const char* name, Vector3 position, float radius, float height,
                                 int direction = 1) {
        auto* pill = Place(name, position, 0)->AddComponent<CapsuleCollider>();
        pill->SetRadius(radius);
        pill->SetHeight(height);
        pill->SetDirection(direction);
        return pill;
    }
    // A simulated ball of the given radius.
    static Rigidbody* FreeBall(const char* name, Vector3 position, float radius, int layer = 0) {
        // Adding the body marks attachments dirty, so the ball joins its compound in the next
        // step's sync.
        return Ball(name, position, radius, layer)->gameObject()->AddComponent<Rigidbody>();
    }

    static float FixedStep() { return Time::fixedDeltaTime(); }
    // Runs frames of exactly one fixed step each.
    static void Steps(int count) { Frames(count, Time::fixedDeltaTime()); }
};

// Records the contact calls its object receives as "Kind other-name".
class ContactLog : public Component {
public:
    std::vector<std::string> calls;
    // Indexed by CollisionEnter calls alone: after "TriggerEnter A" and "CollisionEnter B",
    // collisions[0] belongs to calls[1].
    std::vector<Collision> collisions;  // the Enter calls' collisions

    // Matches the whole entry, kind and name, so objects sharing a name are counted together.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", c.collider());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider()); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider()); }

private:
    void Add(const char* kind, Collider* other) {
        // The name is stored as text at the time of the call, so a later rename leaves the entry
        // unchanged.
        calls.push_back(std::string(kind) + " " + other->gameObject()->name());
    }
};

}  // namespace platform::physicstest
