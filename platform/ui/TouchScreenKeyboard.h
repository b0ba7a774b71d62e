// The device's on-screen keyboard: an app opens it with its initial text and
// the kind of entry it wants (masked for secrets), the player types and
// confirms or cancels, and the app reads the text and the status. Headless
// there is no player: tests and the runner type into the keyboard on screen,
// and every opening is recorded, in order, so callers' requests can be read
// back. One keyboard is on screen at a time; opening another replaces it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TouchScreenKeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search,
};

class TouchScreenKeyboard {
public:
    enum class Status {
        Visible,    // on screen, being typed into
        Done,       // the player confirmed the entry
        Canceled,   // the player dismissed it
        LostFocus,  // another keyboard took the screen
    };

    // What an app asked for when it opened a keyboard.
    struct Request {
        std::string text;
        TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;
        bool alert = false;
    };

    // Opens a keyboard with `text` as its initial text; the handle reads its
    // text and status for as long as the app holds it. A keyboard still on
    // screen loses its focus to the new one.
    static std::shared_ptr<TouchScreenKeyboard> Open(
        std::string_view text, TouchScreenKeyboardType type = TouchScreenKeyboardType::Default,
        bool autocorrection = true, bool multiline = false, bool secure = false,
        bool alert = false);

    const std::string& text() const { return m_text; }
    Status status() const { return m_status; }
    // On screen and taking keys.
    bool active() const { return m_status == Status::Visible; }
    const Request& request() const { return m_request; }
    // What the player sees in the entry: the text itself, or one '*' per
    // character of a secure entry.
    std::string shownText() const;

    // --- The player, for tests and the runner ---

    // The keyboard on screen, or null when none is (also once its app let
    // go of it: an app's keyboard lives as long as the app holds it).
    static TouchScreenKeyboard* Visible();
    // Replaces the entry's text while it is on screen; nothing otherwise.
    void Type(std::string_view text);
    // Confirms the entry (Done) or dismisses it (Canceled); the keyboard
    // leaves the screen. Nothing once it has left.
    void Submit();
    void Cancel();

    // Every opening since the last reset, oldest first.
    static const std::vector<Request>& Requests();
    // No keyboard on screen and no opening recorded.
    static void Reset();

    explicit TouchScreenKeyboard(Request request);

private:
    Request m_request;
    std::string m_text;
    Status m_status = Status::Visible;
};

}  // namespace platform
