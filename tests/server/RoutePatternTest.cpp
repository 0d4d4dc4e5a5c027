// Route addresses match as the regular expressions they are written as: whole paths, runs of
// slashes, groups that give back what the rest of the pattern needs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "http/RoutePattern.h"

using server::RoutePattern;

namespace {

// Each `/+` takes one slash or more, so "//game//app///lanterna_7.spin" still fits. `\w+` needs at
// least one letter, digit or underscore, which rules out an empty name, a dot and a hyphen.
constexpr const char* kSpin = R"(/+game/+app/+lanterna(\w+)\.spin)";
constexpr const char* kUserInfo = R"(/+user/getUserInfo/playerId/([^/]+)/token/([^/]+))";

struct Case {
    const char* pattern;
    const char* path;
    bool matches;
    std::vector<std::string> groups;
};

// In "/abbb" the greedy `\w+` can run over "bbb" but must give one back for the closing `b`, which
// leaves the group "bb". "/ab" has nothing to spare, so it must not match.
const Case kCases[] = {
    {kSpin, "/game/app/lanternaRedHot.spin", true, {"RedHot"}},
    {kSpin, "//game//app///lanterna_7.spin", true, {"_7"}},
    {kSpin, "/game/app/lanterna.spin", false, {}},
    {kSpin, "/game/app/lanternaRed.Hot.spin", false, {}},
    {kSpin, "/game/app/lanternaRedHot.spinx", false, {}},
    {kSpin, "game/app/lanternaRedHot.spin", false, {}},
    {kSpin, "/game/app/lanternaRed-Hot.spin", false, {}},
    {R"(/+game/+app/+match\.getRankInfo)", "/game/app/match.getRankInfo", true, {}},
    {R"(/+game/+app/+match\.getRankInfo)", "/game/app/matchXgetRankInfo", false, {}},
    {"/+player/create", "//player/create", true, {}},
    {"/+player/create", "/player//create", false, {}},
    {"/+player/create", "/player/create/", false, {}},
    {"/+player/create", "", false, {}},
    {kUserInfo, "//user/getUserInfo/playerId/17/token/abc-DEF.x", true, {"17", "abc-DEF.x"}},
    {kUserInfo, "/user/getUserInfo/playerId//token/abc", false, {}},
    {kUserInfo, "/user/getUserInfo/playerId/1/2/token/abc", false, {}},
    {kUserInfo, "/user/getUserInfo/playerId/1/token/", false, {}},
    {R"(/+a(\w+)b)", "/aXYZb", true, {"XYZ"}},
    {R"(/+a(\w+)b)", "/abbb", true, {"bb"}},
    {R"(/+a(\w+)b)", "/ab", false, {}},
};

}  // namespace

TEST(RoutePatternTest, MatchesWholePathsAndTheirGroups) {
    for (const Case& c : kCases) {
        std::vector<std::string_view> groups;
        // Asserted, not merely expected: after a wrong verdict the groups mean nothing, so the
        // test ends at that case.
        ASSERT_EQ(RoutePattern(c.pattern).match(c.path, groups), c.matches) << c.pattern << " over \"" << c.path << "\"";
        // After a refusal `groups` goes unchecked, so these cases say nothing about what match
        // leaves in it.
        if (c.matches) {
            EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.end()), c.groups) << c.pattern << " over " << c.path;
        }
    }
}

TEST(RoutePatternTest, RefusesFormsItDoesNotKnow) {
    // The constructor itself must throw, before there is a path to match. Unescaped, "/a\\d" reads
    // `/a\d` and "/a\\" ends in a lone backslash.
    for (const char* pattern : {"/a.b", "/a*", "/(x)", "/[ab]", "/a\\d", "/a|b", "/a?", "/a\\"}) {
        EXPECT_THROW(RoutePattern{pattern}, std::invalid_argument) << pattern;
    }
}
