/*
 * Builds and checks signed tokens made of three base64url parts joined by dots. Sign and Verify
 * both go through Signature over the text before the last dot, so a token passes only when that
 * exact text was signed with the same key. Verify compares signatures before it decodes any claim,
 * and fills its result only after the last check.
 */
#include "devserver/Tokens.h"

#include <openssl/crypto.h>

#include "devserver/JsonText.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Crypto.h"

namespace devserver {

namespace {

const char* const TOKEN_HEADER = R"({"alg":"HS256","typ":"JWT"})";

}  // namespace

Tokens::Tokens(std::string_view key) : m_key(platform::Crypto::Bytes(key)) {}

bool Tokens::Signature(std::string_view signingInput, std::string& out) const {
    platform::Crypto::Sha256Hash mac{};
    if (!m_key.Mac(platform::Crypto::Bytes(signingInput), mac))
        return false;
    // The 32 MAC bytes become 44 Base64 characters, one of them padding, so a signature is 43
    // characters long.
    out = Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
    return true;
}

std::string Tokens::Base64UrlEncode(std::string_view data) {
    std::string text = platform::Base64::Encode(data);
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

bool Tokens::Base64UrlDecode(std::string_view text, std::string& out) {
    std::string padded(text);
    // Only the URL alphabet is taken: '+', '/' and '=' are refused here, before the padding below
    // adds '=' of its own.
    for (char& c : padded) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return false;
    }
    // Puts back the padding that encoding removed: 43 characters gain one '=', 42 gain two.
    while (padded.size() % 4 != 0)
        padded.push_back('=');
    return platform::Base64::Decode(padded, out);
}

std::string Tokens::Sign(const TokenClaims& claims) const {
    const nlohmann::json body = {{"tid", claims.tokenId},   {"uid", claims.userId},
                                 {"usn", claims.username},  {"vrs", claims.vars},
                                 {"exp", claims.expiresAt}, {"iat", claims.issuedAt}};
    std::string input = Base64UrlEncode(TOKEN_HEADER) + "." + Base64UrlEncode(body.dump());
    // A signature that cannot be made leaves the part empty: no check passes it.
    std::string signature;
    Signature(input, signature);
    return input + "." + signature;
}

bool Tokens::Verify(std::string_view token, int64_t nowSeconds, TokenClaims& out) const {
    const size_t first = token.find('.');
    const size_t last = token.rfind('.');
    // Two separate dots are required. In "a.b.c" they are at 1 and 3, so the signed input is "a.b"
    // and the claims part is "b".
    if (first == std::string_view::npos || first == last)
        return false;
    const std::string_view input = token.substr(0, last);
    std::string expected;
    if (!Signature(input, expected))
        return false;
    const std::string_view given = token.substr(last + 1);
    // The sizes must match first, because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. Its time does not depend on where they differ.
    if (given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return false;
    std::string text;
    if (!Base64UrlDecode(token.substr(first + 1, last - first - 1), text))
        return false;
    // With exceptions off, text that is not JSON gives a discarded value, which fails the object
    // test.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object())
        return false;
    const auto exp = body.find("exp");
    if (exp == body.end() || !exp->is_number_integer())
        return false;
    TokenClaims claims;
    claims.tokenId = StringOf(body, "tid");
    claims.userId = StringOf(body, "uid");
    claims.username = StringOf(body, "usn");
    claims.expiresAt = exp->get<int64_t>();
    // The issue time and the vars are optional: absent or of another type, they keep the defaults
    // 0 and an empty object.
    if (auto iat = body.find("iat"); iat != body.end() && iat->is_number_integer())
        claims.issuedAt = iat->get<int64_t>();
    if (auto vrs = body.find("vrs"); vrs != body.end() && vrs->is_object())
        claims.vars = *vrs;
    if (claims.userId.empty() || claims.expiresAt <= nowSeconds)
        return false;
    out = std::move(claims);
    return true;
}

}  // namespace devserver
