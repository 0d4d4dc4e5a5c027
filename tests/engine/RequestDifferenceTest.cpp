// What a divergence message says about two requests: the first thing that differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/session/RequestDifference.h"

namespace {

using engine::session::Channel;
using engine::session::RequestRecord;

RequestRecord get(const std::string& url) { return {Channel::GameApi, "GET", url, "", {}, 0}; }

TEST(RequestDifference, NamesTheFirstThingThatDiffers) {
    const RequestRecord recorded = get("http://h/app/classic.spin?bet=10&line=1&key=ab");
    struct Case {
        const char* name;
        RequestRecord sent;
        std::string difference;
    };
    RequestRecord picture = recorded;
    picture.channel = Channel::Picture;
    RequestRecord post = recorded;
    post.method = "POST";
    RequestRecord body = recorded;
    body.body = std::string(200, 'b');
    RequestRecord headers = recorded;
    headers.headers = {"X: 1"};
    RequestRecord later = recorded;
    later.frame = 9;
    const std::vector<Case> cases = {
        {"the same", recorded, ""},
        {"channel", picture, "channel: recorded game API, sent picture"},
        {"method", post, "method: recorded GET, sent POST"},
        {"path", get("http://h/app/lucky.spin?bet=10&line=1&key=ab"),
         "address: recorded http://h/app/classic.spin, sent http://h/app/lucky.spin"},
        {"value", get("http://h/app/classic.spin?bet=20&line=1&key=cd"), "parameter bet: recorded \"10\", sent \"20\""},
        {"missing", get("http://h/app/classic.spin?bet=10&key=ab"), "parameter line is missing (recorded \"1\")"},
        {"added", get("http://h/app/classic.spin?bet=10&line=1&key=ab&x=5"),
         "parameter x was not in the recording (sent \"5\")"},
        {"order", get("http://h/app/classic.spin?line=1&bet=10&key=ab"), "the parameters come in another order"},
        {"body", body, "body: recorded \"\", sent \"" + std::string(160, 'b') + "...\""},
        {"headers", headers, "headers differ"},
        {"frame", later, "sent on frame 9, recorded on frame 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::session::describeDifference(recorded, c.sent), c.difference);
    }
}

}  // namespace
