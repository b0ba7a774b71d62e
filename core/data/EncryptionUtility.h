// The string cipher of the event-chest files: a text in, Base64 cipher text
// out, and back. The cipher text is a file format that earlier builds wrote,
// so its form never changes: AES-256-CBC, key = SHA-256 of the pass phrase,
// a zero vector, PKCS #7 padding, standard Base64 with no salt, vector,
// length or check value added.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// Thrown by Decrypt for a cipher text that cannot be read: not Base64, not
// whole cipher blocks, or padding that does not check out (another pass
// phrase, a damaged or tampered file). Catch it where a file is read.
class EncryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EncryptionUtility {
public:
    EncryptionUtility() = delete;

    // The pass phrase. Its default is the build setting
    // SURVIVOR_CIPHER_PASS_PHRASE (core/CMakeLists.txt, "moldwick" unless the
    // build sets another). Files written with one phrase read only with the
    // same one, so a game sets it, if at all, before the first file is read.
    static const std::string& EncryptionKey();
    static void SetEncryptionKey(std::string encryptionKey);

    // SHA-256 of the pass phrase's bytes; computed on each call, never kept.
    static std::array<uint8_t, 32> GetKey();

    // Texts are UTF-8 and pass through as their bytes. Encrypt accepts any
    // text; the same text always gives the same cipher text.
    static std::string Encrypt(std::string_view plainText);
    // Throws EncryptionError when the text cannot be deciphered (see above).
    // A wrong pass phrase may, rarely, pass the padding check: the result is
    // then arbitrary bytes, never the text that was enciphered.
    static std::string Decrypt(std::string_view encryptedText);
};

}  // namespace game
