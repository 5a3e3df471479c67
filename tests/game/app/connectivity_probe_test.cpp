// The game's connectivity probe: the address and the time-out come from their settings. What counts as an
// answer (statuses, refusals, stalls) is the HTTP probe's own and is tested beside it.
#include "game/app/connectivity_probe.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/fakes/fake_http_server.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

TEST(ConnectivityProbe, TheAddressSettingWinsOverTheDefaultAndTheTimeOutSettingEndsAStall) {
    fakes::FakeHttpServer server;
    server.Route("GET", "/up", fakes::FakeReply::Status(200, "ok"));
    server.Route("GET", "/stall", fakes::FakeReply::Act(fakes::FakeAction::Stall));
    ASSERT_TRUE(server.Start());
    testing::TestWorld w;
    const std::string refused = "http://127.0.0.1:1/";
    EXPECT_FALSE(ProbeConnectivity("probe.test_url", refused));  // unset: the default address
    w.engine().MutableConfig().Set("probe.test_url", server.BaseUrl() + "/up");
    EXPECT_TRUE(ProbeConnectivity("probe.test_url", refused));

    w.engine().MutableConfig().Set("probe.test_url", server.BaseUrl() + "/stall");
    w.engine().MutableConfig().Set("probe.timeout_ms", "300");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProbeConnectivity("probe.test_url", refused));
    // Well under the probe's own ten seconds: the setting, not the default, ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    server.ReleaseStalls();
    EXPECT_TRUE(w.log().Lines().empty());
}

}  // namespace
}  // namespace oru::game
