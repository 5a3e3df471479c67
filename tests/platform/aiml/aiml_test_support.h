// A bot with one user and captured log lines, loaded from AIML text written inline in a test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/aiml/bot.h"
#include "platform/aiml/user.h"
#include "platform/aiml/xml_text.h"

namespace oru::aiml::testing {

// Builds small AIML documents from strings and runs them through a bot, so that a test can state
// its categories inline and check the answers. BotFixture::Load wraps the text from Category()
// with Aiml(), and Ask() then chats as the fixture's one user, whose predicates carry over between
// calls. Strings go in unescaped, which lets templates hold tags but means that a literal
// ampersand must be written as an entity.
inline std::string Aiml(std::string_view categories) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aiml version=\"1.0.1\">\n" +
           std::string(categories) + "\n</aiml>";
}

inline std::string Category(std::string_view pattern, std::string_view templ, std::string_view that = {}) {
    std::string text = "<category><pattern>" + std::string(pattern) + "</pattern>";
    if (!that.empty()) text += "<that>" + std::string(that) + "</that>";
    return text + "<template>" + std::string(templ) + "</template></category>";
}

struct BotFixture {
    // Declared before the user, so that the user created with this bot is destroyed first.
    Bot bot;
    std::unique_ptr<User> user;
    std::vector<std::pair<SinkLevel, std::string>> logs;

    BotFixture() {
        // The sink captures this and writes into logs, so a fixture must not be copied or moved.
        bot.SetLogSink(
            [this](SinkLevel level, std::string_view text) { logs.emplace_back(level, std::string(text)); });
        // A fixed seed makes random choices repeat from run to run.
        bot.SeedRandom(7);
        bot.Splitters() = {".", "!", "?", ";"};
        bot.GlobalSettings().Add("timeoutmessage", "TIMEOUT");
        bot.GlobalSettings().Add("notacceptinguserinputmessage", "GATE");
        auto created = User::Create("tester", bot);
        user = std::move(created.Value());
    }

    // A failed ASSERT ends only this function, not the test that called it.
    void Load(std::string_view categories) {
        Status loaded = bot.LoadAimlText(Aiml(categories), "test.aiml");
        ASSERT_TRUE(loaded.Ok()) << loaded.Message();
    }

    std::string Ask(std::string_view input) { return bot.Chat(input, *user).output; }

    bool Logged(std::string_view part) const {
        for (const auto& [level, text] : logs)
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Test names for table cases: the case's "what" with every other character turned into "_".
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    // Distinct texts can end up equal, as "a b" and "a-b" both give "a_b", and GoogleTest needs
    // unique names within a suite.
    std::string name = param.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// A fresh, empty folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The process id and test name keep parallel runs apart. The name exists only while a test
        // is running, and two folders alive in one test would share a path.
        path = std::filesystem::temp_directory_path() /
               ("oru-aiml-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw, which matters in a destructor.
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        std::filesystem::create_directories((path / relative).parent_path());
        ASSERT_TRUE(WriteTextFile(path / relative, text).Ok());
    }
};

}  // namespace oru::aiml::testing
