// The blocking probe: only a 2xx status is "connected"; every failure is a quiet false.
#include "platform/net/http_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/fakes/fake_http_server.h"

namespace oru::net {
namespace {

using fakes::FakeAction;
using fakes::FakeHttpServer;
using fakes::FakeReply;

// Short, because a stalled case has to use up the whole of it before the probe answers.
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
    // 299 is the upper edge of success. 304 is in the redirect range but comes without a Location,
    // so there is nowhere to go and it counts as a failure.
    for (const Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{404, false},
                         Case{500, false}, Case{503, false}, Case{304, false}}) {
        // Registering the same method and path again replaces the earlier reply, which the
        // redirect test below relies on too. A 204 must not carry a body.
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

    // The redirect itself still works; the false comes from the page it leads to.
    server.Route("GET", "/home", FakeReply::Status(404));
    EXPECT_FALSE(ProbeUrl(Url("/")));

    ProbeOptions noFollow;
    noFollow.followRedirects = false;
    // Makes the target good again, so that the false below can be caused only by the 301 being
    // taken as the final status.
    server.Route("GET", "/home", FakeReply::Status(200));
    EXPECT_FALSE(ProbeUrl(Url("/"), noFollow));
}

TEST_F(ProbeTest, StopsAfterTheHeadersWithoutReadingTheBody) {
    // The body is announced but never completes: a probe that read it would hit its time-out.
    FakeReply halfBody = FakeReply::Act(FakeAction::RawThenStall);
    // Announces 1000000 bytes and sends 15 of them before stalling.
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
    // Input that cannot be requested at all gives the same plain false as a network failure, so
    // callers need no check or exception handler of their own.
    EXPECT_FALSE(ProbeUrl("not a url at all", kShort));
    // A file address has no HTTP status to offer, so the answer is false whether or not the file
    // exists.
    EXPECT_FALSE(ProbeUrl("file:///etc/hostname", kShort));
    EXPECT_FALSE(ProbeUrl("", kShort));
}

TEST(ProbeConnectTest, ConnectThatNeverCompletesTimesOut) {
    // The stall is in the connect phase here, before a request can be sent, and the same time-out
    // has to cover it.
    fakes::StallingListener listener;
    ASSERT_TRUE(listener.Start());
    EXPECT_FALSE(ProbeUrl(listener.BaseUrl() + "/", kShort));
}

TEST(ProbeDefaultsTest, DefaultTimeOutIsThreeSeconds) {
    EXPECT_EQ(ProbeOptions{}.timeout, std::chrono::seconds(3));
}

// The wait hook: the app's window stays alive through it, and a stop request ends the wait.
class ProbeHookTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(listener.Start()); }
    // The hook is shared by the whole process and the tests install lambdas that refer to their
    // own locals. Clearing it keeps a later probe from calling into a test that has ended.
    void TearDown() override { SetProbeWaitHook({}); }
    // Probes the listener that never accepts and answers how long the probe took.
    std::chrono::milliseconds TimedProbe(std::chrono::milliseconds timeout, bool* answer) {
        // A steady clock, so that a change of the system time cannot distort the measured wait.
        const auto start = std::chrono::steady_clock::now();
        *answer = ProbeUrl(listener.BaseUrl() + "/", ProbeOptions{timeout});
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start);
    }
    fakes::StallingListener listener;
};

TEST_F(ProbeHookTest, AStalledProbeCallsTheHookThroughoutAndEndsAtItsTimeOut) {
    int calls = 0;
    SetProbeWaitHook([&] { return ++calls > 0; });
    // Starts as true so that the false checked below must have been written by the probe; the next
    // test does the same.
    bool answer = true;
    const auto took = TimedProbe(std::chrono::milliseconds(400), &answer);
    EXPECT_FALSE(answer);
    // Slightly under the 400 ms asked for, to allow for timer rounding. The upper bound is
    // generous for slow machines.
    EXPECT_GE(took, std::chrono::milliseconds(350));
    EXPECT_LT(took, std::chrono::seconds(3));
    // Once an interval (16 ms): far more than a handful of calls.
    EXPECT_GE(calls, 5);
}

TEST_F(ProbeHookTest, AStopRequestEndsTheWaitAtOnceWithFalse) {
    struct Case {
        const char* what;
        std::function<bool(int)> hook;  // given the call's number, from 1
    };
    // Both hooks let two calls pass and stop at the third, one by its return value and one by an
    // exception. The probe must treat the two alike, so the exception may not reach the caller.
    const Case cases[] = {
        {"returns false", [](int n) { return n < 3; }},
        {"throws",
         [](int n) -> bool {
             if (n >= 3) throw std::runtime_error("window gone");
             return true;
         }},
    };
    for (const Case& c : cases) {
        int n = 0;
        SetProbeWaitHook([&] { return c.hook(++n); });
        bool answer = true;
        const auto took = TimedProbe(std::chrono::seconds(30), &answer);
        EXPECT_FALSE(answer) << c.what;
        // Exactly 3 shows both that the first two calls let the wait go on and that the hook is
        // left alone once it has asked to stop.
        EXPECT_EQ(n, 3) << c.what << ": no call after the stop";
        EXPECT_LT(took, std::chrono::seconds(5)) << c.what << ": the 30 s time-out was not waited for";
    }
}

TEST_F(ProbeHookTest, AnAnswerThatComesDuringTheWaitStillCounts) {
    // The fixture's listener never answers, so this test needs a real server, slow enough at 200
    // ms for the hook to run several times before the reply.
    FakeHttpServer server;
    ASSERT_TRUE(server.Start());
    FakeReply slow = FakeReply::Status(204);
    slow.delay = std::chrono::milliseconds(200);
    server.Route("GET", "/generate_204", slow);
    int calls = 0;
    SetProbeWaitHook([&] { return ++calls > 0; });
    EXPECT_TRUE(ProbeUrl(server.BaseUrl() + "/generate_204", ProbeOptions{std::chrono::seconds(5)}));
    EXPECT_GE(calls, 3);
}

}  // namespace
}  // namespace oru::net
