#include "ui/localization/CustomLocalization.h"

#include <gtest/gtest.h>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/Utf8.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

const std::string kArabic = utf8::Encode(U"\u0628\u064A\u062A");        // beh yeh teh
const std::string kArabicShaped = utf8::Encode(U"\uFE96\uFEF4\uFE91");  // in visual order

class CustomLocalizationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "TITLE,Hello\n");
        WriteFile("localization/LOC_ES", "TITLE,Hola\n");
        WriteFile("localization/LOC_AR", "TITLE," + kArabic + "\n");
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        EngineTest::TearDown();
    }

    static LocalizationManager* MakeManager() {
        return platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }
    template <class TextType = platform::Text>
    static CustomLocalization* MakeLabel(std::string_view key) {
        platform::GameObject* go = platform::GameObject::Create("Label");
        go->AddComponent<TextType>();
        auto* localization = go->AddComponent<CustomLocalization>();
        localization->SetKey(key);
        return localization;
    }

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(CustomLocalizationTest, FollowsTheLanguageOnlyWhileEnabled) {
    LocalizationManager* manager = MakeManager();
    CustomLocalization* label = MakeLabel("TITLE");
    platform::Text* text = label->CachedText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Hello");

    ASSERT_TRUE(manager->LoadLanguageV2("SPANISH"));
    EXPECT_EQ(text->text(), "Hola");

    label->SetEnabled(false);
    ASSERT_TRUE(manager->LoadLanguageV2("ENGLISH"));
    EXPECT_EQ(text->text(), "Hola");
    label->SetEnabled(true);  // catches up when enabled again
    EXPECT_EQ(text->text(), "Hello");

    label->SetForceUpper(true);
    label->SetKey("MISSING");
    EXPECT_EQ(text->text(), "<COLOR='MAGENTA'>MISSING</COLOR>");
}

TEST_F(CustomLocalizationTest, ArabicTextIsShapedAFrameLaterAndOnlyOnce) {
    LocalizationManager* manager = MakeManager();
    ASSERT_TRUE(manager->LoadLanguageV2("ARABIC"));
    platform::Text* plain = MakeLabel("TITLE")->CachedText();
    auto* vantor = static_cast<VantorText*>(MakeLabel<VantorText>("TITLE")->CachedText());
    EXPECT_EQ(plain->text(), kArabic);
    Frames(1);
    EXPECT_EQ(plain->text(), kArabicShaped);
    // A VantorText shapes on reading: its stored text stays unshaped, or the
    // reading would reverse it again.
    EXPECT_EQ(vantor->GetUnfixedText(), kArabic);
    EXPECT_EQ(vantor->text(), kArabicShaped);
}

TEST_F(CustomLocalizationTest, ASubscriptionGoesWithTheLabelAfterAnotherManagerTookOver) {
    LocalizationManager* first = MakeManager();
    CustomLocalization* label = MakeLabel("TITLE");
    MakeManager();  // registered in place of the first
    label->SetEnabled(false);
    platform::Object::Destroy(label->gameObject());
    Frames(1);
    // The first manager must not call the destroyed label; the sanitizers
    // report it when it does.
    EXPECT_TRUE(first->LoadLanguageV2("SPANISH"));
}

}  // namespace
}  // namespace game
