// The asynchronous client: one outcome per request, raised only inside Poll(), in completion order.
#include "platform/net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/fakes/fake_http_server.h"
#include "tests/fakes/poll_until.h"

namespace oru::net {
namespace {

using fakes::FakeAction;
using fakes::FakeHttpServer;
using fakes::FakeReply;
using fakes::PollUntil;
using std::chrono::milliseconds;

// Gives each test its own fake server and client. SendRecorded fills the three containers from
// inside the client's callbacks and AwaitOutcome polls until an id shows up there, so a test can
// send several requests first and look at their outcomes in whatever order suits it. The callbacks
// run on the test's own thread, during Poll(), so the containers need no lock.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Leaves the method at the request's default, which is GET; tests that need another one
    // overwrite it on the returned copy.
    HttpRequest Get(const std::string& path, milliseconds timeout = std::chrono::seconds(5)) const {
        HttpRequest request;
        request.url = server.BaseUrl() + path;
        request.timeout = timeout;
        return request;
    }

    // Sends and records the outcome under the request's id.
    RequestId SendRecorded(HttpRequest request) {
        // Counting and storing are separate on purpose: a second outcome for the same id would
        // overwrite the first in the map, but the count would show 2.
        return client.Send(std::move(request), [this](HttpResponse r) {
            ++calls[r.id];
            order.push_back(r.id);
            outcomes.insert_or_assign(r.id, std::move(r));
        });
    }

    const HttpResponse& AwaitOutcome(RequestId id) {
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a
        // time-out the lookup below inserts a default response, so the caller goes on with a valid
        // reference and the failure is already reported.
        EXPECT_TRUE(PollUntil(client, [&] { return outcomes.count(id) > 0; })) << "request " << id;
        // The reference stays good while later outcomes arrive, because inserting into a std::map
        // does not move its other elements.
        return outcomes[id];
    }

