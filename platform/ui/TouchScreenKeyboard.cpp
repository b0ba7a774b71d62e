#include "platform/ui/TouchScreenKeyboard.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {

struct KeyboardState {
    // Weak: the app's handle keeps its keyboard; one it dropped is gone.
    std::weak_ptr<TouchScreenKeyboard> visible;
    std::vector<TouchScreenKeyboard::Request> requests;
};

KeyboardState& Keyboards() {
    static KeyboardState state;
    return state;
}

}  // namespace

REGISTER_RUN_STATE_RESET(TouchScreenKeyboard::Reset);

TouchScreenKeyboard::TouchScreenKeyboard(Request request)
    : m_request(std::move(request)), m_text(m_request.text) {}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string_view text,
                                                               TouchScreenKeyboardType type,
                                                               bool autocorrection, bool multiline,
                                                               bool secure, bool alert) {
    KeyboardState& s = Keyboards();
    if (const std::shared_ptr<TouchScreenKeyboard> previous = s.visible.lock())
        previous->m_status = Status::LostFocus;
    Request request{std::string(text), type, autocorrection, multiline, secure, alert};
    s.requests.push_back(request);
    auto keyboard = std::make_shared<TouchScreenKeyboard>(std::move(request));
    s.visible = keyboard;
    return keyboard;
}

std::string TouchScreenKeyboard::shownText() const {
    if (!m_request.secure)
        return m_text;
    std::string masked;
    // One mark per character: every byte that does not continue a UTF-8
    // sequence starts one.
    for (const char c : m_text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            masked += '*';
    }
    return masked;
}

TouchScreenKeyboard* TouchScreenKeyboard::Visible() {
    const std::shared_ptr<TouchScreenKeyboard> keyboard = Keyboards().visible.lock();
    return keyboard != nullptr && keyboard->active() ? keyboard.get() : nullptr;
}

void TouchScreenKeyboard::Type(std::string_view text) {
    if (active())
        m_text = std::string(text);
}

void TouchScreenKeyboard::Submit() {
    if (active())
        m_status = Status::Done;
}

void TouchScreenKeyboard::Cancel() {
    if (active())
        m_status = Status::Canceled;
}

const std::vector<TouchScreenKeyboard::Request>& TouchScreenKeyboard::Requests() {
    return Keyboards().requests;
}

void TouchScreenKeyboard::Reset() {
    KeyboardState& s = Keyboards();
    s.visible.reset();
    s.requests.clear();
}

}  // namespace platform
