// The owner lock of an inverse-kinematics switch: while one owner holds it,
// the switch ignores everyone else's requests, and only that owner may let
// it go. Refusals are logged with the switch's kind and object name.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

class IKOwnerLock {
public:
    bool IsLocked() const { return m_isLocked; }

    // Taken again by its holder it stays held; held by another, refused.
    void Lock(std::string_view kind, const std::string& objectName, const void* locker,
              const std::string& lockerName) {
        if (m_isLocked && m_lockSource != locker) {
            LogHeldBy("Lock", kind, objectName, lockerName);
            return;
        }
        m_isLocked = true;
        m_lockSource = locker;
        m_lockSourceName = lockerName;
    }

    void Unlock(std::string_view kind, const std::string& objectName, const void* locker,
                const std::string& lockerName) {
        if (!m_isLocked) {
            platform::Debug::LogError("[ERROR] Can't unlock when is already unlocked");
            return;
        }
        if (m_lockSource != locker) {
            LogHeldBy("Unlock", kind, objectName, lockerName);
            return;
        }
        m_isLocked = false;
        m_lockSource = nullptr;
        m_lockSourceName.clear();
    }

    // Lets a switch act past its own lock for one call (a lost grip must
    // switch the grab off whoever holds it).
    void SetLockedFlag(bool locked) { m_isLocked = locked; }

private:
    void LogHeldBy(std::string_view verb, std::string_view kind, const std::string& objectName,
                   const std::string& lockerName) const {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't {0} {1} {2} by {3} when is already locked by {4}. You should "
            "unlock before doing this.",
            std::string(verb), std::string(kind), objectName, lockerName, m_lockSourceName));
    }

    bool m_isLocked = false;
    const void* m_lockSource = nullptr;
    std::string m_lockSourceName;
};

}  // namespace game
