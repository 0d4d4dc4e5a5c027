#include <gtest/gtest.h>

#include "core/Crypto.h"
#include "core/Signature.h"
#include "core/UrlQuery.h"
#include "game/Accounts.h"
#include "game/Receipts.h"
#include "http/RequestLog.h"

namespace server {
namespace {

TEST(RequestKey, MatchesTheDigestOfSecretAndItemsInOrder) {
    // md5("lanterna-dev-signing-secret-0032,uid=abc,appVer=376,device=1"), computed with md5sum.
    const SignedItems items = {{"uid", "abc"}, {"appVer", "376"}, {"device", "1"}};
    EXPECT_EQ(requestKey("lanterna-dev-signing-secret-0032", items), "93d55cf660509ff1991590764fc20a50");
    EXPECT_TRUE(isRequestKeyValid("lanterna-dev-signing-secret-0032", items, "93d55cf660509ff1991590764fc20a50"));

    const SignedItems reordered = {{"uid", "abc"}, {"device", "1"}, {"appVer", "376"}};
    EXPECT_FALSE(isRequestKeyValid("lanterna-dev-signing-secret-0032", reordered, "93d55cf660509ff1991590764fc20a50"));
    EXPECT_FALSE(isRequestKeyValid("lanterna-dev-signing-secret-0032", items, "93D55CF660509FF1991590764FC20A50"));
    EXPECT_FALSE(isRequestKeyValid("lanterna-dev-signing-secret-0032", items, ""));
}

TEST(UrlQuery, DecodesValuesAndKeepsNamesAsSent) {
    // One query covers the edge cases: a plain + stays a plus and does not become a space, a
    // repeated name yields its first value, a name without = reads as empty, and the fragment is
    // cut off, giving "v" and not "v#frag". Names are not decoded, so %6Bey2 is found only under
    // that spelling.
    const UrlQuery query("/pay/verify?playerId=7&data=a%2Bb+c%3A%c3%BC&empty=&flag&key=k1&key=k2&%6Bey2=v#frag");
    EXPECT_EQ(query.find("playerId"), "7");
    EXPECT_EQ(query.find("data"), "a+b+c:\xc3\xbc");
    EXPECT_EQ(query.find("empty"), "");
    EXPECT_EQ(query.find("flag"), "");
    EXPECT_EQ(query.find("key"), "k1");
    EXPECT_EQ(query.find("%6Bey2"), "v");
    // An absent name gives no value at all, unlike empty and flag above, which are present with
    // empty text.
    EXPECT_FALSE(query.find("key2"));
    EXPECT_FALSE(query.find("missing"));
    EXPECT_FALSE(UrlQuery("/no/query").find("a"));
}

TEST(UrlQuery, AValueWithAMalformedEscapeIsNotThere) {
    // The values cover escapes cut short by the end and non-hex digits in either place. In "%%41"
    // the first % is followed by "%4", which is not a hex pair, so the whole value fails even
    // though "%41" alone would decode.
    for (const char* value : {"%", "%4", "a%zz", "%G1", "%1g", "100%", "%%41", "ok%2"}) {
        const UrlQuery query(std::string("/a?uid=") + value + "&device=1");
        EXPECT_FALSE(query.find("uid")) << value;
        // The damage stays within one value: the next parameter is still readable.
        EXPECT_EQ(query.find("device"), "1") << value;
        EXPECT_FALSE(percentDecode(value)) << value;
    }
}

TEST(PercentDecode, TurnsEveryEscapeIntoItsByte) {
    const struct {
        const char* encoded;
        // A std::string rather than a char pointer, because a decoded value can contain a zero
        // byte. The "%00x" case gives its length of 2 explicitly, or the literal would end at the
        // zero.
        std::string decoded;
    } cases[] = {
        {"plain-text_1.0~", "plain-text_1.0~"},
        {"a+b", "a+b"},
        {"%2B%20%26%3D%2F%25", "+ &=/%"},
        {"%e6%97%a5%E6%9C%AC", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"%00x", std::string("\0x", 2)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentDecode(c.encoded), c.decoded) << c.encoded;
    }
}

TEST(MaskTarget, HidesEverySecretValue) {
    const struct {
        const char* target;
        const char* masked;
    } cases[] = {
        // Device ids: the first 12 hex digits of the SHA-256 of the id as decoded.
        {"/player/create?uid=abc&device=1&appVer=376&key=0123",
         "/player/create?uid=sha256:ba7816bf8f01&device=1&appVer=376&key=***"},
        {"//player/create?uid=tv%2Dlog", "//player/create?uid=sha256:7beda07a127f"},
        {"/player/login_facebook_mobile?at=EAAB&uid=x&key=9",
         "/player/login_facebook_mobile?at=***&uid=sha256:2d711642b726&key=***"},
        {"/game/app/lanternaBomb.spin?bet=10&uid=3&token=feed", "/game/app/lanternaBomb.spin?bet=10&uid=3&token=***"},
        {"//user/getUserInfo/playerId/3/token/feedbeef", "//user/getUserInfo/playerId/3/token/***"},
        {"/pay/verifyAmazonPay?playerId=3&data=p:r:m&userId=u&key=k&sandbox=true",
         "/pay/verifyAmazonPay?playerId=3&data=***&userId=***&key=***&sandbox=true"},
        {"/game/app/lastWin.getLastWin", "/game/app/lastWin.getLastWin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskTarget(c.target), c.masked) << c.target;
    }
}

TEST(Receipts, GoogleReceiptIsCheckedAgainstTheStoreKey) {
    // HMAC-SHA256 computed with `openssl dgst -sha256 -hmac`.
    const GoogleReceipt receipt = makeGoogleReceipt("lanterna-dev-store-key", "com.vellumarc.lanterna.coins.000001", "order-1", 42);
    EXPECT_EQ(receipt.data, "com.vellumarc.lanterna.coins.000001:order-1:42");
    EXPECT_EQ(receipt.signature, "38d849b5d041b7e449d3384dd8154e034f77688ea86ead8a113928e8e5c06154");

    const auto verified = verifyGoogleReceipt("lanterna-dev-store-key", receipt.data, receipt.signature);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->productId, "com.vellumarc.lanterna.coins.000001");
    EXPECT_EQ(verified->receiptId, "order-1");
    EXPECT_EQ(verified->playerId, 42);
    EXPECT_FALSE(verifyGoogleReceipt("another-key", receipt.data, receipt.signature));
    EXPECT_FALSE(verifyGoogleReceipt("lanterna-dev-store-key", receipt.data + "x", receipt.signature));
    for (const std::string& badId : {std::string(), std::string(65, 'a'), std::string("bad:id"), std::string("a\nb"),
                                     std::string("a\x7f"), std::string("a\0b", 3)}) {
        const GoogleReceipt bad = makeGoogleReceipt("lanterna-dev-store-key", "p", badId, 42);
        EXPECT_FALSE(verifyGoogleReceipt("lanterna-dev-store-key", bad.data, bad.signature)) << badId;
    }
    // Signed, but naming no player, or not as an account id is written.
    for (const std::string& data : {std::string("p:order-1"), std::string("p:order-1:"), std::string("p:order-1:042"),
                                    std::string("p:order-1:0"), std::string("p:order-1:x")}) {
        EXPECT_FALSE(verifyGoogleReceipt("lanterna-dev-store-key", data, hmacSha256Hex("lanterna-dev-store-key", data)))
            << data;
    }
    const GoogleReceipt wide = makeGoogleReceipt("lanterna-dev-store-key", "p", "GPA.1 & 2=3+4/5%6 \xc3\xbc", 7);
    const auto wideVerified = verifyGoogleReceipt("lanterna-dev-store-key", wide.data, wide.signature);
    ASSERT_TRUE(wideVerified);
    EXPECT_EQ(wideVerified->receiptId, "GPA.1 & 2=3+4/5%6 \xc3\xbc");
}

TEST(Receipts, AmazonReceiptIsBoundToItsUser) {
    const std::string data =
        makeAmazonReceipt("lanterna-dev-store-key", "com.vellumarc.lanterna.coins.000002", "r-9", 42, "amzn-user");
    const auto verified = verifyAmazonReceipt("lanterna-dev-store-key", data, "amzn-user");
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->store, "amazon");
    EXPECT_EQ(verified->productId, "com.vellumarc.lanterna.coins.000002");
    EXPECT_EQ(verified->receiptId, "r-9");
    EXPECT_EQ(verified->playerId, 42);
    EXPECT_FALSE(verifyAmazonReceipt("lanterna-dev-store-key", data, "someone-else"));
    EXPECT_FALSE(verifyAmazonReceipt("lanterna-dev-store-key", "no-colons", "amzn-user"));
}

TEST(PlayerId, OnlyPlainPositiveDecimalsNameAnAccount) {
    EXPECT_EQ(parsePlayerId("12345"), 12345);
    // Each account has one spelling: "012" and "+3" are refused although they could be read as
    // numbers. The twenty nines exceed the int64 maximum of 9223372036854775807 and must fail
    // rather than wrap or clamp.
    for (const char* bad : {"", "0", "-3", "+3", "012", "3a", "1 ", "99999999999999999999"}) {
        EXPECT_FALSE(parsePlayerId(bad)) << bad;
    }
}

TEST(Crypto, ConstantTimeCompareAndTokens) {
    EXPECT_TRUE(equalsConstantTime("abc", "abc"));
    EXPECT_FALSE(equalsConstantTime("abc", "abd"));
    EXPECT_FALSE(equalsConstantTime("abc", "abcd"));
    const std::string a = randomHex(16);
    // 16 random bytes are written as two hex digits each, giving 32 characters.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, randomHex(16));
}

}  // namespace
}  // namespace server
