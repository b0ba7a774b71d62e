#include "creatures/TestPath.h"

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TestPath);

void TestPath::Validate() {
    const platform::Transform* t1 = m_t1.Get();
    const platform::Transform* t2 = m_t2.Get();
    if (t1 == nullptr || t2 == nullptr)
        return;
    const bool valid = ValidateLine(std::nullopt, std::nullopt, t1->position(), t2->position());
    platform::Debug::LogError(platform::Format("Valid: {0}", valid ? "True" : "False"));
}

bool TestPath::ValidateLine(std::optional<platform::Vector3> n1,
                            std::optional<platform::Vector3> n2, const platform::Vector3& v1,
                            const platform::Vector3& v2) const {
    const platform::NavigationMesh* graph = platform::NavigationMesh::Active();
    if (graph == nullptr || !graph->IsBuilt())
        return true;
    platform::Vector3 nearest;
    if (!n1 && graph->GetNearest(v1, NEAREST_NODE_DISTANCE, nearest))
        n1 = nearest;
    if (!n2 && graph->GetNearest(v2, NEAREST_NODE_DISTANCE, nearest))
        n2 = nearest;
    if (!n1 || !n2)
        return true;
    // One walkable graph per scene: both nodes always share it.
    return !graph->Linecast(v1, v2);
}

void TestPath::GetNearestNeighbours(int dir, int& left, int& right) {
    if (dir < 4) {
        left = dir + 4;
        right = dir == 0 ? 7 : dir + 3;
    } else {
        left = dir == 7 ? 0 : dir - 3;
        right = dir - 4;
    }
}

}  // namespace game
