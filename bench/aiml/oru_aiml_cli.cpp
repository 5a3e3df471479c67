// oru-aiml: loads a bot from a folder by the file road and answers standard input line by line.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/aiml/bot.h"
#include "platform/aiml/user.h"

namespace {

using oru::SinkLevel;
using oru::aiml::Bot;
using oru::aiml::User;

// Hands the status back so that a caller can report and leave main in one return statement.
int Fail(const std::string& message, int status) {
    std::cerr << "oru-aiml: " << message << '\n';
    return status;
}

double MaxResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process so far, not what is
    // in use now.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Answers each line of standard input with an AIML bot loaded from BASE (config/ and aiml/)."};
    std::string base;
    std::string brain;
    bool stats = false;
    bool verbose = false;
    std::uint64_t seed = 0;
    app.add_option("BASE", base, "the bot's base folder")->required();
    app.add_option("--brain", brain,
                   "load the user's predicates from FILE first, save them after the last line");
    app.add_flag("--stats", stats,
                 "write the load time, the category count and the median answer time to stderr");
    // A fixed seed makes <random> pick the same items every run, so two builds' answers can be diffed.
    auto* seedOption = app.add_option("--seed", seed, "seed the bot's random choices (default: random)");
    app.add_flag("-v,--verbose", verbose, "also write the interpreter's info lines to stderr");
    CLI11_PARSE(app, argc, argv);

    Bot bot;
    // Tests whether the option was given rather than its value, so --seed 0 is a real seed.
    if (seedOption->count() > 0) bot.SeedRandom(seed);
    // Set before loading so that load warnings are seen. Log text goes to stderr, which leaves
    // standard output to the answers.
    bot.SetLogSink([verbose](SinkLevel level, std::string_view text) {
        if (level >= SinkLevel::Warning || verbose) std::cerr << "oru-aiml: " << text << '\n';
    });
    const auto loadStart = std::chrono::steady_clock::now();
    bot.SetBaseFolder(base);
    if (auto loaded = bot.LoadSettingsFromFiles(); !loaded) return Fail(loaded.Message(), 2);
    // Input is refused while the categories load and accepted again only once they all have; a
    // failed load ends the program first.
    bot.SetAcceptingUserInput(false);
    if (auto loaded = bot.LoadAimlFromFiles(); !loaded) return Fail(loaded.Message(), 2);
    bot.SetAcceptingUserInput(true);
    const auto loadTime = std::chrono::steady_clock::now() - loadStart;

    auto created = User::Create("consoleUser", bot);
    if (!created) return Fail(created.Message(), 2);
    // The user belongs to created, which must therefore live as long as this reference.
    User& user = *created.Value();
    // A brain file that does not exist yet is no error, as the first run creates it on saving. One
    // that fails to load is reported, and the session goes on.
    if (!brain.empty() && std::filesystem::exists(brain)) {
        if (auto loaded = user.LoadPredicatesFromFile(brain); !loaded)
            std::cerr << "oru-aiml: brain not loaded: " << loaded.Message() << '\n';
    }

    std::vector<double> micros;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Lines ending in CR LF keep the CR after getline. An empty line is still sent to the bot
        // and gets its own output line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        oru::aiml::Response result = bot.Chat(line, user);
        std::string& answer = result.output;
        // Line breaks inside an answer become spaces, so output line n always answers input line
        // n.
        std::replace_if(
            answer.begin(), answer.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        std::cout << answer << '\n';
        micros.push_back(std::chrono::duration<double, std::micro>(result.duration).count());
    }
    std::cout.flush();

    // A failed save gives status 1, against 2 for a failed load, and does not return at once, so
    // the statistics are still written.
    int status = 0;
    if (!brain.empty()) {
        if (auto saved = user.SavePredicatesToFile(brain); !saved) status = Fail(saved.Message(), 1);
    }
    if (stats) {
        double median = 0;
        if (!micros.empty()) {
            // Puts only the middle element in its sorted place, which is cheaper than a full sort.
            // For an even count this is the upper middle: 10, 40, 20, 30 gives index 2, so 30.
            std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                             micros.end());
            median = micros[micros.size() / 2];
        }
        std::fprintf(
            stderr,
            "load: %.1f ms\ncategories: %zu\nanswers: %zu\nmedian answer: %.2f us\nmax resident: %.1f MB\n",
            std::chrono::duration<double, std::milli>(loadTime).count(), bot.Size(), micros.size(), median,
            MaxResidentMegabytes());
    }
    return status;
}
