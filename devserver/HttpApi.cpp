#include "devserver/HttpApi.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "devserver/JsonText.h"
#include "devserver/Realtime.h"
#include "devserver/ServerCore.h"
#include "platform/codec/Base64.h"

namespace devserver {

namespace {

using nlohmann::json;

int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::Ok:
            return 200;
        case ErrorCode::InvalidArgument:
        case ErrorCode::FailedPrecondition:
            return 400;
        case ErrorCode::NotFound:
            return 404;
        case ErrorCode::AlreadyExists:
            return 409;
        case ErrorCode::PermissionDenied:
            return 403;
        case ErrorCode::Unauthenticated:
            return 401;
        default:
            return 500;
    }
}

HttpResponse ErrorResponse(ErrorCode code, const std::string& message) {
    return {StatusOf(code),
            Dump({{"error", message}, {"code", static_cast<int>(code)}, {"message", message}})};
}

HttpResponse ErrorResponse(const ApiError& error) {
    return ErrorResponse(error.code, error.message);
}

HttpResponse Ok(const json& body) {
    return {200, Dump(body)};
}

// A body that must be a JSON object; an empty body counts as {}.
bool ParseObject(const std::string& body, json& out) {
    if (body.empty()) {
        out = json::object();
        return true;
    }
    out = json::parse(body, nullptr, false);
    return out.is_object();
}

// An optional whole-number field; any other value throws and so becomes a
// bad-request reply.
int IntOf(const json& object, const char* key, int fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX)
        throw std::invalid_argument(key);
    return it->get<int>();
}

bool FirstParam(const QueryParams& query, const char* name, std::string& out) {
    auto it = query.find(name);
    if (it == query.end() || it->second.empty())
        return false;
    out = it->second.front();
    return true;
}

bool ServerKeyValid(const std::string& authorization, const std::string& serverKey) {
    const std::string prefix = "Basic ";
    if (authorization.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string decoded;
    if (!platform::Base64::Decode(authorization.substr(prefix.size()), decoded))
        return false;
    return decoded.substr(0, decoded.find(':')) == serverKey;
}

bool KindOf(const std::string& name, AuthKind& kind) {
    static const std::pair<const char*, AuthKind> KINDS[] = {
        {"custom", AuthKind::Custom},
        {"device", AuthKind::Device},
        {"google", AuthKind::Google},
        {"gamecenter", AuthKind::GameCenter},
    };
    for (const auto& [text, k] : KINDS) {
        if (name == text) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool BearerToken(const std::string& authorization, std::string& token) {
    const std::string prefix = "Bearer ";
    if (authorization.compare(0, prefix.size(), prefix) != 0)
        return false;
    token = authorization.substr(prefix.size());
    return !token.empty();
}

}  // namespace

bool HttpApi::PercentDecode(std::string_view text, std::string& out, bool plusIsSpace) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            const auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                if (h >= 'A' && h <= 'F')
                    return h - 'A' + 10;
                return -1;
            };
            const int hi = hex(text[i + 1]);
            const int lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            result.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    out = std::move(result);
    return true;
}

bool HttpApi::SplitTarget(const std::string& target, std::string& path, QueryParams& query) {
    const size_t q = target.find('?');
    if (!PercentDecode(std::string_view(target).substr(0, q), path, false))
        return false;
    if (q == std::string::npos)
        return true;
    std::string_view rest = std::string_view(target).substr(q + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty())
            continue;
        const size_t eq = pair.find('=');
        std::string name, value;
        if (!PercentDecode(pair.substr(0, eq), name, true) ||
            (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), value, true)))
            return false;
        query[name].push_back(value);
    }
    return true;
}

HttpResponse HttpApi::Handle(const HttpRequest& request) {
    try {
        return Route(request);
    } catch (const std::exception&) {
        // A body of the right shape but with a field of the wrong type.
        return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request body.");
    }
}

