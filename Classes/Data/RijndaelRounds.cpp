// The Rijndael cipher for every block size of the original design (4, 6 or 8 columns), written
// from its definition: key expansion, SubBytes, ShiftRows, MixColumns, AddRoundKey.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Data/RijndaelBlockCipher.h"

namespace {

// Doubles a in GF(2^8). A bit shifted out at the top is folded back in by XOR with 0x1b, so 0x40
// gives 0x80 and 0x80 gives 0x1b.
uint8_t xtime(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00)); }

// Shift-and-add product in GF(2^8), where adding is XOR. For 0x80 times 0x03, the low bit of b
// adds 0x80, a doubles to 0x1b, the next bit adds that, and the result is 0x9b.
uint8_t multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1) {
            product ^= a;
        }
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

// Computes both byte substitution tables instead of storing them. The forward mapping is
// one-to-one, so filling the inverse table from the same loop sets each of its 256 entries exactly
// once.
struct SubstitutionBoxes {
    std::array<uint8_t, 256> forward{};
    std::array<uint8_t, 256> inverse{};

    SubstitutionBoxes() {
        for (int x = 0; x < 256; ++x) {
            uint8_t inverted = 0;
            // Finds the multiplicative inverse by trial. Zero has none, so the loop is skipped for
            // it and inverted stays 0, which makes forward[0] equal to 0x63.
            for (int y = 1; y < 256 && x != 0; ++y) {
                if (multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                    inverted = static_cast<uint8_t>(y);
                    break;
                }
            }
            uint8_t s = inverted;
            uint8_t result = 0x63;
            // XORs the inverse with its four left rotations on top of 0x63. For x = 1 the inverse
            // is 1, the five terms 1, 2, 4, 8 and 16 combine to 0x1f, and forward[1] becomes 0x7c.
            for (int i = 0; i < 5; ++i) {
                result ^= s;
                s = static_cast<uint8_t>((s << 1) | (s >> 7));
            }
            forward[x] = result;
            inverse[result] = static_cast<uint8_t>(x);
        }
    }
};

// Built on the first call and shared by all ciphers, because the search for inverses is too slow
// to repeat per key.
const SubstitutionBoxes& boxes() {
    static const SubstitutionBoxes instance;
    return instance;
}

class RijndaelRounds final : public RijndaelBlockCipher {
public:
    // The larger of key and block sets the round count: 16 and 16 bytes give 10 rounds, a 16-byte
    // key with a 32-byte block gives 14. Both counts must be set before expandKey, which sizes the
    // schedule from them.
    RijndaelRounds(const unsigned char* key, int keyLength, int blockSize)
        : m_columns(blockSize / 4), m_rounds(std::max(blockSize, keyLength) / 4 + 6) {
        expandKey(key, keyLength / 4);
        // Row shifts by block width: 4 and 6 columns shift 1, 2, 3; 8 columns shift 1, 3, 4.
        m_shift = m_columns == 8 ? std::array<int, 4>{0, 1, 3, 4} : std::array<int, 4>{0, 1, 2, 3};
    }

    int blockSize() const override { return m_columns * 4; }

    void encryptBlock(const unsigned char* in, unsigned char* out) override {
        std::array<uint8_t, 32> state{};
        std::copy_n(in, blockSize(), state.begin());
        addRoundKey(state, 0);
        for (int round = 1; round <= m_rounds; ++round) {
            for (int i = 0; i < blockSize(); ++i) {
                state[i] = boxes().forward[state[i]];
            }
            shiftRows(state, false);
            // The last round leaves out the column mixing; decryptBlock relies on this when it
            // starts with a row shift right after removing the last key.
            if (round != m_rounds) {
                mixColumns(state, false);
            }
            addRoundKey(state, round);
        }
        std::copy_n(state.begin(), blockSize(), out);
    }

