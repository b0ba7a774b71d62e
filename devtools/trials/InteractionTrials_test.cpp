/*
 * Drives the trial components in a test engine by stepping frames and reads the outcome from
 * transforms, colliders, renderers, logs and effect records. Input is faked by pressing a key or
 * button, running a frame and releasing it, while trigger and collision callbacks are called
 * directly. Components get their parts before the frame or activation that first uses them,
 * because the door measures its hinge at the start and the hit scene fills its dropdowns on
 * waking. Loops that wait for a motion to end have a frame limit, so a motion that never ends
 * fails an expectation instead of hanging the run.
 */
#include "devtools/trials/InteractionTrials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera_hud/CameraShakeController.h"
#include "combat/BasicDamageTarget.h"
#include "combat/FXHitLibrary.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/errors/ErrorRegistry.h"
#include "core/pools/Prefabs.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/MeshFilter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Dropdown.h"
#include "presentation/AudioCueTesting.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

class InteractionTrialsTest : public platform::testkit::EngineTest {};

// Plain pointers to the parts of one door, for reading its state. They own nothing and are of no
// use once the door's objects are destroyed.
struct DoorRig {
    DoorTest* door = nullptr;
    platform::Transform* hinge = nullptr;
    platform::BoxCollider* blocker = nullptr;
    platform::MeshRenderer* godrays = nullptr;
};

// Builds a root with the door component and two children: the hinge, which carries the blocking
// collider and swings, and the godrays, which stay put. No frame runs here, so a test can still
// turn the hinge or call SetOpen before the door measures itself.
DoorRig MakeDoor() {
    DoorRig rig;
    GameObject* root = GameObject::Create("Door");
    rig.door = root->AddComponent<DoorTest>();
    GameObject* hinge = GameObject::Create("Hinge");
    hinge->transform()->SetParent(root->transform());
    rig.hinge = hinge->transform();
    rig.blocker = hinge->AddComponent<platform::BoxCollider>();
    GameObject* rays = GameObject::Create("Godrays");
    rays->transform()->SetParent(root->transform());
    rig.godrays = rays->AddComponent<platform::MeshRenderer>();
    rig.door->SetParts(rig.hinge, rig.blocker, {rig.godrays});
    return rig;
}

// How far the hinge has swung, read from its rotation: Euler angles past 90
// degrees may come back flipped.
float HingeAngle(const DoorRig& rig) {
    // The angle between two rotations has no sign and lies between 0 and 180, so a door at 179.5
    // degrees reads as 179.5.
    return platform::Quaternion::Angle(platform::Quaternion::identity(),
                                       rig.hinge->localRotation());
}

