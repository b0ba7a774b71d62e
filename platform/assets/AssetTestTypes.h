// Definition asset types and the fixture shared by the asset tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/codec/JsonReader.h"
#include "platform/testing/EngineFixture.h"

namespace platform::assets_test {

inline int g_onLoadedCalls = 0;

class TestItemSO : public ScriptableObject {
public:
    int32_t damage = 0;
    std::string label;
    int32_t damageSeenByOnLoaded = -1;

    void Deserialize(JsonReader& reader) override {
        reader.Required("damage", damage);
        reader.Optional("label", label);
    }
    void OnLoaded() override {
        ++g_onLoadedCalls;
        damageSeenByOnLoaded = damage;
    }
};

class TestWeaponSO : public TestItemSO {
public:
    float range = 0.0f;
    void Deserialize(JsonReader& reader) override {
        TestItemSO::Deserialize(reader);
        reader.Optional("range", range);
    }
};

// Refers to another definition while it is read, as recipes and loot tables do.
class TestLinkSO : public ScriptableObject {
public:
    const ScriptableObject* target = nullptr;
    void Deserialize(JsonReader& reader) override {
        std::string key;
        if (!reader.Required("target", key))
            return;
        target = AssetDatabase::LoadAny(key);
        if (target == nullptr)
            reader.Error("target", "'" + key + "' couldn't be loaded");
    }
};

class AssetTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_onLoadedCalls = 0;
        AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        Addressables::Reset();
    }
    void TearDown() override {
        Addressables::Reset();
        AssetDatabase::Reset();
        EngineTest::TearDown();
    }
    // Writes a file below the definitions folder ("items/Axe.json").
    void Define(std::string_view relative, std::string_view text) {
        WriteFile("definitions/" + std::string(relative), text);
    }
};

}  // namespace platform::assets_test
