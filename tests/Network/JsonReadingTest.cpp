// The lenient JSON reading every decoder goes through: what parses, and what each read gives
// for values of the wrong shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Network/JsonReading.h"

namespace {

using namespace json_reading;

// Refused text does not throw: parse() returns a document whose root is null, so callers need no
// error path of their own. Comments and trailing commas count as errors too.
TEST(JsonReadingTest, OneValueWithWhiteSpaceAroundParsesAndAnythingAfterItIsRefused) {
    EXPECT_TRUE(isObject(parse(" {\"a\":1}\r\n\t ").root()));
    EXPECT_TRUE(isNull(parse(R"({"a":1} x)").root()));
    EXPECT_TRUE(isNull(parse(R"({"a":1}{"a":2})").root()));
    EXPECT_TRUE(isNull(parse(R"({"a":1} // note)").root()));
    EXPECT_TRUE(isNull(parse("[1, /* note */ 2]").root()));
    EXPECT_TRUE(isNull(parse(R"({"a":1,})").root()));
    EXPECT_TRUE(isNull(parse("[1,]").root()));
    EXPECT_TRUE(isNull(parse("").root()));
}

TEST(JsonReadingTest, NestingPastTheLimitIsRefusedAndWithinItParses) {
    std::string objects;
    // A hundred thousand levels would exhaust the stack of a parser that recursed without a limit.
    // The tests around it place the limit: 200 levels parse and 300 do not.
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_TRUE(isNull(parse(objects + "1" + std::string(100000, '}')).root()));
    EXPECT_TRUE(isNull(parse(std::string(300, '[') + std::string(300, ']')).root()));
    const JsonDocument nested = parse(std::string(200, '[') + "7" + std::string(200, ']'));
    // The pointer walks inside the parsed document, so the document is kept in a named variable
    // for as long as the walk lasts.
    const JsonValue* value = &nested.root();
    for (int depth = 0; depth < 200; ++depth) {
        ASSERT_EQ(count(*value), 1u) << depth;
        value = &element(*value, 0);
    }
    EXPECT_EQ(toInt(*value), 7);
}

TEST(JsonReadingTest, MembersAndElementsOfTheWrongShapeReadAsNull) {
    const JsonDocument document = parse(R"({"list":[1,2],"text":"abc","object":{"k":3}})");
    const JsonValue& root = document.root();
    EXPECT_TRUE(has(root, "list"));
    EXPECT_FALSE(has(root, "missing"));
    EXPECT_FALSE(has(member(root, "list"), "k"));
    EXPECT_TRUE(isNull(member(member(root, "text"), "k")));
    // Reading a member of a null value gives null again, so a chain of reads needs no check at
    // each step.
    EXPECT_TRUE(isNull(member(member(root, "missing"), "k")));
    EXPECT_TRUE(isNull(element(member(root, "object"), 0)));
    EXPECT_TRUE(isNull(element(member(root, "list"), 2)));
    EXPECT_EQ(toInt(element(member(root, "list"), 1)), 2);
    // Only list elements are counted: an object gives 0 even though this one has a member.
    EXPECT_EQ(count(member(root, "object")), 0u);
    EXPECT_EQ(count(member(root, "text")), 0u);
    EXPECT_EQ(readInt(member(root, "object"), "k"), 3);
    EXPECT_EQ(readInt(member(root, "list"), "k", -1), -1);
}

TEST(JsonReadingTest, NumbersConvertLenientlyAndUnusableValuesGiveTheFallback) {
    const JsonDocument document = parse(R"({"fraction":2.9,"negative":-2.9,"huge":1e20,"text":"5","yes":true,
        "none":null,"big":9000000000,"beyond":18446744073709551615,"whole":2.0,"list":[1],"zero":0.0})");
    const JsonValue& root = document.root();
    // Fractions are cut toward zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(readInt(root, "fraction"), 2);
    EXPECT_EQ(readInt(root, "negative"), -2);
    EXPECT_EQ(readInt(root, "huge", -1), -1);
    EXPECT_EQ(readInt(root, "text", -1), -1);
    EXPECT_EQ(readInt(root, "yes"), 1);
    // A null that is present reads as 0, while a missing member gives the fallback.
    EXPECT_EQ(readInt(root, "none", -1), 0);
    // 9000000000 does not fit an int and gives the fallback instead of a wrapped number; the
    // 64-bit read below takes it.
    EXPECT_EQ(readInt(root, "big", -1), -1);
    EXPECT_EQ(readInt(root, "list", -1), -1);
    EXPECT_EQ(readInt(root, "missing", -1), -1);
    EXPECT_EQ(readInt64(root, "big"), 9000000000LL);
    // This is the largest unsigned 64-bit number, beyond the signed range, so it is refused and
    // not turned into -1 by a cast; the fallback merely happens to be -1 as well.
    EXPECT_EQ(readInt64(root, "beyond", -1), -1);
    EXPECT_EQ(readInt64(root, "huge", -1), -1);
    EXPECT_EQ(readInt64(root, "negative"), -2);
    EXPECT_TRUE(readBool(root, "fraction"));
    EXPECT_FALSE(readBool(root, "zero", true));
    // The same text is read with both fallbacks to show that the result is the fallback and not a
    // conversion.
    EXPECT_TRUE(readBool(root, "text", true));
    EXPECT_FALSE(readBool(root, "text", false));
    // isInt() asks about the stored value, not about what could be converted: true reads as 1 and
    // still is no int, nor is 2.0.
    EXPECT_FALSE(isInt(member(root, "yes")));
    EXPECT_FALSE(isInt(member(root, "whole")));
    EXPECT_FALSE(isInt(member(root, "big")));
    EXPECT_TRUE(isInt(element(member(root, "list"), 0)));
}

TEST(JsonReadingTest, TextsReadAsTheyAreAndScalarsAsTheirText) {
    const JsonDocument document = parse(R"({"text":"a\u0000b","int":-12,"real":0.1,"yes":true,"none":null,
        "object":{},"big":18446744073709551615})");
    const JsonValue& root = document.root();
    // The length is needed for the zero in the middle; the escape must not cut the text short.
    EXPECT_EQ(readText(root, "text"), std::string("a\0b", 3));
    EXPECT_EQ(readText(root, "int"), "-12");
    EXPECT_EQ(readText(root, "real"), "0.1");
    EXPECT_EQ(readText(root, "yes"), "true");
    // As with numbers, null counts as an empty value, while an object has no text and gives the
    // fallback.
    EXPECT_EQ(readText(root, "none", "x"), "");
    EXPECT_EQ(readText(root, "object", "x"), "x");
    EXPECT_EQ(readText(root, "big"), "18446744073709551615");
    EXPECT_EQ(readText(root, "missing", "x"), "x");
}

TEST(JsonReadingTest, ListsReadEveryElementAndAClearedDocumentIsNull) {
    JsonDocument document = parse(R"([[1,"x",2.5],5,[]])");
    // Unusable entries keep their place: "x" becomes 0 and the bare 5 becomes an empty row, so the
    // positions of later elements do not shift.
    EXPECT_EQ(toIntMatrix(document.root()), (std::vector<std::vector<int>>{{1, 0, 2}, {}, {}}));
    EXPECT_EQ(toIntList(element(document.root(), 0)), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(toIntList(element(document.root(), 1)).empty());
    document.clear();
    EXPECT_TRUE(isNull(document.root()));
}

}  // namespace
