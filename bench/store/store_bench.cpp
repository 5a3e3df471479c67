// The greeting import end to end on a generated 100,000-row CSV (read, decode, cut, build rows, replace the
// table, through the CSVParsing component), beside Debian's sqlite3 .import of the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/sqlite_cli_import.h"
#include "game/app/csv_parsing.h"
#include "game/app/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRows = 100000;

// Greeting-like rows: a short title (one in a hundred holding "hello") and a Vietnamese sentence.
void WriteCsv(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (int i = 0; i < kRows; ++i) {
        out << (i % 100 == 0 ? "hello_" : "title_") << i << ",Xin chào! Đây là câu số " << i
            << " của bảng lời chào\r\n";
    }
}

void BM_GreetingImport(benchmark::State& state) {
    oru::testing::TempDir scratch;
    const std::filesystem::path previous = std::filesystem::current_path();
    WriteCsv(scratch.path() / oru::game::CSVParsing::kGreetingCsvPath);
    std::filesystem::create_directories(scratch.path() / "data");
    std::filesystem::current_path(scratch.path());
    oru::Log::SetConsole(false);
    {
        oru::EngineOptions options;
        options.app.persistentDataPath = scratch.path() / "data";
        options.app.dataPath = scratch.path() / "package";
        options.inMemoryPreferences = true;
        oru::Engine engine(std::move(options));
        oru::Scene& scene = engine.CreateLiveScene("Bench");
        scene.CreateObject("GameManager").AddComponent<oru::game::GameManager>();
        for (auto _ : state) {
            oru::GameObject& importer = scene.CreateObject("CSVParsing");
            auto& csv = importer.AddComponent<oru::game::CSVParsing>();
            engine.Step(1e-6);  // the start pass runs the import; the 2 s collection never comes due
            if (csv.chatbotAIWords.size() != kRows) {
                state.SkipWithError("the import did not store every row");
                break;
            }
            importer.Destroy();
        }
    }
    oru::Log::SetConsole(true);
    std::filesystem::current_path(previous);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GreetingImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file through the sqlite3 shell: drop, create, .import (process start and CSV parsing included).
void BM_SqliteCliImport(benchmark::State& state) {
    oru::testing::TempDir scratch;
    const std::filesystem::path csv = scratch.path() / "Chatbot.csv";
    WriteCsv(csv);
    oru::bench::SqliteCliImport(state, csv, scratch.path(), kRows);
}
BENCHMARK(BM_SqliteCliImport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
