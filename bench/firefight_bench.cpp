// One frame of a firefight: a survivor holds the trigger of a bursting rifle
// (three-shot bursts through its shoot module, spread growing with every
// burst and decaying between them) and sweeps its aim across the zombies;
// the projectile manager flies the live bullets, topped up each frame with
// the shots of the rest of the fight, against the zombies' capsules: 50
// bullets and 20 zombies, and a crowded fight of 500 bullets and 100 zombies
// (the pool's full initial size). Each zombie has its server entity,
// health, collider and zombie damage target; its health is deep enough that
// none dies while measured. Among the scene's managers is the camera shake
// each shot kicks, as in the gameplay scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "camera_hud/CameraShakeController.h"
#include "camera_hud/ImpulseListenerAtTarget.h"
#include "combat/BaseProjectile.h"
#include "combat/BulletProjectile.h"
#include "combat/DamageManager.h"
#include "combat/HealthComponent.h"
#include "combat/IDamageDoer.h"
#include "combat/IRangeWeaponListener.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "combat/ShootModule.h"
#include "combat/WeaponTestSupport.h"
#include "combat/ZombieDamageTarget.h"
#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "player/SpreadController.h"
#include "player/ToggleAimIK.h"
#include "realtime/ServerEntity.h"

namespace {

using namespace game;
using platform::GameObject;
using platform::Vector3;

// One physics step per frame: the bullets fly in the fixed step.
constexpr float kFrame = 0.02f;
// Enough for the crowded fight's bullets and the rifle's own bursts.
constexpr int kBulletPool = 600;
constexpr int kTargetLayer = 8;
constexpr int kShooterLayer = 10;
constexpr float kZombieHealth = 1.0e6f;

// The rifle's stats: the plain rifle's, with three-shot bursts 0.04 s apart
// and 0.2 s between bursts, and a spread that grows with shots and distance.
game::testing::RangedWeaponStats RifleStats() {
    return game::testing::RangedWeaponStats()
        .Set("SpreadDefaultAngle", 2)
        .Set("NumberOfShotsPerMaxSpread", 6)
        .Set("ShootRatio", 0.2f)
        .Set("ExtraSpreadMultiplierByDistance", 0.2f)
        .Set("MaxAdditionalSpread", 8)
        .Set("ShotCount", 3)
        .Set("TimeBetweenShotsInABurst", 0.04f);
}

// The bench's content, written into a folder of its own: the stat types, a
// spread asset, the rifle's item and template (infinite ammunition: no ammo
// module) and a bullet of 50 m/s with a pool for the whole fight.
class BenchContent {
public:
    BenchContent() : m_templatesFolder(platform::ObjectTemplate::TemplatesFolder()) {
        m_root = std::filesystem::temp_directory_path() /
                 ("firefight_bench_" + std::to_string(::getpid()));
        Write("definitions/stats/rifle.json", game::testing::StatTypesFile(RifleStats().Names()));
        Write("definitions/spread/Rifle.json", R"({ "type": "SpreadSO",
            "m_spreadCurve": [[0, 0], [1, 1]], "m_delayToDecreaseSpread": 0.3,
            "m_ratioPerSecondToDecreaseSpread": 1.5, "m_multipleProjectilesPerShot": false,
            "m_angleSegments": 5, "m_howCloseToMidSegment": 0.5 })");
        Write("definitions/items/Rifle.json",
              game::testing::RangedWeaponItem("RangedRifleMP5", "Assault", RifleStats()));
        Write("templates/Bullet.json", R"({ "name": "Bullet", "components": [
            { "type": "BulletProjectile", "m_poolQuantity": )" +
                                           std::to_string(kBulletPool) + R"(,
              "m_speedMetersPerSecond": 50 } ] })");
        Write("templates/Rifle.json", R"({ "name": "Rifle", "components": [
            { "type": "ActorStatModule" },
            { "type": "SpreadController", "m_spreadSO": "spread/Rifle" },
            { "type": "ShootBurstModule" },
            { "type": "RangedWeapon", "m_inventoryItemSO": "items/Rifle",
              "m_projectile": "Bullet", "m_maxBulletDistance": 30 } ] })");
        platform::AssetDatabase::SetDefinitionsFolder(m_root / "definitions");
        platform::ObjectTemplate::SetTemplatesFolder(m_root / "templates");
    }
    ~BenchContent() {
        platform::ObjectTemplate::ClearCache();
        platform::ObjectTemplate::SetTemplatesFolder(m_templatesFolder);
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

private:
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path m_templatesFolder;
    std::filesystem::path m_root;
};

