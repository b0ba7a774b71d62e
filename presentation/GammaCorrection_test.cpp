// The gamma calibration panel's slider mapping, its preview and the stored
// correction; and the resolution limit of very wide displays.
#include "presentation/GammaCorrection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/DeviceInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/MaterialFix.h"
#include "presentation/QualityController.h"

namespace game {
namespace {

class GammaCorrectionTest : public platform::testkit::EngineTest {
protected:
    // The panel with its picture, slider and text, started on the next frame.
    GammaCorrection* Panel(const std::string& ends = "") {
        WriteFile("templates/GammaPanel.json", R"({"name": "Gamma", "components": [
            {"type": "GammaCorrection", "m_image": "Image", "m_slider": "Slider",
             "m_gammaText": "Text")" + ends + R"(}],
          "children": [
            {"name": "Image", "components": [{"type": "Image"}]},
            {"name": "Slider", "components": [{"type": "Slider"}]},
            {"name": "Text", "components": [{"type": "Text"}]}]})");
        platform::GameObject* root = platform::Instantiate("GammaPanel");
        EXPECT_NE(root, nullptr);
        m_image = root->transform()->Find("Image")->gameObject()->GetComponent<platform::Image>();
        m_image->SetMaterial("GammaPreview");
        m_slider =
            root->transform()->Find("Slider")->gameObject()->GetComponent<platform::Slider>();
        m_text = root->transform()->Find("Text")->gameObject()->GetComponent<platform::Text>();
        return root->GetComponent<GammaCorrection>();
    }
    static float Preview(const GammaCorrection& panel) {
        return panel.PreviewMaterial()->GetFloat(GammaCorrection::GAMMA);
    }

    platform::Image* m_image = nullptr;
    platform::Slider* m_slider = nullptr;
    platform::Text* m_text = nullptr;
};

TEST_F(GammaCorrectionTest, TheSliderMapsItsHalvesOntoTheGammaRange) {
    GammaCorrection* panel = Panel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        float value;
        float gamma;
    };
    const Case cases[] = {{0.0f, 0.25f}, {0.25f, 0.625f}, {0.5f, 1.0f}, {0.75f, 3.0f},
                          {1.0f, 5.0f},  {-1.0f, 0.25f},  {2.0f, 5.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(panel->ValueToGamma(c.value), c.gamma) << c.value;
        if (c.value >= 0.0f && c.value <= 1.0f) {
            EXPECT_FLOAT_EQ(panel->GammaToValue(c.gamma), c.value) << c.gamma;
        }
    }
    EXPECT_FLOAT_EQ(panel->GammaToValue(0.1f), 0.0f) << "below the range: the left end";
    EXPECT_FLOAT_EQ(panel->GammaToValue(9.0f), 1.0f) << "above it: the right end";
    EXPECT_FLOAT_EQ(panel->GammaToValue(2.0f), 0.625f);
}

TEST_F(GammaCorrectionTest, ThePanelPreviewsTheStoredCorrectionAndAppliesTheSliders) {
    QualityController::SetGammaCorrection(0.5f);  // gamma 2
    GammaCorrection* panel = Panel();
    Frames(1);
    ASSERT_NE(panel->PreviewMaterial(), nullptr);
    EXPECT_EQ(m_image->material(), "GammaPreview (Instance)") << "the picture shows the copy";
    EXPECT_FLOAT_EQ(m_slider->value(), 0.625f);
    EXPECT_FLOAT_EQ(Preview(*panel), 2.0f);
    EXPECT_EQ(m_text->text(), "ᵞ = 1 / 2.0");

    m_slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(Preview(*panel), 3.0f);
    EXPECT_EQ(m_text->text(), "ᵞ = 1 / 3.0");
    EXPECT_FLOAT_EQ(QualityController::GammaCorrection(), 0.5f) << "only applying stores it";
    panel->ApplyButton();
    EXPECT_NEAR(QualityController::GammaCorrection(), 1.0f / 3.0f, 1e-4f);

    panel->ResetButton();
    EXPECT_FLOAT_EQ(m_slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(Preview(*panel), 1.0f);

    // Shown again, the panel follows the stored value.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_NEAR(m_slider->value(), panel->GammaToValue(3.0f), 1e-4f);
}

TEST_F(GammaCorrectionTest, ANarrowAuthoredRangeIsWidenedWhenThePanelStarts) {
    GammaCorrection* panel = Panel(R"(, "m_minGamma": 0.95, "m_maxGamma": 1.05)");
    Frames(1);
    EXPECT_FLOAT_EQ(panel->MinGamma(), 0.9f);
    EXPECT_FLOAT_EQ(panel->MaxGamma(), 1.1f);
    EXPECT_FLOAT_EQ(panel->ValueToGamma(0.0f), 0.9f);
    EXPECT_FLOAT_EQ(panel->ValueToGamma(1.0f), 1.1f);
}

TEST_F(GammaCorrectionTest, WideDisplaysAreLimitedTo1920PixelsAcross) {
    struct Case {
        int width, height;
        bool limit;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {2400, 1080, true, 1920, 864},   {3200, 1440, true, 1920, 864},
        {1920, 1080, true, 1920, 1080},  {1280, 720, true, 1280, 720},
        {2400, 1080, false, 2400, 1080}, {2560, 1183, true, 1920, 887},  // 887.25 rounds down
        {3840, 1081, true, 1920, 540},                                   // 540.5: halves go to even
    };
    for (const Case& c : cases) {
        platform::Screen::SetResolution(c.width, c.height, false);
        WriteFile(
            "templates/Resolution.json",
            std::string(
                R"({"name": "Resolution", "components": [{"type": "ChangeResolution", "limitResolution": )") +
                (c.limit ? "true" : "false") + "}]}");
        platform::ObjectTemplate::ClearCache();
        ASSERT_NE(platform::Instantiate("Resolution"), nullptr);
        EXPECT_EQ(platform::Screen::width(), c.expectedWidth) << c.width;
        EXPECT_EQ(platform::Screen::height(), c.expectedHeight) << c.width;
        EXPECT_EQ(platform::Screen::fullScreen(), c.expectedWidth != c.width) << c.width;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GammaCorrectionTest, AMaterialFixActsOnlyOnTheAffectedDevices) {
    struct Case {
        const char* model;
        const char* newMat;
        bool active;
        const char* material;
    };
    const Case cases[] = {
        {"Google Pixel 6", "", false, "Original"},
        {"Google Pixel 6", "PixelSafe", true, "PixelSafe"},
        {"Samsung SM-G991B", "", true, "Original"},
        {"Samsung SM-G991B", "PixelSafe", true, "Original"},
    };
    for (const Case& c : cases) {
        platform::DeviceInfo::SetDeviceModel(c.model);
        WriteFile("templates/Fixed.json",
                  std::string(R"({"name": "Fixed", "components": [{"type": "MeshRenderer"},
                      {"type": "MaterialFixGameobject", "newMat": ")") +
                      c.newMat + R"("}]})");
        platform::ObjectTemplate::ClearCache();
        platform::GameObject* object = platform::Instantiate("Fixed");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->activeSelf(), c.active) << c.model << " " << c.newMat;
        auto* renderer = object->GetComponent<platform::MeshRenderer>();
        if (std::string(c.material) != "Original") {
            EXPECT_EQ(renderer->sharedMaterial().name(), c.material) << c.model;
        }
    }
    platform::DeviceInfo::SetDeviceModel("Headless");
}

}  // namespace
}  // namespace game
