// Static batching: merged meshes hold parts up to their vertex limit, merge
// them in world space at a rebuild, collapse delayed rebuild requests and
// leave parts whose mesh cannot be read alone; the atlas picks its regions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "presentation/render/BatchAtlas.h"
#include "presentation/render/Batchable.h"
#include "presentation/render/BatchedMesh.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using platform::Vector4;

// A mesh of `count` vertices in a row, one triangle when there are three.
std::shared_ptr<platform::Mesh> MeshOf(int count, bool readable = true) {
    auto mesh = std::make_shared<platform::Mesh>("Part");
    std::vector<Vector3> vertices;
    // Vertex i lies at (i, 0, 0), so a merged vertex can be traced back to its index by its x once
    // the part's position is taken off.
    for (int i = 0; i < count; ++i)
        vertices.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    mesh->SetVertices(std::move(vertices));
    // With fewer than three vertices the indices 0, 1, 2 would point past the vertex list, so such
    // a mesh stays without triangles.
    if (count >= 3)
        mesh->SetTriangles({0, 1, 2}, 0);
    // The argument says that the mesh is no longer readable, hence the negation. It comes last,
    // after the vertices and triangles are in place.
    mesh->UploadMeshData(!readable);
    return mesh;
}

// Each test starts with an empty merged mesh and a material that the parts made by Part() share
// with it.
class BatchedMeshTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        material = std::make_shared<platform::Material>("Rock");
        batched = BatchedMesh::Create(nullptr, material);
    }

    // A set-up part drawing `mesh` at `position`, its own renderer shown.
    Batchable* Part(std::shared_ptr<platform::Mesh> mesh, Vector3 position = {}) {
        GameObject* object = GameObject::Create("Part");
        object->transform()->SetPosition(position);
        object->AddComponent<platform::MeshFilter>()->SetMesh(std::move(mesh));
        object->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        auto* part = object->AddComponent<Batchable>();
        // The filter must have its mesh by now: set-up takes the vertex count from it unless a
        // count was preset.
        part->Setup();
        return part;
    }

    // Counts what the last rebuild merged. BatchedMesh::VertexCount() counts the parts now held,
    // so the two differ between a change and the next rebuild.
    int MergedVertices() const { return batched->Mesh()->vertexCount(); }

    std::shared_ptr<platform::Material> material;
    BatchedMesh* batched = nullptr;
};

TEST_F(BatchedMeshTest, HoldsPartsUpToFiftyThousandVertices) {
    struct Case {
        int held;
        int joining;
        bool full;
        bool fits;
    };
    // The limit itself is still allowed: 49000 + 1000 = 50000 fits and 49000 + 1001 = 50001 does
    // not. A full mesh still takes a part of 0 vertices, so IsFull and CanAddBatch are not simple
    // opposites.
    for (const Case c : {Case{49999, 1, false, true}, Case{50000, 0, true, true},
                         Case{49000, 1001, false, false}, Case{49000, 1000, false, true}}) {
        // The cases share one merged mesh, so the part of the previous case has to go before the
        // count is compared.
        batched->ClearBatches();
        batched->AddBatch(Part(MeshOf(c.held)));
        EXPECT_EQ(batched->VertexCount(), c.held);
        EXPECT_EQ(batched->IsFull(), c.full) << c.held;
        EXPECT_EQ(batched->CanAddBatch(Part(MeshOf(c.joining))), c.fits)
            << c.joining << " into " << c.held;
    }
}

