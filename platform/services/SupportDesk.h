// The customer-support SDK: installed with the app's key, domain and app id,
// told who the user is (metadata), and showing its FAQ and conversation
// screens; it reports the number of unread support messages. Headless there
// is no support service: the SDK records what it was asked, and tests report
// unread counts through it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// One metadata value: text, a whole number, a flag or a list of tags.
using SupportValue = std::variant<std::string, int64_t, bool, std::vector<std::string>>;
// Metadata in the order the app gave it.
using SupportMetadata = std::vector<std::pair<std::string, SupportValue>>;
using SupportConfig = std::map<std::string, std::string>;

struct SupportInstall {
    std::string apiKey;
    std::string domain;
    std::string appId;
    SupportConfig config;
};

// A screen the SDK showed: "faqs" or "conversation", with its configuration.
struct SupportScreen {
    std::string kind;
    SupportConfig config;
};

class SupportDesk {
public:
    // The SDK's one instance.
    static SupportDesk& GetInstance();

    void Install(std::string_view apiKey, std::string_view domain, std::string_view appId,
                 const SupportConfig& installConfig);
    void UpdateMetaData(const SupportMetadata& metadata);
    void ShowFAQs(const SupportConfig& config);
    void ShowConversation(const SupportConfig& config);
    // Raised with the number of unread messages when the service reports it.
    Event<int>& OnUnreadMessagesCount() { return m_unreadCount; }

    // --- What tests drive and read ---

    const std::vector<SupportInstall>& Installs() const { return m_installs; }
    // Every metadata update, oldest first.
    const std::vector<SupportMetadata>& MetadataUpdates() const { return m_metadata; }
    const std::vector<SupportScreen>& Screens() const { return m_screens; }
    void ReportUnreadMessagesCount(int count) { m_unreadCount.Invoke(count); }

    // Forgets everything, subscribers too.
    static void Reset();

private:
    SupportDesk() = default;

    std::vector<SupportInstall> m_installs;
    std::vector<SupportMetadata> m_metadata;
    std::vector<SupportScreen> m_screens;
    Event<int> m_unreadCount;
};

}  // namespace platform
