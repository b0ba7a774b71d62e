#include "platform/services/ScreenCapture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/RunState.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/time/Engine.h"

namespace platform {
namespace {

// A 1x1 opaque black RGB image.
constexpr std::array<uint8_t, 69> ONE_PIXEL_PNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
    0xD7, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x27, 0x34, 0x27,
    0x0A, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

void WritePending() {
    std::vector<std::string> names;
    names.swap(Pending());
    for (const std::string& name : names) {
        const std::filesystem::path path = Application::persistentDataPath() / name;
        if (!File::WriteAtomic(path, ONE_PIXEL_PNG))
            Debug::LogError("Screen capture could not be written to '" + path.string() + "'");
    }
}

}  // namespace

void ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    // Subscribing under a fixed key is refused when already done, so the
    // writer hears each end of frame once.
    static const char subscriptionKey = 0;
    Engine::endOfFrame().Subscribe(&subscriptionKey, [] { WritePending(); });
    Pending().emplace_back(fileName);
}

int ScreenCapture::PendingCaptures() {
    return static_cast<int>(Pending().size());
}

// A capture a run asked for and did not write is dropped with the run.
REGISTER_RUN_STATE_RESET(ScreenCapture::Reset);

void ScreenCapture::Reset() {
    Pending().clear();
}

}  // namespace platform
