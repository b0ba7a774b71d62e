// GETs of addresses outside the game server's API: parsing the address, a
// plain GET against the development server and a scripted one, and a TLS
// server whose certificate nobody trusts.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/asio/ssl.hpp>
#include <nlohmann/json.hpp>

#include "platform/gameserver/GameServerTestSupport.h"
#include "platform/gameserver/WebGet.h"

namespace {

using namespace platform;
using gameserver_test::HttpReply;
using gameserver_test::ReadRequest;
using gameserver_test::ScriptedServer;
using gameserver_test::ServerFixture;

// The callback captures this object by pointer, so the object must stay at its address until done
// is set. Before that, error and reply hold only their defaults.
struct WebOutcome {
    bool done = false;
    GameServerError error;
    WebReply reply;
    GameServerCallback<WebReply> Callback() {
        return [this](const GameServerError& e, const WebReply& r) {
            done = true;
            error = e;
            reply = r;
        };
    }
};

TEST(WebAddressTest, ParsesHttpAndHttpsAddressesAndRefusesTheRest) {
    struct Case {
        const char* url;
        bool ok;
        bool secure;
        const char* host;
        const char* port;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7350/v2/rpc/x?http_key=k", true, false, "127.0.0.1", "7350",
         "/v2/rpc/x?http_key=k"},
        {"https://config.example.org/a", true, true, "config.example.org", "443", "/a"},
        {"http://example.org", true, false, "example.org", "80", "/"},
        {"http://example.org?q=1", true, false, "example.org", "80", "/?q=1"},
        {"https://[::1]:8443/x", true, true, "::1", "8443", "/x"},
        {"ftp://example.org/", false, false, "", "", ""},
        {"example.org/x", false, false, "", "", ""},
        {"http:///path", false, false, "", "", ""},
        {"http://example.org:99999/", false, false, "", "", ""},
        {"http://example.org:/", false, false, "", "", ""},
        {"http://user@example.org/", false, false, "", "", ""},
        {"https://[::1/x", false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        // Names the address in the output of a failure, as all rows share the same checks.
        SCOPED_TRACE(c.url);
        gameserver_detail::WebAddress address;
        std::string error;
        ASSERT_EQ(gameserver_detail::ParseWebAddress(c.url, address, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(error.find("example"), std::string::npos) << "the error repeats the address";
            continue;
        }
        EXPECT_EQ(address.secure, c.secure);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.target, c.target);
    }
}

class WebGetTest : public ServerFixture {
protected:
    // Starts the call and pumps until its callback has run, so a test can read one request after
    // another as plain sequential code. The check is an EXPECT because gtest's ASSERT macros
    // return without a value and cannot be used in a function that returns one. Without an answer,
    // the outcome comes back with done false.
    WebOutcome Get(const std::string& url,
                   const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        WebOutcome outcome;
        m_client->WebGet(url, headers, outcome.Callback());
        EXPECT_TRUE(Pump([&] { return outcome.done; })) << "no answer";
        return outcome;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_config.port); }
};

// An HTTP error status still counts as a reply: a wrong key gives status 401 with error Ok. The
// error is set only when no exchange took place, and its kind tells a closed port
// (ConnectionRefused) from an address the client will not fetch (Refused).
TEST_F(WebGetTest, RepliesComeWithTheirStatusWhateverItIs) {
    const WebOutcome good =
        Get(Base() + "/v2/rpc/remote_config_main?http_key=" + gameserver_test::HTTP_KEY);
    ASSERT_TRUE(good.error.Ok()) << good.error.message;
    EXPECT_EQ(good.reply.status, 200);
    const nlohmann::json body = nlohmann::json::parse(good.reply.body);
    ASSERT_TRUE(body["payload"].is_string()) << good.reply.body;
    // The payload is a string that itself holds JSON, so it takes a second parse to reach
    // config_version.
    EXPECT_EQ(nlohmann::json::parse(body["payload"].get<std::string>())["config_version"], 1);

    const WebOutcome wrongKey = Get(Base() + "/v2/rpc/remote_config_main?http_key=wrong");
    EXPECT_TRUE(wrongKey.error.Ok()) << wrongKey.error.message;
    EXPECT_EQ(wrongKey.reply.status, 401);
    EXPECT_EQ(nlohmann::json::parse(wrongKey.reply.body).count("payload"), 0u);

    // Nothing listens on this port, so the connection attempt itself fails and no status exists.
    const WebOutcome refused =
        Get("http://127.0.0.1:" + std::to_string(gameserver_test::ClosedPort()) + "/?key=secret");
    EXPECT_EQ(refused.error.kind, GameServerErrorKind::ConnectionRefused);
    const WebOutcome unsupported = Get("file:///etc/passwd");
    EXPECT_EQ(unsupported.error.kind, GameServerErrorKind::Refused);
}

