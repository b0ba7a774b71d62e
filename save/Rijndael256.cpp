#include "save/Rijndael256.h"

namespace game {

namespace {

// The state is eight 4-byte columns; byte (row r, column c) is block byte
// r + 4 * c, and column c is handled as one word with row 0 in its low byte.
constexpr size_t COLUMNS = Rijndael256::BLOCK_SIZE / 4;
constexpr size_t KEY_WORDS = Rijndael256::KEY_SIZE / 4;
constexpr size_t SCHEDULE_WORDS = COLUMNS * (Rijndael256::ROUNDS + 1);

// How far rows 1 to 3 move left in ShiftRows for a 256-bit block. These
// differ from AES's 1, 2, 3.
constexpr size_t SHIFT1 = 1;
constexpr size_t SHIFT2 = 3;
constexpr size_t SHIFT3 = 4;

constexpr uint8_t Xtime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0)
            product ^= a;
        a = Xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t RotateLeft(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

using ByteTable = std::array<uint8_t, 256>;
using WordTable = std::array<uint32_t, 256>;

// The multiplicative inverse in GF(2^8), x^254 (0 for 0), by squaring and
// multiplying: few enough steps for every compiler's constant evaluation.
constexpr uint8_t Inverse(uint8_t x) {
    uint8_t result = 1;
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0)
            result = Multiply(result, x);
        x = Multiply(x, x);
    }
    return result;
}

// The substitution box from its definition: the multiplicative inverse
// (0 for 0) followed by the affine map.
constexpr ByteTable MakeSubstitution() {
    ByteTable box{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t inverse = Inverse(static_cast<uint8_t>(x));
        box[static_cast<size_t>(x)] =
            static_cast<uint8_t>(inverse ^ RotateLeft(inverse, 1) ^ RotateLeft(inverse, 2) ^
                                 RotateLeft(inverse, 3) ^ RotateLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable MakeInverse(const ByteTable& box) {
    ByteTable inverse{};
    for (size_t x = 0; x < 256; ++x)
        inverse[box[x]] = static_cast<uint8_t>(x);
    return inverse;
}

constexpr uint32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
           static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24;
}

constexpr uint8_t Byte(uint32_t word, int index) {
    return static_cast<uint8_t>(word >> (8 * index));
}

// What one input byte of a column, substituted, adds to the mixed column,
// for each row it comes from: the mixing matrix's column times the byte.
// coefficients are the matrix's first column, top to bottom; row r uses them
// rotated down by r.
constexpr WordTable MakeRoundTable(const ByteTable& box, std::array<uint8_t, 4> coefficients,
                                   int row) {
    WordTable table{};
    for (size_t x = 0; x < 256; ++x) {
        std::array<uint8_t, 4> column{};
        for (int i = 0; i < 4; ++i)
            column[static_cast<size_t>((i + row) % 4)] =
                Multiply(box[x], coefficients[static_cast<size_t>(i)]);
        table[x] = Pack(column[0], column[1], column[2], column[3]);
    }
    return table;
}

constexpr ByteTable IDENTITY = [] {
    ByteTable identity{};
    for (size_t x = 0; x < 256; ++x)
        identity[x] = static_cast<uint8_t>(x);
    return identity;
}();

constexpr ByteTable SBOX = MakeSubstitution();
constexpr ByteTable INV_SBOX = MakeInverse(SBOX);
static_assert(SBOX[0x00] == 0x63 && SBOX[0x01] == 0x7c && SBOX[0x53] == 0xed);

constexpr std::array<uint8_t, 4> MIX{2, 1, 1, 3};
constexpr std::array<uint8_t, 4> INV_MIX{14, 9, 13, 11};
constexpr WordTable TE0 = MakeRoundTable(SBOX, MIX, 0);
constexpr WordTable TE1 = MakeRoundTable(SBOX, MIX, 1);
constexpr WordTable TE2 = MakeRoundTable(SBOX, MIX, 2);
constexpr WordTable TE3 = MakeRoundTable(SBOX, MIX, 3);
constexpr WordTable TD0 = MakeRoundTable(INV_SBOX, INV_MIX, 0);
constexpr WordTable TD1 = MakeRoundTable(INV_SBOX, INV_MIX, 1);
constexpr WordTable TD2 = MakeRoundTable(INV_SBOX, INV_MIX, 2);
constexpr WordTable TD3 = MakeRoundTable(INV_SBOX, INV_MIX, 3);
// InvMixColumns alone, for the decryption keys.
constexpr WordTable IM0 = MakeRoundTable(IDENTITY, INV_MIX, 0);
constexpr WordTable IM1 = MakeRoundTable(IDENTITY, INV_MIX, 1);
constexpr WordTable IM2 = MakeRoundTable(IDENTITY, INV_MIX, 2);
constexpr WordTable IM3 = MakeRoundTable(IDENTITY, INV_MIX, 3);

using State = std::array<uint32_t, COLUMNS>;

State Load(const uint8_t* bytes) {
    State state;
    for (size_t c = 0; c < COLUMNS; ++c)
        state[c] = Pack(bytes[4 * c], bytes[4 * c + 1], bytes[4 * c + 2], bytes[4 * c + 3]);
    return state;
}

void Store(const State& state, uint8_t* bytes) {
    for (size_t c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < 4; ++r)
            bytes[4 * c + static_cast<size_t>(r)] = Byte(state[c], r);
    }
}

uint32_t SubWord(uint32_t word) {
    return Pack(SBOX[Byte(word, 0)], SBOX[Byte(word, 1)], SBOX[Byte(word, 2)], SBOX[Byte(word, 3)]);
}

}  // namespace