    FakeHttpServer server;  // declared first so it outlives the client's transfers
    HttpClient client;
    // These containers are destroyed before the client, as members go in reverse order. That is
    // sound because destroying a client with requests under way runs no callback.
    std::map<RequestId, int> calls;
    std::vector<RequestId> order;
    std::map<RequestId, HttpResponse> outcomes;
};

TEST_F(HttpClientTest, OutcomeArrivesOnlyInsidePoll) {
    FakeReply reply = FakeReply::Json(201, R"({"ok":true})");
    reply.headers = {{"X-Trace", "abc"}};
    server.Route("GET", "/thing", reply);

    // Every callback must find itself inside Poll(): there is no other thread to run it.
    struct Tracked {
        // Offers the same Poll() and Wait() as the client, so PollUntil can drive it in the
        // client's place while the flag marks the time spent inside Poll().
        HttpClient& c;
        bool inside = false;
        std::size_t Poll() {
            inside = true;
            const std::size_t n = c.Poll();
            inside = false;
            return n;
        }
        void Wait(milliseconds ms) { c.Wait(ms); }
    } tracked{client};
    std::optional<HttpResponse> seen;
    const RequestId id = client.Send(Get("/thing"), [&](HttpResponse r) {
        EXPECT_TRUE(tracked.inside);
        seen = std::move(r);
    });
    EXPECT_EQ(client.Pending(), 1u);
    EXPECT_FALSE(seen);

    // Once the server has answered, waiting on the socket still delivers nothing.
    ASSERT_TRUE(PollUntil(tracked, [&] { return server.RequestCount() == 1; }));
    // The answer may already have been delivered by one of the polls that waited for the server's
    // count. The check applies only when it has not: up to three waits of 100 ms, with no Poll()
    // among them, must leave it undelivered.
    if (!seen) {
        for (int i = 0; i < 3; ++i) client.Wait(milliseconds(100));
        EXPECT_FALSE(seen);
    }
    ASSERT_TRUE(PollUntil(tracked, [&] { return seen.has_value(); }));
    // This request did not go through SendRecorded, so its outcome is put into the containers by
    // hand for AwaitOutcome to find.
    outcomes.insert_or_assign(id, std::move(*seen));
    ++calls[id];
    const HttpResponse& r = AwaitOutcome(id);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.status, 201);
    EXPECT_TRUE(r.IsSuccess());
    EXPECT_EQ(r.body, R"({"ok":true})");
    // The server sent "X-Trace"; both spellings used here must find it, as header names ignore
    // case.
    ASSERT_NE(FindHeader(r.headers, "x-trace"), nullptr);
    EXPECT_EQ(*FindHeader(r.headers, "X-TRACE"), "abc");
    EXPECT_EQ(calls[id], 1);
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBody) {
    server.Route("POST", "/p", FakeReply::Status(200, "posted"));
    server.Route("PUT", "/p", FakeReply::Status(204));
    server.Route("DELETE", "/p", FakeReply::Status(404, "gone"));

    // The route is registered as "/p" alone: the query takes no part in matching, but must still
    // reach the server in the target.
    HttpRequest post = Get("/p?key=1");
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}};
    post.body = std::string(5000, 'x');  // large enough that curl would otherwise ask for a 100 Continue
    HttpRequest put = Get("/p");
    // Lower case on purpose: the request has to arrive as PUT to match its route and to be found
    // under "PUT" below.
    put.method = "put";
    put.body = "new";
    HttpRequest del = Get("/p");
    del.method = "DELETE";

    const RequestId postId = SendRecorded(post);
    const RequestId putId = SendRecorded(put);
    const RequestId delId = SendRecorded(del);
    EXPECT_EQ(AwaitOutcome(postId).body, "posted");
    EXPECT_EQ(AwaitOutcome(putId).status, 204);
    EXPECT_EQ(AwaitOutcome(delId).status, 404);
    EXPECT_FALSE(outcomes[delId].IsSuccess());
    EXPECT_TRUE(outcomes[delId].HasResponse());

    // The three requests may reach the server in any order, so they are looked up by method. The
    // size is asserted first because operator[] would quietly create an empty record for a missing
    // one.
    std::map<std::string, fakes::RecordedRequest> byMethod;
    for (auto& r : server.Requests()) byMethod[r.method] = r;
    ASSERT_EQ(byMethod.size(), 3u);
    EXPECT_EQ(byMethod["POST"].body, post.body);
    EXPECT_EQ(byMethod["POST"].target, "/p?key=1");
    ASSERT_NE(byMethod["POST"].Header("Content-Type"), nullptr);
    EXPECT_EQ(*byMethod["POST"].Header("content-type"), "application/json");
    EXPECT_EQ(byMethod["POST"].Header("Expect"), nullptr);
    EXPECT_EQ(byMethod["PUT"].body, "new");
    EXPECT_EQ(byMethod["DELETE"].body, "");
}