TEST_F(InteractionTrialsTest, ThePlayerOpensTheDoorLeavesItOpenAndTheActionClosesIt) {
    DoorRig rig = MakeDoor();
    // The first frame lets the door measure its hinge: at 0 degrees it is shut, blocks and has its
    // godrays switched off.
    Frames(1);
    EXPECT_FALSE(rig.door->IsOpen());
    EXPECT_TRUE(rig.blocker->enabled());
    EXPECT_FALSE(rig.godrays->enabled()) << "no godrays through a shut door";

    GameObject* zombie = GameObject::Create("Zombie");
    zombie->SetLayer(9);
    auto* zombieBody = zombie->AddComponent<platform::BoxCollider>();
    // The callback is called by hand, so neither body needs to be moved into a trigger.
    rig.door->OnTriggerEnter(zombieBody);
    EXPECT_FALSE(rig.door->IsOpen()) << "only the player's layer opens it";

    GameObject* player = GameObject::Create("Player");
    player->SetLayer(DoorTest::PLAYER_LAYER);
    auto* body = player->AddComponent<platform::BoxCollider>();
    rig.door->OnTriggerEnter(body);
    // The door already counts as open here, so it is the remembered player alone that keeps
    // IsActive false.
    EXPECT_FALSE(rig.door->IsActive()) << "someone stands in the doorway";
    // Entering only set the flag; this frame notices it, takes the collider away and begins the
    // swing.
    Frames(1);
    EXPECT_FALSE(rig.blocker->enabled()) << "a swinging door does not block";
    // The limit of 400 frames stops a door that never settles, and the angle check below then
    // reports it.
    for (int i = 0; i < 400 && rig.door->InTransition(); ++i)
        Frames(1);
    // The swing aims at 179.9 but settles on 179.5, where the transition ends.
    EXPECT_NEAR(HingeAngle(rig), DoorTest::OPENED_ANGLE, 0.01f);
    EXPECT_TRUE(rig.godrays->enabled());
    // 179.5 / 70 is well over 1 and is clamped to full alpha.
    EXPECT_FLOAT_EQ(rig.godrays->material().GetColor("_Color").a, 1.0f);

    rig.door->OnTriggerExit(body);
    EXPECT_TRUE(rig.door->IsOpen());
    EXPECT_TRUE(rig.door->IsActive());

    EXPECT_TRUE(rig.door->BindWithContextualActionSource(ContextualActionTypes::WindowInteraction));
    EXPECT_FALSE(rig.door->BindWithContextualActionSource(ContextualActionTypes::Loot));
    // Asking for errors is what closes the door, so IsOpen is false right after it, before any
    // frame has run.
    EXPECT_FALSE(rig.door->CheckForErrorsBeforeTriggered(player).HasErrors());
    EXPECT_FALSE(rig.door->IsOpen());
    // The transition begins only when a frame sees the changed flag.
    Frames(1);
    EXPECT_TRUE(rig.door->InTransition());
    // Closing: the collider comes back once the door swings below 18 degrees.
    float lastAngle = 180.0f;
    // Shows that the loop met at least one frame with the collider back on and the door still
    // moving; without it the comparison below could pass on wide angles alone.
    bool sawBlockedWhileSwinging = false;
    for (int i = 0; i < 400 && rig.door->InTransition(); ++i) {
        Frames(1);
        const float angle = HingeAngle(rig);
        // Leaves out the frame in which the door settles, when the transition is over and the
        // angle is exactly 0.
        if (angle > 0.0f && rig.door->InTransition()) {
            // Holds in both directions: at 19 degrees the doorway must be free, at 17 it must
            // block.
            EXPECT_EQ(rig.blocker->enabled(), angle < DoorTest::COLLIDER_ANGLE) << angle;
            sawBlockedWhileSwinging |= rig.blocker->enabled();
        }
        lastAngle = angle;
    }
    EXPECT_TRUE(sawBlockedWhileSwinging);
    // Exactly 0, not merely close, because the last half degree is snapped.
    EXPECT_FLOAT_EQ(lastAngle, 0.0f);
    EXPECT_TRUE(rig.blocker->enabled());
    EXPECT_FALSE(rig.godrays->enabled());
}

TEST_F(InteractionTrialsTest, ADoorSetOpenInTheSceneTakesTheHingesMeasuredState) {
    // A shut door set open swings shut again at once; an open one set shut
    // keeps opening, not blocking meanwhile.
    const struct {
        // The three cases are a shut door left alone, a shut door marked open and a half-open door
        // marked shut. In the second, the door starts a transition and ends it within the same
        // first frame, so none is left to see.
        float hingeAngle;
        bool setOpen;
        bool transition;
    } cases[] = {{0.0f, false, false}, {0.0f, true, false}, {90.0f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hingeAngle << " set open " << c.setOpen);
        DoorRig rig = MakeDoor();
        rig.hinge->SetLocalEulerAngles(Vector3(0, c.hingeAngle, 0));
        // Set before the first frame, as a value loaded with the scene would be; the measured
        // hinge then overrules it.
        rig.door->SetOpen(c.setOpen);
        Frames(1);
        EXPECT_EQ(rig.door->IsOpen(), c.hingeAngle > DoorTest::CLOSED_ANGLE);
        EXPECT_EQ(rig.door->InTransition(), c.transition);
        // A half-open door is free to walk through while it swings on.
        EXPECT_EQ(rig.blocker->enabled(), !c.transition);
        // Follows the measured state, not the flag: at 90 degrees the godrays are on although the
        // door was set shut.
        EXPECT_EQ(rig.godrays->enabled(), c.hingeAngle > DoorTest::CLOSED_ANGLE);
        platform::Object::DestroyImmediate(rig.door->gameObject());
    }
}

