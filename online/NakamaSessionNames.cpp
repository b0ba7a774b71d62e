// The display-name operations of the session: the player's unique name, the
// server-made default name and the look-up by name; and the two steps of
// linking an account by code.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "online/SessionText.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

using session_text::Lower;

constexpr const char* FORBIDDEN_NAME = "FORBIDDEN_NAME";

// The cast is needed because std::isspace takes only EOF or values that fit an unsigned char; a
// byte of a non-ASCII name may be negative as a plain char.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// An empty text counts as blank too, since all_of is true for an empty range.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), IsSpace);
}

// The text of a reply's key, or empty when it holds none.
std::string TextOf(const ServerDictionary& reply, const char* key) {
    if (!reply.is_object())
        return {};
    auto it = reply.find(key);
    // A value of another type is treated like a missing key, so callers have one empty result to
    // handle.
    return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The reply's "link_code", or 0 when it holds no whole number an int takes.
int LinkCodeOf(const ServerDictionary& reply) {
    if (!reply.is_object())
        return 0;
    auto it = reply.find("link_code");
    if (it == reply.end() || !it->is_number_integer())
        return 0;
    // Reading 64 bits first lets the range test see the real number: 99999999999 exceeds the int
    // maximum of 2147483647 and gives 0 instead of being cut to some other code.
    const int64_t code = it->get<int64_t>();
    return code >= std::numeric_limits<int>::min() && code <= std::numeric_limits<int>::max()
               ? static_cast<int>(code)
               : 0;
}

}  // namespace

std::string NakamaSessionManager::DisplayName() {
    NakamaSessionManager* session = Instance();
    return session != nullptr ? session->m_account.m_displayName : std::string();
}

// Outer white space of any kind goes, but inside only runs of ' ' shrink to one. "  Mad   Max  "
// becomes "Mad Max", while "Mad \t Max" stays, because the tab keeps its two blanks apart.
std::string NakamaSessionManager::TrimDisplayName(const std::string& displayName) {
    if (displayName.empty())
        return displayName;
    const auto first = std::find_if_not(displayName.begin(), displayName.end(), IsSpace);
    // base() of the reverse iterator points just past the last character to keep. For an all-blank
    // text, first is the end and last the beginning, so the loop must test it < last; a test for
    // inequality would run off the string.
    const auto last = std::find_if_not(displayName.rbegin(), displayName.rend(), IsSpace).base();
    std::string trimmed;
    for (auto it = first; it < last; ++it) {
        if (*it == ' ' && !trimmed.empty() && trimmed.back() == ' ')
            continue;
        trimmed += *it;
    }
    return trimmed;
}

void NakamaSessionManager::SetUniqueDisplayName(const std::string& displayName,
                                                DisplayNameCallback callback) {
    // Serves only the refusals made before the RPC. It refers to the parameter, which is moved
    // from below, so it must not be used after that move.
    auto answer = [&callback](bool success, const std::string& value) {
        if (callback)
            callback(success, value);
    };
    if (IsBlank(displayName)) {
        platform::Debug::LogError(
            "[ERROR]: You cannot choose an empty string as a unique display name");
        answer(false, FORBIDDEN_NAME);
        return;
    }
    const std::string trimmed = TrimDisplayName(displayName);
    // Testing the trimmed text in lower case catches " player" and "PLAYER 7" when the prefix is
    // "Player"; "MyPlayer" passes because only the beginning counts.
    if (Lower(trimmed).starts_with(Lower(m_settings.m_defaultNamePrefix))) {
        platform::Debug::LogError(
            "[ERROR]: You cannot choose a name that begins with the default prefix");
        answer(false, FORBIDDEN_NAME);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    RPC("set_unique_display_name", trimmed,
        [self, trimmed, callback = std::move(callback)](bool success,
                                                        const ServerDictionary& reply) {
            // The name is cached before the callback runs, so a callback that reads DisplayName()
            // already gets the new one. What is stored is the text that was sent, not anything
            // from the reply.
            if (success) {
                if (NakamaSessionManager* me = self.Get())
                    me->m_account.m_displayName = trimmed;
            }
            if (callback)
                callback(success, success ? std::string() : TextOf(reply, "error"));
        });
}

void NakamaSessionManager::SetDefaultDisplayName(DisplayNameCallback callback) {
    if (IsBlank(m_settings.m_defaultNamePrefix)) {
        platform::Debug::LogError(
            "[ERROR]: You cannot choose an empty prefix for the default display name!");
        if (callback)
            callback(false, {});
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    RPC("set_default_name", m_settings.m_defaultNamePrefix,
        [self, callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            std::string name;
            if (success)
                name = TextOf(reply, "display_name");
            // A successful reply without a name keeps the cached one; the callback then gets true
            // with an empty text.
            if (!name.empty()) {
                if (NakamaSessionManager* me = self.Get())
                    me->m_account.m_displayName = name;
            }
            if (callback)
                callback(success, name);
        });
}

void NakamaSessionManager::FindUserByDisplayName(const std::string& displayName,
                                                 FindUserCallback callback) {
    if (IsBlank(displayName)) {
        platform::Debug::LogError("[ERROR]: The display name cannot be empty");
        if (callback)
            callback(false, {});
        return;
    }
    const std::string trimmed = TrimDisplayName(displayName);
    platform::Debug::Log("##### Searching for \"" + trimmed + "\"");
    RPC("find_user_by_display_name", trimmed,
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            const std::string userId = success ? TextOf(reply, "user_id") : std::string();
            // Success here means that a user was found: a failed call and a reply without a user
            // id both give false and an empty id.
            if (callback)
                callback(!userId.empty(), userId);
        });
}

// Both link-code calls share this one timer. Only a granted attempt moves it, so repeated refused
// calls do not prolong the wait; a call exactly at m_nextLinkAttempt is granted.
bool NakamaSessionManager::TakeLinkAttempt() {
    const double now = UnscaledNow();
    if (now < m_nextLinkAttempt)
        return false;
    m_nextLinkAttempt = now + RPC_DELTA_TIME;
    return true;
}

void NakamaSessionManager::GenerateLinkCode(LinkCodeCallback callback) {
    if (!TakeLinkAttempt()) {
        if (callback)
            callback(false, 0);
        return;
    }
    // A call that cannot start answers false at once through the same path.
    RPC("generate_link_code", std::string(),
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            // True with 0 is possible: the call succeeded but its reply held no usable code.
            if (callback)
                callback(success, success ? LinkCodeOf(reply) : 0);
        });
}

void NakamaSessionManager::ValidateLinkCode(int linkCode, DoneCallback callback) {
    const std::string payload = "code_" + std::to_string(linkCode);
    if (!TakeLinkAttempt()) {
        if (callback)
            callback(false);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    RPC("validate_link_code", payload,
        [self, callback = std::move(callback)](bool success, const ServerDictionary&) {
            // The callback runs before Reconnect, so it still sees the session in the state in
            // which the code was accepted.
            if (callback)
                callback(success);
            // The account now names the linked one: signing in again, without
            // the stored token, follows the link.
            if (success) {
                if (NakamaSessionManager* me = self.Get())
                    me->Reconnect();
            }
        });
}

}  // namespace game
