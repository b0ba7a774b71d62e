// The weapon base: what every damage record copies from the weapon that
// dealt it, the item stats it supplies, the camera it asks for and what
// equipping and recycling do to its visual body.
#include <gtest/gtest.h>

#include <string>

#include "actors/stats/ActorStatSO.h"
#include "camera_hud/CameraManager.h"
#include "combat/Damage.h"
#include "combat/DamageDoerTesting.h"
#include "combat/Weapon.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// The least a weapon adds to the base: its reach.
class TestWeapon : public Weapon {
public:
    float GetAttackDistance() const override { return 1.0f; }
};
// Registration lets the template written by Make name this component as its type.
REGISTER_COMPONENT(TestWeapon);

using platform::GameObject;
using platform::Vector3;

// Builds each weapon from a template written to disk, so the tests also cover the parsing of its
// fields. The stat definitions are the same for every test; Make writes the template anew with the
// fields and stats a case asks for.
class WeaponTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use the fixture's file helpers;
        // TearDown goes the other way round and calls the base last.
        EngineTest::SetUp();
        for (const char* stat : {"Damage", "StoppingPower", "ArmorPiercing", "Durability"}) {
            // The file name is what templates refer to: definitions/stats/Damage.json is reached
            // as "stats/Damage", relative to the definitions folder and without the extension.
            WriteFile(
                std::string("definitions/stats/") + stat + ".json",
                std::string(R"({ "type": "ActorStatSO", "m_actorStatType": ")") + stat + "\" }");
        }
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    void TearDown() override {
        // The folder is a static setting that outlives the fixture, so it is put back for whatever
        // test runs next.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // A weapon object with a visual body, its stats and its own fields.
    TestWeapon* Make(const std::string& fields, const std::string& stats) {
        // Both arguments are pasted into the JSON as text. The stats land inside an array, so they
        // are objects separated by commas; the fields follow an existing member, so a non-empty
        // string has to begin with a comma. The "." makes the weapon's own object its visual body.
        WriteFile("templates/Blade.json", R"({ "name": "Blade", "components": [
          { "type": "Rigidbody" }, { "type": "BoxCollider" },
          { "type": "ActorStatModule", "m_actorStats": [ )" +
                                              stats + R"( ] },
          { "type": "TestWeapon", "m_visualRigidBody": "." )" +
                                              fields + " } ] }");
        // Every call rewrites the same Blade file, so a template cached by an earlier call must be
        // dropped or the new fields would not be read.
        platform::ObjectTemplate::ClearCache();
        GameObject* object = platform::Instantiate("Blade");
        // Null covers both a template that did not instantiate and one without the weapon
        // component; callers assert on it before use.
        return object != nullptr ? object->GetComponent<TestWeapon>() : nullptr;
    }
};

// Three different values, so a stat read in place of another shows up as a wrong number.
// Durability is left out.
constexpr const char* kAllStats =
    R"({ "m_actorStatSo": "stats/Damage", "m_baseValue": 30 },
       { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 7 },
       { "m_actorStatSo": "stats/ArmorPiercing", "m_baseValue": 0.25 })";

// Runs one weapon per row through the Damage constructor and checks what the record took from the
// weapon. The first row sets no fields and so pins the defaults; the others set them by name, with
// the flag types given as lists that combine into one value.
TEST_F(WeaponTest, EachDamageRecordCarriesTheWeaponsValues) {
    using testing::TestDamageDoer;
    struct Case {
        const char* fields;
        FXHitTypes hitType;
        FXMaterials material;
        DamageSourceTypes source;
        DeathType deaths;
        AmputableOptionTypes amputations;
        bool owned;
        DamageGroups groups;
    };
    const Case cases[] = {
        {"", FXHitTypes::None, FXMaterials::None, DamageSourceTypes::None, DeathType::Normal,
         AmputableOptionTypes::Separate, false, DamageGroups::All},
        {R"(, "m_hitType": "Slash", "m_fxHitMaterial": "Metal",
              "m_damageSourceType": "MeleeWeapon", "m_deathType": ["Normal", "Ragdoll_Amputations"],
              "m_amputableOptionType": ["Separate", "Explode"])",
         FXHitTypes::Slash, FXMaterials::Metal, DamageSourceTypes::MeleeWeapon,
         DeathType::Normal | DeathType::Ragdoll_Amputations,
         AmputableOptionTypes::Separate | AmputableOptionTypes::Explode, true,
         DamageGroups::Zombie},
        {R"(, "m_hitType": "Explosion", "m_damageSourceType": "ThrowableWeapon",
              "m_deathType": ["Explode"], "m_amputableOptionType": ["Explode"],
              "m_damageGroupsToAdd": ["Animal"])",
         FXHitTypes::Explosion, FXMaterials::None, DamageSourceTypes::ThrowableWeapon,
         DeathType::Explode, AmputableOptionTypes::Explode, true,
         DamageGroups::Zombie | DamageGroups::Animal},
    };
    // One owner serves every row that has one. Its weapons yield the Zombie group, and the third
    // row adds Animal through its own field; the row without an owner expects All.
    auto* owner = GameObject::Create("Owner")->AddComponent<TestDamageDoer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TestWeapon* weapon = Make(c.fields, kAllStats);
        // An assertion that fails here leaves the whole test, so later rows are not tried, but the
        // null weapon is never dereferenced.
        ASSERT_NE(weapon, nullptr);
        // A position away from zero, so the origin check below cannot pass on a default vector.
        weapon->transform()->SetPosition(Vector3(1, 2, 3));
        if (c.owned)
            weapon->SetOwner(owner);
        // The null argument leaves out the damage point, which makes the record fall back to the
        // weapon's position. Damage and stopping power are passed in from the weapon's own
        // calculations, so the 30 and 7 checked below have travelled from the stats through the
        // weapon into the record.
        const Damage damage(
            4, 5, DamageDoerTypes::LocalDamageDoer, *weapon, nullptr, Vector3::zero(),
            Vector3::forward(), 10.0f, weapon->WeaponDamageQuantity(), AttackDirections::Center,
            HitForceTypes::Light, FXHitIntensities::Normal, weapon->DamageType(),
            DeathHitPresetTypes::Generic, false, weapon->CalculateStoppingPower(), 0.5f);
        EXPECT_EQ(damage.FXHitType(), c.hitType);
        EXPECT_EQ(damage.FXMaterial(), c.material);
        EXPECT_EQ(damage.WeaponType(), c.source);
        EXPECT_EQ(damage.WeaponDeathType(), c.deaths);
        EXPECT_EQ(damage.WeaponAmputableOptionTypes(), c.amputations);
        EXPECT_EQ(damage.DamageGroups(), c.groups);
        EXPECT_EQ(damage.WeaponDamageOrigin(), Vector3(1, 2, 3)) << "no damage point: the weapon";
        EXPECT_FLOAT_EQ(damage.RawDamageQuantity(), 30.0f);
        EXPECT_FLOAT_EQ(damage.StoppingPowerQuantity(), 7.0f);
        EXPECT_FLOAT_EQ(weapon->GetArmorPiercingNormalizedValue(), 0.25f);
    }
}

