// Session and refresh tokens of the development server: JWT-shaped texts
// (HS256 over base64url header and claims) that carry the user and the expiry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace devserver {

struct TokenClaims {
    std::string tokenId;
    std::string userId;
    std::string username;
    nlohmann::json vars = nlohmann::json::object();
    int64_t expiresAt = 0;  // unix seconds
    int64_t issuedAt = 0;   // unix seconds
};

class Tokens {
public:
    static std::string Sign(const TokenClaims& claims, std::string_view key);

    // False, with out untouched, for a malformed token, a wrong signature or
    // a token whose expiry is at or before nowSeconds.
    static bool Verify(std::string_view token, std::string_view key, int64_t nowSeconds,
                       TokenClaims& out);

    static std::string Base64UrlEncode(std::string_view data);
    static bool Base64UrlDecode(std::string_view text, std::string& out);
};

}  // namespace devserver