    // Undoes encryptBlock step by step in reverse. Each pass reverses the row shift and
    // substitution of round + 1, then the key and column mixing of round itself. Key 0 was applied
    // before any mixing, so the final pass has none to undo.
    void decryptBlock(const unsigned char* in, unsigned char* out) override {
        std::array<uint8_t, 32> state{};
        std::copy_n(in, blockSize(), state.begin());
        addRoundKey(state, m_rounds);
        for (int round = m_rounds - 1; round >= 0; --round) {
            shiftRows(state, true);
            for (int i = 0; i < blockSize(); ++i) {
                state[i] = boxes().inverse[state[i]];
            }
            addRoundKey(state, round);
            if (round != 0) {
                mixColumns(state, true);
            }
        }
        std::copy_n(state.begin(), blockSize(), out);
    }

private:
    // Words of the key schedule, stored as bytes: word i is m_schedule[4i .. 4i+3].
    void expandKey(const unsigned char* key, int keyWords) {
        // One block-sized key per round plus the one applied before round 1. A 32-byte block with
        // 14 rounds needs 8 * 15 = 120 words, or 480 bytes.
        const int totalWords = m_columns * (m_rounds + 1);
        m_schedule.assign(static_cast<size_t>(totalWords) * 4, 0);
        std::copy_n(key, keyWords * 4, m_schedule.begin());
        uint8_t roundConstant = 1;
        for (int i = keyWords; i < totalWords; ++i) {
            std::array<uint8_t, 4> word;
            std::copy_n(m_schedule.begin() + (i - 1) * 4, 4, word.begin());
            if (i % keyWords == 0) {
                std::rotate(word.begin(), word.begin() + 1, word.end());
                for (uint8_t& b : word) {
                    b = boxes().forward[b];
                }
                word[0] ^= roundConstant;
                // Wide blocks with short keys use more constants than fit in eight doublings of
                // one bit, so this needs the field doubling: after 0x80 comes 0x1b.
                roundConstant = xtime(roundConstant);
            } else if (keyWords > 6 && i % keyWords == 4) {
                for (uint8_t& b : word) {
                    b = boxes().forward[b];
                }
            }
            for (int b = 0; b < 4; ++b) {
                m_schedule[i * 4 + b] = m_schedule[(i - keyWords) * 4 + b] ^ word[b];
            }
        }
    }

    // XOR is its own inverse, so both directions share this. With 24-byte blocks, the key of round
    // 3 starts at byte 72.
    void addRoundKey(std::array<uint8_t, 32>& state, int round) const {
        const int offset = round * blockSize();
        for (int i = 0; i < blockSize(); ++i) {
            state[i] ^= m_schedule[offset + i];
        }
    }

    // The state is column-major: byte (row r, column c) sits at 4c + r.
    void shiftRows(std::array<uint8_t, 32>& state, bool inverse) const {
        std::array<uint8_t, 32> shifted = state;
        for (int r = 1; r < 4; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                // Adding m_columns keeps the index from going negative. With 8 columns, row 3
                // shifts by 4: column 1 reads column 5 when encrypting, and column 5 reads (5 - 4
                // + 8) % 8 = 1 when decrypting.
                const int source = inverse ? (c - m_shift[r] + m_columns) % m_columns : (c + m_shift[r]) % m_columns;
                shifted[4 * c + r] = state[4 * source + r];
            }
        }
        state = shifted;
    }

    void mixColumns(std::array<uint8_t, 32>& state, bool inverse) const {
        const std::array<uint8_t, 4> factors = inverse ? std::array<uint8_t, 4>{0x0e, 0x0b, 0x0d, 0x09}
                                                        : std::array<uint8_t, 4>{0x02, 0x03, 0x01, 0x01};
        for (int c = 0; c < m_columns; ++c) {
            // Copied first, because the four results overwrite the same bytes they are computed
            // from.
            const std::array<uint8_t, 4> column = {state[4 * c], state[4 * c + 1], state[4 * c + 2], state[4 * c + 3]};
            for (int r = 0; r < 4; ++r) {
                uint8_t mixed = 0;
                for (int k = 0; k < 4; ++k) {
                    // The factors stay put while the column rotates by r. Row 0 is 2*c0 ^ 3*c1 ^
                    // c2 ^ c3 and row 1 is 2*c1 ^ 3*c2 ^ c3 ^ c0.
                    mixed ^= multiply(column[(r + k) % 4], factors[k]);
                }
                state[4 * c + r] = mixed;
            }
        }
    }

    int m_columns;
    int m_rounds;
    std::array<int, 4> m_shift{};
    std::vector<uint8_t> m_schedule;
};

}  // namespace

std::unique_ptr<RijndaelBlockCipher> makeRijndaelRoundsCipher(const unsigned char* key, int keyLength, int blockSize) {
    return std::make_unique<RijndaelRounds>(key, keyLength, blockSize);
}
