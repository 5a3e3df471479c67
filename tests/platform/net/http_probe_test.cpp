// The blocking probe: only a 2xx status is "connected"; every failure is a quiet false.
#include "platform/net/http_probe.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_http_server.h"

namespace oru::net {
namespace {

using fakes::FakeAction;
using fakes::FakeHttpServer;
using fakes::FakeReply;

constexpr ProbeOptions kShort{std::chrono::milliseconds(300)};

class ProbeTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    FakeHttpServer server;
};

TEST_F(ProbeTest, OnlySuccessStatusesCount) {
    struct Case {
        int status;
        bool expected;
    };
    for (const Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{404, false},
                         Case{500, false}, Case{503, false}, Case{304, false}}) {
        server.Route("GET", "/generate_204", FakeReply::Status(c.status, c.status == 204 ? "" : "page"));
        EXPECT_EQ(ProbeUrl(Url("/generate_204")), c.expected) << c.status;
    }
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back().method, "GET");
}

TEST_F(ProbeTest, FollowsRedirectsToTheFinalStatus) {
    FakeReply moved = FakeReply::Status(301, "moved");
    moved.headers = {{"Location", "/home"}};
    server.Route("GET", "/", moved);
    server.Route("GET", "/home", FakeReply::Status(200, "welcome"));
    EXPECT_TRUE(ProbeUrl(Url("/")));

    server.Route("GET", "/home", FakeReply::Status(404));
    EXPECT_FALSE(ProbeUrl(Url("/")));

    ProbeOptions noFollow;
    noFollow.followRedirects = false;
    server.Route("GET", "/home", FakeReply::Status(200));
    EXPECT_FALSE(ProbeUrl(Url("/"), noFollow));
}

TEST_F(ProbeTest, StopsAfterTheHeadersWithoutReadingTheBody) {
    // The body is announced but never completes: a probe that read it would hit its time-out.
    FakeReply halfBody = FakeReply::Act(FakeAction::RawThenStall);
    halfBody.garbage = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nthe first bytes";
    server.Route("GET", "/big", halfBody);
    EXPECT_TRUE(ProbeUrl(Url("/big"), ProbeOptions{std::chrono::seconds(5)}));
}

TEST_F(ProbeTest, TransportFailuresAreFalse) {
    server.Route("GET", "/stall", FakeReply::Act(FakeAction::Stall));
    server.Route("GET", "/close", FakeReply::Act(FakeAction::CloseWithoutAnswer));
    server.Route("GET", "/garbage", FakeReply::Act(FakeAction::Garbage));
    EXPECT_FALSE(ProbeUrl(Url("/stall"), kShort));
    EXPECT_FALSE(ProbeUrl(Url("/close"), kShort));
    EXPECT_FALSE(ProbeUrl(Url("/garbage"), kShort));
    EXPECT_FALSE(ProbeUrl("http://127.0.0.1:" + std::to_string(fakes::RefusedPort()) + "/", kShort));
    EXPECT_FALSE(ProbeUrl("not a url at all", kShort));
    EXPECT_FALSE(ProbeUrl("file:///etc/hostname", kShort));
    EXPECT_FALSE(ProbeUrl("", kShort));
}

TEST(ProbeConnectTest, ConnectThatNeverCompletesTimesOut) {
    fakes::StallingListener listener;
    ASSERT_TRUE(listener.Start());
    EXPECT_FALSE(ProbeUrl(listener.BaseUrl() + "/", kShort));
}

TEST(ProbeDefaultsTest, DefaultTimeOutIsTenSeconds) {
    EXPECT_EQ(ProbeOptions{}.timeout, std::chrono::seconds(10));
}

}  // namespace
}  // namespace oru::net
