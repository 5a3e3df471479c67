// The oru program itself: option errors end with the usage status, and a stop request ends a probe
// that waits on a server that never answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/my_constant.h"
#include "platform/engine/preferences.h"
#include "tests/fakes/fake_http_server.h"
#include "tests/support/temp_dir.h"

// Spawns the built game binary as a child process and judges it from outside, by its exit status
// and by what it wrote to its two output streams. A child is started in a temporary folder, polled
// until it ends or a time limit passes, and its output files are read back afterwards. One test
// feeds it bad and good command lines. The other points its connection probe at a local server
// that accepts requests but holds the replies, then signals the child while that request is open.
// A child still running when its wrapper goes out of scope is killed and reaped.
extern char** environ;

namespace oru::game {
namespace {

using namespace std::chrono_literals;

// The game binary run in the background with extra environment, its output going to files.
class OruProcess {
  public:
    // Descriptors 1 and 2 of the child are opened on files in `dir`, so the folder must exist
    // before the call. The files are truncated at each start, which lets several runs share one
    // folder without a later run reading an earlier one's errors.
    OruProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::filesystem::path& dir)
        : out_(dir / "out.txt"), err_(dir / "err.txt") {
        std::vector<std::string> argv{ORU_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envp(env);
        for (char** e = environ; *e != nullptr; ++e) envp.emplace_back(*e);  // ours first: they win
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The pointer arrays are temporaries that last until this whole expression ends, which is
        // after posix_spawn returns. They point into argv and envp, so neither vector may change
        // between building the arrays and the call.
        const int failed =
            posix_spawn(&pid_, ORU_BINARY, &files, nullptr, Pointers(argv).data(), Pointers(envp).data());
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn reports failure through its return value and then leaves the pid
        // unspecified, so it is put back to the value that Started and the destructor read as no
        // child.
        if (failed != 0) pid_ = -1;
    }
    ~OruProcess() {
        // The pid is -1 after a failed start or once Wait has reaped the child. The check matters
        // because kill with -1 addresses every process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    OruProcess(const OruProcess&) = delete;
    OruProcess& operator=(const OruProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // The exit status (128 + the signal for a process that a signal ended), or nothing while it runs.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            // WNOHANG makes this a poll. It comes before the deadline check, so even a limit of
            // zero looks at the child once.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // A successful waitpid frees the pid for reuse by the system; forgetting it keeps
                // the destructor from killing an unrelated process.
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= until) return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }
    std::string Out() const { return Read(out_); }
    std::string Err() const { return Read(err_); }

  private:
    // Builds the null-terminated array that posix_spawn expects for arguments and environment. The
    // strings are taken by non-const reference because the array holds char*, and the result is
    // valid only while they live unchanged.
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    }
    // A file that is absent or empty reads as an empty string, so a failed run still gives a
    // usable assertion message.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    pid_t pid_ = -1;
    std::filesystem::path out_, err_;
};

TEST(OruProgram, OptionErrorsAreUsageErrorsAndTheHelpSaysWhatTheOptionsDo) {
    testing::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* says;  // in the one-line error
    };
    // The number cases cover text, a negative, a fraction and a value too large for 32 bits, and
    // all four must give the same message. The next one leaves out the value altogether, so its
    // error only has to name the option.
    const Case errors[] = {
        {{"--frames", "abc"}, "whole number of frames"},
        {{"--frames", "-1"}, "whole number of frames"},
        {{"--frames", "1.5"}, "whole number of frames"},
        {{"--frames", "99999999999"}, "whole number of frames"},
        {{"--frames"}, "--frames"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"stray"}, "stray"},
        {{"--language", "Klingon"}, "unknown language"},
        {{"--screenshot", "shot.png"}, "--screenshot needs a window"},
    };
    for (const Case& c : errors) {
        // Every case runs headless, which is also what makes the otherwise well-formed
        // --screenshot option an error in the last one.
        std::vector<std::string> args{"--headless", "--data-dir", (dir.path() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        OruProcess oru(args, {}, dir.path());
        ASSERT_TRUE(oru.Started());
        // A timeout gives an empty optional, which is unequal to 2, so a child that starts playing
        // instead of refusing its options fails here too.
        EXPECT_EQ(oru.Wait(20s), 2) << c.args[0];
        EXPECT_NE(oru.Err().find(c.says), std::string::npos) << oru.Err();
    }

    OruProcess help({"--help"}, {}, dir.path());
    EXPECT_EQ(help.Wait(20s), 0);
    const std::string text = help.Out();
    EXPECT_NE(text.find("--frames N"), std::string::npos) << text;
    EXPECT_NE(text.find("whole number"), std::string::npos) << text;
    // The screenshot is taken whenever the game stops, not only after --frames.
    EXPECT_NE(text.find("when the game stops"), std::string::npos) << text;
    EXPECT_EQ(text.find("needs --frames"), std::string::npos) << text;

    // The same base options with a valid frame count must end with 0, which shows that the
    // statuses of 2 above came from the added arguments.
    OruProcess run(
        {"--headless", "--fixed-step", "--frames", "3", "--data-dir", (dir.path() / "data").string()}, {},
        dir.path());
    EXPECT_EQ(run.Wait(30s), 0) << run.Err();
}

TEST(OruProgram, AStopRequestEndsAStalledProbeAndTheGameStopsInOrder) {
    fakes::FakeHttpServer server;
    for (const char* path : {"/", "/generate_204"})
        server.Route("GET", path, fakes::FakeReply::Act(fakes::FakeAction::Stall));
    ASSERT_TRUE(server.Start());
    for (int signal : {SIGTERM, SIGINT}) {
        testing::TempDir dir;
        {
            // A returning player: the play screen opens at once and its probe starts.
            Preferences prefs(dir.path() / "preferences.json");
            prefs.SetInt(MyConstant::keyGioiTinh, 1);
            prefs.SetInt(MyConstant::keyTuoi, 1);
            ASSERT_TRUE(prefs.Save());
        }
        // Both rounds share one server, so its count is not zero in the second. Waiting for one
        // more than this number waits for the new child's own request, and the signal is not sent
        // before the probe is really stalled.
        const std::size_t before = server.RequestCount();
        OruProcess oru(
            {"--headless", "--data-dir", dir.path().string()},
            {"ORU_PROBE_URL=" + server.BaseUrl() + "/",
             "ORU_PROBE_GENERATE204_URL=" + server.BaseUrl() + "/generate_204", "ORU_PROBE_TIMEOUT_MS=60000"},
            dir.path());
        ASSERT_TRUE(oru.Started());
        ASSERT_TRUE(server.WaitForRequests(before + 1, 30s)) << oru.Out() << oru.Err();
        oru.Signal(signal);
        // The probe would hold on for a minute; the stop ends it at once.
        const std::optional<int> status = oru.Wait(10s);
        ASSERT_TRUE(status.has_value()) << "still waiting on the probe after the signal " << signal;
        // A child that the signal itself ended would give 143 for SIGTERM (128 + 15) or 130 for
        // SIGINT (128 + 2). Zero means it caught the request and left by its normal path.
        EXPECT_EQ(*status, 0);
        const std::string log = oru.Out() + oru.Err();
        EXPECT_NE(log.find("Oru stopped"), std::string::npos) << log;
    }
    // The held replies are let go before the server is destroyed at the end of the test.
    server.ReleaseStalls();
}

}  // namespace
}  // namespace oru::game
