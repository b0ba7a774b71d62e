// Keeps the UI text on its own object showing the text of one localization
// key in the loaded language, refreshed on every change of language while
// enabled.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace game {

class LocalizationManager;

class CustomLocalization : public platform::Component {
public:
    // Caches the UI text of this object unless one is cached already, stores
    // the key and refreshes.
    void SetKey(std::string_view key);
    const std::string& Key() const { return m_key; }

    // Writes the key's text (upper-cased when forceUpper is set) into the
    // cached text, then asks for its deferred right-to-left fix. A text that
    // is a VantorText shapes itself when read and gets no second fix.
    void RefreshText();
    void OnLanguageChanged() { RefreshText(); }

    bool ForceUpper() const { return m_forceUpper; }
    void SetForceUpper(bool value) { m_forceUpper = value; }
    platform::Text* CachedText() const { return m_cachedText.Get(); }

    // Caches the target and refreshes.
    void Awake() override;
    // Subscribes to the language changes of the manager there is, and
    // refreshes.
    void OnEnable() override;
    // Drops the subscription from the manager it was made with, even after
    // another manager took over.
    void OnDisable() override;
    void OnDestroy() override;
    // "m_key", "m_forceUpper", both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Unsubscribe();

    std::string m_key;
    bool m_forceUpper = false;
    platform::Ref<platform::Text> m_cachedText;
    platform::Ref<LocalizationManager> m_subscribedManager;
};

}  // namespace game
