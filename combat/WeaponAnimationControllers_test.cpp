// The ranged weapons' animation and reload helpers on a hand-built holder:
// the bow and crossbow reloads (string, arrow and bolt), the bow release,
// the shotgun pump, the sniper bolt, the sounds timed along a reload, the
// shell-insert sound and the left-hand pose blend.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/BaseProjectile.h"
#include "combat/DamageDoerTesting.h"
#include "combat/LeftHandAnchorPositionsController.h"
#include "combat/PostShootControllers.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponReloadControllers.h"
#include "combat/WeaponTestSupport.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/input/InputController.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/ToggleAimIK.h"
#include "player/ToggleGrabWeaponIK.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// The frame step in seconds. An event shows up only at a frame boundary, so the time checks below
// allow one to three of these steps as tolerance.
constexpr float kDt = 0.02f;

// A shipped content file's text; empty when there is none.
std::string Shipped(const std::string& relative) {
    // A file that cannot be opened yields no characters, so the caller writes out an empty copy
    // and the failure shows later, when a test uses that controller.
    std::ifstream in(std::string(SURVIVOR_ASSETS_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The holder's animator: the upper-body layer (5) with the aim, bow release
// and bolt states, and the reload speed the sniper bolt sets.
constexpr const char* kHolderController = R"({
  "parameters": [ { "name": "ReloadSpeed", "type": "Float", "default": 1 } ],
  "layers": [
    { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
    { "name": "L1", "weight": 0, "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
    { "name": "L2", "weight": 0, "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
    { "name": "L3", "weight": 0, "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
    { "name": "L4", "weight": 0, "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
    { "name": "UpperBodyRangedWeapons", "weight": 0, "defaultState": "Empty", "states": [
      { "name": "Empty", "length": 1, "loop": true },
      { "name": "Aim Bow", "length": 1, "loop": true },
      { "name": "Aim Rifle", "length": 1, "loop": true },
      { "name": "Aim Shotgun", "length": 1, "loop": true },
      { "name": "Bow Release", "tag": "Shoot", "length": 0.6 },
      { "name": "Untagged Release", "length": 0.6 },
      { "name": "Sniper Bolt", "length": 1.2, "speedParameter": "ReloadSpeed" } ] }
  ]
})";

// The held weapons' stats: each at 1 but the reload time and the magazine
// a weapon is given; no bursts, shake, stopping power or wear.
testing::RangedWeaponStats HeldWeaponStats(float reloadTime = 2.0f, float ammo = 5.0f) {
    // The two given values are set after SetAll, so that the blanket 1 does not replace them.
    return testing::RangedWeaponStats()
        .Without(
            {"ShotCount", "TimeBetweenShotsInABurst", "ShakeForce", "StoppingPower", "Durability"})
        .SetAll(1.0f)
        .Set("ReloadTime", reloadTime)
        .Set("AmmoQuantity", ammo);
}

// SetUp writes one definition for each name and CueName searches the same list, so a cue used by a
// test has to be added here; otherwise it has no file and would be recorded as "?".
constexpr const char* kCues[] = {"String", "Pump",    "BoltA",   "BoltB",
                                 "Shell",  "ReloadA", "ReloadB", "ReloadC"};

// One sound heard by the recorder in SetUp. Entries are kept in the order of play, which the tests
// compare as a list of names.
struct Played {
    std::string cue;
    float at = 0.0f;  // seconds since the test's clock started
    Vector3 where;
};

// Gives each test its own scene: definitions, controllers and templates on disk, the managers, a
// sound recorder and a holder. Weapons are made on demand by Weapon(). The fixture is new for
// every test, but the cases of one table share it, so they clear `played` and destroy their weapon
// before the next case.
class WeaponAnimationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/stats/weapon.json",
                  testing::StatTypesFile(HeldWeaponStats().Names()));
        WriteFile("definitions/audio/Clip.json", R"({ "type": "AudioClip", "m_length": 0.5 })");
        for (const char* cue : kCues)
            WriteFile(
                std::string("definitions/audio/") + cue + ".json",
                R"({ "type": "AudioCueSO", "m_playList": { "m_soundList": ["audio/Clip"] } })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("controllers/Holder.json", kHolderController);
        WriteFile("controllers/Bow.json", Shipped("controllers/Bow.json"));
        WriteFile("controllers/Crossbow.json", Shipped("controllers/Crossbow.json"));
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("templates/Arrow.json", R"({ "name": "Arrow", "components": [
            { "type": "BulletProjectile", "m_poolQuantity": 2 } ] })");

        // Each burst gives 2 particles, the number the shell checks expect. A lifetime of 10 s
        // outlasts those tests, so no shell dies between the two counts that are subtracted.
        WriteFile("templates/Shells.json", R"({ "name": "Shells", "components": [
            { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "startLifetime": 10 },
            { "type": "ParticleBurstQuantity", "burstQuantity": 2 } ] })");
        GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();
        auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        // The time is taken at the moment of play and relative to clockStart, so a test has to
        // call StartClock before the action whose sounds it times.
        sounds->OnSoundPlayed.Subscribe(&played, [this](const AudioCueSO* cue, Vector3 at) {
            played.push_back({CueName(cue), platform::Time::time() - clockStart, at});
        });
        BuildHolder();
    }
    void TearDown() override {
        // Both folders are static settings that outlive the fixture. Without this, a later test in
        // the same process would still look in this test's folders.
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }

    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* child = GameObject::Create(name);
        // Parenting comes first, so the position set next is relative to the parent. With the hip
        // at (0, 1, 0), a right hand at (0.3, 0.4, 0.2) ends up at (0.3, 1.4, 0.2) in the holder's
        // space.
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition(local);
        return child;
    }

    // A survivor-like holder: hands as anchors, an animator with the
    // upper-body layer, the movement controller whose aim the bow reads, the
    // aim and grab toggles.
    void BuildHolder() {
        GameObject* go = GameObject::Create("Holder");
        holder = go->AddComponent<testing::TestDamageDoer>();
        GameObject* hip = Child(go, "Hip", Vector3(0, 1, 0));
        rightHand = Child(hip, "RightHand", Vector3(0.3f, 0.4f, 0.2f))->transform();
        rightHand->gameObject()->AddComponent<ActorAnchor>()->SetActorAnchorType(
            ActorAnchorTypes::RightHand);
        leftHand = Child(hip, "LeftHand", Vector3(-0.3f, 0.4f, 0.4f))->transform();
        leftHand->gameObject()->AddComponent<ActorAnchor>()->SetActorAnchorType(
            ActorAnchorTypes::LeftHand);
        go->AddComponent<ActorAnchorModule>();
        holderAnimator = Child(go, "Model", Vector3::zero())->AddComponent<platform::Animator>();
        // A failure here leaves only BuildHolder, with the later pointers still null. GoogleTest
        // does not run the test body after a fatal failure in SetUp, so those pointers are not
        // used.
        ASSERT_TRUE(holderAnimator->SetController("Holder"));
        input = go->AddComponent<InputController>();
        // The component's own update stays off; the tests set the aim by hand through SetIsAiming.
        input->SetEnabled(false);
        movement = go->AddComponent<HumanController>();
        {
            platform::LogCapture quiet;  // no body: only the aim state is used
            movement->Initialize(input, nullptr, nullptr, nullptr);
        }
        movement->SetEnabled(false);
        go->AddComponent<HumanAnimatorHelper>();
        aimIk = go->AddComponent<ToggleAimIK>();
        grab = go->AddComponent<ToggleGrabWeaponIK>();
    }

    // A ranged weapon of the family held by the holder; `components` come
    // after the weapon, `children` are the weapon object's children.
    RangedWeapon* Weapon(const std::string& subType, const std::string& components,
                         const std::string& children = "[]", float reloadTime = 2.0f,
                         float ammo = 5.0f) {
        // Every call gets a new id, Weapon1, Weapon2 and so on, so a second weapon in one test
        // does not share its item definition or template with the first.
        const std::string id = "Weapon" + std::to_string(++weapons);
        WriteFile("definitions/items/" + id + ".json",
                  testing::RangedWeaponItem("RangedRifleMP5", subType,
                                            HeldWeaponStats(reloadTime, ammo)));
        // Setting the folder again makes the item file written just above available before the
        // template that refers to it is instantiated.
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        // The template is spliced from text. `components` has to begin with a comma, as kBow does,
        // because it follows the RangedWeapon entry in the same array. `children` has to be a
        // bracketed array: its first and last characters are cut off, so "[ {A} ]" becomes ", {A}"
        // after Muzzle and Grip.
        WriteFile("templates/" + id + ".json",
                  R"({ "name": ")" + id + R"(", "components": [ { "type": "ActorStatModule" },
                       { "type": "MagazineAmmo" }, { "type": "ShootBurstModule" },
                       { "type": "RangedWeapon", "m_inventoryItemSO": "items/)" +
                      id + R"(", "m_projectile": "Arrow", "m_bulletSpawnPoint": "Muzzle",
                         "m_leftHandGrabPoint": "Grip" } )" +
                      components + R"( ], "children": [ { "name": "Muzzle",
                        "position": [0, 0, 0.8] }, { "name": "Grip" } )" +
                      (children == "[]" ? "" : ", " + children.substr(1, children.size() - 2)) +
                      " ] }");
        GameObject* object = platform::Instantiate(id);
        // A template that fails to load, or one without a RangedWeapon, gives null; the tests
        // assert on the result before using it.
        auto* weapon = object != nullptr ? object->GetComponent<RangedWeapon>() : nullptr;
        if (weapon != nullptr) {
            // The owner is set before any frame runs, because the reload controllers collect the
            // holder's parts in their Start.
            weapon->SetOwner(holder);
            weapon->ReloadAmmo(0.0f, true);
        }
        return weapon;
    }

    // Definitions are loaded again whenever the folder is set, so a cue is
    // named by the definition its key loads now.
    static std::string CueName(const AudioCueSO* cue) {
        // The comparison is by address, so it relies on Load returning the same object each time
        // it is asked for the same key.
        for (const char* name : kCues)
            if (platform::AssetDatabase::Load<AudioCueSO>(std::string("audio/") + name) == cue)
                return name;
        return "?";
    }
    // The spent shells emitted so far, and where the last one was born.
    static int ShellParticles(Vector3* last = nullptr) {
        // The manager's cache is keyed by the instance id of the template, not of an emitted copy.
        // Where the template, the cache entry or the system is missing the answer is 0, so the
        // function can also be called before the first burst.
        const GameObject* shells = Prefabs::Get("Shells");
        const auto& cache = ParticleSystemManager::Instance()->ParticleObjectReferences();
        const auto it = shells != nullptr ? cache.find(shells->GetInstanceID()) : cache.end();
        if (it == cache.end() || it->second.cachedParticleSystem.empty())
            return 0;
        const platform::ParticleSystem* system = it->second.cachedParticleSystem[0].Get();
        if (system == nullptr)
            return 0;
        // The newest particle is taken from the back of the list. With no particles `last` is left
        // as the caller set it.
        if (last != nullptr && system->particleCount() > 0)
            *last = system->GetParticles().back().position;
        return system->particleCount();
    }
    void StartClock() { clockStart = platform::Time::time(); }
    // Runs frames until `seconds` of the clock have passed.
    void RunTo(float seconds) {
        // The argument is a point on the clock, not a length: RunTo(0.52) after RunTo(0.46) runs
        // three frames, and a time already passed runs none. The small slack keeps a rounded sum
        // such as 0.45999 from costing one extra frame.
        while (platform::Time::time() - clockStart < seconds - 1e-4f)
            platform::Engine::RunFrame(kDt);
    }
    float Now() const { return platform::Time::time() - clockStart; }
    std::vector<std::string> CueNames() const {
        std::vector<std::string> names;
        for (const Played& p : played)
            names.push_back(p.cue);
        return names;
    }

    // These point to objects in the scene that BuildHolder makes; the fixture does not delete them
    // itself.
    testing::TestDamageDoer* holder = nullptr;
    Transform* rightHand = nullptr;
    Transform* leftHand = nullptr;
    platform::Animator* holderAnimator = nullptr;
    InputController* input = nullptr;
    HumanController* movement = nullptr;
    ToggleAimIK* aimIk = nullptr;
    ToggleGrabWeaponIK* grab = nullptr;
    std::vector<Played> played;
    float clockStart = 0.0f;
    int weapons = 0;
};

