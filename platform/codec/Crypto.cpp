#include "platform/codec/Crypto.h"
#include "platform/core/Hex.h"

#include "platform/log/Debug.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace platform {
namespace {

// OpenSSL starts as the library loads, before any thread of the game's own
// uses it: its clean-up at exit then runs after those threads have been
// joined (the file writer's, at its static end), so each thread's OpenSSL
// state is freed as the thread ends rather than left behind. Started first
// by a worker, the clean-up would run before the join and lose that state.
[[maybe_unused]] const bool kOpenSslStarted =
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;

// OpenSSL rejects null pointers in places even for empty input.
const uint8_t kNoBytes[1] = {0};
const uint8_t* Pointer(std::span<const uint8_t> data) {
    return data.empty() ? kNoBytes : data.data();
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const EVP_CIPHER* AesCipher(CipherMode mode, size_t keySize) {
    switch (keySize) {
        case 16:
            return mode == CipherMode::Cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        case 24:
            return mode == CipherMode::Cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        case 32:
            return mode == CipherMode::Cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
        default:
            return nullptr;
    }
}

bool RunAes(bool encrypt, CipherMode mode, std::span<const uint8_t> key,
            std::span<const uint8_t> iv, std::span<const uint8_t> data, AesPadding padding,
            std::vector<uint8_t>& out) {
    const EVP_CIPHER* cipher = AesCipher(mode, key.size());
    if (cipher == nullptr)
        return false;
    if (mode == CipherMode::Cbc && iv.size() != 16)
        return false;
    // Leaves room for a whole padding block on top of the input.
    if (data.size() > static_cast<size_t>(INT_MAX) - 32)
        return false;

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    const uint8_t* ivPointer = mode == CipherMode::Cbc ? iv.data() : nullptr;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), ivPointer, encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Pkcs7 ? 1 : 0) != 1) {
        ERR_clear_error();
        return false;
    }

    std::vector<uint8_t> result(data.size() + 32);
    int written = 0;
    int finalWritten = 0;
    const bool ok = EVP_CipherUpdate(context.get(), result.data(), &written, Pointer(data),
                                     static_cast<int>(data.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), result.data() + written, &finalWritten) == 1;
    if (!ok) {
        // A failed padding check leaves entries on the thread's error queue;
        // they must not surface in some later, unrelated OpenSSL call.
        ERR_clear_error();
        return false;
    }
    result.resize(static_cast<size_t>(written + finalWritten));
    out = std::move(result);
    return true;
}

}  // namespace

Crypto::Sha256Hash Crypto::Sha256(std::span<const uint8_t> data) {
    Sha256Hash hash{};
    unsigned int size = 0;
    if (EVP_Digest(Pointer(data), data.size(), hash.data(), &size, EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: SHA-256 failed");
    }
    return hash;
}

Crypto::Sha256Hash Crypto::HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    Sha256Hash mac{};
    unsigned int size = 0;
    if (key.size() > static_cast<size_t>(INT_MAX) ||
        HMAC(EVP_sha256(), Pointer(key), static_cast<int>(key.size()), Pointer(data), data.size(),
             mac.data(), &size) == nullptr) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: HMAC-SHA-256 failed");
    }
    return mac;
}

struct HmacSha256Key::State {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* keyed = nullptr;  // initialised with the key; only ever copied

    ~State() {
        EVP_MAC_CTX_free(keyed);
        EVP_MAC_free(mac);
    }
};

HmacSha256Key::HmacSha256Key(std::span<const uint8_t> key) {
    auto state = std::make_unique<State>();
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    state->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (state->mac != nullptr)
        state->keyed = EVP_MAC_CTX_new(state->mac);
    if (state->keyed == nullptr ||
        EVP_MAC_init(state->keyed, Pointer(key), key.size(), params) != 1) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: HMAC-SHA-256 key setup failed");
        return;
    }
    m_state = std::move(state);
}

HmacSha256Key::~HmacSha256Key() = default;
HmacSha256Key::HmacSha256Key(HmacSha256Key&&) noexcept = default;
HmacSha256Key& HmacSha256Key::operator=(HmacSha256Key&&) noexcept = default;

bool HmacSha256Key::Mac(std::span<const uint8_t> data, Crypto::Sha256Hash& out) const {
    if (!m_state) {
        Debug::LogError("[ERROR] Crypto: HMAC-SHA-256 failed");
        return false;
    }
    struct MacContextDeleter {
        void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
    };
    std::unique_ptr<EVP_MAC_CTX, MacContextDeleter> context(EVP_MAC_CTX_dup(m_state->keyed));
    Crypto::Sha256Hash mac{};
    size_t size = 0;
    if (!context || EVP_MAC_update(context.get(), Pointer(data), data.size()) != 1 ||
        EVP_MAC_final(context.get(), mac.data(), &size, mac.size()) != 1 || size != mac.size()) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: HMAC-SHA-256 failed");
        return false;
    }
    out = mac;
    return true;
}

std::vector<uint8_t> Crypto::Pbkdf2(std::span<const uint8_t> password,
                                    std::span<const uint8_t> salt, int iterations, size_t keyLength,
                                    Digest digest) {
    if (iterations <= 0 || keyLength == 0 || keyLength > static_cast<size_t>(INT_MAX) ||
        password.size() > static_cast<size_t>(INT_MAX) ||
        salt.size() > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    std::vector<uint8_t> key(keyLength);
    const EVP_MD* md = digest == Digest::Sha1 ? EVP_sha1() : EVP_sha256();
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(Pointer(password)),
                          static_cast<int>(password.size()), Pointer(salt),
                          static_cast<int>(salt.size()), iterations, md,
                          static_cast<int>(keyLength), key.data()) != 1) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: PBKDF2 failed");
        return {};
    }
    return key;
}

bool Crypto::AesEncrypt(CipherMode mode, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                        std::span<const uint8_t> data, AesPadding padding,
                        std::vector<uint8_t>& out) {
    return RunAes(true, mode, key, iv, data, padding, out);
}

bool Crypto::AesDecrypt(CipherMode mode, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                        std::span<const uint8_t> data, AesPadding padding,
                        std::vector<uint8_t>& out) {
    return RunAes(false, mode, key, iv, data, padding, out);
}

std::vector<uint8_t> Crypto::SecureRandomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    if (count == 0)
        return bytes;
    if (count > static_cast<size_t>(INT_MAX) ||
        RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        ERR_clear_error();
        Debug::LogError("[ERROR] Crypto: the secure random generator failed");
        return {};
    }
    return bytes;
}

std::string Crypto::ToHex(std::span<const uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (uint8_t byte : data) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

bool Crypto::FromHex(std::string_view text, std::vector<uint8_t>& out) {
    if (text.size() % 2 != 0)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    out = std::move(bytes);
    return true;
}

}  // namespace platform