// Absent stats read as 0 for all three values, while the log has to name StoppingPower and must
// not mention ArmorPiercing.
TEST_F(WeaponTest, MissingStatsGiveZeroAndOnlyStoppingPowerIsReported) {
    platform::LogCapture log;
    // The stat module is present with one unrelated stat, so the zeros come from the missing stats
    // and not from a missing module.
    TestWeapon* weapon = Make("", R"({ "m_actorStatSo": "stats/Durability", "m_baseValue": 4 })");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->WeaponDamageQuantity(), 0.0f);
    EXPECT_EQ(weapon->CalculateStoppingPower(), 0.0f);
    EXPECT_EQ(weapon->GetArmorPiercingNormalizedValue(), 0.0f);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The weapon Blade have to have the stat StoppingPower added "
                             "in order to calculate stoppingpower"));
    EXPECT_FALSE(log.Contains("ArmorPiercing"));
}

// The configured camera is checked when it is read back: the three combat cameras come through
// unchanged, and the other two give CombatNear with one error each.
TEST_F(WeaponTest, OnlyCombatCamerasAreUsedAndAnyOtherFallsBackToTheNearOne) {
    TestWeapon* weapon = Make("", kAllStats);
    ASSERT_NE(weapon, nullptr);
    struct Case {
        CamerasTypes configured, used;
        bool error;
    };
    const Case cases[] = {
        {CamerasTypes::CombatDefault, CamerasTypes::CombatDefault, false},
        {CamerasTypes::CombatNear, CamerasTypes::CombatNear, false},
        {CamerasTypes::CombatFar, CamerasTypes::CombatFar, false},
        {CamerasTypes::WorldMap, CamerasTypes::CombatNear, true},
        {CamerasTypes::CommanderMode, CamerasTypes::CombatNear, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.configured));
        // A fresh capture per row keeps the error count to that row alone; it opens before the
        // setter, so an error from either call would be counted.
        platform::LogCapture log;
        weapon->SetCamerasType(c.configured);
        EXPECT_EQ(weapon->CamerasType(), c.used);
        EXPECT_EQ(log.Count(platform::LogType::Error), c.error ? 1u : 0u);
    }
    // The message is checked apart from the table because it holds the object's name and the
    // rejected camera's name.
    platform::LogCapture log;
    weapon->SetCamerasType(CamerasTypes::WorldMap);
    weapon->CamerasType();
    EXPECT_TRUE(log.Contains(
        "[ERROR] Blade: Camera type <b>WorldMap</b> is not valid for a weapon! Using CombatNear "
        "instead."));
}

// Follows one weapon from equipped to recycled, watching the collider, the body and finally the
// object itself.
TEST_F(WeaponTest, EquippingStillsTheVisualBodyAndRecyclingDestroysTheWeapon) {
    TestWeapon* weapon = Make("", kAllStats);
    ASSERT_NE(weapon, nullptr);
    platform::Rigidbody* body = weapon->VisualRigidbody();
    ASSERT_NE(body, nullptr);
    // Make puts the collider on the same object as the rigidbody, so the lookup from the body
    // finds it.
    auto* collider = body->GetComponent<platform::Collider>();
    // Starts the body as non-kinematic, so the later check proves that equipping changed it.
    body->SetIsKinematic(false);
    weapon->OnEquipped(EquippedStates::Primary);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->gameObject()->layer(), Weapon::EQUIPPED_WEAPON_LAYER);

    // The reference tests false once the object is destroyed, where the raw weapon pointer would
    // be left dangling.
    platform::Ref<GameObject> object(weapon->gameObject());
    IRecyclable& recyclable = *weapon;
    // Recycling turns the collider back on but leaves the body kinematic. Both are read before a
    // frame runs, while the components still exist.
    recyclable.Recycle(true);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(body->isKinematic());
    // The destruction is looked for after one frame has passed, not straight after the call.
    Frames(1, 0.02f);
    EXPECT_FALSE(object) << "weapons are never pooled";
}

}  // namespace
}  // namespace game