// The tolerance applies to the straight-line distance, not to each axis: an error of 0.001 on both
// x and y is a distance of about 0.0014 and fails the default.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return (a - b).magnitude() <= tolerance;
}

// The progress values are shares of the reload, so with 2 s the string is due at 0.5 s and the
// arrow at 1 s. "BowModel" has to match the child's name in kBowChildren.
constexpr const char* kBow = R"(, { "type": "BowCustomReloadController",
    "m_animProgressToGrabBowString": 0.25, "m_animProgressToSpawnArrow": 0.5,
    "m_arrowSize": 0.7, "m_bowAnimator": "BowModel", "m_bowStringAudioCue": "audio/String" })";
constexpr const char* kBowChildren =
    R"([ { "name": "BowModel", "components": [ { "type": "Animator", "controller": "Bow" } ] } ])";

// --- bow and crossbow reloads ---------------------------------------------------

// Reload 2 s, grab at 0.25: aiming, the string is taken at 0.5 s and drawn
// at 1 / 1.5; releasing the aim returns it at once.
TEST_F(WeaponAnimationTest, TheBowStringIsGrabbedWhileAimingAndReturnsOnRelease) {
    RangedWeapon* bow = Weapon("Bow", kBow, kBowChildren);
    ASSERT_NE(bow, nullptr);
    auto* controller = bow->GetComponent<BowCustomReloadController>();
    platform::Engine::RunFrame(kDt);  // Start: the holder's parts
    ASSERT_TRUE(controller->IsValid());
    Transform* string = controller->BowStringAnchor();
    ASSERT_NE(string, nullptr);
    // The string's undrawn position, kept as a local one so that it can be compared whatever the
    // bow's own position is.
    const Vector3 rest = string->localPosition();
    auto* bowAnimator =
        bow->transform()->Find("BowModel")->gameObject()->GetComponent<platform::Animator>();

    // Before any reload nothing is drawn, aiming or not. (Aimed under
    // 0.75 s in all, the aim ends with its input.)
    input->SetIsAiming(true);
    platform::Engine::RunFrames(3, kDt);
    EXPECT_TRUE(Near(string->localPosition(), rest));
    EXPECT_TRUE(played.empty());

    // The clock starts together with the reload, so the times below are also reload times.
    StartClock();
    bow->ReloadStart(bow->GetTotalReloadTime());
    // 0.46 s and 0.52 s lie on either side of the grab at 0.5 s, which shows that it happens there
    // and not merely at some time during the reload.
    RunTo(0.46f);
    EXPECT_TRUE(Near(string->localPosition(), rest));
    EXPECT_FALSE(bowAnimator->GetBool("bowPrepareAttack"));
    RunTo(0.52f);
    // The comparison uses world positions, since the string belongs to the bow and the hand to the
    // holder.
    EXPECT_TRUE(Near(string->position(), rightHand->position()));
    EXPECT_TRUE(bowAnimator->GetBool("bowPrepareAttack"));
    // The draw has the rest of the reload to fill: 2 - 0.5 = 1.5 s, hence a speed of 1 / 1.5,
    // about 0.67.
    EXPECT_NEAR(bowAnimator->GetFloat("prepareAttackSpeed"), 1.0f / 1.5f, 1e-4f);
    ASSERT_EQ(CueNames(), std::vector<std::string>{"String"});
    EXPECT_NEAR(played[0].at, 0.5f, kDt + 1e-3f);
    EXPECT_TRUE(Near(played[0].where, bow->BulletSpawnPointPosition()));
    // The extra frames would reveal a cue repeated on every frame past the grab, and they let the
    // animator arrive in its drawing state.
    platform::Engine::RunFrames(2, kDt);
    EXPECT_EQ(played.size(), 1u) << "the string cue plays once per reload";
    EXPECT_EQ(bowAnimator->GetCurrentAnimatorStateInfo(0).IsName("Bow prepare attack"), true);

    input->SetIsAiming(false);
    platform::Engine::RunFrame(kDt);
    EXPECT_TRUE(Near(string->localPosition(), rest));
    EXPECT_FALSE(bowAnimator->GetBool("bowPrepareAttack"));
}

