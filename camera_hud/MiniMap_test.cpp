#include "camera_hud/MiniMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_hud/MiniMapEdge.h"
#include "core/grid/GridEntity.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiWriteCounter.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Quaternion;
using platform::RectTransform;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

constexpr float kStep = 0.02f;

// A component on the map that, unlike a grid entity, does not leave the map
// when its object is switched off: what the clean-up is for.
class SilentEntity : public platform::Component, public IGridEntity {
public:
    EntityType Type() const override { return EntityType::Obstacle; }
    void SetType(EntityType) override {}
    EntityIconType Icon() const override { return EntityIconType::Chest; }
    void SetIcon(EntityIconType) override {}
    GridLayerType Layer() const override { return GridLayerType::Other; }
    void SetLayer(GridLayerType) override {}
    Vector3 position() override { return transform()->position(); }
    int GridX() const override { return -1; }
    int GridY() const override { return -1; }
    bool IsComponent() const override { return true; }
    int NearZoneMask() const override { return 0; }
    void SetNearZoneMask(int) override {}
    GameObject* SceneObject() const override { return gameObject(); }
    void RemoveFromGrid() override {}
    void CleanUp() override {}
};

GameObject* MakeUi(std::string_view name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    go->AddComponent<RectTransform>();
    return go;
}

Image* MakeUiImage(std::string_view name, Transform* parent, std::string_view sprite = "") {
    auto* image = MakeUi(name, parent)->AddComponent<Image>();
    image->SetSprite(sprite);
    return image;
}

Vector2 Anchored(const platform::Component* c) {
    return c->GetComponent<RectTransform>()->anchoredPosition();
}

float ZAngle(const Transform* t) {
    return platform::Mathf::Repeat(t->localEulerAngles().z, 360.0f);
}

// A minimap built as its object template would build it: a map root holding
// the two marker templates, the noise template and two draw layers, plus the
// bounds outline and the edge picture; a camera and a player to register.
class MiniMapTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* object = MakeUi("MiniMap", nullptr);
        object->SetActive(false);
        Transform* root = MakeUi("Root", object->transform())->transform();
        m_root = root->GetComponent<RectTransform>();
        m_layers = {MakeUi("Layer0", root)->transform(), MakeUi("Layer1", root)->transform()};

        auto* plain = MakeUi("Marker", root)->AddComponent<MiniMapMarker>();
        plain->SetIcon(MakeUiImage("Icon", plain->transform(), "marker"));
        GameObject* arrowObject = MakeUi("MarkerWithArrow", root);
        auto* withArrow = arrowObject->AddComponent<MiniMapMarkerWithArrow>();
        Image* arrowIcon = MakeUiImage("Icon", arrowObject->transform(), "marker");
        withArrow->SetIcon(arrowIcon);
        withArrow->SetArrow(MakeUiImage("Arrow", arrowIcon->transform(), "arrow"));
        m_edge = MakeUiImage("Edge", root);
        m_edge->SetColor({0.2f, 0.9f, 0.3f, 1.0f});
        m_edge2 = MakeUiImage("Edge2", object->transform());

        m_map = object->AddComponent<MiniMap>();
        m_map->SetTemplate(plain);
        m_map->SetTemplateWithArrow(withArrow);
        m_map->SetTemplateNoisePulse(MakeUiImage("Noise", root, "wave"));
        m_map->SetMapEdgeImage(m_edge);
        m_map->SetMapEdge2Image(m_edge2);
        m_map->SetLayers(m_layers);
        m_map->AddIcon({.m_iconType = EntityIconType::Chest, .m_sprite = "chest", .m_layer = 0});
        m_map->AddIcon({.m_iconType = EntityIconType::Chest, .m_sprite = "second", .m_layer = 0});
        m_map->AddIcon({.m_iconType = EntityIconType::Enemy,
                        .m_sprite = "enemy",
                        .m_tint = {1.0f, 0.5f, 0.5f, 0.8f},
                        .m_hasFacing = true,
                        .m_isStatic = false});
        m_map->AddIcon({.m_iconType = EntityIconType::QuestMarker,
                        .m_sprite = "quest",
                        .m_scale = {2.0f, 2.0f, 2.0f},
                        .m_applyZoom = false});
        object->SetActive(true);

        auto* cameraObject = GameObject::Create("Camera");
        m_camera = cameraObject->AddComponent<platform::Camera>();
        m_player = GameObject::Create("Player")->transform();
        m_player->SetPosition({10.0f, 0.0f, 5.0f});
        Frames(1);
    }

    void TurnCamera(float yaw) {
        // Pitched down as a follow camera is: the flattening must drop it.
        m_camera->transform()->SetRotation(Quaternion::Euler(50.0f, yaw, 0.0f));
    }

    void Register(float yaw = 0.0f) {
        TurnCamera(yaw);
        m_map->RegisterPlayer(m_player, m_camera);
    }

    GridEntity* Entity(Vector3 offsetFromPlayer, EntityIconType icon, bool longRanged = false,
                       bool tinted = false) {
        GameObject* go = GameObject::Create("Entity");
        go->transform()->SetPosition(m_player->position() + offsetFromPlayer);
        auto* entity = go->AddComponent<GridEntity>();
        entity->SetIcon(icon);
        entity->SetHasTint(tinted);
        entity->SetTint({0.5f, 1.0f, 0.5f, 1.0f});
        EXPECT_TRUE(m_map->RegisterEntity(entity, longRanged, -1));
        return entity;
    }

    MiniMapMarker* MarkerOf(const IGridEntity* entity) const {
        const MiniMapEntity* mapEntity = m_map->FindMapEntity(entity);
        return mapEntity != nullptr ? mapEntity->m_marker.Get() : nullptr;
    }
    Image* IconOf(const IGridEntity* entity) const { return MarkerOf(entity)->Icon(); }
    Image* ArrowOf(const IGridEntity* entity) const {
        return static_cast<MiniMapMarkerWithArrow*>(MarkerOf(entity))->Arrow();
    }

    // The icon's position relative to the map's centre, as the player sees it.
    Vector2 OnScreen(const IGridEntity* entity) const {
        return Anchored(IconOf(entity)) + m_root->anchoredPosition();
    }

    MiniMap* m_map = nullptr;
    RectTransform* m_root = nullptr;
    std::vector<Transform*> m_layers;
    Image* m_edge = nullptr;
    Image* m_edge2 = nullptr;
    platform::Camera* m_camera = nullptr;
    Transform* m_player = nullptr;
};