TEST_F(BatchedMeshTest, PartsWithoutAMeshAreNeitherCountedNorRefused) {
    // Built without Part(), because this object must have neither a mesh filter nor a renderer.
    auto* bare = GameObject::Create("Bare")->AddComponent<Batchable>();
    bare->Setup();
    EXPECT_TRUE(batched->CanAddBatch(bare));
    // CanAddBatch says yes, yet adding has no effect: a part without a mesh is passed over
    // silently and is not listed.
    batched->AddBatch(bare);
    EXPECT_FALSE(batched->Contains(bare));
    EXPECT_FALSE(batched->Contains(nullptr));

    Batchable* part = Part(MeshOf(10));
    batched->AddBatch(part);
    ASSERT_TRUE(batched->Contains(part));
    batched->RemoveBatch(part);
    EXPECT_FALSE(batched->Contains(part));
    // Removal takes the part's 10 vertices off the count again, without a rebuild.
    EXPECT_EQ(batched->VertexCount(), 0);
}

TEST_F(BatchedMeshTest, ARebuildMergesThePartsInWorldSpaceAndHidesTheirRenderers) {
    Batchable* left = Part(MeshOf(3), {10, 0, 0});
    Batchable* right = Part(MeshOf(4), {0, 0, -5});
    batched->AddBatch(left);
    batched->AddBatch(right);
    // Switched off first, so that finding it enabled at the end proves that the rebuild turned it
    // on.
    batched->Renderer()->SetEnabled(false);
    // This part is only in the refresh list and never added, so its 3 vertices must not show up in
    // the merged count. Its renderer starts hidden, so that the rebuild has something to restore.
    Batchable* leaving = Part(MeshOf(3));
    leaving->SetIsBaked(false);
    leaving->Renderer()->SetEnabled(false);
    batched->BatchesToRefresh().emplace_back(leaving);

    batched->BakeNow();

    const platform::Mesh& merged = *batched->Mesh();
    // 3 + 4 vertices. An assertion rather than an expectation, since the lines below index into
    // the vertices.
    ASSERT_EQ(merged.vertexCount(), 7);
    EXPECT_EQ(merged.vertices()[0], Vector3(10, 0, 0));
    // Parts are merged in the order they were added: index 4 is 3 vertices of the first part plus
    // index 1 of the second, local (1, 0, 0) moved by (0, 0, -5).
    EXPECT_EQ(merged.vertices()[4], Vector3(1, 0, -5)) << "the second part's second vertex";
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_FALSE(left->Renderer()->enabled());
    EXPECT_FALSE(right->Renderer()->enabled());
    EXPECT_TRUE(leaving->Renderer()->enabled()) << "an unbaked part shows its own renderer";
    EXPECT_TRUE(batched->BatchesToRefresh().empty());
    EXPECT_TRUE(batched->Renderer()->enabled());
}

TEST_F(BatchedMeshTest, APartWithAnUnreadableMeshStaysListedButIsNotMerged) {
    // Both meshes have 3 vertices, so a merged count of 6 would mean that the unreadable one was
    // merged too.
    Batchable* unreadable = Part(MeshOf(3, false));
    Batchable* readable = Part(MeshOf(3));
    batched->AddBatch(unreadable);
    batched->AddBatch(readable);
    batched->BakeNow();
    EXPECT_TRUE(batched->Contains(unreadable));
    EXPECT_EQ(MergedVertices(), 3);
    EXPECT_TRUE(unreadable->Renderer()->enabled()) << "its own renderer is left alone";
    EXPECT_FALSE(readable->Renderer()->enabled());
}

TEST_F(BatchedMeshTest, DelayedRebuildRequestsWithinTheDelayCollapseIntoOne) {
    batched->AddBatch(Part(MeshOf(3)));
    // Requests come at 0, 0.015 and 0.03 s, and the third frame ends at 0.045 s, just short of the
    // first one's 0.05 s.
    for (int i = 0; i < 3; ++i) {
        batched->Bake(0.05f);
        platform::Engine::RunFrame(0.015f);
    }
    EXPECT_EQ(MergedVertices(), 0) << "not rebuilt before the first request's delay";
    // Now at 0.06 s the first request is due. Had each request restarted the delay, the rebuild
    // would wait until 0.08 s and this frame would still show 0 vertices.
    platform::Engine::RunFrame(0.015f);
    EXPECT_EQ(MergedVertices(), 3);
    EXPECT_FALSE(batched->IsBakeScheduled());

    // The new part makes an unwanted second rebuild visible as 7 vertices. Ten frames add 0.15 s,
    // well past the times at which the later requests would have been due.
    batched->AddBatch(Part(MeshOf(4)));
    platform::Engine::RunFrames(10, 0.015f);
    EXPECT_EQ(MergedVertices(), 3) << "the later requests made no second rebuild";
    batched->Bake(0.0f);
    EXPECT_EQ(MergedVertices(), 7) << "no delay rebuilds at once";
}