// The arrow appears in the right hand at the spawn progress, only while the
// reload is active, aiming or not.
TEST_F(WeaponAnimationTest, TheBowShowsItsArrowInTheHandOnlyDuringTheReload) {
    // One run of the table: whether the holder aims, when the reload is cut short, and whether an
    // arrow is expected after the spawn time.
    struct Case {
        const char* name;
        bool aiming;
        float reloadEndsAt;  // seconds; 0 for never
        bool arrowShown;
    };
    // The last case ends at 0.6 s, after the grab at 0.5 s but before the spawn at 1 s. The string
    // sound is therefore heard although no arrow appears.
    const Case cases[] = {
        {"aiming", true, 0.0f, true},
        {"not aiming", false, 0.0f, true},
        {"reload ended before the spawn progress", true, 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangedWeapon* bow = Weapon("Bow", kBow, kBowChildren);
        ASSERT_NE(bow, nullptr);
        auto* controller = bow->GetComponent<BowCustomReloadController>();
        platform::Engine::RunFrame(kDt);
        input->SetIsAiming(c.aiming);
        StartClock();
        bow->ReloadStart(2.0f);
        if (c.reloadEndsAt > 0.0f) {
            RunTo(c.reloadEndsAt);
            bow->ReloadEnd();
        }
        // 0.96 s and 1.04 s lie two frames before and after the spawn at 0.5 x 2 s = 1 s.
        RunTo(0.96f);
        EXPECT_EQ(controller->HeldArrow(), nullptr);
        RunTo(1.04f);
        BaseProjectile* arrow = controller->HeldArrow();
        // This has to be fatal: a null arrow where one is expected leaves nothing for the checks
        // below to look at.
        ASSERT_EQ(arrow != nullptr, c.arrowShown);
        if (arrow != nullptr) {
            EXPECT_TRUE(arrow->gameObject()->activeSelf());
            EXPECT_FALSE(arrow->Active()) << "shown, not launched";
            EXPECT_EQ(arrow->transform()->parent(), rightHand);
            // The arrow points along the hand's negative right axis while its origin is moved 0.7
            // the other way, so the point 0.7 ahead of the origin lies exactly in the hand.
            EXPECT_TRUE(Near(arrow->transform()->forward(), -rightHand->right()));
            EXPECT_TRUE(Near(arrow->transform()->position(),
                             rightHand->position() + rightHand->right() * 0.7f));
            const Vector3 held = arrow->transform()->position();
            // Five frames are 0.1 s, long enough for a launched projectile to have moved visibly.
            platform::Engine::RunFrames(5, 0.02f);
            EXPECT_TRUE(Near(arrow->transform()->position(), held)) << "the manager leaves it";
        }
        // Only the string depends on the aim: without aiming the arrow is still shown, but no
        // string sound is played.
        EXPECT_EQ(played.empty(), !c.aiming);
        played.clear();
        // The weapon goes away at once, so it cannot react to the input or the frames of the next
        // case.
        platform::GameObject::DestroyImmediate(bow->gameObject());
    }
}

// "BowModel" and "BoltRest" have to match the child names in kCrossbowChildren. No string cue is
// configured, so unlike the bow this weapon adds nothing to `played` in the tests below.
constexpr const char* kCrossbow = R"(, { "type": "CrossbowCustomReloadController",
    "m_animProgressToGrabBowString": 0.2, "m_animProgressToSpawnArrow": 0.4,
    "m_animProgressToPlaceArrow": 0.8, "m_arrowSize": 0.3, "m_bowAnimator": "BowModel",
    "m_boltAnchor": "BoltRest" })";
constexpr const char* kCrossbowChildren = R"([ { "name": "BowModel", "components": [
    { "type": "Animator", "controller": "Crossbow" } ] },
    { "name": "BoltRest", "position": [0, 0.1, 0.2] } ])";