HttpResponse HttpApi::Route(const HttpRequest& request) {
    std::string path;
    QueryParams query;
    if (!HttpApi::SplitTarget(request.target, path, query))
        return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request target.");
    const std::string& method = request.method;

    if (path == "/healthcheck" && method == "GET")
        return Ok(json::object());

    // Sign-in and refresh: the server key as basic auth.
    const std::string authPrefix = "/v2/account/authenticate/";
    const bool isAuth = path.compare(0, authPrefix.size(), authPrefix) == 0;
    if ((isAuth || path == "/v2/account/session/refresh") && method == "POST") {
        if (request.authorization.empty())
            return ErrorResponse(ErrorCode::Unauthenticated, "Server key required");
        if (!ServerKeyValid(request.authorization, m_core.Options().serverKey))
            return ErrorResponse(ErrorCode::Unauthenticated, "Server key invalid");
        json body;
        if (!ParseObject(request.body, body))
            return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request body.");
        const json vars =
            body.contains("vars") && body["vars"].is_object() ? body["vars"] : json::object();
        json reply;
        ApiError error;
        if (!isAuth) {
            if (!m_core.Refresh(StringOf(body, "token"), vars, reply, error))
                return ErrorResponse(error);
            return Ok(reply);
        }
        AuthKind kind;
        if (!KindOf(path.substr(authPrefix.size()), kind))
            return ErrorResponse(ErrorCode::NotFound, "Not found");
        std::string create = "true", username, id;
        FirstParam(query, "create", create);
        FirstParam(query, "username", username);
        if (!m_core.IdentityOf(kind, body, id, error) ||
            !m_core.Authenticate(kind, id, username, create != "false", vars, reply, error))
            return ErrorResponse(error);
        return Ok(reply);
    }

    // Procedure calls: the http key for server-to-server calls, else a session.
    const std::string rpcPrefix = "/v2/rpc/";
    const bool isRpc = path.compare(0, rpcPrefix.size(), rpcPrefix) == 0;
    Caller caller;
    std::string httpKey;
    const bool byHttpKey = isRpc && FirstParam(query, "http_key", httpKey);
    if (byHttpKey) {
        if (httpKey != m_core.Options().httpKey)
            return ErrorResponse(ErrorCode::Unauthenticated, "HTTP key invalid");
    } else {
        std::string token;
        if (!BearerToken(request.authorization, token))
            return ErrorResponse(ErrorCode::Unauthenticated, "Auth token required");
        TokenClaims claims;
        if (!m_core.VerifySession(token, claims))
            return ErrorResponse(ErrorCode::Unauthenticated, "Auth token invalid");
        caller.userId = claims.userId;
        caller.username = claims.username;
        caller.vars = claims.vars;
        caller.expiresAt = claims.expiresAt;
    }

    if (isRpc && (method == "POST" || method == "GET")) {
        const std::string id = path.substr(rpcPrefix.size());
        if (id.empty())
            return ErrorResponse(ErrorCode::InvalidArgument, "RPC ID must be set");
        const bool unwrap = query.count("unwrap") != 0;
        std::string payload;
        if (method == "GET") {
            FirstParam(query, "payload", payload);
        } else if (unwrap) {
            payload = request.body;
        } else if (!request.body.empty()) {
            // The wrapped form carries the payload as one JSON string.
            const json body = json::parse(request.body, nullptr, false);
            if (!body.is_string())
                return ErrorResponse(ErrorCode::InvalidArgument,
                                     "Unable to parse RPC payload, expected a JSON string.");
            payload = body.get<std::string>();
        }
        QueryParams params = query;
        params.erase("http_key");
        std::string result;
        ApiError error;
        if (!m_core.CallRpc(id, caller, payload, params, result, error))
            return ErrorResponse(error);
        if (unwrap)
            return {200, result};
        json reply = {{"id", id}};
        if (!result.empty())
            reply["payload"] = result;
        return Ok(reply);
    }
    if (byHttpKey || caller.userId.empty())
        return ErrorResponse(ErrorCode::NotFound, "Not found");

    if (path == "/v2/account") {
        Account account;
        if (!m_core.Data().GetAccount(caller.userId, account))
            return ErrorResponse(ErrorCode::NotFound, "Account not found.");
        if (method == "GET")
            return Ok(m_core.AccountJson(account));
        if (method != "PUT")
            return ErrorResponse(ErrorCode::NotFound, "Not found");
        json body;
        if (!ParseObject(request.body, body))
            return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request body.");
        const auto update = [&](const char* key, std::string& field) {
            if (auto it = body.find(key); it != body.end() && !it->is_null())
                field = it->get<std::string>();
        };
        const std::string oldName = account.username;
        update("username", account.username);
        update("display_name", account.displayName);
        update("avatar_url", account.avatarUrl);
        update("lang_tag", account.langTag);
        update("location", account.location);
        update("timezone", account.timezone);
        if (account.username.empty() || account.username.size() > 128)
            return ErrorResponse(ErrorCode::InvalidArgument,
                                 "Username invalid, must be 1-128 bytes.");
        std::string other;
        if (account.username != oldName &&
            m_core.Data().FindUserIdByUsername(account.username, other))
            return ErrorResponse(ErrorCode::AlreadyExists, "Username is already in use.");
        account.updateTime = m_core.NowSeconds();
        if (!m_core.Data().UpdateAccount(account))
            return ErrorResponse(ErrorCode::Internal, "Error while trying to update account.");
        return Ok(json::object());
    }

    const std::string linkPrefix = "/v2/account/link/";
    const std::string unlinkPrefix = "/v2/account/unlink/";
    const bool isLink = path.compare(0, linkPrefix.size(), linkPrefix) == 0;
    if ((isLink || path.compare(0, unlinkPrefix.size(), unlinkPrefix) == 0) && method == "POST") {
        AuthKind kind;
        if (!KindOf(path.substr(isLink ? linkPrefix.size() : unlinkPrefix.size()), kind))
            return ErrorResponse(ErrorCode::NotFound, "Not found");
        json body;
        if (!ParseObject(request.body, body))
            return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request body.");
        std::string id;
        ApiError error;
        if (!m_core.IdentityOf(kind, body, id, error) ||
            !(isLink ? m_core.Link(caller.userId, kind, id, error)
                     : m_core.Unlink(caller.userId, kind, id, error)))
            return ErrorResponse(error);
        return Ok(json::object());
    }

    if (path == "/v2/storage" || path == "/v2/storage/delete") {
        json body;
        if (!ParseObject(request.body, body))
            return ErrorResponse(ErrorCode::InvalidArgument, "Invalid request body.");
        if (path == "/v2/storage" && method == "PUT") {
            std::vector<StorageObject> objects;
            for (const json& o : body.value("objects", json::array())) {
                StorageObject object;
                object.collection = o.value("collection", std::string());
                object.key = o.value("key", std::string());
                object.userId = caller.userId;
                object.value = o.value("value", std::string());
                object.version = o.value("version", std::string());
                object.permissionRead = IntOf(o, "permission_read", 1);
                object.permissionWrite = IntOf(o, "permission_write", 1);
                objects.push_back(std::move(object));
            }
            ApiError error;
            if (!m_core.WriteObjects(objects, true, error))
                return ErrorResponse(error);
            json acks = json::array();
            for (const StorageObject& o : objects)
                acks.push_back({{"collection", o.collection},
                                {"key", o.key},
                                {"user_id", o.userId},
                                {"version", o.version}});
            return Ok({{"acks", acks}});
        }
        std::vector<StorageObject> ids;
        for (const json& o : body.value("object_ids", json::array())) {
            StorageObject id;
            id.collection = o.value("collection", std::string());
            id.key = o.value("key", std::string());
            id.userId = o.value("user_id", caller.userId);
            id.version = o.value("version", std::string());
            ids.push_back(std::move(id));
        }
        if (path == "/v2/storage" && method == "POST") {
            json objects = json::array();
            for (const StorageObject& o : m_core.ReadObjects(ids, caller.userId, true))
                objects.push_back(m_core.ObjectJson(o));
            return Ok({{"objects", objects}});
        }
        if (path == "/v2/storage/delete" && method == "PUT") {
            for (StorageObject& id : ids)
                id.userId = caller.userId;
            ApiError error;
            if (!m_core.DeleteObjects(ids, true, error))
                return ErrorResponse(error);
            return Ok(json::object());
        }
        return ErrorResponse(ErrorCode::NotFound, "Not found");
    }

    if (path == "/v2/notification") {
        if (method == "GET") {
            std::string limitText = "100", cursor;
            FirstParam(query, "limit", limitText);
            FirstParam(query, "cacheable_cursor", cursor);
            int limit = 0;
            try {
                limit = std::stoi(limitText);
            } catch (const std::exception&) {
                limit = 0;
            }
            if (limit < 1 || limit > 100)
                return ErrorResponse(ErrorCode::InvalidArgument,
                                     "Invalid limit - limit must be between 1 and 100.");
            int64_t after = 0;
            if (!cursor.empty()) {
                std::string decoded;
                try {
                    if (!Tokens::Base64UrlDecode(cursor, decoded))
                        throw std::invalid_argument("cursor");
                    after = std::stoll(decoded);
                } catch (const std::exception&) {
                    return ErrorResponse(ErrorCode::InvalidArgument, "Malformed cursor was used.");
                }
            }
            json list = json::array();
            int64_t last = after;
            for (const StoredNotification& n :
                 m_core.Data().ListNotifications(caller.userId, after, limit)) {
                list.push_back(m_core.NotificationJson(n, true));
                last = n.sequence;
            }
            json reply = {{"notifications", list}};
            if (last > 0)
                reply["cacheable_cursor"] = Tokens::Base64UrlEncode(std::to_string(last));
            return Ok(reply);
        }
        if (method == "DELETE") {
            auto it = query.find("ids");
            if (it != query.end() && !m_core.Data().DeleteNotifications(caller.userId, it->second))
                return ErrorResponse(ErrorCode::Internal, "Could not delete notifications.");
            return Ok(json::object());
        }
    }
    return ErrorResponse(ErrorCode::NotFound, "Not found");
}

}  // namespace devserver
