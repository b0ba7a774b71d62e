// Failures are collected, not thrown: an operation that can fail fills an
// ErrorRegistry with numbered entries and a context text, and its caller
// tests HasErrors before it goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "platform/object/Object.h"

namespace game {

// One numbered failure. Codes are local to the class that defines the entry.
struct ErrorEntry {
    int Code = -1;
    std::string Description;

    ErrorEntry() = default;
    ErrorEntry(int code, std::string description)
        : Code(code), Description(std::move(description)) {}

    // "[ERROR] Code: {0}, Description: {1}"
    std::string ToString() const;
};

class ErrorRegistry : public IRecyclable {
public:
    // The entry that stands for the absence of an error.
    static const ErrorEntry NO_ERROR;
    // The shared registry that successful operations return; it never holds an
    // entry (adding to it is refused with an error log).
    static ErrorRegistry& NO_ERRORS();

    ErrorRegistry();

    void AddError(int code, std::string_view description);
    // Writes the entry's text to the error log first when asked.
    void AddError(const ErrorEntry& entry, bool logErrorInConsole);
    // The entry at `index`, clamped into range; callers test HasErrors first.
    const ErrorEntry& GetError(int index) const;
    // Appends the other registry's entries in their order; the other is unchanged.
    void Merge(const ErrorRegistry& other);
    bool HasErrors() const { return !m_errors.empty(); }
    int ErrorCount() const { return static_cast<int>(m_errors.size()); }
    // Counts the entries with that code; true when there is at least one.
    bool HasErrors(int errorCode, int& errorCount) const;

    void SetupContext(std::string_view context) { m_registryContext = context; }
    const std::string& Context() const { return m_registryContext; }
    void SetObjectReference(platform::Object* obj) { m_objectReference = obj; }
    platform::Object* GetObjectReference() const { return m_objectReference.Get(); }

    // Empties the list; the context and the object reference stay.
    void Recycle(bool recycleAll) override;

    // The report written to the error log by owners that give up on an attempt.
    std::string ToString() const;

private:
    explicit ErrorRegistry(bool readOnly);
    bool RefuseWhenShared() const;

    platform::Ref<platform::Object> m_objectReference;
    std::vector<ErrorEntry> m_errors;
    std::string m_registryContext;
    bool m_readOnly = false;
};

}  // namespace game