// Reload 2 s: the string is drawn at 0.4 s, the bolt appears in the left
// hand at 0.8 s and rests on the crossbow at 1.6 s.
TEST_F(WeaponAnimationTest, TheCrossbowDrawsThenTakesThenPlacesItsBolt) {
    // The test does not switch the aim on: the crossbow's string is drawn by reload progress
    // alone, whereas the bow's also needs the holder to aim.
    RangedWeapon* crossbow = Weapon("Crossbow", kCrossbow, kCrossbowChildren);
    ASSERT_NE(crossbow, nullptr);
    auto* controller = crossbow->GetComponent<CrossbowCustomReloadController>();
    platform::Engine::RunFrame(kDt);
    auto* animator =
        crossbow->transform()->Find("BowModel")->gameObject()->GetComponent<platform::Animator>();

    StartClock();
    crossbow->ReloadStart(2.0f);
    RunTo(0.38f);
    EXPECT_FALSE(animator->GetBool("crossbowPrepareAttack"));
    RunTo(0.42f);
    EXPECT_TRUE(animator->GetBool("crossbowPrepareAttack"));
    // The string is drawn at 0.2 x 2 = 0.4 s, which leaves 1.6 s of reload for the draw and gives
    // a speed of 1 / 1.6 = 0.625.
    EXPECT_NEAR(animator->GetFloat("prepareAttackSpeed"), 1.0f / 1.6f, 1e-4f);
    RunTo(0.78f);
    EXPECT_EQ(controller->HeldBolt(), nullptr);
    RunTo(0.82f);
    BaseProjectile* bolt = controller->HeldBolt();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->transform()->parent(), leftHand);
    // Unlike the bow's arrow, the bolt points along the hand's positive right axis, and its origin
    // lies 0.3 ahead on that same axis.
    EXPECT_TRUE(Near(bolt->transform()->forward(), leftHand->right()));
    EXPECT_TRUE(
        Near(bolt->transform()->position(), leftHand->position() + leftHand->right() * 0.3f));
    // The hand keeps the bolt until 0.8 x 2 = 1.6 s; the checks are one frame before and one frame
    // after.
    RunTo(1.58f);
    EXPECT_EQ(bolt->transform()->parent(), leftHand);
    RunTo(1.62f);
    EXPECT_EQ(bolt->transform()->parent(), controller->BoltAnchor());
    // The same 0.3 offset now applies along the forward axis of the bolt's rest, so the local
    // position is (0, 0, 0.3).
    EXPECT_TRUE(Near(bolt->transform()->localPosition(), Vector3(0, 0, 0.3f)));
    EXPECT_TRUE(Near(bolt->transform()->forward(), controller->BoltAnchor()->forward()));
    RunTo(2.0f);
    crossbow->ReloadEnd();
    EXPECT_EQ(controller->HeldBolt(), bolt) << "the bolt stays on the crossbow until the shot";

    // The shot is only announced, with an empty damage record, so the test sees the controller's
    // reaction without firing a real projectile. One frame follows for the animator to change
    // state.
    crossbow->NotifyShot(PartialDamage{});
    platform::Engine::RunFrame(kDt);
    EXPECT_FALSE(animator->GetBool("crossbowPrepareAttack"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Crossbow normal"));
}

// A shot recycles what the hand holds, and nothing more happens until the
// next reload starts.
TEST_F(WeaponAnimationTest, AShotResetsTheBowAndTheCrossbow) {
    struct Case {
        const char* name;
        const char* subType;
        const char* components;
        const char* children;
    };
    // Both weapons go through the same steps, although the bow holds its projectile in the right
    // hand and the crossbow in the left hand or on its rest.
    const Case cases[] = {{"bow", "Bow", kBow, kBowChildren},
                          {"crossbow", "Crossbow", kCrossbow, kCrossbowChildren}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangedWeapon* weapon = Weapon(c.subType, c.components, c.children);
        ASSERT_NE(weapon, nullptr);
        platform::Engine::RunFrame(kDt);
        input->SetIsAiming(true);
        // Hides which of the two controllers the weapon carries. It expects one of them: without a
        // bow controller the crossbow's is used unchecked.
        const auto held = [&]() -> BaseProjectile* {
            if (auto* bow = weapon->GetComponent<BowCustomReloadController>())
                return bow->HeldArrow();
            return weapon->GetComponent<CrossbowCustomReloadController>()->HeldBolt();
        };
        StartClock();
        weapon->ReloadStart(2.0f);
        // At 1.7 s the arrow, due at 1 s, is in the hand, and the bolt, placed at 1.6 s, already
        // rests on the crossbow. The reset is thus checked for both places.
        RunTo(1.7f);
        BaseProjectile* projectile = held();
        ASSERT_NE(projectile, nullptr);
        weapon->ReloadEnd();
        weapon->NotifyShot(PartialDamage{});
        // No frame runs between the shot and this check: the controller lets go within the
        // notification itself.
        EXPECT_EQ(held(), nullptr);
        // The projectile is switched off and put back under its manager rather than destroyed,
        // which is why the pointer can still be read here.
        EXPECT_FALSE(projectile->gameObject()->activeSelf());
        EXPECT_EQ(projectile->transform()->parent(), ProjectileManager::Instance()->transform());
        // Drops the bow's string sound from the reload. Whatever is recorded up to 5 s would then
        // come from a sequence that went on after the shot.
        played.clear();
        RunTo(5.0f);
        EXPECT_EQ(held(), nullptr);
        EXPECT_TRUE(played.empty());
        // The next reload starts over.
        StartClock();
        weapon->ReloadStart(2.0f);
        RunTo(1.7f);
        EXPECT_NE(held(), nullptr);
        weapon->NotifyStopBeingUsed();
        EXPECT_EQ(held(), nullptr) << "put away, the held one goes back too";
        platform::GameObject::DestroyImmediate(weapon->gameObject());
    }
}

// --- post-shoot actions -----------------------------------------------------------

constexpr const char* kPump = R"(, { "type": "PumpShotgunController",
    "m_leftHandAnchor": "Pump", "m_localMovementAxis": [0, 0, -1], "m_distance": 0.2,
    "m_totalPumpMovingTime": 0.3, "m_pumpSound": "audio/Pump", "m_delayBeforePumpInSeconds": 0.25,
    "m_particles": "Shells", "m_particleEmissionTransform": "Ejector",
    "m_normalizedTimeToEmitParticles": 0.5 })";
// The Pump child rests at z = 0.4, so 0.2 along the axis (0, 0, -1) brings it to z = 0.2 at its
// deepest. Both names have to match those in kPump.
constexpr const char* kPumpChildren = R"([ { "name": "Pump",
    "position": [0, -0.05, 0.4] }, { "name": "Ejector", "position": [0.05, 0, 0.3] } ])";

