/*
 * These tests pin down the Base64 pair voskSaveData and voskParseData from three sides. Fixed
 * vectors are checked in both directions, longer binary strings go out and back, and malformed
 * texts show how much the decoder keeps. All of them reach the encoder through a small helper that
 * turns a std::string into its pointer and length.
 */
#include <gtest/gtest.h>

#include <string>

#include "Data/Base64Codec.h"

namespace {

std::string encode(const std::string& bytes) {
    return voskSaveData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

TEST(Base64Codec, MatchesTheStandardVectorsBothWays) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {"a", "YQ=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encode(bytes), text) << bytes;
        EXPECT_EQ(voskParseData(text), bytes) << text;
    }
}

TEST(Base64Codec, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    // Lengths go 0, 37, 74 up to 222. Since 37 leaves 1 when divided by 3, they run through all
    // three padding forms.
    for (std::size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(bytes.size() - length);
        const std::string text = encode(part);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(voskParseData(text), part);
    }
}

TEST(Base64Codec, DecodesLenientlyUpToTheFirstForeignCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9vYg", "foob"},         // padding left out
        {"Zm9vYmE", "fooba"},
        {"Zm9vY", "foo"},           // a lone last character carries no whole byte
        {"Zm9v!Zm9v", "foo"},       // stops at a character outside the alphabet
        {"Zm8=Zm9v", "fo"},         // stops at the first "="
        {"Zm9v\nYmFy", "foo"},      // a line break ends the text too
        {"=Zm9v", ""},
        {"!!!!", ""},
        {"\xff\xfe", ""},
    };
    // "Zm9vYg" carries 36 bits: four whole bytes, with the last 4 bits dropped.
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(voskParseData(text), bytes) << text;
    }
}

}  // namespace
