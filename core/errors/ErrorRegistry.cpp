/*
 * Keeps failures in a vector in the order they were added, so indexes, merges and the report all
 * follow that order. Every method that adds entries asks RefuseWhenShared first, which is what
 * keeps the shared registry empty. Reads never fail: an empty registry answers with NO_ERROR.
 */
#include "core/errors/ErrorRegistry.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

const ErrorEntry ErrorRegistry::NO_ERROR(-1, "NO ERROR");

std::string ErrorEntry::ToString() const {
    return platform::Format("[ERROR] Code: {0}, Description: {1}", Code, Description);
}

ErrorRegistry& ErrorRegistry::NO_ERRORS() {
    static ErrorRegistry shared(true);
    return shared;
}

ErrorRegistry::ErrorRegistry() {
    m_errors.reserve(5);
}

ErrorRegistry::ErrorRegistry(bool readOnly) : m_readOnly(readOnly) {}

bool ErrorRegistry::RefuseWhenShared() const {
    if (!m_readOnly)
        return false;
    platform::Debug::LogError("[ERROR] Can't add errors to the shared NO_ERRORS registry");
    return true;
}

void ErrorRegistry::AddError(int code, std::string_view description) {
    if (RefuseWhenShared())
        return;
    m_errors.emplace_back(code, std::string(description));
}

// The entry is logged before the refusal check, so on the shared registry its text still reaches
// the log, followed by the refusal message.
void ErrorRegistry::AddError(const ErrorEntry& entry, bool logErrorInConsole) {
    if (logErrorInConsole)
        platform::Debug::LogError(entry.ToString());
    if (RefuseWhenShared())
        return;
    m_errors.push_back(entry);
}

// The empty check must come first, since the upper bound would otherwise be -1, below the lower
// one. With three entries, -3 reads index 0 and 99 reads index 2. The reference can dangle once
// entries are added or cleared.
const ErrorEntry& ErrorRegistry::GetError(int index) const {
    if (m_errors.empty())
        return NO_ERROR;
    index = std::clamp(index, 0, static_cast<int>(m_errors.size()) - 1);
    return m_errors[static_cast<size_t>(index)];
}

void ErrorRegistry::Merge(const ErrorRegistry& other) {
    if (other.m_errors.empty() || RefuseWhenShared())
        return;
    const std::vector<ErrorEntry> copy = other.m_errors;  // `other` may be this registry
    m_errors.insert(m_errors.end(), copy.begin(), copy.end());
}

bool ErrorRegistry::HasErrors(int errorCode, int& errorCount) const {
    errorCount =
        static_cast<int>(std::count_if(m_errors.begin(), m_errors.end(),
                                       [&](const ErrorEntry& e) { return e.Code == errorCode; }));
    return errorCount > 0;
}

void ErrorRegistry::Recycle(bool /*recycleAll*/) {
    m_errors.clear();
}

std::string ErrorRegistry::ToString() const {
    std::string out = platform::Format(
        "[ERROR] Errors Found: {0} Context: {1} expand this error to read details.", ErrorCount(),
        m_registryContext);
    out += '\n';
    for (const ErrorEntry& e : m_errors) {
        out += platform::Format("ErrorCode: {0} Description: {1} ", e.Code, e.Description);
        out += '\n';
    }
    return out;
}

}  // namespace game