// Delay 0.25 s, then 0.2 m back along the axis in 0.15 s and home in 0.15 s,
// one pump sound after the delay; no shell particles after a reload.
TEST_F(WeaponAnimationTest, ThePumpPullsAndPushesTheHandAfterItsDelay) {
    struct Case {
        const char* name;
        bool useDelay;
        bool cameFromReload;
        float duration;
        bool particles;
    };
    // The durations add the configured times: 0.25 s delay plus 0.3 s of movement is 0.55 s, and
    // without the delay 0.3 s remains. Coming from a reload changes only the shells, not the
    // timing.
    const Case cases[] = {
        {"after a shot", true, false, 0.55f, true},
        {"after a reload", true, true, 0.55f, false},
        {"without delay", false, false, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangedWeapon* shotgun = Weapon("Shotgun", kPump, kPumpChildren);
        ASSERT_NE(shotgun, nullptr);
        IPostShootStateController* action = nullptr;
        // The action is obtained from the weapon through its interface; the concrete controller is
        // fetched as well, because the anchor, the moving state and the particle flag are read
        // from it.
        ASSERT_TRUE(shotgun->HasPostShootState(action));
        auto* pump = shotgun->GetComponent<PumpShotgunController>();
        // The controller is disabled while idle; starting the action switches its updates on, and
        // the end switches them off again.
        EXPECT_FALSE(pump->enabled());
        const Vector3 rest = pump->LeftHandAnchor()->localPosition();
        const float delay = c.useDelay ? 0.25f : 0.0f;
        // Shells from an earlier case live on for 10 s and are still counted, so each case
        // compares against its own starting number.
        const int shellsBefore = ShellParticles();

        StartClock();
        EXPECT_NEAR(action->StartPostShootAction(c.useDelay, shotgun, c.cameFromReload), c.duration,
                    1e-5f);
        EXPECT_TRUE(action->IsRunning());
        EXPECT_TRUE(action->AutoShootAfterPostShootStateIfTriggerIsPressed());
        float deepest = 0.0f;
        float deepestAt = 0.0f;
        float pumpSoundAt = -1.0f;
        // The 2 s limit keeps an action that does not end from hanging the test; the duration
        // check after the loop then fails instead.
        while (action->IsRunning() && Now() < 2.0f) {
            platform::Engine::RunFrame(kDt);
            // The pull runs towards negative z, so the sign is turned: moving from z = 0.4 to 0.2
            // gives a depth of +0.2.
            const float depth = -(pump->LeftHandAnchor()->localPosition() - rest).z;
            // The small margin keeps rounding noise at the turning point from shifting the
            // recorded time to a later frame.
            if (depth > deepest + 1e-6f) {
                deepest = depth;
                deepestAt = Now();
            }
            if (Now() < delay - 1e-4f) {
                EXPECT_TRUE(Near(pump->LeftHandAnchor()->localPosition(), rest));
            }
            // Only the first frame with a sound is noted; that it stays the only sound is checked
            // by the cue list after the loop.
            if (pumpSoundAt < 0.0f && !played.empty())
                pumpSoundAt = Now();
        }
        EXPECT_NEAR(Now(), c.duration, 2 * kDt + 1e-3f);
        EXPECT_NEAR(deepest, 0.2f, 1e-4f);
        // The turn comes halfway through the 0.3 s of movement: at 0.25 + 0.15 = 0.4 s with the
        // delay, at 0.15 s without it.
        EXPECT_NEAR(deepestAt, delay + 0.15f, 2 * kDt + 1e-3f);
        EXPECT_TRUE(Near(pump->LeftHandAnchor()->localPosition(), rest));
        EXPECT_EQ(pump->CurrentMovingState(), PumpShotgunController::MovingState::None);
        EXPECT_FALSE(pump->enabled());
        EXPECT_EQ(CueNames(), std::vector<std::string>{"Pump"});
        EXPECT_NEAR(pumpSoundAt, delay, kDt + 1e-3f);
        EXPECT_EQ(pump->HasEmittedParticles(), c.particles);
        Vector3 born;
        // One burst of the Shells template makes 2 particles, so a second burst in the same action
        // would show up as 4.
        EXPECT_EQ(ShellParticles(&born) - shellsBefore, c.particles ? 2 : 0);
        if (c.particles) {
            EXPECT_TRUE(Near(born, shotgun->transform()->Find("Ejector")->position()));
        }
        played.clear();
        platform::GameObject::DestroyImmediate(shotgun->gameObject());
    }
}

TEST_F(WeaponAnimationTest, AForcedStopPutsThePumpHomeAtOnce) {
    RangedWeapon* shotgun = Weapon("Shotgun", kPump, kPumpChildren);
    ASSERT_NE(shotgun, nullptr);
    auto* pump = shotgun->GetComponent<PumpShotgunController>();
    const Vector3 rest = pump->LeftHandAnchor()->localPosition();
    pump->StartPostShootAction(false, shotgun, false);
    // Five frames are 0.1 s, inside the 0.15 s back stroke, so the stop comes while the pump is
    // away from its rest position.
    platform::Engine::RunFrames(5, kDt);
    ASSERT_FALSE(Near(pump->LeftHandAnchor()->localPosition(), rest));
    pump->ForceStop();
    EXPECT_FALSE(pump->IsRunning());
    EXPECT_TRUE(Near(pump->LeftHandAnchor()->localPosition(), rest));
    // Twenty frames are 0.4 s, longer than the whole 0.3 s movement: a stroke that went on after
    // the stop would be noticed.
    platform::Engine::RunFrames(20, kDt);
    EXPECT_TRUE(Near(pump->LeftHandAnchor()->localPosition(), rest));
}

// The last object is left open on purpose: a test appends either the emission transform with its
// closing brace or the brace alone. The sounds are listed with 0.75 before 0.25, so a correct
// order of play cannot come from the list itself.
constexpr const char* kSniper = R"(, { "type": "RangedWeaponReloadSoundController",
    "m_autoPlaySoundsOnReload": false, "m_reloadSounds": [
      { "m_audioCue": "audio/BoltB", "m_animationProgressToPlay": 0.75 },
      { "m_audioCue": "audio/BoltA", "m_animationProgressToPlay": 0.25 } ] },
    { "type": "SniperBoltController", "m_postShootStateName": "Sniper Bolt",
      "m_animationLengthInSeconds": 1.2, "m_speed": 1.5, "m_disableLeftArmIk": true,
      "m_normalizedTimeToEmitParticles": 0.5, "m_particles": "Shells" )";

