// The publisher's tutorial landmark: one step of the first-time experience
// reached, under the event and step names the analytics service was
// configured with.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class FtueLandmark {
public:
    static constexpr const char* FTUE_STEP_DESCRIPTION = "ftue_step_description";

    // Sends the configured FTUE event ("ftue_landmark") with the step under
    // the configured step name ("ftue_step_number") and the description.
    // False when the service could not take it.
    static bool Track(int32_t ftueStep, std::string ftueDescription);
};

}  // namespace game
