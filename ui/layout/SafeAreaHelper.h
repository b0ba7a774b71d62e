// Keeps a panel clear of the screen's notches and rounded corners: it anchors
// the panel to the screen's safe area and follows that area as the device
// turns. In the editor a test mode stands in for a notched device.
#pragma once

#include <string>

#include "platform/math/Bounds.h"
#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class SafeAreaHelper : public platform::Component {
public:
    // In the editor: whether the test mode is on. On a device: whether the
    // safe area leaves a margin on the left or at the bottom (one that only
    // shrinks from the right or the top does not count); logs the area.
    bool MustbeApplied();
    // In the editor, the test margins on the left, right and bottom of the
    // screen; on a device, the screen's safe area. Kept as the current area.
    platform::Rect GetSafeArea();
    // Anchors the panel to `area` as fractions of the screen and remembers
    // it as the last area applied.
    void ApplySafeArea(const platform::Rect& area);

    platform::RectTransform* Panel() const { return panel.Get(); }
    void SetPanel(platform::RectTransform* rect) { panel.Set(rect); }
    bool TestModeEnabled() const { return testModeEnabled; }
    void SetTestModeEnabled(bool value) { testModeEnabled = value; }
    void SetTestMargins(float horizontal, float bottom) {
        testHorizontalMargin = horizontal;
        testBottomMargin = bottom;
    }
    const platform::Rect& LastSafeArea() const { return lastSafeArea; }
    const platform::Rect& CurrentSafeArea() const { return currentSafeArea; }

    // The "(x:0.00, y:0.00, width:0.00, height:0.00)" text of the log.
    static std::string RectText(const platform::Rect& rect);

    // The panel defaults to the helper's own rect.
    void Awake() override;
    // Outside the editor the test mode is switched off; a helper with
    // nothing to apply removes itself.
    void Start() override;
    // Applies the measured area whenever it differs from the last applied.
    void Update() override;
    // Fields "panel" (path below the helper), "testModeEnabled",
    // "testHorizontalMargin", "testBottomMargin", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(panel, "panel");
    }

    WidgetPart<platform::RectTransform> panel;
    bool testModeEnabled = false;
    float testHorizontalMargin = 40.0f;
    float testBottomMargin = 40.0f;
    platform::Rect lastSafeArea;
    platform::Rect currentSafeArea;
    bool m_removed = false;
};

}  // namespace game