// Length 1.2 s at speed 1.5 runs 0.8 s with the bolt sounds spread over it,
// the aim held still, the left hand let go and given back.
TEST_F(WeaponAnimationTest, TheSniperBoltRunsItsLengthOverItsSpeedWithItsSounds) {
    // The weapon gets an Ejector child and the matching emission transform, so the particle step
    // can complete here.
    RangedWeapon* sniper =
        Weapon("Sniper", std::string(kSniper) + R"(, "m_particleEmissionTransform": "Ejector" })",
               R"([ { "name": "Ejector" } ])");
    ASSERT_NE(sniper, nullptr);
    auto* bolt = sniper->GetComponent<SniperBoltController>();
    EXPECT_FALSE(bolt->enabled());
    grab->SetWeapon(sniper);
    // The left hand has to be gripping before the action; otherwise letting go and taking hold
    // again could not be told apart from doing nothing.
    grab->Toggle(true, true);
    ASSERT_TRUE(grab->CurrentState());
    platform::Engine::RunFrame(kDt);

    StartClock();
    // The return value is the real running time: 1.2 s of animation at speed 1.5 gives 0.8 s.
    EXPECT_NEAR(bolt->StartPostShootAction(true, sniper, false), 0.8f, 1e-5f);
    EXPECT_TRUE(bolt->IsRunning());
    EXPECT_TRUE(aimIk->IsLocked());
    EXPECT_FALSE(grab->CurrentState()) << "the left hand lets go at once";
    // "Sniper Bolt" takes its speed from this animator parameter, so the value has to go back to 1
    // afterwards, as checked below.
    EXPECT_FLOAT_EQ(holderAnimator->GetFloat("ReloadSpeed"), 1.5f);
    while (bolt->IsRunning() && Now() < 2.0f)
        platform::Engine::RunFrame(kDt);
    EXPECT_NEAR(Now(), 0.8f, kDt + 1e-3f);
    // The sounds follow the shortened 0.8 s, not the 1.2 s of the clip: 0.25 x 0.8 = 0.2 s for
    // BoltA and 0.75 x 0.8 = 0.6 s for BoltB.
    ASSERT_EQ(CueNames(), (std::vector<std::string>{"BoltA", "BoltB"}));
    EXPECT_NEAR(played[0].at, 0.2f, kDt + 1e-3f);
    EXPECT_NEAR(played[1].at, 0.6f, kDt + 1e-3f);
    EXPECT_TRUE(bolt->HasEmittedParticles());
    EXPECT_FALSE(aimIk->IsLocked());
    EXPECT_FLOAT_EQ(holderAnimator->GetFloat("ReloadSpeed"), 1.0f);
    EXPECT_TRUE(grab->CurrentState());
    // The sound controller has to be idle again, with no current sound (-1), so that the next bolt
    // action begins with the first one.
    EXPECT_FALSE(bolt->BoltSoundController()->Reloading());
    EXPECT_EQ(bolt->BoltSoundController()->CurrentSoundIndex(), -1);
}

// The spent case's particles come only after a shot; without an emission
// transform the error names the controller.
TEST_F(WeaponAnimationTest, TheSniperBoltEmitsItsParticlesOnlyAfterAShot) {
    struct Case {
        const char* name;
        bool cameFromReload;
        bool withTransform;
        bool emitted;
        bool error;
    };
    // In the last case the emission counts as done although no shell can be placed: the flag is
    // true, the particle count stays the same and the error is logged.
    const Case cases[] = {
        {"after a shot", false, true, true, false},
        {"after a reload", true, true, false, false},
        {"no emission transform", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangedWeapon* sniper =
            Weapon("Sniper",
                   std::string(kSniper) +
                       (c.withTransform ? R"(, "m_particleEmissionTransform": "Ejector" })" : "}"),
                   R"([ { "name": "Ejector" } ])");
        ASSERT_NE(sniper, nullptr);
        auto* bolt = sniper->GetComponent<SniperBoltController>();
        const int shellsBefore = ShellParticles();
        // The capture starts before the action and lasts for one case, so an error from an earlier
        // case cannot satisfy the check below.
        platform::LogCapture log;
        bolt->StartPostShootAction(false, sniper, c.cameFromReload);
        // Fifty frames are 1 s, which covers the 0.8 s action and with it the emission point at
        // half of it.
        platform::Engine::RunFrames(50, kDt);
        EXPECT_FALSE(bolt->IsRunning());
        EXPECT_EQ(bolt->HasEmittedParticles(), c.emitted);
        EXPECT_EQ(ShellParticles() - shellsBefore, c.emitted && c.withTransform ? 2 : 0);
        EXPECT_EQ(log.Contains(platform::LogType::Error,
                               "The particle emission transform is missing from the "
                               "SniperBoltController!"),
                  c.error);
        platform::GameObject::DestroyImmediate(sniper->gameObject());
    }
}

// The release runs the holder's "Shoot"-tagged state to its end offset (or
// MAX_TIME_SHOOTING without one) with the aim locked.
TEST_F(WeaponAnimationTest, TheBowReleaseRunsTheShootStateToItsEndOffset) {
    struct Case {
        const char* name;
        const char* state;
        float endOffset;
        float endsAfter;  // seconds
    };
    // The second case has no state tagged "Shoot" to follow, so its end offset of 1 plays no part
    // and the time limit ends it.
    const Case cases[] = {
        // The state becomes current once the 0.25 s cross-fade is over, then
        // 0.8 of its 0.6 s.
        {"tagged state", "Bow Release", 0.8f, 0.25f + 0.48f},
        {"untagged state", "Untagged Release", 1.0f, BowShootReleaseController::MAX_TIME_SHOOTING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state name and the offset are written into the component's JSON; to_string gives 0.8
        // as "0.800000", which is a valid JSON number.
        RangedWeapon* bow = Weapon(
            "Bow",
            std::string(R"(, { "type": "BowShootReleaseController", "m_postShootStateName": ")") +
                c.state + R"(", "m_normalizedAnimationEndOffset": )" + std::to_string(c.endOffset) +
                " }");
        ASSERT_NE(bow, nullptr);
        auto* release = bow->GetComponent<BowShootReleaseController>();
        EXPECT_FALSE(release->IsRunning());
        // The cases share the holder, so the upper-body layer is put back to "Empty"; otherwise
        // the second case would begin in the state the first one left.
        holderAnimator->Play("Empty", HumanAnimatorHelper::UPPER_BODY_LAYER_INT);
        platform::Engine::RunFrame(kDt);
        StartClock();
        // Unlike the pump and the bolt, the release does not return its running time here: the
        // result is 1 in both cases, though the tagged state ends after about 0.73 s.
        EXPECT_FLOAT_EQ(release->StartPostShootAction(true, bow, false), 1.0f);
        EXPECT_FALSE(release->AutoShootAfterPostShootStateIfTriggerIsPressed());
        EXPECT_TRUE(aimIk->IsLocked());
        while (release->IsRunning() && Now() < 6.0f)
            platform::Engine::RunFrame(kDt);
        // Three frames are allowed because the end depends on the animator first finishing its
        // cross-fade, not on a plain countdown.
        EXPECT_NEAR(Now(), c.endsAfter, 3 * kDt);
        EXPECT_FALSE(aimIk->IsLocked());
        platform::GameObject::DestroyImmediate(bow->gameObject());
    }
}

TEST_F(WeaponAnimationTest, AForcedStopEndsTheReleaseAndTheBolt) {
    RangedWeapon* bow = Weapon("Bow", R"(, { "type": "BowShootReleaseController",
        "m_postShootStateName": "Bow Release" })");
    ASSERT_NE(bow, nullptr);
    // No emission transform is given. The action is started below as coming from a reload, and in
    // that case no particles are emitted.
    RangedWeapon* sniper = Weapon("Sniper", std::string(kSniper) + "}");
    ASSERT_NE(sniper, nullptr);
    // The two controllers are different classes, so both are cast to the shared interface to stand
    // in one initializer list.
    for (IPostShootStateController* action :
         {static_cast<IPostShootStateController*>(bow->GetComponent<BowShootReleaseController>()),
          static_cast<IPostShootStateController*>(sniper->GetComponent<SniperBoltController>())}) {
        // Each action gets the weapon that carries it, found by comparing it with the bow's
        // controller.
        action->StartPostShootAction(
            true, action == bow->GetComponent<BowShootReleaseController>() ? bow : sniper, true);
        // Three frames are 0.06 s, well before either action could end by itself, so it is the
        // forced stop that ends it.
        platform::Engine::RunFrames(3, kDt);
        ASSERT_TRUE(action->IsRunning());
        ASSERT_TRUE(aimIk->IsLocked());
        action->ForceStop();
        EXPECT_FALSE(action->IsRunning());
        EXPECT_FALSE(aimIk->IsLocked());
    }
    // Only the bolt changes the reload speed. Its forced stop has to restore 1, or later
    // animations using the parameter would run at 1.5.
    EXPECT_FLOAT_EQ(holderAnimator->GetFloat("ReloadSpeed"), 1.0f);
}

