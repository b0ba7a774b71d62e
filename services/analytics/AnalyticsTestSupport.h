// Test double for the analytics tracker: keeps every event's key and fields
// and every user property, in the order they came.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AAnalyticsTracker.h"

namespace game::testing {

class RecordingTracker : public AAnalyticsTracker {
public:
    void Initialize() override {
        ++initializeCalls;
        initialized = true;
    }
    bool IsInitialized() const override { return initialized; }
    void TrackEvent(const IAnalyticsEvent& e) override {
        keys.push_back(e.GetEventKey());
        fields.push_back(e.GetTrackingFields());
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }

    // The fields of every event sent under `key`, oldest first.
    std::vector<AnalyticsFields> FieldsOf(const std::string& key) const {
        std::vector<AnalyticsFields> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key)
                out.push_back(fields[i]);
        }
        return out;
    }
    void Clear() {
        keys.clear();
        fields.clear();
        properties.clear();
    }

    int initializeCalls = 0;
    bool initialized = false;
    std::vector<std::string> keys;
    std::vector<AnalyticsFields> fields;
    std::vector<std::pair<std::string, std::string>> properties;
};

}  // namespace game::testing
