#include "platform/ui/Clipboard.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {

struct ClipboardState {
    std::string text;
    std::vector<std::string> copies;
};

ClipboardState& Board() {
    static ClipboardState state;
    return state;
}

}  // namespace

REGISTER_RUN_STATE_RESET(Clipboard::Reset);

const std::string& Clipboard::systemCopyBuffer() {
    return Board().text;
}

void Clipboard::SetSystemCopyBuffer(std::string_view text) {
    ClipboardState& s = Board();
    s.text = std::string(text);
    s.copies.push_back(s.text);
}

const std::vector<std::string>& Clipboard::Copies() {
    return Board().copies;
}

void Clipboard::Reset() {
    ClipboardState& s = Board();
    s.text.clear();
    s.copies.clear();
}

}  // namespace platform
