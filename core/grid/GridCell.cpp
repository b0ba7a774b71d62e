/*
 * Keeps the entities of one grid cell in separate lists, one per layer, and answers counts and
 * searches over them. Add and Remove pick the list from the entity's Layer() and update two levels
 * of flags, m_hasAny per layer and m_isEmpty for the cell, which let queries return before they
 * touch a list. Searches append matches or improve a running nearest result, so one result can be
 * carried through several cells. Entities are held as plain pointers and are not deleted here.
 */
#include "core/grid/GridCell.h"

#include <algorithm>

#include "core/grid/GridManager.h"
#include "platform/core/Format.h"

namespace game {

namespace {

// The range test guards the shift, which is undefined for a negative count or one of 32 and more.
// A type with value 3 tests bit 8, so mask 10 (8 + 2) accepts it and mask 4 does not.
bool TypeInMask(EntityType type, int mask) {
    const int bit = static_cast<int>(type);
    return bit >= 0 && bit < 32 && (mask & (1 << bit)) != 0;
}

}  // namespace

GridCell GridCell::Null() {
    GridCell cell;
    cell.m_isNull = true;
    return cell;
}

// Going from a nonzero mask to 0 runs CleanUp first, while the old mask is still stored; setting 0
// again does not repeat it. An empty cell still records the mask, but has no entity to pass it to.
void GridCell::SetNearZoneMask(int value) {
    if (value == 0 && m_nearZoneMask != 0)
        CleanUp();
    m_nearZoneMask = value;
    if (m_isEmpty)
        return;
    // Indexed, re-reading the sizes: a notice may take entities out of the cell.
    for (GridLayer& layer : m_layers) {
        for (size_t i = 0; layer.m_hasAny && i < layer.m_list.size(); ++i)
            layer.m_list[i]->SetNearZoneMask(value);
    }
}

void GridCell::Add(IGridEntity* entity) {
    if (m_isNull || entity == nullptr)
        return;
    const GridLayerType type = entity->Layer();
    if (!LayerInRange(type))
        return;
    GridLayer& layer = m_layers[static_cast<size_t>(type)];
    if (!layer.m_isInit) {
        layer.m_list.reserve(GridLayer::CAPACITY);
        layer.m_isInit = true;
    }
    layer.m_list.push_back(entity);
    layer.m_hasAny = true;
    m_isEmpty = false;
}

// Searches only the layer the entity reports now, so that must be the layer it was added under.
// One occurrence is erased and the rest keep their order. The whole-cell flag can change only when
// a layer runs out, so the other layers are checked just then.
bool GridCell::Remove(IGridEntity* entity) {
    if (m_isNull || m_isEmpty || entity == nullptr)
        return false;
    const GridLayerType type = entity->Layer();
    if (!LayerInRange(type))
        return false;
    GridLayer& layer = m_layers[static_cast<size_t>(type)];
    if (!layer.m_hasAny)
        return false;
    auto it = std::find(layer.m_list.begin(), layer.m_list.end(), entity);
    if (it == layer.m_list.end())
        return false;
    layer.m_list.erase(it);
    if (layer.m_list.empty()) {
        layer.m_hasAny = false;
        m_isEmpty = std::none_of(m_layers.begin(), m_layers.end(),
                                 [](const GridLayer& l) { return l.m_hasAny; });
    }
    return true;
}

// Null means the layer has not yet received an entity; one that was filled and emptied again gives
// an empty list.
const std::vector<IGridEntity*>* GridCell::GetList(GridLayerType layer) const {
    if (m_isNull || !LayerInRange(layer) || !LayerOf(layer)->m_isInit)
        return nullptr;
    return &LayerOf(layer)->m_list;
}

IGridEntity* GridCell::GetEntityAtIndex(int index, GridLayerType layer) const {
    const std::vector<IGridEntity*>* list = GetList(layer);
    if (index < 0 || list == nullptr || static_cast<size_t>(index) >= list->size())
        return nullptr;
    return (*list)[static_cast<size_t>(index)];
}

int GridCell::GetCount(GridLayerType layer) const {
    if (m_isNull || m_isEmpty || !LayerInRange(layer) || !LayerOf(layer)->m_hasAny)
        return 0;
    return static_cast<int>(LayerOf(layer)->m_list.size());
}

void GridCell::ForEach(const std::function<void(IGridEntity*)>& callback) const {
    for (const GridLayer& layer : m_layers) {
        for (size_t i = 0; layer.m_hasAny && i < layer.m_list.size(); ++i)
            callback(layer.m_list[i]);
    }
}

// Matches are appended and the list is not cleared, so results from several cells can be gathered
// in one vector.
void GridCell::Search(int typeMask, std::vector<IGridEntity*>& list) const {
    if (m_isNull || m_isEmpty)
        return;
    for (const GridLayer& layer : m_layers) {
        if (!layer.m_hasAny)
            continue;
        for (IGridEntity* entity : layer.m_list) {
            if (TypeInMask(entity->Type(), typeMask))
                list.push_back(entity);
        }
    }
}

void GridCell::Search(EntityType type, std::vector<IGridEntity*>& list) const {
    Search(type, GridManager::GetDefaultLayerForEntityType(type), list);
}

void GridCell::Search(EntityType type, GridLayerType layer, std::vector<IGridEntity*>& list) const {
    if (m_isNull || m_isEmpty || !LayerInRange(layer) || !LayerOf(layer)->m_hasAny)
        return;
    for (IGridEntity* entity : LayerOf(layer)->m_list) {
        if (entity->Type() == type)
            list.push_back(entity);
    }
}

// minSqrDistance is both limit and result: the caller seeds it, and only a strictly nearer entity
// replaces closest. Seeded with 25, an entity 3 units away lowers it to 9, and a later one at the
// same distance is ignored. If nothing is nearer, both arguments stay as they were.
void GridCell::FindClosest(const platform::Vector3& position, int typeMask, float& minSqrDistance,
                           IGridEntity*& closest) const {
    if (m_isNull || m_isEmpty)
        return;
    for (const GridLayer& layer : m_layers) {
        if (!layer.m_hasAny)
            continue;
        for (IGridEntity* entity : layer.m_list) {
            if (!TypeInMask(entity->Type(), typeMask))
                continue;
            const float d = (entity->position() - position).sqrMagnitude();
            if (d < minSqrDistance) {
                minSqrDistance = d;
                closest = entity;
            }
        }
    }
}

void GridCell::FindClosest(const platform::Vector3& position, EntityType type, GridLayerType layer,
                           float& minSqrDistance, IGridEntity*& closest) const {
    if (m_isNull || m_isEmpty || !LayerInRange(layer) || !LayerOf(layer)->m_hasAny)
        return;
    for (IGridEntity* entity : LayerOf(layer)->m_list) {
        if (entity->Type() != type)
            continue;
        const float d = (entity->position() - position).sqrMagnitude();
        if (d < minSqrDistance) {
            minSqrDistance = d;
            closest = entity;
        }
    }
}

void GridCell::Clear() {
    for (GridLayer& layer : m_layers) {
        layer.m_list.clear();
        layer.m_hasAny = false;
    }
}

void GridCell::CleanUp() {
    if (m_isEmpty)
        return;
    // Up to the count taken now: a clean-up may recycle the entity out of the cell.
    const int count = GetCount(GridLayerType::CleanUp);
    for (int i = 0; i < count; ++i) {
        if (IGridEntity* entity = GetEntityAtIndex(i, GridLayerType::CleanUp))
            entity->CleanUp();
    }
}

std::string GridCell::ToString() const {
    return platform::Format(
        "Cell: {0}={1}, {2}={3}, NearZoneMask: {4}, Enemy: {5}, Friendly: {6}, Other: {7}", m_x,
        m_gridX, m_z, m_gridY, m_nearZoneMask, GetCount(GridLayerType::Enemy),
        GetCount(GridLayerType::Friendly), GetCount(GridLayerType::Other));
}

}  // namespace game
