/*
 * Runs two independent effects. SimpleExplosion restarts its clock whenever it is enabled, and
 * Update derives scale and tint from the time elapsed until Reset hides the renderers.
 * DynamicDecalGenerator casts a ray, builds a decal object at the hit, turns it along the
 * direction of the splash and stretches it by the angle of impact. The first generator to wake is
 * the one reached through Instance.
 */
#include "presentation/effects/SimpleExplosion.h"

#include <cmath>

#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(SimpleExplosion);
REGISTER_COMPONENT(DynamicDecalGenerator);

// --- SimpleExplosion ----------------------------------------------------------------

void SimpleExplosion::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_duration", m_duration);
    platform::Vector2 radius;
    if (reader.Optional("m_radius", radius)) {
        // The pair is read as a vector: x is the minimum radius and y the maximum.
        m_radius.SetMin(radius.x);
        m_radius.SetMax(radius.y);
    }
    reader.Optional("m_renderers", m_rendererPaths);
}

// The paths are resolved and the tints sampled on the first enable only. Later enables just
// restart the clock and show the renderers again, so an explosion can be replayed without adding
// its renderers twice or sampling a faded tint.
void SimpleExplosion::OnEnable() {
    if (m_freshStart) {
        for (const std::string& path : m_rendererPaths)
            if (platform::Transform* found = transform()->Find(path))
                if (auto* renderer = found->gameObject()->GetComponent<platform::Renderer>())
                    m_renderers.emplace_back(renderer);
    }
    m_startTime = platform::Time::time();
    for (const platform::Ref<platform::Renderer>& ref : m_renderers)
        if (platform::Renderer* renderer = ref.Get())
            renderer->SetEnabled(true);
    if (!m_freshStart)
        return;
    m_freshStart = false;
    m_colors.clear();
    for (const platform::Ref<platform::Renderer>& ref : m_renderers) {
        const platform::Renderer* renderer = ref.Get();
        // A dead handle gets a placeholder colour, so that m_colors keeps the same indices as
        // m_renderers.
        m_colors.push_back(renderer != nullptr ? renderer->sharedMaterial().GetColor(TINT)
                                               : platform::Color());
    }
    // Nothing should show at full size before the first Update has set a radius.
    transform()->SetLocalScale(platform::Vector3::zero());
}

void SimpleExplosion::Update() {
    const float t = (platform::Time::time() - m_startTime) / m_duration;
    // The radius is clamped but t is not, since t above 1 is what ends the effect. With radii 2
    // and 8 and a duration of 0.5, 0.25 seconds give t = 0.5 and a radius of 5.
    const float radius = m_radius.Min() + m_radius.Range() * platform::Mathf::Clamp01(t);
    transform()->SetLocalScale(platform::Vector3(radius, radius, radius));
    if (t > 1.0f) {
        Reset();
        return;
    }
    const float intensity = m_intensity.Evaluate(t);
    // Both sizes bound the loop because SetRenderers can replace the list after the colours were
    // sampled.
    for (size_t i = 0; i < m_renderers.size() && i < m_colors.size(); ++i) {
        if (platform::Renderer* renderer = m_renderers[i].Get()) {
            platform::Color tint = m_colors[i];
            tint.a *= intensity;
            renderer->material().SetColor(TINT, tint);
        }
    }
}

// Puts the sampled tint back before hiding, so the next enable starts from the authored colour and
// not from the last faded one.
void SimpleExplosion::Reset() {
    for (size_t i = 0; i < m_renderers.size() && i < m_colors.size(); ++i) {
        if (platform::Renderer* renderer = m_renderers[i].Get()) {
            renderer->material().SetColor(TINT, m_colors[i]);
            renderer->SetEnabled(false);
        }
    }
}

// --- DynamicDecalGenerator ----------------------------------------------------------

void DynamicDecalGenerator::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_layerMask", m_layerMask);
    std::vector<std::string> splats;
    if (reader.Optional("m_bloodSplats", splats)) {
        // An unknown id is reported and skipped; the templates that do resolve are still kept, in
        // order.
        for (const std::string& id : splats) {
            if (platform::GameObject* prefab = Prefabs::Get(id))
                m_bloodSplats.emplace_back(prefab);
            else
                reader.Error("m_bloodSplats", "no template " + id);
        }
    }
}