TEST_F(MiniMapTest, MarkersAreProjectedOntoTheTurnedCamerasFlatAxes) {
    struct Case {
        float yaw;
        Vector2 onScreen;  // of an object 3 m east and 1 m north of the player
    } cases[] = {
        {0.0f, {33.0f, 11.0f}},
        {90.0f, {-11.0f, 33.0f}},
        {180.0f, {-33.0f, -11.0f}},
    };
    GridEntity* enemy = Entity({3.0f, 4.0f, 1.0f}, EntityIconType::Enemy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Register(c.yaw);
        Frames(1);
        const Vector2 screen = OnScreen(enemy);
        EXPECT_NEAR(screen.x, c.onScreen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.onScreen.y, 1e-3f);
        // Inside the root the icon sits at the object's absolute projection,
        // so a moving player only moves the root.
        const float yaw = c.yaw * platform::Mathf::Deg2Rad;
        const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
        const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
        const Vector3 p = m_player->position();
        EXPECT_NEAR(m_root->anchoredPosition().x, -11.0f * Vector3::Dot(p, right), 1e-3f);
        EXPECT_NEAR(m_root->anchoredPosition().y, -11.0f * Vector3::Dot(p, forward), 1e-3f);
    }
}

TEST_F(MiniMapTest, FacingIconsTurnWithTheirObjectAgainstTheCamera) {
    GridEntity* enemy = Entity({0.0f, 0.0f, 2.0f}, EntityIconType::Enemy);
    Register(0.0f);
    struct Case {
        float objectYaw, cameraYaw, iconAngle;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 270.0f}, {90.0f, 90.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectYaw);
        enemy->transform()->SetRotation(Quaternion::Euler(0.0f, c.objectYaw, 0.0f));
        TurnCamera(c.cameraYaw);
        Frames(1);
        EXPECT_NEAR(platform::Mathf::DeltaAngle(ZAngle(IconOf(enemy)->transform()), c.iconAngle),
                    0.0f, 1e-2f);
    }
}

