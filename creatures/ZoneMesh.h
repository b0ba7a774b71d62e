// A zone shaped by the mesh on its object: flat containment tests and random
// points drawn from the zone's own seeded random stream, so a zone with a
// fixed seed yields the same points on every run.
#pragma once

#include <vector>

#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class ZoneMesh : public platform::Component {
public:
    static constexpr int MAX_DRAWS = 1000;

    // 0 picks a random seed in [1, 32766] when the zone is created.
    int Seed() const { return m_seed; }
    void SetSeed(int seed) { m_seed = seed; }

    // Reads the mesh (vertices and triangles of every sub-mesh of the
    // object's MeshFilter) and reseeds the zone's stream; once.
    void Setup();
    bool IsSetup() const { return m_isSetup; }

    // False outside the mesh's world box on x or z; otherwise whether the
    // flattened point lies in any triangle (edges count as inside).
    bool ContainsPoint2D(const platform::Vector3& point);
    bool ContainsPoint2D(const platform::Vector2& point);
    // A point of a triangle picked uniformly by index, at height 0; the
    // object's ground position when the mesh has no triangle.
    platform::Vector3 GetRandomPoint();

    // "m_seed" (optional, 0).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    void SeedStream();
    // A draw in [0, 1) from the zone's stream; the game's stream is left as
    // it was.
    float NextValue();
    std::vector<platform::Vector2> WorldTriangle(size_t triangle) const;

    int m_seed = 0;
    std::vector<platform::Vector3> m_vertices;
    std::vector<int> m_triangles;
    bool m_isSetup = false;
    platform::Random::State m_random;
};

}  // namespace game
