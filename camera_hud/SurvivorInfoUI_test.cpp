/*
 * Checks that the survivor panel turns health, experience and stamina into slider positions, texts
 * and fading bars. Bind starts the level, gives the player a small experience table, builds the
 * panel's widgets by hand and attaches the panel to the survivor. The tests then change values on
 * the survivor or player and run frames so that the panel picks them up. Expected bar positions
 * and widths are fractions of a slider multiplied by its 200 pixels.
 */
#include "camera_hud/SurvivorInfoUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/progress/ExperienceGainUI.h"
#include "actors/progress/TableExperienceModule.h"
#include "combat/DamageTarget.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorPlayFixture.h"

namespace game {
namespace {

using platform::GameObject;

// The main survivor spawned in a level, and a panel bound to it whose bars
// are 200 pixels wide.
class SurvivorInfoUITest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // Level 2 takes 100 points and level 3 another 150, so 80 points read 80/100 = 0.8 of the
        // experience slider.
        m_table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 100.0f}, {3, 250.0f}};
    }

    // With both anchors and the pivot at the parent's lower left corner, sizeDelta is the widget's
    // real size and anchoredPosition.x its distance from the parent's left edge, so the tests can
    // compare both with pixels.
    template <class T>
    T* Element(GameObject* parent, const char* name, float width = 200.0f) {
        GameObject* go = GameObject::Create(name);
        if (parent != nullptr)
            go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<platform::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({width, 20.0f});
        return go->AddComponent<T>();
    }

    // A failed ASSERT leaves only the function it stands in, so this helper can return with the
    // panel half built; each test therefore checks HasFatalFailure right after calling it.
    void Bind() {
        Play();
        if (HasFatalFailure())
            return;
        player->SetTableExperience(&m_table);
        auto* stamina = survivor->gameObject()->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> states;
        // The need runs from 0 to 50, so the value 20 set in the stamina test reads 20/50 = 0.4.
        states.push_back(std::make_unique<VitalState>(VitalStateTypes::Stamina, 0.0f, 50.0f));
        stamina->SetVitalStates(std::move(states));

        GameObject* root = GameObject::Create("Panel");
        root->AddComponent<platform::RectTransform>();
        panel = root->AddComponent<SurvivorInfoUI>();
        SurvivorInfoUI::Parts parts;
        parts.survivorName = Element<VantorText>(root, "Name");
        parts.lifeText = Element<VantorText>(root, "Life");
        parts.levelText = Element<VantorText>(root, "Level");
        parts.lifeSlider = Element<platform::Slider>(root, "LifeSlider");
        // The delta image is a child of its slider, so its x position counts from the slider's
        // left edge and not from the panel's.
        parts.deltaLife = Element<platform::Image>(parts.lifeSlider->gameObject(), "DeltaLife");
        parts.expSlider = Element<platform::Slider>(root, "ExpSlider");
        parts.deltaExp = Element<platform::Image>(parts.expSlider->gameObject(), "DeltaExp");
        parts.levelUpExpBar = Element<platform::Image>(root, "LevelUp");
        parts.experienceGainUI = Element<ExperienceGainUI>(root, "Gain");
        gainText = Element<VantorText>(parts.experienceGainUI->gameObject(), "Exp");
        parts.experienceGainUI->SetParts(
            gainText,
            parts.experienceGainUI->gameObject()->AddComponent<platform::PlayableDirector>());
        parts.stamina = Element<platform::Slider>(root, "Stamina");
        panel->SetParts(parts);
        this->parts = parts;
        panel->SetVisualizeStamina(true);
        panel->Initialize(survivor);
        target = survivor->GetComponent<DamageTarget>();
        ASSERT_NE(target, nullptr);
    }

    // Time advances by a fixed step, so durations are counted in frames: the tests take 25 frames
    // as half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::RunFrame(testing::kFrame);
    }
    platform::RectTransform* DeltaRect(platform::Image* bar) const { return bar->rectTransform(); }

    TableExperienceModule m_table;
    SurvivorInfoUI* panel = nullptr;
    SurvivorInfoUI::Parts parts;
    DamageTarget* target = nullptr;
    VantorText* gainText = nullptr;
};