TEST_F(BatchedMeshTest, DelayedRebuildsFollowScaledTime) {
    batched->AddBatch(Part(MeshOf(3)));
    platform::Time::SetTimeScale(0.0f);
    batched->Bake(0.05f);
    // 0.2 s of frame time pass, four times the delay, but at time scale 0 none of it counts.
    platform::Engine::RunFrames(10, 0.02f);
    EXPECT_EQ(MergedVertices(), 0) << "paused";
    platform::Time::SetTimeScale(1.0f);
    // Three frames give 0.06 s of scaled time, enough for the 0.05 s that were still fully
    // outstanding.
    platform::Engine::RunFrames(3, 0.02f);
    EXPECT_EQ(MergedVertices(), 3);
}

TEST_F(BatchedMeshTest, APresetVertexCountIsKeptAtSetUp) {
    GameObject* object = GameObject::Create("Preset");
    object->AddComponent<platform::MeshFilter>()->SetMesh(MeshOf(3));
    auto* part = object->AddComponent<Batchable>();
    platform::ContentErrors errors;
    // The preset 40 differs from the mesh's 3 vertices on purpose, so the test can tell which of
    // the two set-up kept. The fields must be read before Setup().
    const nlohmann::json fields{{"m_vertexCount", 40}, {"m_partition", "North"}};
    platform::JsonReader reader(fields, "preset.json", "", errors);
    part->Deserialize(reader);
    EXPECT_TRUE(reader.Finish());
    part->Setup();
    EXPECT_EQ(part->VertexCount(), 40);
    EXPECT_EQ(part->Partition(), "North");
    EXPECT_EQ(Part(MeshOf(5))->VertexCount(), 5) << "without one the mesh's count";
}

// The bulk operations of the render utilities skip missing merged meshes and
// indices that point nowhere.
TEST_F(BatchedMeshTest, BulkOperationsFollowThePartsIndex) {
    BatchedMesh* second = BatchedMesh::Create(nullptr, material);
    BatchedMesh* gone = BatchedMesh::Create(nullptr, material);
    std::vector<platform::Ref<BatchedMesh>> list{batched, second, gone};
    // Destroyed at once, so the list holds a reference whose object is gone while the entries
    // before it keep their indices.
    platform::Object::DestroyImmediate(gone->gameObject());
    Batchable* part = Part(MeshOf(3));
    second->AddBatch(part);

    // The part is in the second mesh, but its index names the first: only the indexed mesh is
    // asked, the list is not searched.
    part->SetBatchIndex(0);
    EXPECT_FALSE(RenderExtensionMethods::ContainsBatch(list, part)) << "not in the first";
    const std::vector<BatchedMesh*> shorter{batched};
    part->SetBatchIndex(1);
    EXPECT_FALSE(RenderExtensionMethods::ContainsBatch(shorter, part)) << "past the list";
    part->SetBatchIndex(2);
    EXPECT_FALSE(RenderExtensionMethods::ContainsBatch(list, part)) << "a destroyed mesh";
    part->SetBatchIndex(1);
    EXPECT_TRUE(RenderExtensionMethods::ContainsBatch(list, part));

    // The destroyed third entry is still in the list, so this and the calls below also check that
    // it is skipped.
    RenderExtensionMethods::Bake(list);
    EXPECT_EQ(second->Mesh()->vertexCount(), 3);
    RenderExtensionMethods::RemoveBatch(list, part);
    EXPECT_FALSE(second->Contains(part));
    // Added again, so that ClearBatches has a part to clear.
    second->AddBatch(part);
    RenderExtensionMethods::ClearBatches(list);
    EXPECT_EQ(second->VertexCount(), 0);
    EXPECT_EQ(second->Mesh()->vertexCount(), 3) << "the picture stays until the next rebuild";
}

