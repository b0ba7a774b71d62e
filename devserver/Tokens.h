// Session and refresh tokens of the development server: JWT-shaped texts
// (HS256 over base64url header and claims) that carry the user and the expiry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/codec/Crypto.h"

namespace devserver {

struct TokenClaims {
    std::string tokenId;
    std::string userId;
    std::string username;
    nlohmann::json vars = nlohmann::json::object();
    int64_t expiresAt = 0;  // unix seconds
    int64_t issuedAt = 0;   // unix seconds
};

// The tokens of one signing key (the session key or the refresh key); the
// key's HMAC state is prepared once, for every token signed or checked.
class Tokens {
public:
    explicit Tokens(std::string_view key);

    std::string Sign(const TokenClaims& claims) const;

    // False, with out untouched, for a malformed token, a wrong signature or
    // a token whose expiry is at or before nowSeconds.
    bool Verify(std::string_view token, int64_t nowSeconds, TokenClaims& out) const;

    static std::string Base64UrlEncode(std::string_view data);
    static bool Base64UrlDecode(std::string_view text, std::string& out);

private:
    // The signature part of a token over its header and claims; false when
    // it cannot be computed.
    bool Signature(std::string_view signingInput, std::string& out) const;

    platform::HmacSha256Key m_key;
};

}  // namespace devserver
