// A plain copy of one notification, taken when it arrives on the socket so
// that the buffered record does not depend on the client's object.
#pragma once

#include <string>

#include "platform/gameserver/GameServerTypes.h"

namespace game {

class ApiNotificationCopy {
public:
    ApiNotificationCopy() = default;
    explicit ApiNotificationCopy(const platform::ApiNotification& notification)
        : m_code(notification.code),
          m_content(notification.content),
          m_createTime(notification.createTime),
          m_id(notification.id),
          m_persistent(notification.persistent),
          m_senderId(notification.senderId),
          m_subject(notification.subject) {}

    int Code() const { return m_code; }
    // JSON object text with the subject's data.
    const std::string& Content() const { return m_content; }
    const std::string& CreateTime() const { return m_createTime; }
    const std::string& Id() const { return m_id; }
    bool Persistent() const { return m_persistent; }
    const std::string& SenderId() const { return m_senderId; }
    const std::string& Subject() const { return m_subject; }

private:
    int m_code = 0;
    std::string m_content;
    std::string m_createTime;
    std::string m_id;
    bool m_persistent = false;
    std::string m_senderId;
    std::string m_subject;
};

}  // namespace game
