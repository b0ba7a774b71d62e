/*
 * Exercises merging, refusal of malformed data, the readable flag and normal calculation on small
 * hand-built meshes. The merge tests give parts different positions, bone maps and uv rectangles,
 * so that an entry from the wrong part or with the wrong shift shows up in the numbers. Most of
 * them build on one quad helper, whose four vertices and six indices explain the expected counts
 * and offsets.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// A quad of two triangles over the unit square, uv matching its corners,
// every vertex on one bone with the given index.
Mesh Quad(float x, int bone) {
    Mesh mesh("Quad");
    mesh.SetVertices({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    std::vector<BoneWeight> weights(4);
    for (auto& weight : weights) {
        // The two weights differ, so a swap of the influences would be noticed; the second uses
        // the next bone, so a map needs an entry for `bone + 1` too.
        weight.weight0 = 0.75f;
        weight.boneIndex0 = bone;
        weight.weight1 = 0.25f;
        weight.boneIndex1 = bone + 1;
    }
    mesh.SetBoneWeights(weights);
    // Comes after the vertices, since indices are refused while there is nothing for them to point
    // at.
    mesh.SetTriangles({0, 2, 1, 1, 2, 3}, 0);
    return mesh;
}

TEST(MeshTest, CombineKeepsBoneWeightsSubMeshesAndMovesUvsIntoTheAtlas) {
    Mesh body = Quad(0, 0);
    Mesh shoes = Quad(2, 0);
    Mesh legs = Quad(4, 1);
    // Given to the legs alone, so the merge has to fill the second set for the eight vertices
    // before them.
    legs.SetUV2({{0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}});
    // Body and legs share one material (sub-mesh 0), the shoes have their own.
    const std::vector<CombineInstance> parts = {
        {&body, 0, {3, 4}, {0, 0}, 0.5714f},
        {&shoes, 1, {5, 6}, {0.5715f, 0}, 0.2141f},
        {&legs, 0, {0, 7, 8}, {0.43f, 0.43f}, 0.5714f},
    };
    const Mesh merged = CombineMeshes(parts, "Combined");

    EXPECT_EQ(merged.name(), "Combined");
    ASSERT_EQ(merged.vertexCount(), 12);
    ASSERT_EQ(merged.subMeshCount(), 2);
    const std::vector<int> first(merged.GetTriangles(0).begin(), merged.GetTriangles(0).end());
    const std::vector<int> second(merged.GetTriangles(1).begin(), merged.GetTriangles(1).end());
    // Body, shoes and legs start at vertices 0, 4 and 8, so the legs' 0, 2, 1 become 8, 10, 9.
    // They follow the body's list directly, although the shoes' vertices lie between the two.
    EXPECT_EQ(first, (std::vector<int>{0, 2, 1, 1, 2, 3, 8, 10, 9, 9, 10, 11}));
    EXPECT_EQ(second, (std::vector<int>{4, 6, 5, 5, 6, 7}));

    const auto& weights = merged.boneWeights();
    ASSERT_EQ(weights.size(), 12u);
    // Each part goes through its own map: bone 0 becomes 3 for the body and 5 for the shoes, while
    // the legs' bones 1 and 2 become 7 and 8 through {0, 7, 8}.
    EXPECT_EQ(weights[0].boneIndex0, 3);
    EXPECT_EQ(weights[0].boneIndex1, 4);
    EXPECT_EQ(weights[5].boneIndex0, 5);
    EXPECT_EQ(weights[11].boneIndex0, 7);
    EXPECT_EQ(weights[11].boneIndex1, 8);
    EXPECT_FLOAT_EQ(weights[11].weight0, 0.75f);
    EXPECT_FLOAT_EQ(weights[11].weight1, 0.25f);

    // A shoe coordinate (0.5, 0.5) lands at (0.67855, 0.10705) once moved.
    const Vector2 shoeCentre = merged.uv()[4] + (merged.uv()[7] - merged.uv()[4]) * 0.5f;
    // Vertices 4 and 7 are the shoes' (0, 0) and (1, 1) corners, so their midpoint is the moved
    // (0.5, 0.5): 0.5715 + 0.2141 * 0.5 = 0.67855 across and 0.2141 * 0.5 = 0.10705 up.
    EXPECT_NEAR(shoeCentre.x, 0.67855f, 1e-5f);
    EXPECT_NEAR(shoeCentre.y, 0.10705f, 1e-5f);
    // Only the legs have a second set; the others read zero there.
    ASSERT_EQ(merged.uv2().size(), 12u);
    EXPECT_NEAR(merged.uv2()[8].x, 0.43f + 0.5714f * 0.5f, 1e-5f);
    EXPECT_EQ(merged.uv2()[0], Vector2(0, 0));
    // No part has normals, so the merge leaves the set empty instead of filling it with zeros.
    EXPECT_TRUE(merged.normals().empty());

    EXPECT_EQ(merged.bounds().min(), Vector3(0, 0, 0));
    // The legs start at x = 4 and are one unit wide, hence 5.
    EXPECT_EQ(merged.bounds().max(), Vector3(5, 1, 0));
}

// Scenery merged into one mesh keeps its world placement: each part moved
// by its own matrix, normals and tangents turned and of unit length again.
TEST(MeshTest, CombineMovesPartsByTheirMatricesWhenAsked) {
    Mesh part("Part");
    ASSERT_TRUE(part.SetVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    ASSERT_TRUE(part.SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    ASSERT_TRUE(part.SetTangents({{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}}));
    ASSERT_TRUE(part.SetTriangles({0, 1, 2}, 0));
    CombineInstance moved;
    moved.mesh = &part;
    moved.useTransform = true;
    // Scales first, then turns, then shifts: (1,0,0) becomes (2,0,0), then (0,2,0), then (10,2,0),
    // and (0,1,0) ends at (8,0,0).
    moved.transform = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    CombineInstance kept;
    kept.mesh = &part;
    // The matrix is set but useTransform stays false, so this copy must come out unmoved.
    kept.transform = moved.transform;
    const std::vector<CombineInstance> parts{moved, kept};

    const Mesh merged = CombineMeshes(parts, "Merged");
    ASSERT_EQ(merged.vertexCount(), 6);
    EXPECT_NEAR(merged.vertices()[0].x, 10.0f, 1e-5f);
    EXPECT_NEAR(merged.vertices()[0].y, 2.0f, 1e-5f);
    EXPECT_NEAR(merged.vertices()[1].x, 8.0f, 1e-5f);
    // A quarter turn about z takes up to -x; without normalising again, the scale of 2 would show
    // in the length.
    EXPECT_NEAR(merged.normals()[0].x, -1.0f, 1e-5f) << "turned and of unit length";
    EXPECT_NEAR(merged.normals()[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(merged.tangents()[0].y, 1.0f, 1e-5f);
    // The sign in w passes through the merge while the direction turns.
    EXPECT_FLOAT_EQ(merged.tangents()[0].w, -1.0f);
    EXPECT_EQ(merged.vertices()[3], Vector3(1, 0, 0))
        << "without useTransform the matrix is unused";
    EXPECT_EQ(merged.normals()[3], Vector3(0, 1, 0));
    EXPECT_NEAR(merged.bounds().max().x, 10.0f, 1e-5f);
}

TEST(MeshTest, CombineSkipsMissingPartsAndKeepsUnmappedBones) {
    Mesh part = Quad(0, 6);
    // The missing part comes first, so the index check below also shows that it takes up no
    // vertices. Bone 6 lies outside the two-entry map and is kept.
    const std::vector<CombineInstance> parts = {{nullptr, 0, {}}, {&part, 0, {1, 2}}};
    const Mesh merged = CombineMeshes(parts, "Merged");
    ASSERT_EQ(merged.vertexCount(), 4);
    EXPECT_EQ(merged.boneWeights()[0].boneIndex0, 6);
    EXPECT_EQ(merged.GetTriangles(0)[0], 0);
}

TEST(MeshTest, MalformedDataIsRefusedAndLeavesTheMeshUnchanged) {
    Mesh mesh = Quad(0, 0);
    struct Case {
        const char* what;
        bool accepted;
    };
    // The calls run in order while the array is built, all on the same mesh, so the state checked
    // after the loop shows that none of them left a trace. Index 4 is the first one past the
    // quad's four vertices.
    const Case cases[] = {
        {"normals of the wrong count", mesh.SetNormals({{0, 0, 1}})},
        {"colours of the wrong count", mesh.SetColors({Color::white(), Color::white()})},
        {"triangles not in threes", mesh.SetTriangles({0, 1}, 0)},
        {"an index past the vertices", mesh.SetTriangles({0, 1, 4}, 0)},
        {"a negative index", mesh.SetTriangles({0, 1, -1}, 0)},
        {"a negative sub-mesh", mesh.SetTriangles({0, 1, 2}, -1)},
        {"fewer vertices than the triangles use", mesh.SetVertices({{0, 0, 0}})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.accepted) << c.what;
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(mesh.GetTriangles(0).size(), 6u);
    EXPECT_EQ(mesh.subMeshCount(), 1);
    // Reading a sub-mesh that does not exist gives an empty list and does not add one.
    EXPECT_TRUE(mesh.GetTriangles(5).empty());
}

TEST(MeshTest, UploadMarkedNoLongerReadableKeepsTheDataForInspection) {
    Mesh mesh = Quad(0, 0);
    // Uploading without the mark must leave the flag as it was.
    mesh.UploadMeshData(false);
    EXPECT_TRUE(mesh.isReadable());
    mesh.UploadMeshData(true);
    EXPECT_FALSE(mesh.isReadable());
    EXPECT_EQ(mesh.vertexCount(), 4);
}

TEST(MeshTest, RecalculateNormalsAveragesTheFacesOfEachVertex) {
    Mesh mesh("Fan");
    // Two clockwise triangles seen from above, one flat and one standing up
    // along the shared edge; the last vertex is in no triangle.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {5, 5, 5}});
    // The triangles share the edge from vertex 0 to 1. Their cross products are (0,1,0) and
    // (-1,0,0), equal in length, so neither outweighs the other at the shared vertices.
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 3, 1}, 0));
    mesh.RecalculateNormals();
    const std::vector<Vector3>& n = mesh.normals();
    ASSERT_EQ(n.size(), 5u);
    EXPECT_LT((n[2] - Vector3::up()).magnitude(), 1e-5f);
    EXPECT_LT((n[3] - Vector3::left()).magnitude(), 1e-5f);
    // Shared by both: halfway between up and left.
    EXPECT_LT((n[0] - Vector3(-1, 1, 0).normalized()).magnitude(), 1e-5f);
    // Its sum stays zero, and normalising that must give zero and not an invalid number.
    EXPECT_EQ(n[4], Vector3::zero());
}

}  // namespace