TEST_F(HttpClientTest, TransportErrorsAreOutcomesToo) {
    server.Route("GET", "/stall", FakeReply::Act(FakeAction::Stall));
    server.Route("GET", "/close", FakeReply::Act(FakeAction::CloseWithoutAnswer));
    server.Route("GET", "/garbage", FakeReply::Act(FakeAction::Garbage));
    server.Route("GET", "/big", FakeReply::Status(200, std::string(10000, 'b')));

    // The server answers with 10000 bytes against a limit of 1000, so the transfer fails although
    // the status was 200.
    HttpRequest big = Get("/big");
    big.maxResponseBytes = 1000;
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(fakes::RefusedPort()) + "/";
    HttpRequest badUrl;
    badUrl.url = "http://[not a url";
    // Unlike the "/stall" route, which accepts the connection and then holds back its answer, this
    // listener never lets the connection complete.
    fakes::StallingListener listener;
    ASSERT_TRUE(listener.Start());
    HttpRequest noConnect;
    noConnect.url = listener.BaseUrl() + "/";
    noConnect.timeout = milliseconds(200);

    struct Case {
        const char* name;
        HttpRequest request;
        TransportError expected;
    };
    // Order matters at the two ends: the checks on the error text after the loop take the first
    // entry as the stalled answer and the last as the stalled connect.
    std::vector<Case> cases = {
        {"stall", Get("/stall", milliseconds(200)), TransportError::TimedOut},
        {"close", Get("/close"), TransportError::Other},
        {"garbage", Get("/garbage"), TransportError::Other},
        {"too large", big, TransportError::TooLarge},
        {"refused", refused, TransportError::Connect},
        {"bad url", badUrl, TransportError::Invalid},
        {"connect never completes", noConnect, TransportError::TimedOut},
    };
    std::vector<RequestId> ids;
    // All seven are sent before the first is awaited, so a failure in one must not disturb the
    // others and the two 200 ms time-outs can run side by side.
    for (auto& c : cases) ids.push_back(SendRecorded(c.request));
    for (size_t i = 0; i < cases.size(); ++i) {
        const HttpResponse& r = AwaitOutcome(ids[i]);
        EXPECT_EQ(r.transportError, cases[i].expected) << cases[i].name << ": " << r.error;
        // A 404 counts as a response, a transport error does not. Status and body stay empty even
        // for "too large", where part of a 200 answer had already come in.
        EXPECT_FALSE(r.HasResponse()) << cases[i].name;
        EXPECT_FALSE(r.error.empty()) << cases[i].name;
        EXPECT_EQ(r.status, 0) << cases[i].name;
        EXPECT_TRUE(r.body.empty()) << cases[i].name;
        EXPECT_EQ(calls[ids[i]], 1) << cases[i].name;
    }
    // The text names the phase; curl's wording for a connect time-out depends on where the clock ran
    // out ("Connection timed out", or "Failed to connect ... Timeout was reached").
    EXPECT_THAT(outcomes[ids.back()].error, ::testing::ContainsRegex("[Cc]onnect"));
    EXPECT_THAT(outcomes[ids[0]].error, ::testing::ContainsRegex("timed out|Timeout"));
}

TEST_F(HttpClientTest, RequestsRefusedBeforeSendingAreDeliveredInPoll) {
    HttpRequest badMethod = Get("/");
    badMethod.method = "GET /evil";
    HttpRequest badHeader = Get("/");
    // The line break would end this header and start a second one on the wire; the space in the
    // method above would likewise break up the request line.
    badHeader.headers = {{"X-Split", "a\r\nInjected: yes"}};
    const RequestId a = SendRecorded(badMethod);
    const RequestId b = SendRecorded(badHeader);
    EXPECT_TRUE(outcomes.empty());
    // Poll() returns how many callbacks it ran. Both requests had failed by the time Send
    // returned, yet nothing was reported until here, so callers never have to expect a callback
    // from within Send.
    EXPECT_EQ(client.Poll(), 2u);
    EXPECT_EQ(outcomes[a].transportError, TransportError::Invalid);
    EXPECT_EQ(outcomes[b].transportError, TransportError::Invalid);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpClientTest, ManyRequestsEachGetExactlyOneOutcomeInCompletionOrder) {
    FakeReply slow = FakeReply::Status(200, "slow");
    slow.delay = milliseconds(400);
    server.Route("GET", "/slow", slow);
    server.Route("GET", "/fast", FakeReply::Status(200, "fast"));

    // Sent first but answered 400 ms late, so it must finish last; finding it at the back of the
    // order shows that completion, not sending, decides.
    const RequestId slowId = SendRecorded(Get("/slow"));
    std::vector<RequestId> fast;
    for (int i = 0; i < 20; ++i) fast.push_back(SendRecorded(Get("/fast")));
    // One slow and twenty fast requests make 21.
    ASSERT_TRUE(PollUntil(client, [&] { return outcomes.size() == 21; }));
    for (int i = 0; i < 5; ++i) client.Poll();  // nothing more may come
    EXPECT_EQ(order.size(), 21u);
    for (const auto& [id, count] : calls) EXPECT_EQ(count, 1) << id;
    EXPECT_EQ(order.back(), slowId);
    EXPECT_EQ(outcomes[slowId].body, "slow");
    for (RequestId id : fast) EXPECT_EQ(outcomes[id].body, "fast");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    server.Route("GET", "/stall", FakeReply::Act(FakeAction::Stall));
    server.Route("GET", "/ok", FakeReply::Status(200));
    const RequestId stalled = SendRecorded(Get("/stall"));
    // Waits until the server holds the request, so that the cancel hits a transfer under way and
    // not one still to be started.
    ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount() == 1; }));
    EXPECT_TRUE(client.Cancel(stalled));
    EXPECT_FALSE(client.Cancel(stalled));
    EXPECT_EQ(client.Pending(), 0u);
    // Lets the stalled handler go on. The polling for "/ok" then gives any late answer a chance to
    // surface, and the count for the cancelled id must still be missing.
    server.ReleaseStalls();

    const RequestId ok = SendRecorded(Get("/ok"));
    AwaitOutcome(ok);
    EXPECT_EQ(calls.count(stalled), 0u);
    EXPECT_FALSE(client.Cancel(ok));  // delivered already
    EXPECT_FALSE(client.Cancel(12345));
}

