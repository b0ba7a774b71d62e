#include "ui/layout/SafeAreaHelper.h"

#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Screen.h"

namespace game {

REGISTER_COMPONENT(SafeAreaHelper);

namespace {

bool SameRect(const platform::Rect& a, const platform::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

std::string SafeAreaHelper::RectText(const platform::Rect& rect) {
    return platform::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", rect.x, rect.y,
                            rect.width, rect.height);
}

bool SafeAreaHelper::MustbeApplied() {
    if (platform::Application::isEditor())
        return testModeEnabled;
    const platform::Rect area = GetSafeArea();
    platform::Debug::Log("GetSafeArea() " + RectText(area));
    return area.x > 0.0f || area.y > 0.0f;
}

platform::Rect SafeAreaHelper::GetSafeArea() {
    if (platform::Application::isEditor()) {
        const auto width = static_cast<float>(platform::Screen::width());
        const auto height = static_cast<float>(platform::Screen::height());
        currentSafeArea = {testHorizontalMargin, testBottomMargin,
                           width - 2.0f * testHorizontalMargin, height - testBottomMargin};
    } else {
        currentSafeArea = platform::Screen::safeArea();
    }
    return currentSafeArea;
}

void SafeAreaHelper::ApplySafeArea(const platform::Rect& area) {
    // The screen is never below one pixel, so the fractions are finite.
    const auto width = static_cast<float>(platform::Screen::width());
    const auto height = static_cast<float>(platform::Screen::height());
    if (platform::RectTransform* rect = panel.Get()) {
        rect->SetAnchorMin({area.x / width, area.y / height});
        rect->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
    }
    lastSafeArea = area;
}

void SafeAreaHelper::Awake() {
    ForEachPart(PartResolver(*this));
    if (!panel.Get())
        panel.Set(GetComponent<platform::RectTransform>());
}

void SafeAreaHelper::Start() {
    if (!platform::Application::isEditor())
        testModeEnabled = false;
    if (!MustbeApplied()) {
        // Destroy waits for the end of the frame; this frame's update must
        // not move the panel either.
        m_removed = true;
        platform::Object::Destroy(this);
    }
}

void SafeAreaHelper::Update() {
    if (m_removed)
        return;
    const platform::Rect area = GetSafeArea();
    if (!SameRect(area, lastSafeArea))
        ApplySafeArea(area);
}

void SafeAreaHelper::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("testModeEnabled", testModeEnabled);
    reader.Optional("testHorizontalMargin", testHorizontalMargin);
    reader.Optional("testBottomMargin", testBottomMargin);
}

}  // namespace game