TEST_F(InteractionTrialsTest, TheSpearFliesOntoItsTargetOverThePeakAndRefusesATargetAbove) {
    GameObject* spear = GameObject::Create("Spear");
    spear->transform()->SetPosition(Vector3(0, 1, 0));
    GameObject* target = GameObject::Create("Target");
    auto* thrower = GameObject::Create("Thrower")->AddComponent<TestSpear>();
    // Also records (0, 1, 0) as the spear's home, since the thrower was added before it had a
    // spear. The arcs therefore peak at 1 + 4 = 5.
    thrower->SetParts(spear->transform(), target->transform(), 4.0f);

    // One target level with the spear, one a unit lower to the side, and one at height 6, which is
    // 5 above the spear and so beyond the peak of 4.
    const struct {
        Vector3 target;
        bool thrown;
    } cases[] = {{Vector3(10, 1, 0), true}, {Vector3(-3, 0, 6), true}, {Vector3(2, 6, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target.x << " " << c.target.y << " " << c.target.z);
        // The throw starts from the spear's current place, so without this the second case would
        // start where the first one landed.
        thrower->ResetSpear();
        target->transform()->SetPosition(c.target);
        platform::LogCapture log;
        EXPECT_EQ(thrower->Throw(), c.thrown);
        if (!c.thrown) {
            // A refusal has to leave a warning as well as return false, and must not start a
            // flight.
            EXPECT_TRUE(log.Contains(platform::LogType::Warning, "above the arc's peak"));
            EXPECT_FALSE(thrower->Shooting());
            continue;
        }
        const ProjectileData& arc = thrower->Projectile();
        // The solved arc is checked by itself first, which tells an error in the solution from one
        // in the flight that follows.
        EXPECT_NEAR(arc.GetHeightAtTime(arc.PeakTime()), 1.0f + 4.0f, 1e-3f);
        float highest = 0.0f;
        // Fine steps of 0.01 seconds, up to 10 seconds in all. With gravity at 9.81 a flight rises
        // for about 0.9 seconds and falls for about 1, so it ends long before the limit.
        for (int i = 0; i < 1000 && thrower->Shooting(); ++i) {
            Frames(1, 0.01f);
            highest = std::max(highest, spear->transform()->position().y);
        }
        EXPECT_FALSE(thrower->Shooting());
        // Some frame falls within 0.005 seconds of the peak, where the height differs from 5 by
        // far less than the tolerance.
        EXPECT_NEAR(highest, 5.0f, 0.05f);
        const Vector3 landed = spear->transform()->position();
        // The spear comes down at roughly 10 units a second, so one step is about 0.1 units; the
        // tolerance leaves room for ending a step off the target.
        EXPECT_NEAR((landed - c.target).magnitude(), 0.0f, 0.2f);
        // Falling at the end: the spear's up axis points back along the flight.
        EXPECT_GT(spear->transform()->up().y, 0.0f);
    }
    thrower->ResetSpear();
    EXPECT_NEAR((spear->transform()->position() - Vector3(0, 1, 0)).magnitude(), 0.0f, 1e-5f);
}

TEST_F(InteractionTrialsTest, ShakeKeysFireTheirImpulsesAndAClickOnEmptySkyFiresNothing) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The camera is found by this tag, and the pointer's ray needs it. Nothing in the scene has a
    // collider, so each ray misses.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<platform::Camera>();
    auto* shake = GameObject::Create("Rig")->AddComponent<CameraShakeController>();
    shake->CameraChanged(GameObject::Create("Cam")->AddComponent<ImpulseListenerAtTarget>(),
                         nullptr);
    const CameraImpulseType types[] = {CameraImpulseType::Explosion, CameraImpulseType::Hits,
                                       CameraImpulseType::PlayerDamage, CameraImpulseType::Shots};
    for (int i = 0; i < 4; ++i) {
        auto* source = GameObject::Create("Source")->AddComponent<platform::ImpulseSource>();
        // One bit per impulse type, in the order of the list above: explosions get bit 0, hits 1,
        // player damage 2 and shots 3. The channel numbers in the cases below refer to these bits.
        source->channel = 1 << i;
        // One wave a second puts the first peak a quarter of a second after firing, and the long
        // sustain keeps it at full strength until it is read.
        source->frequency = 1.0f;
        source->sustainTime = 5.0f;
        source->decayTime = 0.0f;
        // Wide enough to reach the origin, where the offset is read, from the target 50 units
        // away.
        source->impactRadius = 1000.0f;
        source->rotationGain = 0.0f;
        shake->SetImpulseSource(types[i], source);
    }
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(0, 0, 50));
    auto* tester = GameObject::Create("Tester")->AddComponent<ShakeTester>();
    tester->SetController(shake);
    tester->SetTarget(target->transform());
    // The expected offsets all have this length of 2, so the magnitude is seen to reach the
    // impulse.
    tester->SetShootMagnitude(2.0f);

    // A shot from an unturned target pushes along its negative forward axis, giving (0, 0, -2).
    // The other two keys pass a zero direction, the third because its ray hits nothing, and the
    // shake then comes out downwards.
    const struct {
        platform::KeyCode key;  // None: the left button
        const char* line;
        int channel;  // -1: nothing fires
        Vector3 offset;
    } cases[] = {
        {platform::KeyCode::Alpha1, "Player Shoot", 3, Vector3(0, 0, -2)},
        {platform::KeyCode::Alpha2, "Player Attack and hit", 1, Vector3(0, -2, 0)},
        {platform::KeyCode::Alpha3, "Player damage.Using mouse position", 2, Vector3(0, -2, 0)},
        {platform::KeyCode::None, "Explostion at point", -1, Vector3::zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // An impulse sustains for 5 seconds but a case lasts only 0.375, so one left over would
        // count as active in the next.
        platform::CameraImpulse::Clear();
        platform::LogCapture log;
        if (c.key == platform::KeyCode::None)
            platform::Input::SetMouseButton(0, true);
        else
            platform::Input::SetKey(c.key, true);
        // The press is seen in this frame, which fires the impulse; releasing it afterwards makes
        // the next press a new one.
        Frames(1, 0.125f);
        platform::Input::SetMouseButton(0, false);
        if (c.key != platform::KeyCode::None)
            platform::Input::SetKey(c.key, false);
        Frames(1, 0.25f);  // a quarter period after firing: the wave at its peak
        // The click logs its line even though the ray hits nothing, so the log shows that it was
        // handled and the missing impulse that it was turned away.
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(platform::CameraImpulse::HasActiveImpulses(), c.channel >= 0);
        if (c.channel < 0)
            continue;
        Vector3 offset;
        platform::Quaternion rotation;
        // Only the channel of this case is asked for, so an impulse fired from the wrong source
        // would leave the offset at zero.
        platform::CameraImpulse::GetImpulseAt(Vector3::zero(), false, 1 << c.channel, offset,
                                              rotation);
        EXPECT_NEAR((offset - c.offset).magnitude(), 0.0f, 1e-3f);
    }
}

