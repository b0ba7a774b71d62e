#include "creatures/SplineCollider.h"

#include "creatures/OutlineSpline.h"
#include "creatures/WanderAreaManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SplineCollider);

OutlineSpline* SplineCollider::Spline() {
    if (!m_spline)
        m_spline = GetComponent<OutlineSpline>();
    return m_spline.Get();
}

void SplineCollider::SetSpline(OutlineSpline* spline) {
    m_spline = spline;
}

void SplineCollider::Init() {
    Spline();
    if (WanderAreaManager* manager = WanderAreaManager::Instance()) {
        if (m_isPrimary)
            manager->SetPrimarySplineCollider(this);
        else
            manager->RegisterSplineCollider(this);
        m_isRegistered = true;
    }
    m_isInit = true;
}

void SplineCollider::Deregister() {
    if (!m_isRegistered)
        return;
    if (WanderAreaManager* manager = WanderAreaManager::Instance()) {
        if (manager->PrimarySplineCollider() == this)
            manager->SetPrimarySplineCollider(nullptr);
        else
            manager->UnregisterSplineCollider(this);
    }
    m_isRegistered = false;
}

platform::Vector4 SplineCollider::CalcBounds() {
    if (m_isPrimary)
        return {};
    OutlineSpline* spline = Spline();
    if (spline == nullptr)
        return {};
    spline->RefreshAll();
    m_bounds2D = spline->CalcBounds(BOUNDS_EXTRUDE);
    return m_bounds2D;
}

void SplineCollider::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_initOnAwake", m_initOnAwake);
    reader.Optional("m_isPrimary", m_isPrimary);
    reader.Optional("m_bounds2D", m_bounds2D);
}

void SplineCollider::Start() {
    if (m_initOnAwake)
        Init();
}

void SplineCollider::OnEnable() {
    if (m_isInit && !m_isRegistered)
        Init();
}

void SplineCollider::OnDisable() {
    Deregister();
}

void SplineCollider::OnDestroy() {
    Deregister();
}

}  // namespace game