// Without the holder's parts the action does not start and says why.
TEST_F(WeaponAnimationTest, APostShootActionWithoutAHolderDoesNotRun) {
    RangedWeapon* sniper = Weapon("Sniper", std::string(kSniper) + "}");
    ASSERT_NE(sniper, nullptr);
    // Weapon() gives every weapon the fixture's holder, so the owner is removed again before the
    // action starts.
    sniper->SetOwner(nullptr);
    auto* bolt = sniper->GetComponent<SniperBoltController>();
    platform::LogCapture log;
    // A duration of 0 tells the caller that there is nothing to wait for.
    EXPECT_FLOAT_EQ(bolt->StartPostShootAction(true, sniper, false), 0.0f);
    EXPECT_FALSE(bolt->IsRunning());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "SniperBoltController needs"));
}

// --- sounds ------------------------------------------------------------------------

// A 2 s reload with sounds at 0.1, 0.5 and 0.9 plays them at 0.2, 1.0 and
// 1.8 s; ended early, the rest are not played; without auto-play the
// weapon's reload is not followed.
TEST_F(WeaponAnimationTest, ReloadSoundsPlayAtTheirShareOfTheReload) {
    struct Case {
        const char* name;
        bool autoPlay;
        float endsAt;  // seconds of reload before ReloadEnd
        std::vector<std::string> cues;
        std::vector<float> times;
    };
    // Ending at 1.2 s falls between the second sound at 1.0 s and the third at 1.8 s, so exactly
    // the third is lost.
    const Case cases[] = {
        {"whole reload", true, 2.0f, {"ReloadA", "ReloadB", "ReloadC"}, {0.2f, 1.0f, 1.8f}},
        {"ended early", true, 1.2f, {"ReloadA", "ReloadB"}, {0.2f, 1.0f}},
        {"no auto-play", false, 2.0f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReloadC is listed before ReloadB but has the later progress, so the expected order shows
        // that the sounds are played by progress.
        RangedWeapon* rifle =
            Weapon("Assault", std::string(R"(, { "type": "RangedWeaponReloadSoundController",
            "m_autoPlaySoundsOnReload": )") +
                                  (c.autoPlay ? "true" : "false") + R"(, "m_reloadSounds": [
              { "m_audioCue": "audio/ReloadA", "m_animationProgressToPlay": 0.1 },
              { "m_audioCue": "audio/ReloadC", "m_animationProgressToPlay": 0.9 },
              { "m_audioCue": "audio/ReloadB", "m_animationProgressToPlay": 0.5 } ] })");
        ASSERT_NE(rifle, nullptr);
        StartClock();
        rifle->ReloadStart(2.0f);
        RunTo(c.endsAt);
        rifle->ReloadEnd();
        // Running on to 3 s passes the 1.8 s at which the third sound would have been due, so a
        // controller that ignored the early end would be caught.
        RunTo(3.0f);
        EXPECT_EQ(CueNames(), c.cues);
        // The loop stops at the shorter list: a missing sound is reported by the name check above
        // and does not lead to reading past the end.
        for (size_t i = 0; i < c.times.size() && i < played.size(); ++i) {
            EXPECT_NEAR(played[i].at, c.times[i], kDt + 1e-3f);
            EXPECT_TRUE(Near(played[i].where, rifle->transform()->position()));
        }
        played.clear();
        platform::GameObject::DestroyImmediate(rifle->gameObject());
    }
}

// Sounds that all fall due in one frame start one per frame, in order.
TEST_F(WeaponAnimationTest, AtMostOneReloadSoundStartsPerFrame) {
    // The sounds have no progress value, so all of them are due as soon as the reload begins. They
    // are played in the order listed.
    RangedWeapon* rifle = Weapon("Assault", R"(, { "type": "RangedWeaponReloadSoundController",
        "m_reloadSounds": [ { "m_audioCue": "audio/ReloadA" }, { "m_audioCue": "audio/ReloadB" },
                            { "m_audioCue": "audio/ReloadC" } ] })");
    ASSERT_NE(rifle, nullptr);
    rifle->ReloadStart(1.0f);
    // The first frame alone starts ReloadA; the next two frames bring one more sound each.
    platform::Engine::RunFrame(kDt);
    EXPECT_EQ(CueNames(), std::vector<std::string>{"ReloadA"});
    platform::Engine::RunFrames(2, kDt);
    EXPECT_EQ(CueNames(), (std::vector<std::string>{"ReloadA", "ReloadB", "ReloadC"}));
}

// Three shells loaded one by one give three insert sounds; the silent final
// fill gives none.
TEST_F(WeaponAnimationTest, EachLoadedShellIsHeardOnce) {
    RangedWeapon* shotgun = Weapon("Shotgun", R"(, { "type": "ShotgunInsertShellSoundController",
        "m_insertShellSound": "audio/Shell" })");
    ASSERT_NE(shotgun, nullptr);
    shotgun->ReloadStart(3.0f);
    // The magazine holds 5, so loading one shell at a time passes 0.2, 0.4 and 0.6 as the filled
    // share.
    for (int shell = 1; shell <= 3; ++shell)
        shotgun->ReloadAmmo(shell / 5.0f, false);
    // The second argument marks the fill as silent. No frame runs in this part, so the three
    // sounds come straight from the ReloadAmmo calls.
    shotgun->ReloadAmmo(1.0f, true);
    shotgun->ReloadEnd();
    EXPECT_EQ(CueNames(), (std::vector<std::string>{"Shell", "Shell", "Shell"}));

    // Switched off, it stops listening.
    shotgun->GetComponent<ShotgunInsertShellSoundController>()->SetEnabled(false);
    // This is a call that would be heard if the component were enabled, so the unchanged count of
    // 3 shows that it no longer listens.
    shotgun->ReloadAmmo(0.2f, false);
    EXPECT_EQ(played.size(), 3u);
}

