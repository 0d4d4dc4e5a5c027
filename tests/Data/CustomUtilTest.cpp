#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <set>
#include <string>

#include "Data/CustomUtil.h"
#include "engine/base/Clock.h"

namespace {

TEST(CustomUtil, FormatsNumbersWithThousandsSeparators) {
    const std::pair<long long, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1234567, "1,234,567"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CustomUtil::formatNumber(value), text) << value;
        EXPECT_EQ(CustomUtil::formatCoins(value), text) << value;
        EXPECT_EQ(CustomUtil::formatCoins2(value), text) << value;
    }
}

TEST(CustomUtil, ShortensNumbersToThreeFiguresAndAUnit) {
    const std::pair<long long, std::string> cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1.00K"},           {45600, "45.6K"},
        {999499, "999K"},   {999500, "1.00M"},    {1234567, "1.23M"},        {12345678, "12.3M"},
        {99960000, "100M"}, {123456789, "123M"},  {2500000000, "2.50B"},     {-1234567, "-1.23M"},
        {LLONG_MAX, "9223372T"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CustomUtil::formatShort(value), text) << value;
    }
}

TEST(CustomUtil, WritesPlainDecimalText) {
    const std::pair<long long, std::string> cases[] = {
        {0, "0"}, {42, "42"}, {-42, "-42"}, {1234567, "1234567"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CustomUtil::int2Str(value), text);
    }
}

TEST(CustomUtil, FormatsDurationsAsHoursMinutesSeconds) {
    // Negative times show as zero, and hours neither wrap at 24 nor stop at two digits: 360061 is
    // 100 * 3600 + 61, giving "100:01:01".
    const std::pair<long long, std::string> cases[] = {
        {0, "00:00:00"},      {-5, "00:00:00"},     {LLONG_MIN, "00:00:00"}, {59, "00:00:59"},
        {60, "00:01:00"},     {3599, "00:59:59"},   {3600, "01:00:00"},      {86399, "23:59:59"},
        {90000, "25:00:00"},  {360061, "100:01:01"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(CustomUtil::formatTimeout(seconds), text) << seconds;
    }
}

TEST(CustomUtil, ChoosesTheNounThatAgreesWithTheCount) {
    const std::pair<long long, std::string> cases[] = {{0, "prizes"}, {1, "prize"}, {2, "prizes"}, {-1, "prizes"}, {11, "prizes"}};
    for (const auto& [count, noun] : cases) {
        EXPECT_EQ(CustomUtil::nounFor(count, "prize", "prizes"), noun) << count;
    }
}

TEST(CustomUtil, CurrentTimeIsTheDeviceClock) {
    engine::ManualClock clock(1700000000123);
    engine::setClock(&clock);
    EXPECT_EQ(CustomUtil::getCurrentTime(), 1700000000123);
    clock.advanceMilliseconds(1000);
    EXPECT_EQ(CustomUtil::getCurrentTime(), 1700000001123);
    // The manual clock lives on this test's stack, so it must be taken out before the function
    // returns. The check below then sees system time again.
    engine::setClock(nullptr);

    const long long system = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so they may differ by up to a second.
    EXPECT_NEAR(static_cast<double>(CustomUtil::getCurrentTime()), static_cast<double>(system), 1000.0);
}

TEST(CustomUtil, RandomNumbersSpreadOverTheirRange) {
    std::set<uint32_t> remainders;
    std::set<uint32_t> values;
    bool highBitSeen = false;
    for (int i = 0; i < 300; ++i) {
        const uint32_t value = CustomUtil::randNum();
        remainders.insert(value % 3);
        values.insert(value);
        // A source of only 31 random bits would never set the top bit, though it could pass the
        // other two checks.
        highBitSeen = highBitSeen || (value & 0x80000000u);
    }
    EXPECT_EQ(remainders.size(), 3u);
    // Leaves room for a few repeats among the 300 draws.
    EXPECT_GT(values.size(), 290u);
    EXPECT_TRUE(highBitSeen);
}

TEST(CustomUtil, IsOneSharedReferenceCountedObject) {
    CustomUtil* util = CustomUtil::getInstance();
    ASSERT_NE(util, nullptr);
    EXPECT_EQ(Singleton<CustomUtil>::getInstance(), util);
    // The count stays at one after two getInstance calls, so callers get no reference of their own
    // to release.
    EXPECT_EQ(util->referenceCount(), 1u);
}

}  // namespace
