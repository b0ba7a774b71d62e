#include "platform/services/SupportDesk.h"

#include <memory>

#include "platform/core/RunState.h"

namespace platform {
namespace {

std::unique_ptr<SupportDesk>& Holder() {
    static std::unique_ptr<SupportDesk> desk;
    return desk;
}

}  // namespace

SupportDesk& SupportDesk::GetInstance() {
    std::unique_ptr<SupportDesk>& desk = Holder();
    if (!desk)
        desk.reset(new SupportDesk());
    return *desk;
}

void SupportDesk::Install(std::string_view apiKey, std::string_view domain, std::string_view appId,
                          const SupportConfig& installConfig) {
    m_installs.push_back(
        {std::string(apiKey), std::string(domain), std::string(appId), installConfig});
}

void SupportDesk::UpdateMetaData(const SupportMetadata& metadata) {
    m_metadata.push_back(metadata);
}

void SupportDesk::ShowFAQs(const SupportConfig& config) {
    m_screens.push_back({"faqs", config});
}

void SupportDesk::ShowConversation(const SupportConfig& config) {
    m_screens.push_back({"conversation", config});
}

// A run's support requests are its own.
REGISTER_RUN_STATE_RESET(SupportDesk::Reset);

void SupportDesk::Reset() {
    Holder().reset();
}

}  // namespace platform