// --- left-hand poses ------------------------------------------------------------------

TEST_F(WeaponAnimationTest, TheLeftHandRigBlendsToItsAimPoseAndBack) {
    RangedWeapon* rifle = Weapon("Assault", R"(, { "type": "LeftHandAnchorPositionsController",
        "m_speed": 5, "m_myTransform": "Rig", "m_verticalAim": "Rig/Vertical",
        "m_anchorAim": "Rig/Vertical/Anchor",
        "m_parentAimPosition": [0, 0.1, 0], "m_parentAimRotation": [0, 30, 0],
        "m_verticalAimPosition": [0, 0, 0.2], "m_verticalAimRotation": [10, 0, 0],
        "m_anchorAimPosition": [0.05, 0, 0], "m_anchorAimRotation": [0, 0, 0] })",
                                 R"([ { "name": "Rig", "children": [ { "name": "Vertical",
        "children": [ { "name": "Anchor", "position": [0, 0, 0.3] } ] } ] } ])");
    ASSERT_NE(rifle, nullptr);
    auto* rig = rifle->GetComponent<LeftHandAnchorPositionsController>();
    // The rig stays disabled until the aim is toggled, so it does not touch the poses while there
    // is nothing to blend.
    EXPECT_FALSE(rig->enabled());
    Transform* parent = rifle->transform()->Find("Rig");
    Transform* vertical = rifle->transform()->Find("Rig/Vertical");
    Transform* anchor = rifle->transform()->Find("Rig/Vertical/Anchor");

    rig->ToggleAim(true);
    platform::Engine::RunFrame(kDt);
    // One frame moves a tenth of the way (0.02 s x 5).
    EXPECT_TRUE(Near(parent->localPosition(), Vector3(0, 0.01f, 0), 1e-4f));
    // Sixty frames are 1.2 s, enough to pass the one second after which the controller switches
    // itself off.
    platform::Engine::RunFrames(60, kDt);
    EXPECT_FALSE(rig->enabled()) << "one second of blending, then off";
    EXPECT_TRUE(Near(parent->localPosition(), Vector3(0, 0.1f, 0), 1e-3f));
    // A second of frames leaves 0.9^50 (about 0.5 %) of the way.
    EXPECT_TRUE(Near(vertical->localPosition(), Vector3(0, 0, 0.2f), 3e-3f));
    // The anchor travels from (0, 0, 0.3) to (0.05, 0, 0), about 0.304. The remaining 0.5 % is
    // about 0.0016, which is why the tolerance is 0.003 here and not the 0.001 used for the
    // shorter way of the parent.
    EXPECT_TRUE(Near(anchor->localPosition(), Vector3(0.05f, 0, 0), 3e-3f));
    // The same share of the 30 degree turn is about 0.15 degrees, inside the 0.5 allowed.
    EXPECT_NEAR(
        platform::Quaternion::Angle(parent->localRotation(), platform::Quaternion::Euler(0, 30, 0)),
        0.0f, 0.5f);

    // The way back leads to the poses the template gave the rig, so the anchor is expected at z =
    // 0.3 again and not at zero.
    rig->ToggleAim(false);
    platform::Engine::RunFrames(60, kDt);
    EXPECT_TRUE(Near(parent->localPosition(), Vector3::zero(), 3e-3f));
    EXPECT_TRUE(Near(anchor->localPosition(), Vector3(0, 0, 0.3f), 3e-3f));
    EXPECT_NEAR(
        platform::Quaternion::Angle(parent->localRotation(), platform::Quaternion::identity()),
        0.0f, 0.5f);

    // The current poses become the aim poses.
    anchor->SetLocalPosition(Vector3(0.1f, 0.1f, 0.1f));
    // The controller has switched itself off by now, so the position set by hand is still there to
    // be saved. The last check would fail if the rig went on blending to the configured (0.05, 0,
    // 0).
    rig->SaveCurrentAimPositionAndRotation();
    rig->ToggleAim(true);
    platform::Engine::RunFrames(60, kDt);
    EXPECT_TRUE(Near(anchor->localPosition(), Vector3(0.1f, 0.1f, 0.1f), 3e-3f));
}

// The shipped bow and crossbow animators carry the parameters and states
// their reload controllers drive.
TEST_F(WeaponAnimationTest, TheShippedBowAnimatorsDrawAndRelease) {
    struct Case {
        const char* controller;
        const char* prepare;
        const char* drawState;
        const char* restState;
    };
    const Case cases[] = {
        {"Bow", "bowPrepareAttack", "Bow prepare attack", "Bow normal"},
        {"Crossbow", "crossbowPrepareAttack", "Crossbow prepare attack", "Crossbow normal"},
    };
    // The animators are driven directly, without a weapon or a reload controller, so a failure
    // here points to the controller files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // The object is named after its controller, which lets the bow be found by name after the
        // loop.
        auto* animator = GameObject::Create(c.controller)->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController(c.controller));
        platform::Engine::RunFrame(kDt);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.restState));
        animator->SetFloat("prepareAttackSpeed", 0.5f);
        animator->SetBool(c.prepare, true);
        platform::Engine::RunFrames(3, kDt);
        const platform::AnimatorStateInfo draw = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(draw.IsName(c.drawState));
        // The multiplier has to follow prepareAttackSpeed, because the reload controllers use it
        // to stretch the draw over the remaining reload.
        EXPECT_FLOAT_EQ(draw.speedMultiplier, 0.5f);
    }
    // The bow is still drawn from the loop above. Its prepare flag is cleared before the trigger
    // is set, as the shot has to lead out of the drawing state.
    auto* bow = GameObject::Find("Bow")->GetComponent<platform::Animator>();
    bow->SetBool("bowPrepareAttack", false);
    bow->SetTrigger("bowShoot");
    platform::Engine::RunFrames(2, kDt);
    EXPECT_TRUE(bow->GetCurrentAnimatorStateInfo(0).IsName("Bow shoot"));
    // The shooting state has to end by itself: no parameter is changed during these 0.4 s, and the
    // bow is back at rest afterwards.
    platform::Engine::RunFrames(20, kDt);
    EXPECT_TRUE(bow->GetCurrentAnimatorStateInfo(0).IsName("Bow normal"));
}

}  // namespace
}  // namespace game