TEST_F(SurvivorInfoUITest, BindingShowsNameLevelAndLifeWithoutDeltaBars) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(parts.survivorName->text(), "Ana");
    EXPECT_EQ(parts.levelText->text(), std::to_string(player->Level()));
    EXPECT_FLOAT_EQ(parts.lifeSlider->value(), target->GetHealth() / target->GetMaxHealth());
    EXPECT_FALSE(parts.deltaLife->gameObject()->activeSelf()) << "the first value has no bar";
    EXPECT_FALSE(parts.deltaExp->gameObject()->activeSelf());
    EXPECT_TRUE(parts.stamina->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(parts.stamina->value(), 1.0f) << "a need starts full";
}

TEST_F(SurvivorInfoUITest, ALossShowsARedBarOverTheLostPartThatFadesInOneSecond) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    // A maximum of 100 makes one health point 2 pixels wide: the drop from 100 to 90 covers pixels
    // 180 to 200, and the later gain from 90 to 95 covers 180 to 190.
    ASSERT_FLOAT_EQ(target->GetMaxHealth(), 100.0f);
    EXPECT_FALSE(parts.deltaLife->gameObject()->activeSelf()) << "the value at binding";
    target->OverrideHealth(90.0f, true);
    Frames(1);
    platform::Image* bar = parts.deltaLife;
    ASSERT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(panel->LifeDeltaRunning());
    EXPECT_FLOAT_EQ(bar->color().r, 1.0f);
    EXPECT_FLOAT_EQ(bar->color().b, 0.0f);
    EXPECT_NEAR(DeltaRect(bar)->sizeDelta().x, 20.0f, 0.01f) << "10% of 200";
    EXPECT_NEAR(DeltaRect(bar)->anchoredPosition().x, 180.0f, 0.01f) << "starting at 90%";
    EXPECT_FLOAT_EQ(parts.lifeSlider->value(), 0.9f);
    EXPECT_EQ(parts.lifeText->text(), "90");

    Frames(25);  // half a second
    EXPECT_NEAR(bar->color().a, 0.5f, 0.05f);
    Frames(30);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "gone after one second";
    EXPECT_FALSE(panel->LifeDeltaRunning());

    target->OverrideHealth(95.0f, true);
    Frames(1);
    EXPECT_TRUE(bar->color() == panel->DeltaLifeHealthColor()) << "a gain is white";
    EXPECT_NEAR(DeltaRect(bar)->anchoredPosition().x, 180.0f, 0.01f) << "from the old health";
    EXPECT_NEAR(DeltaRect(bar)->sizeDelta().x, 10.0f, 0.01f);
}

TEST_F(SurvivorInfoUITest, AlmostNoHealthReadsOneAndAnInactivePanelStartsNoBar) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    target->OverrideHealth(50.0f, true);
    Frames(1);
    // The drop to 50 started a bar while the panel was active, so the checks below need that bar
    // gone as well as no new one started.
    panel->gameObject()->SetActive(false);
    target->OverrideHealth(0.4f, true);
    // An inactive object gets no frame updates, so the update is called by hand. Health 0.4 of 100
    // puts the slider at 0.004, and the text reads 1 where rounding would give 0.
    panel->Update();
    EXPECT_EQ(parts.lifeText->text(), "1") << "the slider is above 0";
    EXPECT_FALSE(panel->LifeDeltaRunning());
    EXPECT_FALSE(parts.deltaLife->gameObject()->activeSelf());
}

