// The entity damage packet's parameter: a damage survives the trip to the
// peers field for field, and a malformed packet is refused before it can
// reach a target's health.
#include "realtime/EntityDamagePacketParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/codec/Base64.h"

using namespace game;
using platform::Vector3;

namespace {

Damage Sample() {
    Damage damage(41, 12, DamageDoerTypes::LocalDamageDoer,
                  DamageGroups::Zombie | DamageGroups::Animal, Vector3(1, 2, 3),
                  DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Slash,
                  DeathType::Ragdoll | DeathType::Explode, AmputableOptionTypes::Explode, nullptr,
                  Vector3(4, 5, 6), Vector3(0, 0, -1), 7.5f, 9.25f, AttackDirections::Right,
                  HitForceTypes::KnockBack | HitForceTypes::Light, FXHitIntensities::Heavy,
                  DamageTypes::Melee, DeathHitPresetTypes::RightToLeft, true, 2.5f, 0.75f);
    damage.SetHealthRemoved(true);
    return damage;
}

TEST(EntityDamagePacketParameterTest, ADamageRoundTripsWithEveryFieldThePeersUse) {
    EntityDamagePacketParameter sent;
    sent.SetData(Sample());
    // The ordered type keeps keys as they were inserted. A plain json object sorts them by name,
    // and the order checked below would be lost.
    const nlohmann::ordered_json json = sent.ToJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"tid", "sid", "d", "b64", "h", "chdd", "si"}));
    EXPECT_EQ(json["h"], 0) << "the server fills it in";
    EXPECT_EQ(json["tid"], -1);
    EXPECT_EQ(json["sid"], 12);
    // Base64 turns 3 bytes into 4 characters and pads the last group, so 92 characters are 23
    // groups, or 67 to 69 bytes. The doer type at offset 67 needs a 68th byte.
    EXPECT_EQ(json["b64"].get<std::string>().size(), 92u);
    EXPECT_EQ(json["si"], true);
    EXPECT_EQ(json["chdd"], true);

    EntityDamagePacketParameter received;
    std::string error;
    ASSERT_TRUE(received.FromJson(json, error)) << error;
    const Damage& d = received.GetDamage();
    EXPECT_EQ(d.DamageDoerId(), 12);
    EXPECT_EQ(d.DamageDoerType(), DamageDoerTypes::LocalDamageDoer);
    EXPECT_EQ(d.DamageGroups(), DamageGroups::Zombie | DamageGroups::Animal);
    EXPECT_EQ(d.WeaponDamageOrigin(), Vector3(1, 2, 3));
    EXPECT_EQ(d.WeaponType(), DamageSourceTypes::MeleeWeapon);
    EXPECT_EQ(d.FXMaterial(), FXMaterials::Metal);
    EXPECT_EQ(d.FXHitType(), FXHitTypes::Slash);
    EXPECT_EQ(d.WeaponDeathType(), DeathType::Ragdoll | DeathType::Explode);
    EXPECT_EQ(d.WeaponAmputableOptionTypes(), AmputableOptionTypes::Explode);
    EXPECT_EQ(d.HitPoint(), Vector3(4, 5, 6));
    EXPECT_EQ(d.Direction(), Vector3(0, 0, -1));
    EXPECT_FLOAT_EQ(d.DamageReducedByArmor(), 7.5f);
    EXPECT_FLOAT_EQ(d.RawDamageQuantity(), 9.25f);
    EXPECT_EQ(d.AttackDirection(), AttackDirections::Right);
    EXPECT_EQ(d.HitForce(), HitForceTypes::KnockBack | HitForceTypes::Light);
    EXPECT_EQ(d.FXHitIntensity(), FXHitIntensities::Heavy);
    EXPECT_EQ(d.DamageType(), DamageTypes::Melee);
    EXPECT_EQ(d.DeathDeathHitPresetType(), DeathHitPresetTypes::RightToLeft);
    EXPECT_TRUE(d.IsCritic());
    EXPECT_FLOAT_EQ(d.StoppingPowerQuantity(), 2.5f);
    EXPECT_FLOAT_EQ(d.RandomValue(), 0.75f);
    EXPECT_TRUE(d.HealthRemoved());
    // The attack id does not come from the sender: a received damage gets this fixed one. The next
    // check pins the constant to the largest 32-bit int, so it cannot change unnoticed.
    EXPECT_EQ(d.AttackId(), EntityDamagePacketParameter::RECEIVED_ATTACK_ID);
    EXPECT_EQ(d.AttackId(), 2147483647);
    EXPECT_EQ(received.TargetId(), -1);
}