TEST_F(MiniMapTest, StaticMarkersArePlacedOnlyOnSetUpZoomAndRegistration) {
    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    const Vector2 placed = Anchored(IconOf(chest));
    chest->transform()->SetPosition(m_player->position() + Vector3{2.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(Anchored(IconOf(chest)), placed);
    m_map->Zoom(1.0f);
    EXPECT_NEAR(Anchored(IconOf(chest)).x - placed.x, 11.0f, 1e-3f);
    chest->transform()->SetPosition(m_player->position() + Vector3{3.0f, 0.0f, 0.0f});
    Register(0.0f);
    EXPECT_NEAR(Anchored(IconOf(chest)).x - placed.x, 22.0f, 1e-3f);
}

TEST_F(MiniMapTest, MarkersAreStyledFromTheFirstIconOfTheirTypeAndLayered) {
    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    Image* icon = IconOf(chest);
    EXPECT_EQ(icon->sprite(), "chest");
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(icon->transform()->parent(), m_layers[0]);
    // Made from the template, which itself stays hidden.
    EXPECT_EQ(MarkerOf(chest)->gameObject()->name(), "Marker");
    EXPECT_EQ(MarkerOf(chest)->transform()->parent(), m_root->transform());
    EXPECT_NE(MarkerOf(chest), m_root->transform()->Find("Marker")->GetComponent<MiniMapMarker>());

    GridEntity* enemy = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Enemy);
    EXPECT_EQ(IconOf(enemy)->transform()->parent(), m_layers[1]);
    EXPECT_EQ(IconOf(enemy)->color(), (Color{1.0f, 0.5f, 0.5f, 0.8f}));
    GridEntity* tinted = Entity({2.0f, 0.0f, 0.0f}, EntityIconType::Enemy, false, true);
    EXPECT_EQ(IconOf(tinted)->color(), (Color{0.5f, 0.5f, 0.25f, 0.8f}));
    // An override past the last layer is clamped to it.
    m_map->ChangeEntityLayer(chest, 7);
    EXPECT_EQ(icon->transform()->parent(), m_layers[1]);
    EXPECT_EQ(m_map->FindMapEntity(chest)->m_layerOverride, 7);
}

TEST_F(MiniMapTest, IconsWithoutStyleAreNotDrawnAndMarkersArePooledOnce) {
    Register();
    GameObject* go = GameObject::Create("Tree");
    auto* tree = go->AddComponent<GridEntity>();
    tree->SetIcon(EntityIconType::Tree);
    EXPECT_FALSE(m_map->RegisterEntity(tree, false, -1));
    EXPECT_EQ(m_map->FindMapEntity(tree), nullptr);
    EXPECT_EQ(m_map->PooledMarkerCount(), 1u);

    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    EXPECT_EQ(m_map->PooledMarkerCount(), 0u);
    MiniMapMarker* marker = MarkerOf(chest);
    // The new icon has no style: the marker is released by the restyle and
    // again by the unlisting, and still goes into the pool once.
    chest->SetIcon(EntityIconType::Tree);
    EXPECT_FALSE(m_map->IconChanged(chest));
    EXPECT_EQ(m_map->FindMapEntity(chest), nullptr);
    EXPECT_EQ(m_map->PooledMarkerCount(), 1u);
    EXPECT_TRUE(marker->IsReleased());
    EXPECT_EQ(marker->Type(), EntityIconType::None);
    EXPECT_FLOAT_EQ(marker->Icon()->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(marker->Icon()->transform()->localScale().z, 1.0f);

    chest->SetIcon(EntityIconType::Chest);
    ASSERT_TRUE(m_map->RegisterEntity(chest, false, -1));
    EXPECT_EQ(MarkerOf(chest), marker);
    EXPECT_FALSE(marker->IsReleased());
    EXPECT_FLOAT_EQ(marker->Icon()->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(m_map->IconChanged(go->GetComponent<GridEntity>()));  // not on the map
}

TEST_F(MiniMapTest, LongRangedMarkersStayOnTheEdgeCircleWithAFadingArrow) {
    struct Case {
        Vector3 offset;
        float iconAlpha, arrowAlpha, arrowAngle;
        Vector2 onScreen;
    } cases[] = {
        {{13.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 180.0f, {143.0f, 0.0f}},
        {{13.2f, 0.0f, 0.0f}, 0.5f, 0.5f, 180.0f, {143.0f, 0.0f}},
        {{0.0f, 0.0f, 13.4f}, 0.0f, 1.0f, 270.0f, {0.0f, 143.0f}},
        {{-40.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0.0f, {-143.0f, 0.0f}},
        {{3.0f, 0.0f, 4.0f}, 1.0f, 0.0f, 233.13f, {33.0f, 44.0f}},
    };
    Register();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x + c.offset.z);
        GridEntity* far = Entity(c.offset, EntityIconType::Chest, true);
        Frames(1);
        EXPECT_NEAR(IconOf(far)->color().a, c.iconAlpha, 1e-3f);
        EXPECT_NEAR(ArrowOf(far)->color().a, c.arrowAlpha, 1e-3f);
        EXPECT_NEAR(platform::Mathf::DeltaAngle(ZAngle(ArrowOf(far)->transform()), c.arrowAngle),
                    0.0f, 1e-2f);
        const Vector2 screen = OnScreen(far);
        EXPECT_NEAR(screen.x, c.onScreen.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.onScreen.y, 1e-2f);
        // The arrow makes up for its icon's scale.
        EXPECT_FLOAT_EQ(ArrowOf(far)->transform()->localScale().x, 0.5f);
        m_map->UnregisterEntity(far);
    }
    EXPECT_EQ(m_map->PooledLongRangedMarkerCount(), 1u);
}

TEST_F(MiniMapTest, FlashColoursFollowThePulseEnvelope) {
    EXPECT_FLOAT_EQ(MiniMap::Pulse(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(MiniMap::Pulse(1.0f, 1.0f), 0.0f, 1e-6f);
    const float pi = platform::Mathf::PI;
    const float atQuarter = (1.0f - std::cos(2.0f * pi * (0.25f + 0.2f * std::sin(pi / 4)))) / 2;
    EXPECT_NEAR(MiniMap::Pulse(0.25f, 1.0f), atQuarter, 1e-6f);

    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    m_map->Flash(chest, 1.35f, 3.0f, 25.0f, false, red, true);
    const MiniMap::FlashAnim* flash = m_map->FindFlash(chest);
    ASSERT_NE(flash, nullptr);
    const float start = flash->StartTime();
    struct Case {
        float at;
        bool additive;
    } cases[] = {{0.3f, false}, {2.0f, false}, {0.3f, true}, {2.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        MiniMap::FlashAnim probe(chest, nullptr, 1.35f, 3.0f, 25.0f, c.additive, red, true);
        const float elapsed = c.at;
        const float u = std::min(elapsed / 3.0f, 0.25f);  // held while manual-stop
        const float p = MiniMap::Pulse(u, 1.0f);
        const float phi = elapsed / 3.0f * 25.0f;
        const Color got = MiniMap::GetFlash(probe, probe.StartTime() + elapsed);
        if (c.additive) {
            const float k = 1.35f * p * std::fabs(std::sin(phi));
            EXPECT_NEAR(got.r, k, 1e-4f);
            EXPECT_NEAR(got.g, 0.0f, 1e-6f);
            EXPECT_NEAR(got.a, k, 1e-4f);
        } else {
            EXPECT_NEAR(got.r, 1.0f, 1e-6f);
            EXPECT_NEAR(got.a, 1.35f * p * (1.0f - std::fabs(std::cos(phi))) * 0.5f, 1e-4f);
        }
    }

    // On the marker a non-additive flash moves the colour towards the tint
    // and keeps the base alpha.
    Frames(7);
    const Color shown = IconOf(chest)->color();
    const Color expected = MiniMap::GetFlash(*flash, platform::Time::unscaledTime());
    const float t = platform::Mathf::Clamp01(expected.a);
    EXPECT_NEAR(shown.r, 1.0f, 1e-5f);
    EXPECT_NEAR(shown.g, 1.0f - t, 1e-4f);
    EXPECT_FLOAT_EQ(shown.a, 1.0f);
    // A manual-stop flash does not end by itself.
    Frames(200);
    EXPECT_NE(m_map->FindFlash(chest), nullptr);
    EXPECT_GT(platform::Time::unscaledTime() - start, 3.0f);
}

TEST_F(MiniMapTest, ManualStopFlashesAreReplacedOnlyByManualStopOnes) {
    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    m_map->Flash(chest, 1.35f, 3.0f, 25.0f, false, Color::red(), true);
    m_map->Flash(chest, 1.25f, 3.0f, 40.0f, true, false);
    ASSERT_EQ(m_map->FlashCount(), 1u);
    EXPECT_FLOAT_EQ(m_map->FindFlash(chest)->Amplitude(), 1.35f);
    m_map->Flash(chest, true);
    ASSERT_EQ(m_map->FlashCount(), 1u);
    EXPECT_FLOAT_EQ(m_map->FindFlash(chest)->Amplitude(), 0.2f);
    EXPECT_TRUE(m_map->FindFlash(chest)->IsAdditive());
    // Nothing for a zero amplitude, no entity, or an entity off the map.
    m_map->Flash(chest, 0.0f, 3.0f, 30.0f, true, true);
    EXPECT_EQ(m_map->FlashCount(), 0u);
    EXPECT_FALSE(m_map->FindMapEntity(chest)->m_hasFlash);
    m_map->Flash(nullptr, true);
    m_map->UnregisterEntity(chest);
    m_map->Flash(chest, true);
    EXPECT_EQ(m_map->FlashCount(), 0u);
}

TEST_F(MiniMapTest, TimedFlashesEndAfterTheirDuration) {
    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    m_map->Flash(chest, 1.25f, 0.5f, 40.0f, true, false);
    EXPECT_TRUE(m_map->FindMapEntity(chest)->m_hasFlash);
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return m_map->FlashCount() == 0; }, 40, kStep));
    EXPECT_FALSE(m_map->FindMapEntity(chest)->m_hasFlash);
    EXPECT_GE(platform::Time::unscaledTime(), 0.5f);
}

TEST_F(MiniMapTest, StoppingAFlashFadesItOutOrEndsItAtOnce) {
    Register();
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    m_map->Flash(chest, 1.35f, 3.0f, 25.0f, false, Color::red(), true);
    m_map->StopFlash(chest, 0.0f);
    EXPECT_EQ(m_map->FlashCount(), 0u);

    m_map->Flash(chest, 1.35f, 3.0f, 25.0f, false, Color::red(), true);
    Frames(60);  // past the held envelope
    const float before = platform::Time::unscaledTime();
    m_map->StopFlash(chest, 0.5f);
    const MiniMap::FlashAnim* flash = m_map->FindFlash(chest);
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(flash->Frequency(), 25.0f / 6.0f);
    EXPECT_FALSE(flash->ManualStop());
    EXPECT_FALSE(m_map->FindMapEntity(chest)->m_hasFlash);
    // The envelope goes on from its held value.
    EXPECT_NEAR(flash->NormalizedTime(), MiniMap::FlashAnim::MAX_AT_T, 1e-4f);
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return m_map->FlashCount() == 0; }, 40, kStep));
    EXPECT_LE(platform::Time::unscaledTime() - before, 0.5f + 1e-4f);
}