// The survivor's side of the weapon: its damage doer, with the aiming IK the
// spread controller pushes.
class Shooter : public platform::Component, public IDamageDoer {
public:
    bool IsAlive() const override { return true; }
    int32_t GetEntityId() const override { return 7; }
    DamageDoerTypes GetDamageDoerType() const override { return DamageDoerTypes::LocalDamageDoer; }
    float ModifyWeaponDamage(float w) const override { return w; }
    GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    Vector3 GetDamageOrigin() const override { return transform()->position(); }
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::Zombie; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Player; }
    float SneakAttackModifier() const override { return 1.0f; }
};

// Always ready: the aiming step's answers while the stick stays on target.
class ReadyUser : public IWeaponUser {
public:
    bool IsReadyToShoot() override { return true; }
    void PrepareShoot(PartialDamage&) override {}
    std::string GetWeaponUserName() const override { return "aiming"; }
    bool HasAmmoForReload() override { return true; }
};

// Counts the rifle's shots, as the sequence's listener hears them.
class ShotCounter : public platform::Component, public IRangeWeaponListener {
public:
    int shots = 0;
    void Shoot(const PartialDamage&) override { ++shots; }
    void ReloadingStateChanged(bool) override {}
    void AmmoChanged(AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override {}
    GameObject* GetGameObject() const override { return gameObject(); }
};

// A zombie as the game spawns it, in an arc 8 to 20 m ahead of the survivor.
ZombieDamageTarget* MakeZombie(int index, int count) {
    const float angle = (static_cast<float>(index) / static_cast<float>(count - 1) - 0.5f) * 1.6f;
    const float distance = 8.0f + static_cast<float>(index % 5) * 3.0f;
    GameObject* go = GameObject::Create("Zombie" + std::to_string(index));
    go->SetLayer(kTargetLayer);
    go->transform()->SetPosition(
        Vector3(std::sin(angle) * distance, 0.0f, std::cos(angle) * distance));
    auto* entity = go->AddComponent<ServerEntity>();
    entity->SetIsManagedLocally(true);
    entity->SetServerId(100 + index);
    go->AddComponent<HealthComponent>();
    auto* capsule = go->AddComponent<platform::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    auto* target = go->AddComponent<ZombieDamageTarget>();
    target->SetCollider(capsule);
    target->SetDamageGroup(DamageGroups::Zombie);
    target->SetTargetRadius(0.4f);
    target->SetForceNoLoot(true);
    target->Initialize(kZombieHealth);
    return target;
}

// Arguments: live bullets, zombies.
void BM_FirefightFrame(benchmark::State& state) {
    const int liveProjectiles = static_cast<int>(state.range(0));
    const int zombieCount = static_cast<int>(state.range(1));
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    // The same stream every run (the bullets' lives draw on it), so that
    // every run's fight, and its digest, is the same.
    platform::Random::InitState(1);
    {
        BenchContent content;
        GameObject* managers = GameObject::Create("SceneManagers");
        // The level's camera shake, as the gameplay scene has one: without
        // it every shot would search the scenes for it again.
        auto* shake = managers->AddComponent<CameraShakeController>();
        auto* damage = managers->AddComponent<DamageManager>();
        damage->SetHitDamageTargetsLayerMask(1 << kTargetLayer);
        auto* projectiles = GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();

        GameObject* survivor = GameObject::Create("Survivor");
        survivor->SetLayer(kShooterLayer);
        survivor->transform()->SetPosition(Vector3(0.0f, 1.2f, 0.0f));
        auto* aimIk = survivor->AddComponent<platform::AimIK>();
        survivor->AddComponent<ToggleAimIK>()->Initialize(aimIk);
        auto* shooter = survivor->AddComponent<Shooter>();
        // The follow camera's listener feels the shake at the survivor.
        shake->SetTarget(survivor->transform());
        shake->CameraChanged(GameObject::Create("Camera")->AddComponent<ImpulseListenerAtTarget>(),
                             nullptr);

        GameObject* rifleObject = platform::Instantiate("Rifle");
        auto* rifle = rifleObject != nullptr ? rifleObject->GetComponent<RangedWeapon>() : nullptr;
        if (rifle == nullptr || rifle->Projectile() == nullptr) {
            platform::Debug::SetMuted(false);
            state.SkipWithError("the bench's rifle or its bullet does not load");
            platform::Engine::Reset();
            return;
        }
        rifleObject->transform()->SetParent(survivor->transform(), false);
        rifle->SetOwner(shooter);
        auto* counter = rifleObject->AddComponent<ShotCounter>();
        rifle->RegisterListener(counter);
        ReadyUser user;
        rifle->SetWeaponUser(&user);
        rifle->ToggleWeaponTrigger(true);

        std::vector<ZombieDamageTarget*> zombies;
        for (int i = 0; i < zombieCount; ++i)
            zombies.push_back(MakeZombie(i, zombieCount));

        const BaseProjectile* prefab = rifle->Projectile();
        const Vector3 muzzle(0.0f, 1.2f, 0.3f);
        PartialDamage stray;
        stray.RawDamageQuantity = 10.0f;
        int frame = 0;
        int topUps = 0;
        // The aim sweeps from zombie to zombie, a third of a second on each,
        // and names it as the shot's priority target as the aiming step
        // does; the fight's other shots fan out across the arc.
        auto step = [&] {
            ZombieDamageTarget* aimed = zombies[static_cast<size_t>((frame / 16) % zombieCount)];
            const Vector3 toTarget = aimed->GetDamageCenter() - muzzle;
            rifle->SetNextShootDirection(toTarget.normalized());
            rifle->GetShootModule()->SetPriorityTarget(aimed);
            for (int live = projectiles->ActiveCount(); live < liveProjectiles; ++live) {
                const float fan = std::sin(static_cast<float>(frame * 7 + live) * 0.37f) * 0.8f;
                BaseProjectile* bullet = projectiles->UseProjectile(prefab);
                if (bullet == nullptr)
                    break;
                const Vector3 direction(std::sin(fan), 0.0f, std::cos(fan));
                bullet->Shoot(rifle, muzzle, direction, direction, stray);
                ++topUps;
            }
            platform::Engine::RunFrame(kFrame);
            ++frame;
        };

        // Two seconds outside the measurement: a bench whose rifle does not
        // fire, whose bullets do not fly or whose zombies are never hit
        // measures nothing.
        auto totalHealth = [&] {
            double sum = 0.0;
            for (const ZombieDamageTarget* zombie : zombies)
                sum += zombie->GetHealth();
            return sum;
        };
        const double before = totalHealth();
        for (int i = 0; i < 100; ++i)
            step();
        const float spreadAfterWarmUp = rifle->Spread()->CurrentSpread();
        // What the warm-up left: the zombies' health and every live bullet's
        // pose, folded bit for bit. A change that leaves the fight as it was
        // leaves this figure as it was.
        std::uint64_t digest = 1469598103934665603ull;
        const auto fold = [&digest](float value) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            digest = (digest ^ bits) * 1099511628211ull;
        };
        for (const ZombieDamageTarget* zombie : zombies)
            fold(zombie->GetHealth());
        for (const platform::Ref<BaseProjectile>& ref : projectiles->ProjectileInstances()) {
            const BaseProjectile* bullet = ref.Get();
            if (bullet == nullptr || !bullet->Active())
                continue;
            const Vector3 p = bullet->transform()->position();
            const platform::Quaternion q = bullet->transform()->rotation();
            for (const float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                fold(value);
        }
        if (totalHealth() >= before || counter->shots == 0 ||
            projectiles->ActiveCount() < liveProjectiles / 2 || !rifle->Spread()->Initialized()) {
            state.SkipWithError("the rifle does not fire, spread or hit the zombies");
        } else {
            const double healthBefore = totalHealth();
            const int shotsBefore = counter->shots;
            topUps = 0;
            for (auto _ : state)
                step();
            const double iterations = static_cast<double>(state.iterations());
            // Damage landed per frame, in bullets of 10.
            state.counters["hits_per_frame"] = (healthBefore - totalHealth()) / 10.0 / iterations;
            state.counters["rifle_shots_per_frame"] = (counter->shots - shotsBefore) / iterations;
            state.counters["stray_per_frame"] = topUps / iterations;
            state.counters["spread_deg"] = spreadAfterWarmUp;
            // As a label: a counter prints rounded.
            char label[32];
            std::snprintf(label, sizeof label, "digest=%016llx",
                          static_cast<unsigned long long>(digest));
            state.SetLabel(label);
        }
        platform::Engine::Reset();
    }
    platform::Debug::SetMuted(false);
}
BENCHMARK(BM_FirefightFrame)->Args({50, 20})->Args({500, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
