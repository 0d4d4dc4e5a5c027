/*
 * These tests check the MD5 and Rijndael code against published answers and against OpenSSL. The
 * bare block ciphers are tried first, one block at a time. CRijndael is then tested on top of them
 * with its chaining modes, where the order of calls matters: MakeKey comes first, and ResetChain
 * goes between encrypting and decrypting with the same object. Block sizes of 24 and 32 bytes are
 * checked by round trips and by how a change spreads.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Data/CMD5.h"
#include "Data/CRijndael.h"
#include "Data/RijndaelBlockCipher.h"
#include "engine/base/Log.h"

namespace {

// Reads two digits at a time, so "69c4" gives the bytes 0x69 and 0xc4. A last digit without a
// partner is dropped, and std::stoi throws on a pair that does not begin with a number.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string toHex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The byte has to be unsigned: a negative char would shift to a negative index into kHex. For
    // 0xc4 the two indexes are 12 and 4, giving "c4".
    for (const unsigned char b : bytes) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return hex;
}

// Takes the low eight bits of one draw for each byte, so a generator with a fixed seed yields the
// same keys and texts on every run.
std::string randomBytes(std::mt19937& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// OpenSSL's own mode implementation, the reference for ours.
std::string openSslEncrypt(const EVP_CIPHER* type, const std::string& key, const std::string& iv, const std::string& in) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // An empty iv is passed on as null, which is how a mode without one, such as ECB, is set up.
    EVP_EncryptInit_ex(context.get(), type, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data()));
    // With padding off the output is as long as the input, as CRijndael's is. In ECB and CBC the
    // input must then be whole blocks.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::string out(in.size() + 32, '\0');
    int written = 0;
    int finished = 0;
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                      reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &finished);
    // Cuts off the spare room, leaving only the bytes that the two calls reported.
    out.resize(static_cast<std::size_t>(written + finished));
    return out;
}

TEST(CMD5, MatchesTheReferenceSuite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(CMD5(text).ToString(), digest) << '"' << text << '"';
        // The second way in takes raw bytes and a length, and its digest is read as bytes instead
        // of text. Both ways must agree on the same answer.
        CMD5 md5;
        md5.GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EXPECT_EQ(toHex(std::string(md5.digest().begin(), md5.digest().end())), digest);
    }
}

// Both fields are hex text. The length of the key selects the AES variant: 32, 48 or 64 digits for
// 16, 24 or 32 bytes.
struct KnownAnswer {
    std::string key;
    std::string cipherText;
};

// One plain block serves all three keys, so the answers differ only through the key.
const std::string kFipsPlainText = "00112233445566778899aabbccddeeff";
const KnownAnswer kFipsAnswers[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(CRijndael, EncryptsAndDecryptsTheAesExamples) {
    for (const KnownAnswer& answer : kFipsAnswers) {
        const std::string key = fromHex(answer.key);
        CRijndael cipher;
        // ECB ignores the chain, so zeros will do. The temporary string dies at the end of this
        // statement, so its bytes can be used only during the call.
        ASSERT_TRUE(cipher.MakeKey(key.data(), std::string(16, '\0').data(), static_cast<int>(key.size()), 16));
        const std::string plain = fromHex(kFipsPlainText);
        std::string out(16, '\0');
        ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), 16, CRijndael::ECB));
        EXPECT_EQ(toHex(out), answer.cipherText);
        // Input and output are the same buffer here, which checks that a block can be decrypted in
        // place.
        ASSERT_TRUE(cipher.Decrypt(out.data(), out.data(), 16, CRijndael::ECB));
        EXPECT_EQ(toHex(out), kFipsPlainText);
    }
}

// Calls the round functions directly, without CRijndael's modes. A failure here as well as in the
// test above points to the rounds, a failure only there to the layer over them.
TEST(RijndaelRounds, GiveTheAesExamplesAtTheNarrowBlock) {
    for (const KnownAnswer& answer : kFipsAnswers) {
        const std::string key = fromHex(answer.key);
        auto rounds = makeRijndaelRoundsCipher(reinterpret_cast<const unsigned char*>(key.data()),
                                               static_cast<int>(key.size()), 16);
        const std::string plain = fromHex(kFipsPlainText);
        std::string out(16, '\0');
        rounds->encryptBlock(reinterpret_cast<const unsigned char*>(plain.data()), reinterpret_cast<unsigned char*>(out.data()));
        EXPECT_EQ(toHex(out), answer.cipherText);
    }
}

TEST(RijndaelRounds, AgreeWithOpenSslOnRandomBlocks) {
    std::mt19937 random(20261223);
    for (const int keyLength : {16, 24, 32}) {
        for (int trial = 0; trial < 50; ++trial) {
            const std::string key = randomBytes(random, static_cast<std::size_t>(keyLength));
            const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
            auto ours = makeRijndaelRoundsCipher(keyBytes, keyLength, 16);
            auto openSsl = makeOpenSslAesCipher(keyBytes, keyLength);
            // The factory's result can be tested for null, and the calls below need a cipher, so
            // the test stops here without one.
            ASSERT_TRUE(openSsl);
            const std::string plain = randomBytes(random, 16);
            unsigned char mine[16];
            unsigned char theirs[16];
            ours->encryptBlock(reinterpret_cast<const unsigned char*>(plain.data()), mine);
            openSsl->encryptBlock(reinterpret_cast<const unsigned char*>(plain.data()), theirs);
            // ASSERT ends the test at the first difference, so a broken cipher does not report up
            // to 150 times.
            ASSERT_EQ(std::string(mine, mine + 16), std::string(theirs, theirs + 16)) << "key length " << keyLength;
            // Our side decrypts OpenSSL's block and not its own, so two errors that cancel each
            // other out cannot pass.
            ours->decryptBlock(theirs, mine);
            ASSERT_EQ(std::string(mine, mine + 16), plain);
        }
    }
}

TEST(CRijndael, ChainingModesMatchOpenSsl) {
    std::mt19937 random(7);
    const std::string key = randomBytes(random, 16);
    const std::string iv = randomBytes(random, 16);
    const std::string plain = randomBytes(random, 64);
    // Pairs our mode number with the OpenSSL cipher that must give the same bytes. The references
    // are all AES-128, which is why the key has 16 bytes.
    struct Mode {
        int mode;
        const EVP_CIPHER* reference;
    };
    // The CFB reference is cfb128, which feeds back a whole block at a time, not the variants that
    // feed back one bit or one byte.
    for (const Mode& m : {Mode{CRijndael::ECB, EVP_aes_128_ecb()}, Mode{CRijndael::CBC, EVP_aes_128_cbc()},
                          Mode{CRijndael::CFB, EVP_aes_128_cfb128()}}) {
        CRijndael cipher;
        ASSERT_TRUE(cipher.MakeKey(key.data(), iv.data(), 16, 16));
        // Two calls of 32 bytes: the chain carries over from the first to the second.
        std::string out(64, '\0');
        ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), 32, m.mode));
        ASSERT_TRUE(cipher.Encrypt(plain.data() + 32, out.data() + 32, 32, m.mode));
        // The reference encrypts all 64 bytes in one go. In CBC and CFB the two halves can match
        // it only if the third block was chained to the second.
        EXPECT_EQ(toHex(out), toHex(openSslEncrypt(m.reference, key, m.mode == CRijndael::ECB ? "" : iv, plain)))
            << "mode " << m.mode;
        // Encrypting has moved the chain on. Without this reset, CBC and CFB would decrypt the
        // first block against the last chain value instead of the iv.
        cipher.ResetChain();
        // One call of 64 bytes undoes two of 32, so where the calls were split leaves no trace in
        // the data.
        ASSERT_TRUE(cipher.Decrypt(out.data(), out.data(), 64, m.mode));
        EXPECT_EQ(out, plain) << "mode " << m.mode;
    }
}

TEST(CRijndael, WideBlocksRoundTripInEveryMode) {
    std::mt19937 random(11);
    // AES fixes the block at 16 bytes, so OpenSSL's AES offers no reference for these sizes, and
    // the test relies on the round trip.
    for (const int blockSize : {24, 32}) {
        for (const int keyLength : {16, 24, 32}) {
            for (const int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
                const std::string key = randomBytes(random, static_cast<std::size_t>(keyLength));
                const std::string chain = randomBytes(random, static_cast<std::size_t>(blockSize));
                // Three blocks, so that the chaining modes also pass a chain value from one block
                // to the next.
                const std::string plain = randomBytes(random, static_cast<std::size_t>(blockSize) * 3);
                CRijndael cipher;
                ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), keyLength, blockSize));
                EXPECT_EQ(cipher.GetBlockSize(), blockSize);
                std::string sealed(plain.size(), '\0');
                ASSERT_TRUE(cipher.Encrypt(plain.data(), sealed.data(), plain.size(), mode));
                // A cipher that merely copied its input would pass the round trip, but not this.
                EXPECT_NE(sealed, plain);
                cipher.ResetChain();
                std::string opened(plain.size(), '\0');
                ASSERT_TRUE(cipher.Decrypt(sealed.data(), opened.data(), sealed.size(), mode));
                EXPECT_EQ(opened, plain) << "block " << blockSize << " key " << keyLength << " mode " << mode;
            }
        }
    }
}

TEST(CRijndael, WideBlockIsNotTheNarrowCipherRepeated) {
    // Every byte of a wide block must depend on the whole block, not only on its own 16 bytes.
    const std::string key(16, 'k');
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(key.data(), std::string(32, '\0').data(), 16, 32));
    std::string a(32, '\0');
    std::string b = a;
    // The two texts differ only in their last byte, in the second half of the block. The first 16
    // bytes are compared below, so the change has to cross from one half to the other.
    b[31] = 1;
    ASSERT_TRUE(cipher.Encrypt(a.data(), a.data(), 32));
    ASSERT_TRUE(cipher.Encrypt(b.data(), b.data(), 32));
    EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
}

TEST(CRijndael, RefusesBadSizesAndLengths) {
    engine::LogCapture log;
    const std::string key(32, 'k');
    const std::string chain(32, '\0');
    CRijndael cipher;
    // The same list serves as key lengths and as block sizes. Some entries look plausible: 20 is a
    // multiple of 4 and 64 a multiple of 16. As key and chain hold 32 bytes, 64 has to be refused
    // before that many are read.
    for (const int bad : {0, 8, 15, 17, 20, 64}) {
        EXPECT_FALSE(cipher.MakeKey(key.data(), chain.data(), bad, 16)) << "key length " << bad;
        EXPECT_FALSE(cipher.MakeKey(key.data(), chain.data(), 16, bad)) << "block size " << bad;
    }
    char buffer[64] = {};
    // The refused MakeKey calls above must not leave a usable key behind.
    EXPECT_FALSE(cipher.Encrypt(buffer, buffer, 16)) << "no key yet";
    ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), 16, 16));
    // Zero bytes count as a bad length too, and 40 is two and a half blocks.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{17}, std::size_t{40}}) {
        EXPECT_FALSE(cipher.Encrypt(buffer, buffer, length)) << length;
        EXPECT_FALSE(cipher.Decrypt(buffer, buffer, length)) << length;
    }
    // The length is good here, so only the mode number 3 can be the reason to refuse.
    EXPECT_FALSE(cipher.Encrypt(buffer, buffer, 16, 3));
    // The same object still works after the refusals: 48 bytes are three blocks.
    EXPECT_TRUE(cipher.Encrypt(buffer, buffer, 48));
    EXPECT_TRUE(log.contains("is not whole blocks"));
    EXPECT_TRUE(log.contains("is not 16, 24 or 32"));
}

}  // namespace
