// A hit body flashes: the tint rises to the flash colour, holds and returns
// to the tint it had before.
#include "combat/MaterialFlash.h"

#include <gtest/gtest.h>

#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::Color;

namespace {

class MaterialFlashTest : public platform::testkit::EngineTest {
protected:
    // The flash is added last because enabling it looks for the target and renderer and captures
    // the tint; added earlier, it would miss the 0.5 grey set here.
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* go = platform::GameObject::Create("Zombie");
        go->AddComponent<ServerEntity>()->SetServerId(3);
        go->AddComponent<HealthComponent>();
        target = go->AddComponent<BasicDamageTarget>();
        target->Initialize(100.0f);
        renderer = go->AddComponent<platform::Renderer>();
        renderer->sharedMaterial().SetColor("_Tint2", Color(0.5f, 0.5f, 0.5f, 1.0f));
        flash = go->AddComponent<MaterialFlash>();
    }
    // Reads the object's own material, the copy the flash writes to; red is the channel that
    // rises, from 0.5 to 4.
    float Red() const {
        return renderer->material().GetColor(platform::Shader::PropertyToID("_Tint2")).r;
    }
    BasicDamageTarget* target = nullptr;
    platform::Renderer* renderer = nullptr;
    MaterialFlash* flash = nullptr;
};

TEST_F(MaterialFlashTest, ADamagedBodyPeaksAfterTheFadeInHoldsAndReturnsToItsTint) {
    EXPECT_FALSE(flash->enabled());  // captured its tint and waits
    EXPECT_FLOAT_EQ(flash->OriginalFlashColor().r, 0.5f);
    Damage hit(1, 2, DamageDoerTypes::LocalDamageDoer, DamageGroups::All, {},
               DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Blunt,
               DeathType::Normal, AmputableOptionTypes::Separate, target, {}, {}, 5.0f, 5.0f,
               AttackDirections::Left, HitForceTypes::Light, FXHitIntensities::Normal,
               DamageTypes::Melee, DeathHitPresetTypes::Generic, false, 0.0f, 0.0f);
    target->ApplyDamageFinal_(hit, true, false, false, false, false);
    EXPECT_TRUE(flash->enabled());
    // Five frames of 0.02 s each add 0.2 to the blend, which just reaches 1.
    Frames(5);  // 0.1 s
    EXPECT_NEAR(Red(), 4.0f, 1e-3f);
    // 29 frames in all, short of the 0.6 s at which fade in and rest end.
    Frames(24);  // 0.58 s: still held
    EXPECT_NEAR(Red(), 4.0f, 1e-3f);
    // 38 frames in all: the 0.3 s fade out began just after 0.6 s and is about half done, so red
    // lies between both ends.
    Frames(9);  // 0.76 s: on the way back
    EXPECT_GT(Red(), 0.5f);
    EXPECT_LT(Red(), 4.0f);
    // 46 frames make 0.92 s, past the total of 0.1 + 0.5 + 0.3, so the tint must be exact again
    // and not merely near.
    Frames(8);  // past 0.9 s
    EXPECT_FLOAT_EQ(Red(), 0.5f);
    EXPECT_FALSE(flash->enabled());
    EXPECT_FALSE(renderer->sharedMaterial().GetColor(platform::Shader::PropertyToID("_Tint2")).r !=
                 0.5f);  // only the object's own copy was tinted
}

TEST_F(MaterialFlashTest, ARecycledFlashRestoresTheTintAndWaitsToBeEnabledAgain) {
    flash->DoFlash();
    // At 0.06 s the blend is 0.6 and red about 2.6, so Recycle has a visible tint to undo.
    Frames(3);
    flash->Recycle(false);
    EXPECT_FLOAT_EQ(Red(), 0.5f);
    EXPECT_FALSE(flash->IsFlashAllowed());
    // Refused while flashing is not allowed, so the component stays disabled.
    flash->DoFlash();
    EXPECT_FALSE(flash->enabled());
}

}  // namespace