TEST_F(MiniMapTest, NoiseWavesExpandFadeAndAreReused) {
    Register();
    m_map->PlayNoise(HearingIntensities::None);
    EXPECT_TRUE(m_map->NoisePulses().empty());

    m_map->PlayNoise(HearingIntensities::Loud);
    ASSERT_EQ(m_map->NoisePulses().size(), 1u);
    Image* pulse = m_map->NoisePulses()[0].Get();
    EXPECT_EQ(pulse->sprite(), "wave");
    EXPECT_TRUE(pulse->enabled());
    EXPECT_FLOAT_EQ(pulse->color().a, 0.01f);
    float peak = 0.0f;
    int steps = 0;
    while (pulse->color().a > 0.0f && steps < 100) {
        Frames(1);
        peak = std::max(peak, pulse->color().a);
        ++steps;
    }
    // 0.8 s at 0.02 s a step; it grows to 1 + 52 z.
    EXPECT_NEAR(steps, 40, 1);
    EXPECT_NEAR(peak, 0.3f * 0.15f + 0.02f + 0.001f, 1e-3f);
    EXPECT_NEAR(pulse->transform()->localScale().x, 1.0f + 52.0f * 0.3f, 0.1f);

    m_map->PlayNoise(HearingIntensities::Low);
    EXPECT_EQ(m_map->NoisePulses().size(), 1u);
    EXPECT_FLOAT_EQ(pulse->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pulse->transform()->localPosition().z, 0.1f);
    m_map->PlayNoise(HearingIntensities::Normal);
    EXPECT_EQ(m_map->NoisePulses().size(), 2u);
}