// The receiver takes the doer id and the flag from the bytes under b64, and works out the doer
// check from the weapon type. The keys beside it may disagree with the record, here 13 against 12,
// or be absent, and the result is the same.
TEST(EntityDamagePacketParameterTest, TheServersKeysAreNotReadTheRecordIs) {
    EntityDamagePacketParameter sent;
    sent.SetData(Sample());
    nlohmann::json json = sent.ToJson();
    json["sid"] = 13;
    json["si"] = false;
    json["chdd"] = false;
    EntityDamagePacketParameter received;
    std::string error;
    ASSERT_TRUE(received.FromJson(json, error)) << error;
    EXPECT_EQ(received.GetDamage().DamageDoerId(), 12);
    EXPECT_TRUE(received.GetDamage().HealthRemoved());
    EXPECT_TRUE(received.CheckDamageDoer()) << "a melee hit: from its weapon type";
    json.erase("sid");
    json.erase("si");
    json.erase("chdd");
    EXPECT_TRUE(received.FromJson(json, error)) << error;
}

// The cases differ in the weapon type alone, so the flag can follow from nothing else in the
// damage.
TEST(EntityDamagePacketParameterTest, OnlyWeaponHitsAskTheReceiverToCheckTheDoer) {
    const std::pair<DamageSourceTypes, bool> cases[] = {
        {DamageSourceTypes::MeleeWeapon, true}, {DamageSourceTypes::RangeWeapon, true},
        {DamageSourceTypes::NoWeapon, true},    {DamageSourceTypes::ThrowableWeapon, false},
        {DamageSourceTypes::Trap, false},       {DamageSourceTypes::Scenario, false},
    };
    for (const auto& [type, checks] : cases) {
        Damage damage = Sample();
        damage.SetWeaponType(type);
        EntityDamagePacketParameter parameter;
        parameter.SetData(damage);
        EXPECT_EQ(parameter.ToJson()["chdd"], checks) << static_cast<int>(type);
    }
}

// The record's bytes with one changed, as Base64.
std::string PatchedRecord(size_t offset, std::vector<uint8_t> patch) {
    // Starts from a record that is accepted, so a refusal can come from the patched bytes alone.
    // The patch has to fit: offset plus its length stays within RECORD_SIZE, as in 63 + 4 = 67.
    EntityDamagePacketParameter parameter;
    parameter.SetData(Sample());
    std::vector<uint8_t> bytes;
    // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(platform::Base64::Decode(parameter.ToJson()["b64"].get<std::string>(), bytes));
    EXPECT_EQ(bytes.size(), EntityDamagePacketParameter::RECORD_SIZE);
    for (size_t i = 0; i < patch.size(); ++i)
        bytes[offset + i] = patch[i];
    return platform::Base64::Encode(bytes);
}

TEST(EntityDamagePacketParameterTest, AMalformedPacketIsRefusedAndLeavesTheParameterAsItWas) {
    // Read as a little-endian float this is 0x7FC00000: exponent bits all set and a non-zero
    // fraction, which is a NaN.
    const uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
    const std::vector<uint8_t> nanBytes(nan, nan + 4);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    // Each row spoils one thing. 1LL << 40 overflows a 32-bit id; 1e300 is finite as a double but
    // beyond a float's range of about 3.4e38; "abcd" gives good Base64 for 4 bytes, too few for a
    // record. The byte patches put a value the field does not allow at that field's offset.
    const Case cases[] = {
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }},
        {"no target id", [](nlohmann::json& j) { j.erase("tid"); }},
        {"text target id", [](nlohmann::json& j) { j["tid"] = "7"; }},
        {"target id beyond int32", [](nlohmann::json& j) { j["tid"] = 1LL << 40; }},
        {"quantity as text", [](nlohmann::json& j) { j["d"] = "5"; }},
        {"quantity beyond float", [](nlohmann::json& j) { j["d"] = 1e300; }},
        {"not Base64", [](nlohmann::json& j) { j["b64"] = "@@@@"; }},
        {"short record", [](nlohmann::json& j) { j["b64"] = platform::Base64::Encode("abcd"); }},
        {"attack direction 9", [](nlohmann::json& j) { j["b64"] = PatchedRecord(28, {9}); }},
        {"unknown hit force flag", [](nlohmann::json& j) { j["b64"] = PatchedRecord(29, {16}); }},
        {"doer type 3", [](nlohmann::json& j) { j["b64"] = PatchedRecord(67, {3}); }},
        {"NaN hit point", [&](nlohmann::json& j) { j["b64"] = PatchedRecord(4, nanBytes); }},
        {"NaN raw quantity", [&](nlohmann::json& j) { j["b64"] = PatchedRecord(63, nanBytes); }},
        {"no record", [](nlohmann::json& j) { j.erase("b64"); }},
    };
    EntityDamagePacketParameter good;
    good.SetData(Sample());
    for (const Case& c : cases) {
        // Written afresh for each row, so one row's damage does not carry into the next.
        nlohmann::json json = good.ToJson();
        c.spoil(json);
        EntityDamagePacketParameter parameter;
        // Filled beforehand, so the checks at the end can tell a parameter left alone from one
        // that a refused packet emptied.
        parameter.SetData(Sample());
        std::string error;
        EXPECT_FALSE(parameter.FromJson(json, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(parameter.GetDamage().DamageDoerId(), 12) << c.what;
        EXPECT_FLOAT_EQ(parameter.GetDamage().DamageReducedByArmor(), 7.5f) << c.what;
    }
}

}  // namespace
