// The game's UI text: can take its content from a localization key and
// follows language changes, draws right-to-left text shaped for its current
// size, and can turn left alignments into right ones for such text.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace game {

class LocalizationManager;

class VantorText : public platform::Text {
public:
    // What the widget draws: the raw text, shaped right to left for this
    // component when it holds right-to-left glyphs. Writing (SetText) stores
    // the raw text as the toolkit text does.
    std::string text() const;
    // The raw text as last written.
    const std::string& GetUnfixedText() const { return platform::Text::text(); }

    // Stores the key, then RefreshText.
    void SetKey(std::string_view key);
    const std::string& Key() const { return m_customLocalizationKey; }
    // With customLocalization on and a key set: the key's text in the loaded
    // language, upper-cased when forceUpper is set.
    void RefreshText();
    // RefreshText when the widget's own object is active (its parents are
    // not asked); an inactive one refreshes when it is enabled again.
    void OnLanguageChanged();

    // With fixArabicAlignment on and the alignment still the one recorded at
    // creation: upper, middle and lower left become the matching right.
    void FixArabicAlignment();
    // Back to the alignment recorded at creation.
    void ReturnInitAlignment();

    bool CustomLocalization() const { return m_customLocalization; }
    void SetCustomLocalization(bool value) { m_customLocalization = value; }
    bool ForceUpper() const { return m_forceUpper; }
    void SetForceUpper(bool value) { m_forceUpper = value; }
    bool FixArabicAlignmentEnabled() const { return m_fixArabicAlignment; }
    void SetFixArabicAlignmentEnabled(bool value) { m_fixArabicAlignment = value; }
    platform::TextAnchor InitAlignment() const { return m_initAlignment; }

    // Records the creation alignment of right-to-left text and fixes it.
    void Awake() override;
    // Subscribes to language changes, once, before the first frame.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The toolkit text's fields, and "fixArabicAlignment",
    // "customLocalizationKey", "customLocalization", "m_forceUpper", all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool HoldsRightToLeft() const;

    bool m_fixArabicAlignment = false;
    std::string m_customLocalizationKey;
    bool m_customLocalization = false;
    bool m_forceUpper = false;
    platform::TextAnchor m_initAlignment = platform::TextAnchor::UpperLeft;
    // Only a text that held right-to-left glyphs at creation recorded one;
    // the others keep their alignment when disabled.
    bool m_initAlignmentRecorded = false;
    // The manager subscribed to, so the subscription goes with this text
    // even after another manager took over.
    platform::Ref<LocalizationManager> m_subscribedManager;
};

}  // namespace game
