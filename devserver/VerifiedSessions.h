// The session tokens the server verified lately, with their claims: a
// client's every call brings the same token, and its signature and claims
// need checking only once. Holds only tokens that passed the check; an
// entry goes when its token expires, and the whole cache is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/Tokens.h"

namespace devserver {

class VerifiedSessions {
public:
    // Tokens kept at most; past this, the expired ones go and, when that
    // frees no room, all of them (each is checked again on its next use).
    // A token comes in a request header, which the server reads up to
    // 8 KiB: with its claims, the cache stays near 16 MiB at most.
    static constexpr size_t CAPACITY = 1024;

    // The claims of a token added before whose expiry is after nowSeconds;
    // null otherwise, and an expired token is dropped. The pointer holds
    // until the next change to the cache.
    const TokenClaims* Find(std::string_view token, int64_t nowSeconds);
    // A token whose signature and claims were checked, and its claims.
    void Add(std::string_view token, const TokenClaims& claims, int64_t nowSeconds);
    void Remove(std::string_view token);
    size_t Size() const { return m_entries.size(); }

private:
    void DropExpired(int64_t nowSeconds);

    struct TokenHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, TokenClaims, TokenHash, std::equal_to<>> m_entries;
};

}  // namespace devserver