Rijndael256::Rijndael256(std::span<const uint8_t, KEY_SIZE> key) {
    for (size_t i = 0; i < KEY_WORDS; ++i)
        m_roundKeys[i] = Pack(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
    uint8_t roundConstant = 0x01;
    for (size_t i = KEY_WORDS; i < SCHEDULE_WORDS; ++i) {
        uint32_t word = m_roundKeys[i - 1];
        if (i % KEY_WORDS == 0) {
            // RotWord moves byte 1 to the front, which is a right rotation of
            // the packed word.
            word = SubWord((word >> 8) | (word << 24)) ^ roundConstant;
            roundConstant = Xtime(roundConstant);
        } else if (i % KEY_WORDS == 4) {
            word = SubWord(word);
        }
        m_roundKeys[i] = m_roundKeys[i - KEY_WORDS] ^ word;
    }

    m_decryptKeys = m_roundKeys;
    for (size_t i = COLUMNS; i < SCHEDULE_WORDS - COLUMNS; ++i) {
        const uint32_t w = m_roundKeys[i];
        m_decryptKeys[i] = IM0[Byte(w, 0)] ^ IM1[Byte(w, 1)] ^ IM2[Byte(w, 2)] ^ IM3[Byte(w, 3)];
    }
}

void Rijndael256::EncryptBlock(std::span<const uint8_t, BLOCK_SIZE> in,
                               std::span<uint8_t, BLOCK_SIZE> out) const {
    State state = Load(in.data());
    for (size_t c = 0; c < COLUMNS; ++c)
        state[c] ^= m_roundKeys[c];
    State next;
    for (int round = 1; round < ROUNDS; ++round) {
        const uint32_t* key = &m_roundKeys[static_cast<size_t>(round) * COLUMNS];
        for (size_t c = 0; c < COLUMNS; ++c) {
            next[c] = TE0[Byte(state[c], 0)] ^ TE1[Byte(state[(c + SHIFT1) % COLUMNS], 1)] ^
                      TE2[Byte(state[(c + SHIFT2) % COLUMNS], 2)] ^
                      TE3[Byte(state[(c + SHIFT3) % COLUMNS], 3)] ^ key[c];
        }
        state = next;
    }
    const uint32_t* key = &m_roundKeys[ROUNDS * COLUMNS];
    for (size_t c = 0; c < COLUMNS; ++c) {
        next[c] = Pack(SBOX[Byte(state[c], 0)], SBOX[Byte(state[(c + SHIFT1) % COLUMNS], 1)],
                       SBOX[Byte(state[(c + SHIFT2) % COLUMNS], 2)],
                       SBOX[Byte(state[(c + SHIFT3) % COLUMNS], 3)]) ^
                  key[c];
    }
    Store(next, out.data());
}

void Rijndael256::DecryptBlock(std::span<const uint8_t, BLOCK_SIZE> in,
                               std::span<uint8_t, BLOCK_SIZE> out) const {
    // The equivalent inverse cipher: InvShiftRows and InvSubBytes commute, and
    // InvMixColumns moves past the round key once the key has been mixed too.
    constexpr size_t BACK1 = COLUMNS - SHIFT1;
    constexpr size_t BACK2 = COLUMNS - SHIFT2;
    constexpr size_t BACK3 = COLUMNS - SHIFT3;
    State state = Load(in.data());
    for (size_t c = 0; c < COLUMNS; ++c)
        state[c] ^= m_decryptKeys[ROUNDS * COLUMNS + c];
    State next;
    for (int round = ROUNDS - 1; round > 0; --round) {
        const uint32_t* key = &m_decryptKeys[static_cast<size_t>(round) * COLUMNS];
        for (size_t c = 0; c < COLUMNS; ++c) {
            next[c] = TD0[Byte(state[c], 0)] ^ TD1[Byte(state[(c + BACK1) % COLUMNS], 1)] ^
                      TD2[Byte(state[(c + BACK2) % COLUMNS], 2)] ^
                      TD3[Byte(state[(c + BACK3) % COLUMNS], 3)] ^ key[c];
        }
        state = next;
    }
    for (size_t c = 0; c < COLUMNS; ++c) {
        next[c] = Pack(INV_SBOX[Byte(state[c], 0)], INV_SBOX[Byte(state[(c + BACK1) % COLUMNS], 1)],
                       INV_SBOX[Byte(state[(c + BACK2) % COLUMNS], 2)],
                       INV_SBOX[Byte(state[(c + BACK3) % COLUMNS], 3)]) ^
                  m_decryptKeys[c];
    }
    Store(next, out.data());
}

bool Rijndael256::EncryptCbc(std::span<const uint8_t, BLOCK_SIZE> iv,
                             std::span<uint8_t> data) const {
    if (data.size() % BLOCK_SIZE != 0)
        return false;
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < data.size(); offset += BLOCK_SIZE) {
        std::span<uint8_t, BLOCK_SIZE> block(data.data() + offset, BLOCK_SIZE);
        for (size_t i = 0; i < BLOCK_SIZE; ++i)
            block[i] ^= previous[i];
        EncryptBlock(block, block);
        previous = block.data();
    }
    return true;
}

bool Rijndael256::DecryptCbc(std::span<const uint8_t, BLOCK_SIZE> iv,
                             std::span<uint8_t> data) const {
    if (data.size() % BLOCK_SIZE != 0)
        return false;
    std::array<uint8_t, BLOCK_SIZE> previous;
    std::copy(iv.begin(), iv.end(), previous.begin());
    for (size_t offset = 0; offset < data.size(); offset += BLOCK_SIZE) {
        std::span<uint8_t, BLOCK_SIZE> block(data.data() + offset, BLOCK_SIZE);
        std::array<uint8_t, BLOCK_SIZE> cipher;
        std::copy(block.begin(), block.end(), cipher.begin());
        DecryptBlock(block, block);
        for (size_t i = 0; i < BLOCK_SIZE; ++i)
            block[i] ^= previous[i];
        previous = cipher;
    }
    return true;
}

}  // namespace game
