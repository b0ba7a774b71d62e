/*
 * Signs users in, issues and checks their tokens, links their identities, and applies the
 * permission and version rules for stored objects on top of m_store. IdentityOf turns a request
 * body into an id, which Authenticate, Link and Unlink then take. Authenticate and Refresh both
 * end in IssueToken, and VerifySession checks the session tokens that come back. Init has to
 * succeed before the calls that use the store. Expiry times and stored timestamps come from NowMs,
 * so a clock set in the options shifts them together.
 */
#include "devserver/ServerCore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "devserver/JsonText.h"
#include "devserver/LuaRuntime.h"
#include "devserver/Matches.h"
#include "devserver/Realtime.h"
#include "platform/codec/Crypto.h"

namespace devserver {

namespace {

// The constant false result lets a caller fill in the error and leave in one return statement.
bool Fail(ApiError& error, ErrorCode code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

std::string RandomUsername() {
    // One letter comes from each of ten bytes: byte 27 gives 27 % 26 = 1, so 'b'. Nothing here
    // makes the name unique; Authenticate looks it up before using it.
    const auto bytes = platform::Crypto::SecureRandomBytes(10);
    std::string name;
    for (uint8_t b : bytes)
        name.push_back(static_cast<char>('a' + b % 26));
    return name;
}

// The first 16 of the hash's 32 bytes, as 32 hex digits. The version depends on the content alone,
// so writing the same value again keeps the version, and a value changed and then changed back has
// its earlier version again.
std::string VersionOf(const std::string& value) {
    const auto hash = platform::Crypto::Sha256(platform::Crypto::Bytes(value));
    return platform::Crypto::ToHex(std::span<const uint8_t>(hash.data(), 16));
}

}  // namespace

// Members are built in the order the header declares them: the options come first because both
// token signers read their keys from them. The last three receive a core that is still under
// construction, so a constructor among them must not reach for a member declared after it.
ServerCore::ServerCore(DevServerOptions options)
    : m_options(std::move(options)),
      m_sessionTokens(m_options.sessionKey),
      m_refreshTokens(m_options.refreshKey),
      m_lua(std::make_unique<LuaRuntime>(*this)),
      m_realtime(std::make_unique<Realtime>(*this)),
      m_matches(std::make_unique<Matches>(*this)) {}

// Defined here because deleting through the unique_ptr members needs the complete types, which the
// header only forward-declares.
ServerCore::~ServerCore() = default;

bool ServerCore::Init(std::string& error) {
    // The store opens before the modules load, so any module code that runs while loading finds
    // the database open. Without a module folder the load is skipped and Init still succeeds.
    if (!m_store.Open(m_options.database, error))
        return false;
    if (!m_options.moduleDir.empty() && !m_lua->LoadModules(m_options.moduleDir, error))
        return false;
    return true;
}

int64_t ServerCore::NowMs() const {
    if (m_options.clock)
        return m_options.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string ServerCore::NewUuid() const {
    auto b = platform::Crypto::SecureRandomBytes(16);
    // The two index writes and the cuts below rely on exactly 16 bytes, which make 32 hex digits.
    b.resize(16);
    // Marks a random (version 4) UUID: the high half of byte 6 becomes 4 and the top two bits of
    // byte 8 become 10. For example, 0xA7 in byte 6 turns into 0x47, and 0xFF in byte 8 into 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    const std::string hex = platform::Crypto::ToHex(b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

void ServerCore::LogInfo(std::string_view message) const {
    // A string_view need not end in a null byte, so its length goes along as the precision of
    // %.*s.
    if (!m_options.quiet)
        std::fprintf(stderr, "[devserver] %.*s\n", static_cast<int>(message.size()),
                     message.data());
}

void ServerCore::LogError(std::string_view message) const {
    if (!m_options.quiet)
        std::fprintf(stderr, "[devserver] [ERROR] %.*s\n", static_cast<int>(message.size()),
                     message.data());
}

std::string ServerCore::IsoTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // The conversion has to be to UTC, not local time, because the format below writes a literal
    // Z. Zero gives 1970-01-01T00:00:00Z.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::string ServerCore::IssueToken(const Account& account, const nlohmann::json& vars,
                                   bool refresh) {
    // Session and refresh tokens differ only in lifetime and in the signer that holds their key.
    // With the default options, a pair issued at second 1000 expires at 8200 and 87400. Vars that
    // are not an object become an empty one, so the claims carry an object whatever the caller
    // passed.
    TokenClaims claims;
    claims.tokenId = NewUuid();
    claims.userId = account.id;
    claims.username = account.username;
    claims.vars = vars.is_object() ? vars : nlohmann::json::object();
    claims.issuedAt = NowSeconds();
    claims.expiresAt =
        claims.issuedAt + (refresh ? m_options.refreshExpirySeconds : m_options.tokenExpirySeconds);
    return (refresh ? m_refreshTokens : m_sessionTokens).Sign(claims);
}

// Google and Game Center tokens cannot be checked here: the development
// server has no network access to either platform and no keys of theirs.
// It takes these development forms instead, which no production server would:
//  - Google: an ID token (three base64url parts) whose payload names the
//    account in "sub", read without checking the signature; or any other
//    text of 1-128 bytes, which is taken as the Google id itself.
//  - Game Center: "player_id" and "bundle_id" must be given; the player id
//    is the Game Center id; salt, signature, timestamp and key address are
//    not checked.
bool ServerCore::IdentityOf(AuthKind kind, const nlohmann::json& body, std::string& id,
                            ApiError& error) {
    switch (kind) {
        case AuthKind::Custom:
            id = StringOf(body, "id");
            if (id.size() < 6 || id.size() > 128)
                return Fail(error, ErrorCode::InvalidArgument,
                            "Custom ID invalid, must be 6-128 bytes.");
            return true;
        case AuthKind::Device:
            id = StringOf(body, "id");
            if (id.size() < 10 || id.size() > 128)
                return Fail(error, ErrorCode::InvalidArgument,
                            "Device ID invalid, must be 10-128 bytes.");
            return true;
        case AuthKind::Google: {
            const std::string token = StringOf(body, "token");
            // The whole text is the fallback id. It is replaced only when there are exactly two
            // dots and the part between them decodes to a JSON object with a text "sub".
            id = token;
            const size_t first = token.find('.');
            // Without a first dot, second stays npos too, and no search starts from npos + 1. For
            // "a.b.c" the dots are at 1 and 3, so the cut below takes one character from index 2,
            // "b".
            const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
            std::string payload;
            if (second != std::string::npos && token.find('.', second + 1) == std::string::npos &&
                Tokens::Base64UrlDecode(token.substr(first + 1, second - first - 1), payload)) {
                // With exceptions switched off, bad JSON gives a discarded value, for which
                // is_object() is false, so the fallback id stays.
                const nlohmann::json claims = nlohmann::json::parse(payload, nullptr, false);
                if (claims.is_object() && claims.contains("sub") && claims["sub"].is_string())
                    id = claims["sub"].get<std::string>();
            }
            // The length is checked after "sub" has been taken, so a long token with a short
            // account id passes.
            if (id.empty() || id.size() > 128)
                return Fail(error, ErrorCode::InvalidArgument, "Google access token is required.");
            return true;
        }
        case AuthKind::GameCenter:
            id = StringOf(body, "player_id");
            if (id.empty() || id.size() > 128 || StringOf(body, "bundle_id").empty())
                return Fail(error, ErrorCode::InvalidArgument, "GameCenter credentials required.");
            return true;
    }
    // Reached only for a kind outside the enumerators, since each case above returns.
    return Fail(error, ErrorCode::InvalidArgument, "Unknown identity.");
}

// Finds the account that owns the id, or creates one when create is set, then answers with a fresh
// pair of tokens. The username matters only for a new account; an existing one keeps its name,
// though an overlong username is refused in either case.
bool ServerCore::Authenticate(AuthKind kind, const std::string& id, const std::string& username,
                              bool create, const nlohmann::json& vars, nlohmann::json& reply,
                              ApiError& error) {
    if (username.size() > 128)
        return Fail(error, ErrorCode::InvalidArgument, "Username invalid, must be 1-128 bytes.");
    std::string userId;
    bool found = false;
    switch (kind) {
        case AuthKind::Custom:
            found = m_store.FindUserIdByCustomId(id, userId);
            break;
        case AuthKind::Device:
            found = m_store.FindUserIdByDeviceId(id, userId);
            break;
        case AuthKind::Google:
            found = m_store.FindUserIdByGoogleId(id, userId);
            break;
        case AuthKind::GameCenter:
            found = m_store.FindUserIdByGamecenterId(id, userId);
            break;
    }
    Account account;
    bool created = false;
    if (found) {
        // An id that resolves to a user whose account cannot be read ends in NotFound even with
        // create set; no second account is made for it.
        if (!m_store.GetAccount(userId, account))
            return Fail(error, ErrorCode::NotFound, "User account not found.");
    } else {
        if (!create)
            return Fail(error, ErrorCode::NotFound, "User account not found.");
        account.id = NewUuid();
        account.username = username.empty() ? RandomUsername() : username;
        std::string other;
        // Both chosen and random names are checked before the account is written, so a clash is
        // reported as AlreadyExists rather than as a failed write.
        if (m_store.FindUserIdByUsername(account.username, other))
            return Fail(error, ErrorCode::AlreadyExists, "Username is already in use.");
        // A device id has no field to set here, because an account can have several; it goes to
        // CreateAccount as a separate argument, which is empty for the other kinds.
        if (kind == AuthKind::Custom)
            account.customId = id;
        else if (kind == AuthKind::Google)
            account.googleId = id;
        else if (kind == AuthKind::GameCenter)
            account.gamecenterId = id;
        account.createTime = account.updateTime = NowSeconds();
        if (!m_store.CreateAccount(account, kind == AuthKind::Device ? id : std::string()))
            return Fail(error, ErrorCode::Internal, "Error finding or creating user account.");
        created = true;
        LogInfo("Created account " + account.id);
    }
    // Runs for new and existing accounts alike, before any token is issued, so a failed write ends
    // the sign-in without tokens.
    if (!ApplyAdminFlag(account))
        return Fail(error, ErrorCode::Internal, "Error finding or creating user account.");
    reply = {{"created", created},
             {"token", IssueToken(account, vars, false)},
             {"refresh_token", IssueToken(account, vars, true)}};
    return true;
}

bool ServerCore::ApplyAdminFlag(Account& account) {
    const auto& admins = m_options.admins;
    // Empty names are skipped so that an account without a custom id does not match an empty entry
    // in the list.
    const auto named = [&admins](const std::string& name) {
        return !name.empty() && std::find(admins.begin(), admins.end(), name) != admins.end();
    };
    if (!named(account.id) && !named(account.username) && !named(account.customId))
        return true;
    // Metadata that is not a JSON object is replaced by an empty one; otherwise its other members
    // are kept beside the flag.
    nlohmann::json metadata = nlohmann::json::parse(account.metadata, nullptr, false);
    if (!metadata.is_object())
        metadata = nlohmann::json::object();
    const auto flag = metadata.find("is_admin");
    // An account that already has the flag is not written again, so its update time does not move
    // at each sign-in. Nothing here clears the flag when a name leaves the list.
    if (flag != metadata.end() && *flag == true)
        return true;
    metadata["is_admin"] = true;
    account.metadata = metadata.dump();
    account.updateTime = NowSeconds();
    return m_store.UpdateAccount(account);
}

bool ServerCore::Link(const std::string& userId, AuthKind kind, const std::string& id,
                      ApiError& error) {
    Account account;
    if (!m_store.GetAccount(userId, account))
        return Fail(error, ErrorCode::NotFound, "User account not found.");
    std::string owner;
    bool taken = false;
    const char* message = "";
    // Each case changes only the local copy of the account. When the id turns out to be taken, the
    // copy is dropped and the store stays as it was.
    switch (kind) {
        case AuthKind::Custom:
            taken = m_store.FindUserIdByCustomId(id, owner);
            account.customId = id;
            message = "Custom ID is already in use.";
            break;
        case AuthKind::Device:
            taken = m_store.FindUserIdByDeviceId(id, owner);
            message = "Device ID already in use.";
            break;
        case AuthKind::Google:
            taken = m_store.FindUserIdByGoogleId(id, owner);
            account.googleId = id;
            message = "Google ID is already in use.";
            break;
        case AuthKind::GameCenter:
            taken = m_store.FindUserIdByGamecenterId(id, owner);
            account.gamecenterId = id;
            message = "GameCenter ID is already in use.";
            break;
    }
    // An id this same user already holds is no conflict; the write below goes ahead again.
    if (taken && owner != userId)
        return Fail(error, ErrorCode::AlreadyExists, message);
    account.updateTime = NowSeconds();
    // Devices are rows added one by one through their own store call, while the other kinds are
    // single fields that UpdateLinks saves from the changed copy.
    const bool ok =
        kind == AuthKind::Device ? m_store.AddDevice(userId, id) : m_store.UpdateLinks(account);
    if (!ok)
        return Fail(error, ErrorCode::Internal, "Error while trying to link.");
    return true;
}

// Expects an id that IdentityOf accepted, which is never empty; an empty one would compare equal
// to a field that is not set.
bool ServerCore::Unlink(const std::string& userId, AuthKind kind, const std::string& id,
                        ApiError& error) {
    Account account;
    if (!m_store.GetAccount(userId, account))
        return Fail(error, ErrorCode::NotFound, "User account not found.");
    // Counted before the switch clears anything, and each identity that is set adds one: two
    // devices and a custom id make 3.
    const size_t ways = account.devices.size() + !account.customId.empty() +
                        !account.googleId.empty() + !account.gamecenterId.empty();
    bool has = false;
    switch (kind) {
        case AuthKind::Custom:
            // The comparison has to come before the clear, or the id would no longer be there to
            // match.
            has = account.customId == id;
            account.customId.clear();
            break;
        case AuthKind::Device:
            for (const std::string& d : account.devices)
                has = has || d == id;
            break;
        case AuthKind::Google:
            has = account.googleId == id;
            account.googleId.clear();
            break;
        case AuthKind::GameCenter:
            has = account.gamecenterId == id;
            account.gamecenterId.clear();
            break;
    }
    // With a single device and no other id, ways is 1 and the unlink is refused, since nobody
    // could sign in to the account afterwards. The field cleared above was only in the local copy.
    if (!has || ways < 2)
        return Fail(error, ErrorCode::PermissionDenied,
                    "Cannot unlink last account identifier. Check profile exists and is not last "
                    "link.");
    account.updateTime = NowSeconds();
    const bool ok =
        kind == AuthKind::Device ? m_store.RemoveDevice(userId, id) : m_store.UpdateLinks(account);
    if (!ok)
        return Fail(error, ErrorCode::Internal, "Error while trying to unlink.");
    return true;
}

bool ServerCore::Refresh(const std::string& refreshToken, const nlohmann::json& vars,
                         nlohmann::json& reply, ApiError& error) {
    TokenClaims claims;
    Account account;
    // The order matters: claims.userId means something only once Verify has succeeded. A vanished
    // account gets the same answer as a bad token. Reading the account again also puts its current
    // username into the new tokens.
    if (!m_refreshTokens.Verify(refreshToken, NowSeconds(), claims) ||
        !m_store.GetAccount(claims.userId, account))
        return Fail(error, ErrorCode::Unauthenticated, "Refresh token invalid or expired.");
    // New vars replace the old ones whole, without merging: {"a":1} in the token and {"b":2} in
    // the call leave only b. Empty or non-object vars keep those of the refresh token.
    const nlohmann::json& keep = vars.is_object() && !vars.empty() ? vars : claims.vars;
    reply = {{"created", false},
             {"token", IssueToken(account, keep, false)},
             {"refresh_token", IssueToken(account, keep, true)}};
    return true;
}

bool ServerCore::VerifySession(std::string_view token, TokenClaims& claims) {
    const int64_t now = NowSeconds();
    // A hit skips the signature check but not the account lookup, because an account can disappear
    // while its token is still remembered. The pointer refers to the remembered entry, so it must
    // not be used after Remove.
    if (const TokenClaims* known = m_verifiedSessions.Find(token, now)) {
        if (!m_store.HasAccount(known->userId)) {
            m_verifiedSessions.Remove(token);
            return false;
        }
        claims = *known;
        return true;
    }
    // Verify may already have filled claims when the account lookup fails, so callers may use them
    // only when the result is true.
    if (!m_sessionTokens.Verify(token, now, claims) || !m_store.HasAccount(claims.userId))
        return false;
    // Only a token that passed both checks is remembered; a refused one is checked in full each
    // time.
    m_verifiedSessions.Add(token, claims, now);
    return true;
}

// The metadata goes out as JSON text inside a string, not as a nested object. The two platform ids
// appear only when they are set.
nlohmann::json ServerCore::UserJson(const Account& a) {
    nlohmann::json user = {{"id", a.id},
                           {"username", a.username},
                           {"display_name", a.displayName},
                           {"avatar_url", a.avatarUrl},
                           {"lang_tag", a.langTag},
                           {"location", a.location},
                           {"timezone", a.timezone},
                           {"metadata", a.metadata},
                           {"online", Socket().IsOnline(a.id)},
                           {"create_time", IsoTime(a.createTime)},
                           {"update_time", IsoTime(a.updateTime)}};
    if (!a.googleId.empty())
        user["google_id"] = a.googleId;
    if (!a.gamecenterId.empty())
        user["gamecenter_id"] = a.gamecenterId;
    return user;
}

// Device ids and the custom id are added here and not in UserJson, so user listings do not show
// them. The wallet is a fixed empty object, written as text.
nlohmann::json ServerCore::AccountJson(const Account& a) {
    const nlohmann::json user = UserJson(a);
    nlohmann::json devices = nlohmann::json::array();
    for (const std::string& d : a.devices)
        devices.push_back({{"id", d}});
    nlohmann::json account = {{"user", user}, {"wallet", "{}"}, {"devices", devices}};
    if (!a.customId.empty())
        account["custom_id"] = a.customId;
    return account;
}

bool ServerCore::WriteObjects(std::vector<StorageObject>& objects, bool fromClient,
                              ApiError& error) {
    // The whole batch is checked before the transaction begins, so one malformed object refuses
    // the call without touching the store.
    for (const StorageObject& o : objects) {
        if (o.collection.empty() || o.key.empty() || o.collection.size() > 128 ||
            o.key.size() > 128)
            return Fail(error, ErrorCode::InvalidArgument,
                        "Invalid collection or key, must be 1-128 bytes.");
        // Comes before the parse below, so text nested too deeply is never built into a value.
        if (NestedTooDeeply(o.value))
            return Fail(error, ErrorCode::InvalidArgument,
                        "Value nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels.");
        // accept() goes first because this form of parse() throws on bad text. Arrays, numbers and
        // other non-object values are refused as well.
        if (!nlohmann::json::accept(o.value) || !nlohmann::json::parse(o.value).is_object())
            return Fail(error, ErrorCode::InvalidArgument, "Value must be a JSON object.");
        if (o.permissionRead < 0 || o.permissionRead > 2 || o.permissionWrite < 0 ||
            o.permissionWrite > 1)
            return Fail(error, ErrorCode::InvalidArgument, "Invalid read or write permission.");
    }
    if (!m_store.Begin())
        return Fail(error, ErrorCode::Internal, "Storage unavailable.");
    const int64_t now = NowSeconds();
    for (StorageObject& o : objects) {
        StorageObject existing;
        const bool exists = m_store.ReadObject(o.collection, o.key, o.userId, existing);
        bool rejected = false;
        // The permission of the stored object decides, not the one in the request, so a client
        // cannot unlock an object by sending a different permission.
        if (fromClient && exists && existing.permissionWrite == 0)
            rejected = true;
        if (o.version == "*" && exists)
            rejected = true;
        // A named version needs an existing object with exactly that version, so a write based on
        // an outdated copy is refused, as is one whose object has been deleted.
        if (!o.version.empty() && o.version != "*" && (!exists || existing.version != o.version))
            rejected = true;
        if (rejected) {
            m_store.Rollback();
            return Fail(error, ErrorCode::InvalidArgument,
                        "Storage write rejected - version check failed.");
        }
        // Overwrites the caller's condition with the new version. This happens in place, object by
        // object, so after a later failure the vector holds versions that were rolled back; use
        // them only when the call succeeds.
        o.version = VersionOf(o.value);
        // A replaced object keeps its first creation time; only the update time moves.
        o.createTime = exists ? existing.createTime : now;
        o.updateTime = now;
        if (!m_store.WriteObject(o)) {
            m_store.Rollback();
            return Fail(error, ErrorCode::Internal, "Storage write failed.");
        }
    }
    if (!m_store.Commit()) {
        m_store.Rollback();
        return Fail(error, ErrorCode::Internal, "Storage write failed.");
    }
    return true;
}

// Objects that are missing or not readable are left out without an error, so the result can be
// shorter than ids and its positions need not line up with them.
std::vector<StorageObject> ServerCore::ReadObjects(const std::vector<StorageObject>& ids,
                                                   const std::string& requester, bool fromClient) {
    std::vector<StorageObject> found;
    for (const StorageObject& id : ids) {
        StorageObject o;
        if (!m_store.ReadObject(id.collection, id.key, id.userId, o))
            continue;
        if (fromClient) {
            // An empty requester never counts as the owner, even of an object whose user id is
            // empty.
            const bool own = !requester.empty() && o.userId == requester;
            // Read permission 0 hides an object from every client, 1 shows it to its owner only,
            // and 2 to everyone.
            if (o.permissionRead == 0 || (o.permissionRead == 1 && !own))
                continue;
        }
        found.push_back(std::move(o));
    }
    return found;
}

bool ServerCore::DeleteObjects(const std::vector<StorageObject>& ids, bool fromClient,
                               ApiError& error) {
    if (!m_store.Begin())
        return Fail(error, ErrorCode::Internal, "Storage unavailable.");
    for (const StorageObject& id : ids) {
        StorageObject existing;
        // A missing object is skipped, even when a version was named, so repeating a delete
        // succeeds.
        if (!m_store.ReadObject(id.collection, id.key, id.userId, existing))
            continue;
        // Unlike in WriteObjects, "*" has no special meaning here and is compared like any other
        // version text.
        if ((fromClient && existing.permissionWrite == 0) ||
            (!id.version.empty() && id.version != existing.version)) {
            // Also undoes the deletes this call has already made for earlier ids.
            m_store.Rollback();
            return Fail(error, ErrorCode::InvalidArgument,
                        "Storage delete rejected - version check failed.");
        }
        if (!m_store.DeleteObject(id.collection, id.key, id.userId)) {
            m_store.Rollback();
            return Fail(error, ErrorCode::Internal, "Storage delete failed.");
        }
    }
    if (!m_store.Commit()) {
        m_store.Rollback();
        return Fail(error, ErrorCode::Internal, "Storage delete failed.");
    }
    return true;
}

// A listing's cursor is the last object's key and owner in base64url, as
// the key's length in decimal, ':', the key and the owner; it is opaque to
// callers. Keys are bytes, so no JSON text (which wants UTF-8) carries them.
bool ServerCore::ListObjects(const std::string& collection, bool allUsers,
                             const std::string& userId, int limit, const std::string& cursor,
                             std::vector<StorageObject>& objects, std::string& nextCursor,
                             ApiError& error) {
    if (limit < 1 || limit > MAX_STORAGE_LIST_LIMIT)
        return Fail(error, ErrorCode::InvalidArgument,
                    "Invalid limit - limit must be between 1 and " +
                        std::to_string(MAX_STORAGE_LIST_LIMIT) + ".");
    std::string afterKey, afterUser;
    if (!cursor.empty()) {
        std::string decoded;
        const size_t colon =
            Tokens::Base64UrlDecode(cursor, decoded) ? decoded.find(':') : std::string::npos;
        size_t keySize = 0;
        // Everything before the colon must be one to three digits, which is enough for the
        // 128-byte key limit and keeps stoul from throwing.
        const bool digits = colon != std::string::npos && colon > 0 && colon <= 3 &&
                            decoded.find_first_not_of("0123456789") == colon;
        if (digits)
            keySize = std::stoul(decoded.substr(0, colon));
        // The digits test comes first because colon may be npos. For "3:abcu1" the colon is at 1
        // and 5 bytes follow it, so a key size of 3 fits: the key is "abc" and the owner "u1".
        // Going by length lets a key contain colons itself.
        if (!digits || keySize > decoded.size() - colon - 1)
            return Fail(error, ErrorCode::InvalidArgument, "Malformed cursor was used.");
        afterKey = decoded.substr(colon + 1, keySize);
        afterUser = decoded.substr(colon + 1 + keySize);
    }
    // One more than asked tells whether another page follows.
    objects = m_store.ListObjects(collection, allUsers, userId, afterKey, afterUser, limit + 1);
    nextCursor.clear();
    // With a limit of 2, three objects coming back mean another page: the third is dropped and the
    // cursor names the second, after which the next call resumes. The limit is at least 1, so
    // back() has an object to return.
    if (objects.size() > static_cast<size_t>(limit)) {
        objects.resize(static_cast<size_t>(limit));
        const StorageObject& last = objects.back();
        nextCursor =
            Tokens::Base64UrlEncode(std::to_string(last.key.size()) + ":" + last.key + last.userId);
    }
    return true;
}

nlohmann::json ServerCore::ObjectJson(const StorageObject& o) const {
    return {{"collection", o.collection},
            {"key", o.key},
            {"user_id", o.userId},
            {"value", o.value},
            {"version", o.version},
            {"permission_read", o.permissionRead},
            {"permission_write", o.permissionWrite},
            {"create_time", IsoTime(o.createTime)},
            {"update_time", IsoTime(o.updateTime)}};
}

bool ServerCore::SendNotification(const std::string& userId, const std::string& subject,
                                  const std::string& content, int code, const std::string& senderId,
                                  bool persistent) {
    Account account;
    // The account is read only to make sure the user exists; nothing else is taken from it.
    if (!m_store.GetAccount(userId, account))
        return false;
    StoredNotification n;
    n.id = NewUuid();
    n.userId = userId;
    n.subject = subject;
    n.content = content;
    n.code = code;
    n.senderId = senderId;
    n.createTime = NowSeconds();
    // Storing comes before the push, so a client is not shown a persistent notification that could
    // not be saved. The result does not tell whether a socket was open to receive it.
    if (persistent && !m_store.AddNotification(n))
        return false;
    Socket().PushNotification(userId, NotificationJson(n, persistent));
    return true;
}

nlohmann::json ServerCore::NotificationJson(const StoredNotification& n, bool persistent) const {
    return {{"id", n.id},
            {"subject", n.subject},
            {"content", n.content},
            {"code", n.code},
            {"sender_id", n.senderId},
            {"create_time", IsoTime(n.createTime)},
            {"persistent", persistent}};
}

nlohmann::json ServerCore::RpcJson(const std::string& id, const std::string& result) {
    nlohmann::json reply = {{"id", id}};
    if (!result.empty())
        reply["payload"] = result;
    return reply;
}

bool ServerCore::CallRpc(const std::string& id, const Caller& caller, const std::string& payload,
                         const std::map<std::string, std::vector<std::string>>& query,
                         std::string& result, ApiError& error) {
    return m_lua->Call(id, caller, payload, query, result, error);
}

}  // namespace devserver
