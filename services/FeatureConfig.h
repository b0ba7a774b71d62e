// Build-wide feature switches that other subsystems consult.
#pragma once

namespace game {

class FeatureConfig {
public:
    // Whether online play is enabled; when off, the game configuration comes
    // only from the built-in default or the test record.
    static bool ServerEnabled() { return s_serverEnabled; }
    static void SetServerEnabled(bool enabled) { s_serverEnabled = enabled; }

    // Whether the bladder and bowel needs are active; while off they never
    // change. On unless a build turns it off.
    static bool PooAndWeeEnabled() { return s_pooAndWeeEnabled; }
    static void SetPooAndWeeEnabled(bool enabled) { s_pooAndWeeEnabled = enabled; }

private:
    static inline bool s_serverEnabled = true;
    static inline bool s_pooAndWeeEnabled = true;
};

}  // namespace game
