// The session's server rewards: the stored rewards fetched when the account's
// reward index changes, and their deletion once a consumer granted them.
// "REWARD" notifications add to the same list
// (NakamaSessionNotifications.cpp).
#include <algorithm>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/log/Debug.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

constexpr const char* GET_ALL_REWARDS_RPC = "get_all_rewards";
constexpr const char* ALL_REWARDS_CONSUMED_RPC = "all_rewards_consumed";
// What one fetch asks for.
constexpr int REWARDS_PER_FETCH = 10;

// One element of the fetch's "entries"; false when it is not an object.
bool ReadFetchedReward(const ServerDictionary& entry, ServerReward& reward) {
    if (!entry.is_object())
        return false;
    if (auto key = entry.find("key"); key != entry.end() && key->is_string())
        reward.m_key = key->get<std::string>();
    auto value = entry.find("value");
    if (value == entry.end())
        return true;
    // The server stores the value as JSON text; a value already given as an
    // object (the notification's form) is taken as it is.
    if (value->is_object()) {
        reward.m_value = *value;
    } else if (value->is_string()) {
        ServerDictionary parsed =
            ServerDictionary::parse(value->get_ref<const std::string&>(), nullptr, false);
        if (parsed.is_object())
            reward.m_value = std::move(parsed);
    }
    return true;
}

}  // namespace

void NakamaSessionManager::GetRewards(RewardsCallback callback) {
    GetRewards(REWARDS_PER_FETCH, std::move(callback));
}

void NakamaSessionManager::GetRewards(int entryCount, RewardsCallback callback) {
    const ServerDictionary payload = {{"entry_count", entryCount}};
    RPC(GET_ALL_REWARDS_RPC, payload.dump(),
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            auto answer = [&callback](bool ok, std::optional<std::vector<ServerReward>> rewards) {
                if (callback)
                    callback(ok, std::move(rewards));
            };
            if (!success)
                return answer(false, std::nullopt);
            auto entries = reply.find("entries");
            if (entries == reply.end() || (entries->is_array() && entries->empty()))
                return answer(true, std::nullopt);
            // A reply of another shape is refused whole: the list in hand is
            // better than part of one.
            auto malformed = [&answer] {
                Debug::LogError(Format("[ERROR] {0}: {1}", GET_ALL_REWARDS_RPC,
                                       "the reply's entries are not a list of objects"));
                answer(false, std::nullopt);
            };
            if (!entries->is_array())
                return malformed();
            std::vector<ServerReward> rewards;
            rewards.reserve(entries->size());
            for (const ServerDictionary& entry : *entries) {
                ServerReward reward;
                if (!ReadFetchedReward(entry, reward))
                    return malformed();
                rewards.push_back(std::move(reward));
            }
            answer(true, std::move(rewards));
        });
}

void NakamaSessionManager::GetRewards(int rewardIndex) {
    if (rewardIndex < 1) {
        m_rewards.clear();
        return;
    }
    if (rewardIndex == m_lastRewardIndex || !m_settings.m_getRewards)
        return;
    m_lastRewardIndex = rewardIndex;
    if (!m_settings.m_getNotifications)
        return;
    platform::Ref<NakamaSessionManager> self = this;
    GetRewards(REWARDS_PER_FETCH,
               [self](bool success, std::optional<std::vector<ServerReward>> rewards) {
                   NakamaSessionManager* me = self.Get();
                   if (me != nullptr && success && rewards)
                       me->m_rewards = std::move(*rewards);
               });
}

void NakamaSessionManager::ConsumeReward(const std::string& key, DoneCallback callback) {
    auto report = [](const DoneCallback& done, bool success) {
        if (done)
            done(success);
    };
    if (!m_client) {
        Debug::LogError("[ERROR]: The game-server client is not configured Context: ConsumeReward");
        report(callback, false);
        return;
    }
    platform::StorageObjectId id;
    id.collection = REWARDS_COLLECTION;
    id.key = key;
    id.userId = m_session.UserId();
    platform::Ref<NakamaSessionManager> self = this;
    m_client->DeleteStorageObjects(
        m_session, {id},
        [self, key, report, callback = std::move(callback)](const GameServerError& error) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr)
                    me->ProcessStandardErrors(error, "ConsumeReward");
                report(callback, false);
                return;
            }
            if (me != nullptr) {
                std::vector<ServerReward>& rewards = me->m_rewards;
                auto consumed =
                    std::find_if(rewards.begin(), rewards.end(),
                                 [&key](const ServerReward& r) { return r.m_key == key; });
                if (consumed != rewards.end())
                    rewards.erase(consumed);
                if (rewards.empty())
                    me->RPC(ALL_REWARDS_CONSUMED_RPC, {}, false, nullptr);
            }
            report(callback, true);
        });
}

}  // namespace game