TEST_F(InteractionTrialsTest, HitEffectDropdownsListTheValuesWithoutNoneAndKeepTheChoice) {
    auto* hitTypes = GameObject::Create("HitTypes")->AddComponent<platform::Dropdown>();
    auto* materials = GameObject::Create("Materials")->AddComponent<platform::Dropdown>();
    auto* intensities = GameObject::Create("Intensities")->AddComponent<platform::Dropdown>();
    GameObject* host = GameObject::Create("FX");
    // While the host is inactive the component does not wake, which leaves time to hand over the
    // dropdowns that waking fills.
    host->SetActive(false);
    auto* scene = host->AddComponent<FXHitsTestScene>();
    scene->SetDropdowns(hitTypes, materials, intensities);
    host->SetActive(true);
    const auto texts = [](const platform::Dropdown* d) {
        std::vector<std::string> out;
        for (const auto& option : d->options())
            out.push_back(option.text);
        return out;
    };
    // The order matters as much as the names, since the entry number is later turned back into the
    // enumeration's value.
    EXPECT_EQ(texts(hitTypes), (std::vector<std::string>{"Blunt", "Slash", "Bullet", "Arrow",
                                                         "Explosion", "NoEffects"}));
    EXPECT_EQ(texts(materials),
              (std::vector<std::string>{"Default", "Wood", "Metal", "Flesh", "Concrete"}));
    EXPECT_EQ(texts(intensities), (std::vector<std::string>{"Normal", "Heavy"}));
    // The scene stores the entry numbers as chosen; 2 stands for Bullet here, and the step past
    // None is made only when an effect is played.
    hitTypes->SetValue(2);
    materials->SetValue(4);
    intensities->SetValue(1);
    EXPECT_EQ(scene->HitTypeIndex(), 2);
    EXPECT_EQ(scene->MaterialIndex(), 4);
    EXPECT_EQ(scene->IntensityIndex(), 1);
}