void DynamicDecalGenerator::Awake() {
    if (!m_instance)
        m_instance = this;
}

// Only the registered generator clears the slot, so destroying a duplicate leaves the one in use
// reachable.
void DynamicDecalGenerator::OnDestroy() {
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

platform::GameObject* DynamicDecalGenerator::Project(const platform::Vector3& origin,
                                                     const platform::Vector3& direction,
                                                     float maxDistance) {
    using platform::Vector3;
    // The direction must have unit length: the dot product with the normal is read as a cosine
    // further down.
    const Vector3 d = direction.normalized();
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, d, hit, maxDistance, m_layerMask))
        return nullptr;
    // The template is checked before the decal object is created, so a missing one leaves no empty
    // object behind. The first template in the list is the one used.
    platform::GameObject* splat = m_bloodSplats.empty() ? nullptr : m_bloodSplats.front().Get();
    if (splat == nullptr)
        return nullptr;
    const Vector3 n = hit.normal;
    // Lifted slightly off the surface, so that the decal does not lie in the same plane as what it
    // covers.
    const Vector3 p = hit.point + n * 0.01f;
    const platform::Quaternion rot = platform::Quaternion::LookRotation(n);
    platform::GameObject* decal = platform::GameObject::Create("Dynamic Decal");
    platform::Transform* decalTransform = decal->transform();
    decalTransform->SetParent(transform(), false);
    decalTransform->SetPosition(p);
    decalTransform->SetRotation(rot);

    // On a floor the shot flattened onto it, on a wall straight up.
    const Vector3 flattened = d - n * Vector3::Dot(d, n);
    // Slopes blend the two by the normal's height: n.y = 0.5 takes half of each. A ceiling has a
    // negative n.y, which clamps to 0 and gives straight up as well.
    const Vector3 slide =
        Vector3::up() + (flattened - Vector3::up()) * platform::Mathf::Clamp01(n.y);
    m_debugStart = p;
    m_debugEnd = p + slide * 0.25f;

    // In the decal's own axes the slide becomes an angle around the normal, and the turn brings
    // local x, the axis stretched below, onto it. A shot straight down on a floor has no slide;
    // the length test then avoids a division by zero and leaves the angle at 0.
    const Vector3 l = decalTransform->InverseTransformDirection(slide);
    const float length = l.magnitude();
    const float x = length > 1e-5f ? l.x / length : 0.0f;
    const float y = length > 1e-5f ? l.y / length : 0.0f;
    decalTransform->RotateAround(p, decalTransform->forward(),
                                 std::atan2(y, x) * platform::Mathf::Rad2Deg);

    platform::GameObject* instance = Prefabs::Instantiate(splat, decalTransform);
    if (instance != nullptr) {
        platform::Transform* instanceTransform = instance->transform();
        instanceTransform->SetPosition(p);
        // Starts again from the unturned rotation and adds a random spin, so that decals from the
        // same template do not all look alike.
        instanceTransform->SetRotation(rot);
        instanceTransform->RotateAround(p, instanceTransform->forward(),
                                        platform::Random::Range(0.0f, 360.0f));
    }

    // A grazing shot stretches the decal along its slide and squeezes it across.
    const float q = 1.0f + Vector3::Dot(n, d);
    decalTransform->SetLocalScale(
        Vector3(platform::Mathf::Clamp(1.0f + STRETCH_FAC * q, 1.0f, MAX_STRETCH),
                platform::Mathf::Clamp(1.0f - 1.15f * q, 0.6f, 1.0f), 1.0f));
    if (instance != nullptr)
        instance->SetActive(true);
    return decal;
}

void DynamicDecalGenerator::Test() {
    const platform::Vector3 origin = transform()->position();
    const platform::Transform* own = transform();
    for (const platform::Vector3& direction :
         {own->forward(), -own->up(), -own->forward(), own->right(), -own->right()})
        Project(origin, direction, 5.0f);
}

}  // namespace game