TEST_F(SurvivorInfoUITest, ExperienceShowsABlueBarAndALevelUpFlashes) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FLOAT_EQ(parts.expSlider->value(), 0.0f) << "the value at binding has no bar";
    EXPECT_FALSE(parts.deltaExp->gameObject()->activeSelf());
    player->AddExperience(80.0f, "Test");
    Frames(1);
    EXPECT_FLOAT_EQ(parts.expSlider->value(), 0.8f);
    EXPECT_TRUE(parts.deltaExp->gameObject()->activeSelf());
    EXPECT_NEAR(DeltaRect(parts.deltaExp)->sizeDelta().x, 160.0f, 0.01f);
    EXPECT_EQ(gainText->text(), "+80 XP");

    player->AddExperience(35.0f, "Test");  // 115: level 2, 15 of 150
    // No frame has run since the gain, so the flash and the gain text have to answer within the
    // AddExperience call itself.
    EXPECT_TRUE(panel->LevelUpFlashRunning());
    EXPECT_EQ(gainText->text(), "+15 XP") << "what is left after reaching level 2";
    Frames(1);
    platform::Image* bar = parts.deltaExp;
    ASSERT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(bar->color() == panel->DeltaExpColor());
    // Progress went from 0.8 to 0.1 as the level changed. The bar does not treat that as a loss
    // but covers 0 to 0.1, which is 20 pixels.
    EXPECT_NEAR(DeltaRect(bar)->anchoredPosition().x, 0.0f, 0.01f) << "a new level starts at 0";
    EXPECT_NEAR(DeltaRect(bar)->sizeDelta().x, 200.0f * 0.1f, 0.01f);
    EXPECT_EQ(parts.levelText->text(), "2");
    EXPECT_TRUE(parts.levelUpExpBar->gameObject()->activeSelf());
    EXPECT_NEAR(parts.levelUpExpBar->color().a, 1.0f - testing::kFrame, 0.01f);

    player->AddExperience(15.0f, "Test");  // 130: 0.1 -> 0.2
    Frames(1);
    EXPECT_NEAR(DeltaRect(bar)->anchoredPosition().x, 20.0f, 0.01f) << "from the old progress";
    EXPECT_NEAR(DeltaRect(bar)->sizeDelta().x, 20.0f, 0.01f);

    // This makes 62 frames since the level-up, about 1.24 seconds: the fade is over but the image
    // is still active. The next 50 frames lead to about 2.24 seconds, past the end of the flash.
    Frames(60);
    EXPECT_NEAR(parts.levelUpExpBar->color().a, 0.0f, 0.001f) << "faded after 1 s";
    EXPECT_TRUE(panel->LevelUpFlashRunning()) << "held until 2 s";
    Frames(50);
    EXPECT_FALSE(panel->LevelUpFlashRunning());
    EXPECT_FALSE(parts.levelUpExpBar->gameObject()->activeSelf());
}

TEST_F(SurvivorInfoUITest, StaminaFollowsTheNeed) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    VitalState* stamina =
        survivor->GetComponent<VitalStatesController>()->GetVitalState(VitalStateTypes::Stamina);
    stamina->SetValue(20.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(parts.stamina->value(), 0.4f);
}

TEST_F(SurvivorInfoUITest, NothingIsWrittenOverUnchangedFrames) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    target->OverrideHealth(60.0f, true);
    player->AddExperience(30.0f, "Test");
    Frames(120);  // every bar and flash has ended
    // The counter is cleared only after the changes have played out, so the zero below covers the
    // idle panel alone. An update that rewrote an unchanged text or slider would raise it.
    platform::testkit::ResetUiWriteCount();
    Frames(100);
    EXPECT_EQ(platform::testkit::UiWriteCount(), 0);
}

TEST_F(SurvivorInfoUITest, UnregisteringStopsFollowingAndDestroyingLeavesTheRecord) {
    Bind();
    ASSERT_FALSE(HasFatalFailure());
    panel->UnregisterSurvivor(nullptr);
    EXPECT_TRUE(panel->Initialized()) << "another survivor changes nothing";
    panel->UnregisterSurvivor(survivor);
    EXPECT_FALSE(panel->Initialized());
    const std::string before = parts.lifeText->text();
    target->OverrideHealth(10.0f, true);
    Frames(1);
    EXPECT_EQ(parts.lifeText->text(), before);

    platform::Object::Destroy(panel->gameObject());
    Frames(1);
    // 200 points pass the level 2 threshold of 100, so this gain also brings a level-up. Nothing
    // is compared afterwards: the test passes if the call returns normally.
    player->AddExperience(200.0f, "Test");  // would reach a destroyed listener
    SUCCEED();
}

}  // namespace
}  // namespace game
