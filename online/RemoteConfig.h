// The remote configuration fetch of the session, for a record type T of the
// caller's: T is default-constructible and read by nlohmann::json's from_json
// (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT matches its public fields
// by name and leaves the missing ones at their defaults).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"

namespace game {

template <class T>
void NakamaSessionManager::GetRemoteConfig(RemoteConfigCallback<T> callback) {
    FetchRemoteConfig(
        [callback = std::move(callback)](bool success, const std::optional<std::string>& payload) {
            auto answer = [&callback](bool ok, const std::optional<std::string>& text,
                                      const T& record) {
                if (callback)
                    callback(ok, text, record);
            };
            if (!success || !payload) {
                answer(false, std::nullopt, T{});
                return;
            }
            T record{};
            try {
                nlohmann::json::parse(*payload).get_to(record);
            } catch (const std::exception& e) {
                platform::Debug::LogError(std::string("[ERROR]: ") + e.what());
                answer(false, std::nullopt, T{});
                return;
            }
            answer(true, payload, record);
        });
}

}  // namespace game