TEST_F(MiniMapTest, ZoomScalesTheMapIconsAndEdgeLimit) {
    GridEntity* chest = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Chest);
    GridEntity* quest = Entity({0.0f, 0.0f, 1.0f}, EntityIconType::QuestMarker);
    m_map->Zoom(3.0f);  // no player yet: ignored
    EXPECT_FLOAT_EQ(m_map->RadiusScale(), 11.0f);

    Register();
    m_map->Zoom(3.0f);
    EXPECT_FLOAT_EQ(m_map->RadiusScale(), 33.0f);
    EXPECT_FLOAT_EQ(m_map->CurrentEdgeLimit(), 13.0f / 3.0f);
    EXPECT_FLOAT_EQ(m_map->CurrentEdgeFade(), 2.5f / 3.0f);
    EXPECT_FLOAT_EQ(IconOf(chest)->transform()->localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(IconOf(quest)->transform()->localScale().x, 2.0f);  // no zoom applied
    EXPECT_NEAR(OnScreen(chest).x, 33.0f, 1e-3f);
    EXPECT_NEAR(OnScreen(quest).y, 33.0f, 1e-3f);

    m_map->Zoom(1.0f);
    EXPECT_FLOAT_EQ(m_map->RadiusScale(), 11.0f);
    EXPECT_FLOAT_EQ(m_map->CurrentEdgeLimit(), 13.0f);
    EXPECT_FLOAT_EQ(IconOf(chest)->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(OnScreen(chest).x, 11.0f, 1e-3f);
}

TEST_F(MiniMapTest, BoundsOutlineAndEdgePicture) {
    Register();
    m_map->SetMapBounds({20.0f, 3.0f, 5.0f}, {4.0f, 2.0f}, 1.5f, false, true);
    EXPECT_EQ(m_edge->color(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(m_edge->enabled());
    EXPECT_NEAR(Anchored(m_edge).x, 220.0f, 1e-3f);
    EXPECT_NEAR(Anchored(m_edge).y, 55.0f, 1e-3f);
    const float k = 1.05f * 11.0f;
    EXPECT_NEAR(m_edge->GetComponent<RectTransform>()->sizeDelta().x, 4.0f * k, 1e-3f);
    EXPECT_FLOAT_EQ(m_edge->transform()->localScale().x, 1.5f);
    m_map->SetMapBounds({20.0f, 3.0f, 5.0f}, {4.0f, 2.0f}, 1.5f, true, false);
    EXPECT_EQ(m_edge->color(), (Color{0.2f, 0.9f, 0.3f, 1.0f}));
    EXPECT_FALSE(m_edge->enabled());
    m_map->Zoom(3.0f);
    const float k3 = ((33.0f - 11.0f) / -22.0f * 0.195f + 1.0f) * 1.05f * 33.0f;
    EXPECT_NEAR(m_edge->GetComponent<RectTransform>()->sizeDelta().y, 2.0f * k3, 1e-2f);

    auto* edgeSource = GameObject::Create("LevelEdge")->AddComponent<MiniMapEdge>();
    edgeSource->SetSprite("level_edge");
    edgeSource->SetPosition({7.0f, -3.0f});
    edgeSource->SetScale(2.0f);
    Frames(1);
    EXPECT_TRUE(edgeSource->IsSet());
    EXPECT_FALSE(edgeSource->enabled());
    EXPECT_EQ(m_edge2->sprite(), "level_edge");
    EXPECT_EQ(Anchored(m_edge2), (Vector2{7.0f, -3.0f}));
    EXPECT_EQ(m_edge2->transform()->localScale(), (Vector3{2.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(m_edge2->enabled());
    platform::Object::Destroy(edgeSource->gameObject());
    Frames(1);
    EXPECT_EQ(m_edge2->sprite(), "");
    EXPECT_FALSE(m_edge2->enabled());
}

TEST_F(MiniMapTest, CleanUpUnlistsEveryEntityWhoseObjectIsInactive) {
    Register();
    std::vector<SilentEntity*> entities;
    for (int i = 0; i < 4; ++i) {
        auto* entity = GameObject::Create("Silent")->AddComponent<SilentEntity>();
        ASSERT_TRUE(m_map->RegisterEntity(entity, false, -1));
        entities.push_back(entity);
    }
    // Two neighbours in the list: the walk must not skip the second.
    entities[1]->gameObject()->SetActive(false);
    entities[2]->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(m_map->MapEntityCount(), 4u);
    MiniMap::SetCleanUpNextFrame(true);
    Frames(1);
    EXPECT_FALSE(MiniMap::CleanUpNextFrame());
    EXPECT_EQ(m_map->MapEntityCount(), 2u);
    EXPECT_EQ(m_map->FindMapEntity(entities[1]), nullptr);
    EXPECT_EQ(m_map->FindMapEntity(entities[2]), nullptr);
    EXPECT_NE(m_map->FindMapEntity(entities[3]), nullptr);
    // One destroyed behind the map's back is dropped, never read.
    platform::Object::Destroy(entities[3]->gameObject());
    Frames(2);
    EXPECT_EQ(m_map->MapEntityCount(), 1u);
    EXPECT_EQ(m_map->PooledMarkerCount(), 3u);
}

TEST_F(MiniMapTest, PlayerLeavingStopsTheStepsAndClearingDestroysMarkers) {
    GridEntity* enemy = Entity({1.0f, 0.0f, 0.0f}, EntityIconType::Enemy);
    Register();
    m_map->MainPlayerLeft(GameObject::Create("Other")->transform());
    EXPECT_TRUE(m_map->HasPlayerTransform());
    m_map->MainPlayerLeft(m_player);
    EXPECT_FALSE(m_map->HasPlayerTransform());
    const Vector2 placed = OnScreen(enemy);
    enemy->transform()->SetPosition(m_player->position() + Vector3{5.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(OnScreen(enemy), placed);

    m_map->Flash(enemy, true);
    platform::Ref<Image> icon = IconOf(enemy);
    m_map->ClearAllEntities();
    Frames(1);
    EXPECT_EQ(m_map->MapEntityCount(), 0u);
    EXPECT_EQ(m_map->FlashCount(), 0u);
    EXPECT_FALSE(icon);  // the icon had moved into a layer: it goes too
}

TEST_F(MiniMapTest, UnchangedFramesWriteNothingToTheUi) {
    Register(30.0f);
    m_map->SetMapBounds({20.0f, 0.0f, 5.0f}, {4.0f, 2.0f}, 1.0f, true, true);
    std::vector<GridEntity*> entities;
    for (int i = 0; i < 60; ++i) {
        const float angle = static_cast<float>(i) * 0.7f;
        const float distance = 2.0f + static_cast<float>(i % 20);
        const Vector3 offset{distance * std::cos(angle), 0.0f, distance * std::sin(angle)};
        const EntityIconType icon = i % 3 == 0 ? EntityIconType::Chest : EntityIconType::Enemy;
        entities.push_back(Entity(offset, icon, i % 4 == 0, i % 5 == 0));
    }
    m_map->Flash(entities[3], 1.25f, 0.2f, 40.0f, true, false);
    m_map->PlayNoise(HearingIntensities::Loud);
    Frames(60);  // the flash and the wave are over
    ASSERT_EQ(m_map->FlashCount(), 0u);

    std::vector<Transform*> watched;
    for (GridEntity* entity : entities) {
        watched.push_back(IconOf(entity)->transform());
        if (m_map->FindMapEntity(entity)->m_isLongRanged)
            watched.push_back(ArrowOf(entity)->transform());
    }
    watched.push_back(m_root->transform());
    for (Transform* t : watched)
        t->SetHasChanged(false);
    platform::UiWriteCounter::Reset();
    Frames(100);
    EXPECT_EQ(platform::UiWriteCounter::Count(), 0);
    for (Transform* t : watched)
        EXPECT_FALSE(t->hasChanged()) << t->gameObject()->name();
    // A step that does change something is seen: the root follows the player.
    m_player->SetPosition(m_player->position() + Vector3{1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_GT(platform::UiWriteCounter::Count(), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class MiniMapTemplateTest : public platform::testkit::EngineTest {};

TEST_F(MiniMapTemplateTest, AMiniMapFromItsTemplateDrawsWithTheTemplatesMarkers) {
    WriteFile("templates/HudMiniMap.json", R"({
  "name": "MiniMap",
  "components": [
    { "type": "RectTransform" },
    { "type": "MiniMap", "m_radiusScale": 10, "m_edgeLimit": 20,
      "m_icons": [ { "m_iconType": "Chest", "m_sprite": "chest", "m_layer": 0 },
                   { "m_iconType": "Enemy", "m_sprite": "enemy", "m_isStatic": false } ],
      "m_layers": [ "Root/Layer0", "Root/Layer1" ],
      "m_template": "Root/Marker", "m_templateWithArrow": "Root/MarkerWithArrow",
      "m_templateNoisePulse": "Root/Noise", "m_mapEdge": "Root/Edge" } ],
  "children": [ { "name": "Root", "components": [ { "type": "RectTransform" } ], "children": [
    { "name": "Layer0", "components": [ { "type": "RectTransform" } ] },
    { "name": "Layer1", "components": [ { "type": "RectTransform" } ] },
    { "name": "Marker",
      "components": [ { "type": "RectTransform" }, { "type": "MiniMapMarker", "m_icon": "Icon" } ],
      "children": [ { "name": "Icon", "components": [
        { "type": "RectTransform", "sizeDelta": [12, 12] }, { "type": "Image" } ] } ] },
    { "name": "MarkerWithArrow",
      "components": [ { "type": "RectTransform" },
                      { "type": "MiniMapMarkerWithArrow", "m_icon": "Icon", "m_arrow": "Icon/Arrow" } ],
      "children": [ { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
        "children": [ { "name": "Arrow", "components": [
          { "type": "RectTransform" }, { "type": "Image", "sprite": "arrow" } ] } ] } ] },
    { "name": "Noise", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "name": "Edge", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ]
})");
    GameObject* object = platform::Instantiate("HudMiniMap");
    ASSERT_NE(object, nullptr);
    auto* map = object->GetComponent<MiniMap>();
    ASSERT_EQ(MiniMap::Instance(), map);
    Transform* root = object->transform()->Find("Root");
    EXPECT_FALSE(root->Find("Marker/Icon")->GetComponent<Image>()->enabled());
    EXPECT_FALSE(root->Find("Noise")->GetComponent<Image>()->enabled());
    Frames(1);

    auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    map->RegisterPlayer(GameObject::Create("Player")->transform(), camera);
    auto* chest = GameObject::Create("Chest")->AddComponent<GridEntity>();
    chest->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    chest->SetIcon(EntityIconType::Chest);
    ASSERT_TRUE(map->RegisterEntity(chest, false, -1));
    Image* icon = map->FindMapEntity(chest)->m_marker->Icon();
    EXPECT_EQ(icon->sprite(), "chest");
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(icon->GetComponent<RectTransform>()->sizeDelta(), (Vector2{12.0f, 12.0f}));
    EXPECT_EQ(icon->transform()->parent(), root->Find("Layer0"));
    EXPECT_NEAR(icon->GetComponent<RectTransform>()->anchoredPosition().x, 20.0f, 1e-4f);

    auto* far = GameObject::Create("Far")->AddComponent<GridEntity>();
    far->transform()->SetPosition({0.0f, 0.0f, 30.0f});
    far->SetIcon(EntityIconType::Enemy);
    ASSERT_TRUE(map->RegisterEntity(far, true, -1));
    auto* marker = dynamic_cast<MiniMapMarkerWithArrow*>(map->FindMapEntity(far)->m_marker.Get());
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->Arrow(), nullptr);
    EXPECT_EQ(marker->Arrow()->sprite(), "arrow");
    EXPECT_NEAR(marker->Icon()->GetComponent<RectTransform>()->anchoredPosition().y, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace game
