// Benchmarks of the AIML interpreter on a generated 100,000-category knowledge base: load and answer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/aiml/knowledge_generator.h"
#include "platform/aiml/bot.h"
#include "platform/aiml/plain_xml_reader.h"
#include "platform/aiml/user.h"

namespace {

using namespace oru::aiml;

constexpr std::size_t kCategories = 100000;

// The generated base is written once per run into a temporary folder and removed at exit.
struct GeneratedBase {
    std::filesystem::path folder;
    bench::GeneratedKnowledge knowledge;

    GeneratedBase() {
        folder = std::filesystem::temp_directory_path() / ("oru-aiml-bench-" + std::to_string(::getpid()));
        knowledge = bench::GenerateKnowledge(kCategories);
        if (auto written = bench::WriteKnowledgeBase(knowledge, folder, ORU_SOURCE_RESOURCES "/config");
            !written) {
            std::fprintf(stderr, "%s\n", written.Message().c_str());
            std::abort();
        }
    }
    ~GeneratedBase() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

GeneratedBase& Base() {
    static GeneratedBase base;
    return base;
}

double MaxResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Resident memory now, from /proc: the growth over a load is what the loaded bot keeps.
double ResidentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2
               ? static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0
               : 0;
}

std::unique_ptr<Bot> LoadBot() {
    auto bot = std::make_unique<Bot>();
    bot->SetBaseFolder(Base().folder);
    if (auto loaded = bot->LoadSettingsFromFiles(); !loaded) std::abort();
    if (auto loaded = bot->LoadAimlFromFiles(); !loaded) std::abort();
    return bot;
}

void BM_LoadKnowledgeBaseFromFiles(benchmark::State& state) {
    Base();
    std::size_t size = 0;
    double kept = -1;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        auto bot = LoadBot();
        size = bot->Size();
        benchmark::DoNotOptimize(size);
        // Freeing the bot is not part of loading it.
        state.PauseTiming();
        if (kept < 0) kept = ResidentMegabytes() - before;
        bot.reset();
        state.ResumeTiming();
    }
    // The first load's growth is the bot alone (later ones reuse memory the allocator kept); the process's
    // peak also holds the generated knowledge text, which the bot never sees.
    state.counters["bot_resident_MB"] = kept;
    state.counters["categories"] = static_cast<double>(size);
    state.counters["aiml_MB"] = static_cast<double>(Base().knowledge.bytes) / 1e6;
    state.counters["max_rss_MB"] = MaxResidentMegabytes();
}
BENCHMARK(BM_LoadKnowledgeBaseFromFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// The share of loading that is reading the XML alone (the plain reader, as the file road reads it).
void BM_ParseKnowledgeBaseOnly(benchmark::State& state) {
    std::size_t nodes = 0;
    std::string buffer;
    XmlTree tree;
    for (auto _ : state) {
        for (const auto& [name, text] : Base().knowledge.files) {
            buffer.assign(text);
            if (!ReadPlainXml(buffer.data(), buffer.size(), tree)) std::abort();
            nodes += tree.Root().FirstChild() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(nodes);
}
BENCHMARK(BM_ParseKnowledgeBaseOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnswerVariedLines(benchmark::State& state) {
    static std::unique_ptr<Bot> bot = LoadBot();
    bot->SeedRandom(1);
    auto user = std::move(User::Create("bench", *bot).Value());
    const std::vector<std::string>& lines = Base().knowledge.lines;
    std::vector<double> micros;
    micros.reserve(lines.size());
    std::size_t next = 0;
    std::size_t answered = 0;
    for (auto _ : state) {
        Response result = bot->Chat(lines[next], *user);
        answered += result.output.empty() ? 0 : 1;
        if (micros.size() < lines.size())
            micros.push_back(std::chrono::duration<double, std::micro>(result.duration).count());
        next = (next + 1) % lines.size();
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["answered_pct"] =
        100.0 * static_cast<double>(answered) / static_cast<double>(state.iterations());
    state.counters["max_rss_MB"] = MaxResidentMegabytes();
    state.counters["bot_MB"] = static_cast<double>(bot->MemoryBytes()) / 1e6;
}
BENCHMARK(BM_AnswerVariedLines)->Unit(benchmark::kMicrosecond);

}  // namespace