TEST_F(HttpClientTest, CallbackMayCancelAnOutcomeWaitingInTheSameBatch) {
    HttpRequest invalid = Get("/");
    // An empty method is refused without any network traffic, which makes the outcome ready at
    // once and the number delivered by the next Poll() predictable.
    invalid.method = "";
    RequestId second = 0;
    bool secondRan = false;
    // Captures the id by reference because the second request is sent only after this callback
    // exists; by the time Poll() runs it, the id is set.
    client.Send(invalid, [&](HttpResponse) { EXPECT_TRUE(client.Cancel(second)); });
    second = client.Send(invalid, [&](HttpResponse) { secondRan = true; });
    // Two outcomes were waiting, but the cancelled one is neither run nor counted.
    EXPECT_EQ(client.Poll(), 1u);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, RequestSentFromACallbackIsDeliveredInALaterPoll) {
    HttpRequest invalid = Get("/");
    invalid.method = "";
    int later = 0;
    // If outcomes created during a Poll() joined the same batch, a callback that always sends
    // again could keep that Poll() from ever returning.
    client.Send(invalid, [&](HttpResponse) { client.Send(invalid, [&](HttpResponse) { ++later; }); });
    EXPECT_EQ(client.Poll(), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(client.Poll(), 1u);
    EXPECT_EQ(later, 1);
}

TEST_F(HttpClientTest, ThrowingCallbackLeavesTheRestForTheNextPoll) {
    HttpRequest invalid = Get("/");
    invalid.method = "";
    int ran = 0;
    client.Send(invalid, [&](HttpResponse) { throw std::runtime_error("listener failed"); });
    client.Send(invalid, [&](HttpResponse) { ++ran; });
    // The exception passes through Poll() to the caller. The request that threw is used up, so one
    // is left pending and the next Poll() starts with the second callback instead of throwing
    // again.
    EXPECT_THROW(client.Poll(), std::runtime_error);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(client.Pending(), 1u);
    EXPECT_EQ(client.Poll(), 1u);
    EXPECT_EQ(ran, 1);
}

TEST_F(HttpClientTest, DestroyingWithRequestsUnderWayRunsNoCallback) {
    server.Route("GET", "/stall", FakeReply::Act(FakeAction::Stall));
    server.Route("GET", "/ok", FakeReply::Status(200));
    // Shared ownership keeps the counter alive for the callbacks, whatever the moment at which the
    // client lets go of them.
    auto ran = std::make_shared<int>(0);
    {
        HttpClient doomed;
        for (int i = 0; i < 3; ++i) doomed.Send(Get("/stall"), [ran](HttpResponse) { ++*ran; });
        ASSERT_TRUE(PollUntil(doomed, [&] { return server.RequestCount() == 3; }));
        // No Poll() or Wait() follows this Send before the client is destroyed.
        doomed.Send(Get("/ok"), [ran](HttpResponse) { ++*ran; });  // not started yet
        HttpRequest invalid = Get("/");
        invalid.method = "";
        doomed.Send(invalid, [ran](HttpResponse) { ++*ran; });  // ended, not yet delivered
        // Three stalled, one unstarted and one already refused: Pending() counts a request until
        // its outcome has been delivered, not until its transfer ends.
        EXPECT_EQ(doomed.Pending(), 5u);
    }
    EXPECT_EQ(*ran, 0);
    server.Stop();  // stalled connections close cleanly
}

}  // namespace
}  // namespace oru::net
