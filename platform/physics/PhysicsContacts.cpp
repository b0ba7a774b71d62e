// The contact calls of the physics world: which pairs touch after a step,
// and the enter, stay and exit calls raised on their components.
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform::physics_detail {

Vector3 World::VelocityOf(const ColliderState* s) {
    if (s == nullptr || s->body == nullptr || !s->body->inWorld)
        return Vector3::zero();
    return s->body->stepVelocity;
}

ColliderState* World::Side(const btCollisionObject* object, int childIndex) {
    if (ColliderState* s = ColliderOf(object))
        return s;
    BodyState* b = BodyOf(object);
    if (b == nullptr || b->children.empty())
        return nullptr;
    if (b->children.size() == 1)
        return b->children.front();
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
        return b->children[static_cast<size_t>(childIndex)];
    return nullptr;
}

void World::ProcessContacts() {
    struct Seen {
        PairKey key;
        ColliderState* a;
        ColliderState* b;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Seen> seen;
    std::map<PairKey, size_t> seenIndex;
    // The pair's entry, its colliders in key order; swapped tells whether x
    // came second.
    auto touch = [&](ColliderState* x, ColliderState* y, bool trigger, bool& swapped) -> Seen& {
        const int ix = x->owner->GetInstanceID();
        const int iy = y->owner->GetInstanceID();
        swapped = iy < ix;
        const PairKey key{std::min(ix, iy), std::max(ix, iy), trigger};
        auto [it, added] = seenIndex.emplace(key, seen.size());
        if (added)
            seen.push_back({key, swapped ? y : x, swapped ? x : y, {}});
        return seen[it->second];
    };

    const int manifolds = m_dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = m_dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ColliderState* c0 = ColliderOf(o0);
        ColliderState* c1 = ColliderOf(o1);
        if (c0 != nullptr && c1 != nullptr) {
            // Triggers need a rigidbody on at least one side, as in the engine.
            if (c0->mode != Mode::Trigger && c1->mode != Mode::Trigger)
                continue;
            if ((c0->body == nullptr && c1->body == nullptr) || c0->body == c1->body)
                continue;
            bool touching = false;
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= 0;
            // Bullet keeps a manifold's points from step to step and drops
            // one only once it lies apart along its normal or drifts
            // sideways. A shape passing through a trigger moves the point it
            // entered by deeper along that normal, so the point would stay,
            // and the pair touch, until the broadphase boxes part, steps
            // later. Nothing is solved for a trigger: the next step starts
            // it afresh, with only the points the shapes give then.
            m->clearManifold();
            bool swapped = false;
            if (touching)
                touch(c0, c1, true, swapped);
            continue;
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kCollisionSlop)
                continue;
            ColliderState* s0 = Side(o0, p.m_index0);
            ColliderState* s1 = Side(o1, p.m_index1);
            if (s0 == nullptr || s1 == nullptr || s0 == s1)
                continue;
            bool swapped = false;
            Seen& entry = touch(s0, s1, false, swapped);
            // Bullet's normal points from body 1 towards body 0.
            ContactPoint cp{Vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                            Vec(p.m_normalWorldOnB)};
            if (swapped)
                cp.normal = -cp.normal;
            entry.contacts.push_back(cp);
        }
    }

    std::vector<ContactEvent> events;
    events.reserve(seen.size());
    for (Seen& s : seen) {
        ContactEvent e;
        e.key = s.key;
        e.a = s.a->owner;
        e.b = s.b->owner;
        e.contacts = std::move(s.contacts);
        e.velocityA = VelocityOf(s.a);
        e.velocityB = VelocityOf(s.b);
        auto it = m_pairs.find(s.key);
        if (it == m_pairs.end()) {
            m_pairs.emplace(s.key, PairState{e.a, e.b, m_stepCount});
            e.phase = Phase::Enter;
        } else {
            it->second.seenStep = m_stepCount;
            e.phase = Phase::Stay;
        }
        events.push_back(std::move(e));
    }
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.seenStep == m_stepCount) {
            ++it;
            continue;
        }
        ContactEvent e;
        e.phase = Phase::Exit;
        e.key = it->first;
        e.a = it->second.a;
        e.b = it->second.b;
        if (Collider* a = e.a.Get())
            e.velocityA = VelocityOf(a->m_state);
        if (Collider* b = e.b.Get())
            e.velocityB = VelocityOf(b->m_state);
        events.push_back(std::move(e));
        it = m_pairs.erase(it);
    }
    Dispatch(events);
}

void World::Dispatch(std::vector<ContactEvent>& events) {
    for (ContactEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr)
            continue;
        // An earlier call may have ended the pair (a collider disabled or
        // destroyed at once): its exit was raised then.
        if (e.phase != Phase::Exit && m_pairs.find(e.key) == m_pairs.end())
            continue;
        if (e.key.trigger) {
            auto send = [&e](Collider* self, Collider* other) {
                Deliver(self, [&](Component* c) {
                    switch (e.phase) {
                        case Phase::Enter:
                            c->OnTriggerEnter(other);
                            break;
                        case Phase::Stay:
                            c->OnTriggerStay(other);
                            break;
                        case Phase::Exit:
                            c->OnTriggerExit(other);
                            break;
                    }
                });
            };
            send(a, b);
            if (e.b.Get() != nullptr && e.a.Get() != nullptr)
                send(b, a);
            continue;
        }
        std::vector<ContactPoint> flipped = e.contacts;
        for (ContactPoint& cp : flipped)
            cp.normal = -cp.normal;
        const Collision toA(b, e.velocityB - e.velocityA, std::move(e.contacts));
        const Collision toB(a, e.velocityA - e.velocityB, std::move(flipped));
        auto send = [&e](Collider* self, const Collision& collision) {
            Deliver(self, [&](Component* c) {
                switch (e.phase) {
                    case Phase::Enter:
                        c->OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        c->OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        c->OnCollisionExit(collision);
                        break;
                }
            });
        };
        send(a, toA);
        if (e.b.Get() != nullptr && e.a.Get() != nullptr)
            send(b, toB);
    }
}

}  // namespace platform::physics_detail