TEST(BatchAtlasTest, ASpriteIsPickedByTheRoundedRandomValue) {
    auto texture = std::make_shared<platform::Texture>(100, 50);
    BatchAtlas atlas;
    atlas.m_type = BatchAtlas::Type::Sprites;
    // Four sprites side by side, each 25 x 40 at height 10 in a 100 x 50 texture. Sprite 1 becomes
    // offset (25/100, 10/50) and size (25/100, 40/50), which is (0.25, 0.2, 0.25, 0.8).
    for (int i = 0; i < 4; ++i)
        atlas.m_sprites.push_back(std::make_shared<platform::Sprite>(
            texture, platform::Rect(25.0f * static_cast<float>(i), 10.0f, 25.0f, 40.0f)));
    // A value no sprite here yields, to show when the output was left untouched.
    const Vector4 unchanged(9, 9, 9, 9);
    struct Case {
        float r;
        Vector4 expected;
    };
    // The expected values fit r times 4, rounded and counted from one: 0.5 gives 2, the sprite at
    // index 1. 0.1 gives 0, which picks none, and so does 0.125, whose 0.5 rounds down to the even
    // 0. 7.0 is held to the last sprite.
    for (const Case c : {Case{0.1f, unchanged}, Case{0.125f, unchanged},
                         Case{0.5f, Vector4(0.25f, 0.2f, 0.25f, 0.8f)},
                         Case{1.0f, Vector4(0.75f, 0.2f, 0.25f, 0.8f)},
                         Case{7.0f, Vector4(0.75f, 0.2f, 0.25f, 0.8f)}}) {
        Vector4 output = unchanged;
        atlas.GetRandomUVs(c.r, output);
        EXPECT_EQ(output, c.expected) << c.r;
    }
    // Empties the slot that r = 1 picks. The list keeps its length, so ToString still reports 4.
    atlas.m_sprites[3].reset();
    Vector4 output = unchanged;
    atlas.GetRandomUVs(1.0f, output);
    EXPECT_EQ(output, unchanged) << "a missing sprite";
    EXPECT_EQ(atlas.ToString(), "Sprites, 10, 10, 4");
    EXPECT_TRUE(atlas.HasRandomUVs());

    atlas.m_type = BatchAtlas::Type::None;
    atlas.GetRandomUVs(1.0f, output);
    EXPECT_EQ(output, unchanged);
    EXPECT_FALSE(atlas.HasRandomUVs());
}

TEST(BatchAtlasTest, AGridPicksOneWholeTile) {
    BatchAtlas atlas;
    atlas.m_type = BatchAtlas::Type::Grid;
    atlas.m_gridX = 4;
    atlas.m_gridY = 2;
    struct Case {
        float r;
        Vector4 expected;
    };
    // Eight tiles of 1/4 x 1/2, counted row by row: 0.5 picks tile 4, which is column 0 of row 1,
    // and 1.0 picks tile 7, the last one, rather than running past the grid.
    for (const Case c : {Case{0.0f, Vector4(0.0f, 0.0f, 0.25f, 0.5f)},
                         Case{0.5f, Vector4(0.0f, 0.5f, 0.25f, 0.5f)},
                         Case{1.0f, Vector4(0.75f, 0.5f, 0.25f, 0.5f)}}) {
        Vector4 output;
        atlas.GetRandomUVs(c.r, output);
        EXPECT_EQ(output, c.expected) << c.r;
    }
    EXPECT_EQ(BatchAtlas().ToString(), "None, 10, 10, 0");
}

}  // namespace
}  // namespace game