TEST_F(InteractionTrialsTest, AClickPlaysTheChosenHitOnlyOnWhatCanTakeDamage) {
    // The template has to exist before anything asks for the prefab by this name.
    WriteFile("templates/TrialSpark.json", R"({ "name": "TrialSpark", "components": [
        { "type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 0 } ] })");
    auto* particles = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
    // Slash hits with metal against flesh, and nothing else, make sparks.
    FXHitLibrarySO table;
    for (FXHitTypes type : {FXHitTypes::Blunt, FXHitTypes::Slash}) {
        HitType hitType;
        hitType.m_fxHitType = type;
        // Lists each unordered pair of the five materials once, 15 in all, in the order the
        // library's index expects: (1, 1) to (1, 5), then (2, 2) and so on. Metal with flesh is
        // (3, 4), which lands at position 10.
        for (int lo = 1; lo <= 5; ++lo) {
            for (int hi = lo; hi <= 5; ++hi) {
                MaterialPair pair;
                pair.m_material1 = static_cast<FXMaterials>(lo);
                pair.m_material2 = static_cast<FXMaterials>(hi);
                hitType.m_materialPairs.push_back(pair);
            }
        }
        table.m_hitTypes.push_back(hitType);
    }
    game::testing::PlayableCueSO cue;
    IntensityFXs sparks;
    sparks.m_particles = {"TrialSpark"};
    sparks.m_audioCue.SetAudioCueSO(&cue);
    // Entry 1 is Slash, because Blunt was added first. Both intensities get the sparks, so the
    // pair of materials alone decides the outcome.
    table.m_hitTypes[1]
        .m_materialPairs[static_cast<size_t>(
            FXHitLibrarySO::GetMaterialIndex(FXMaterials::Metal, FXMaterials::Flesh))]
        .m_intensityFxs = {sparks, sparks};
    // The library is given the address of a local table, which has to stay in place until the last
    // click.
    GameObject::Create("FX")->AddComponent<FXHitLibrary>()->SetLibrary(&table);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // The middle of the screen sends the ray straight ahead, into the box whose near face is 9.5
    // units away.
    platform::Input::SetMousePosition(
        platform::Vector2(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f));
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(0, 0, 10));
    target->AddComponent<platform::BoxCollider>()->SetSize(Vector3(4, 4, 1));
    auto* hitTypes = GameObject::Create("HitTypes")->AddComponent<platform::Dropdown>();
    auto* materials = GameObject::Create("Materials")->AddComponent<platform::Dropdown>();
    auto* intensities = GameObject::Create("Intensities")->AddComponent<platform::Dropdown>();
    GameObject* host = GameObject::Create("FXScene");
    host->SetActive(false);
    host->AddComponent<FXHitsTestScene>()->SetDropdowns(hitTypes, materials, intensities);
    host->SetActive(true);
    hitTypes->SetValue(1);     // Slash
    materials->SetValue(2);    // Metal
    intensities->SetValue(1);  // Heavy
    GameObject* spark = Prefabs::Get("TrialSpark");
    ASSERT_NE(spark, nullptr);

    // Reports whether a click spawned the sparks. Earlier effects are cleared first so that they
    // are not counted again, and the frame after the release makes the next press a fresh one.
    const auto click = [&]() {
        particles->CleanUp();
        platform::Input::SetMouseButton(0, true);
        Frames(1);
        platform::Input::SetMouseButton(0, false);
        Frames(1);
        return particles->ParticleObjectReferences().count(spark->GetInstanceID()) == 1;
    };
    // The ray does hit the box, but the box has no damage target yet, so the scene stops before it
    // reaches the library.
    EXPECT_FALSE(click()) << "nothing that takes damage";
    auto* damage = target->AddComponent<BasicDamageTarget>();
    damage->Initialize(100.0f);
    damage->SetFXMaterial(FXMaterials::Flesh);
    EXPECT_TRUE(click());
    // Metal against wood is in the table without effects, so the same click now makes no sparks
    // although the dropdowns have not changed.
    damage->SetFXMaterial(FXMaterials::Wood);
    platform::LogCapture fallbacks;
    EXPECT_FALSE(click()) << "the target's own material picks the pair";
}

TEST_F(InteractionTrialsTest, ATestBulletRecordsWhatItHitAndHasItsOwnId) {
    auto* first = GameObject::Create("Bullet")->AddComponent<TestBullet>();
    auto* second = GameObject::Create("Bullet")->AddComponent<TestBullet>();
    EXPECT_NE(first->Id(), second->Id());
    // 32 hexadecimal digits and 4 hyphens, the usual text form of a GUID.
    EXPECT_EQ(first->Id().size(), 36u);
    GameObject* wall = GameObject::Create("Wall");
    auto* wallBody = wall->AddComponent<platform::BoxCollider>();
    EXPECT_FALSE(first->Collided());
    // The contact is made up and passed in directly, so no physics step is needed; the transform
    // recorded is that of the collider's object.
    first->OnCollisionEnter(platform::Collision(wallBody, Vector3::zero(), {}));
    EXPECT_TRUE(first->Collided());
    EXPECT_EQ(first->CollisionTransform(), wall->transform());
}

}  // namespace