// The scripted server records the raw request text, so this checks the bytes sent and not just how
// a server understood them.
TEST_F(WebGetTest, TheRequestIsOneGetWithTheGivenHeaders) {
    std::string seen;
    std::mutex mutex;
    ScriptedServer server([&](boost::asio::ip::tcp::socket& socket) {
        const std::string request = ReadRequest(socket);
        {
            // The request is stored before the reply is written. Once Get returns with that reply,
            // seen is already filled, and the lock is not held during the write.
            std::lock_guard<std::mutex> lock(mutex);
            seen = request;
        }
        boost::asio::write(socket, boost::asio::buffer(HttpReply(503, "down")));
    });
    const WebOutcome outcome =
        Get("http://127.0.0.1:" + std::to_string(server.Port()) +
                "/v2/rpc/remote_config_main?http_key=k%20ey",
            {{"Content-Type", "application/json"}, {"Accept", "application/json"}});
    ASSERT_TRUE(outcome.error.Ok()) << outcome.error.message;
    EXPECT_EQ(outcome.reply.status, 503);
    EXPECT_EQ(outcome.reply.body, "down");
    std::lock_guard<std::mutex> lock(mutex);
    // rfind with position 0 can match only at the very start, so it gives 0 or npos. The "%20" has
    // to arrive as given, neither decoded to a space nor escaped again to "%2520".
    EXPECT_EQ(seen.rfind("GET /v2/rpc/remote_config_main?http_key=k%20ey HTTP/1.1\r\n", 0), 0u)
        << seen;
    EXPECT_NE(seen.find("Content-Type: application/json\r\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Accept: application/json\r\n"), std::string::npos) << seen;
    // Only the part before the port number is compared, as the server's port is known only at run
    // time.
    EXPECT_NE(seen.find("Host: 127.0.0.1:"), std::string::npos) << seen;
}

// A key and a self-signed certificate for "127.0.0.1", made for the test.
struct SelfSigned {
    std::string keyPem;
    std::string certificatePem;
};

// The fields are filled first and signed last, because the signature covers them: a change after
// X509_sign would make it invalid.
SelfSigned MakeSelfSigned() {
    SelfSigned made;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // X.509 versions count from zero, so 2 means version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago until an hour from now, so the dates give no reason for a refusal;
    // only the missing trust does.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the key that signs is the certificate's own, which
    // makes it self-signed.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto pem = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // BIO_get_mem_data points into the BIO's own buffer, so the text is copied out before
        // BIO_free releases it.
        std::string text(data, static_cast<size_t>(size));
        BIO_free(bio);
        return text;
    };
    // The null cipher and passphrase write the key unencrypted, so the server can load it without
    // a password prompt.
    made.keyPem = pem([&](BIO* bio) {
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
    made.certificatePem = pem([&](BIO* bio) { PEM_write_bio_X509(bio, certificate); });
    // The certificate holds its own reference to the key, so both are freed here. The name belongs
    // to the certificate and is not freed separately.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

TEST_F(WebGetTest, HttpsRefusesAServerWhoseCertificateIsNotTrusted) {
    const SelfSigned credentials = MakeSelfSigned();
    std::atomic<bool> requestRead{false};
    ScriptedServer tls([&](boost::asio::ip::tcp::socket& socket) {
        namespace ssl = boost::asio::ssl;
        ssl::context context(ssl::context::tls_server);
        context.use_certificate(boost::asio::buffer(credentials.certificatePem), ssl::context::pem);
        context.use_private_key(boost::asio::buffer(credentials.keyPem), ssl::context::pem);
        ssl::stream<boost::asio::ip::tcp::socket&> stream(socket, context);
        boost::system::error_code ec;
        // The client is expected to break off here. The error_code overload reports that in ec
        // instead of throwing out of the server's handler.
        stream.handshake(ssl::stream_base::server, ec);
        if (!ec) {
            std::string data;
            boost::asio::read_until(stream, boost::asio::dynamic_buffer(data), "\r\n\r\n", ec);
            // Becomes true only when a complete request header has arrived through the encrypted
            // stream, the very thing the client must not let happen.
            requestRead = !ec;
        }
    });
    const std::string key = "the-secret-key";
    const WebOutcome outcome =
        Get("https://127.0.0.1:" + std::to_string(tls.Port()) + "/v2/rpc/x?http_key=" + key);
    EXPECT_EQ(outcome.error.kind, GameServerErrorKind::Refused);
    // An unsupported scheme is Refused too, so the message is checked to prove that the
    // certificate was the cause.
    EXPECT_NE(outcome.error.message.find("certificate verify failed"), std::string::npos)
        << outcome.error.message;
    EXPECT_EQ(outcome.error.message.find(key), std::string::npos);
    EXPECT_FALSE(requestRead) << "the request went to a server nobody vouched for";

    // A plain server asked for TLS answers nothing TLS can read.
    ScriptedServer plain([](boost::asio::ip::tcp::socket& socket) {
        boost::asio::write(socket, boost::asio::buffer(HttpReply(200, "{}")));
    });
    // The reply's plain HTTP bytes arrive where the TLS handshake is expected, so the call fails
    // and status stays 0 even though the server wrote a 200.
    const WebOutcome notTls = Get("https://127.0.0.1:" + std::to_string(plain.Port()) + "/");
    EXPECT_FALSE(notTls.error.Ok());
    EXPECT_EQ(notTls.reply.status, 0);
}

}  // namespace
