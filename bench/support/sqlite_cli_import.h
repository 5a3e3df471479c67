// The import benchmarks' reference point: a CSV of title and content rows put into a two-text table through
// Debian's sqlite3 shell (drop, create, .import; process start and CSV parsing included).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace oru::bench {

// One shell import of `csv` per iteration, into a database in `scratch`.
inline void SqliteCliImport(benchmark::State& state, const std::filesystem::path& csv,
                            const std::filesystem::path& scratch, std::int64_t rows) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    const std::filesystem::path script = scratch / "import.sql";
    // .import fills every column from the CSV, so its table has only the two text columns.
    std::ofstream(script) << "drop table if exists \"ChatbotAIWord\";\n"
                          << "create table \"ChatbotAIWord\"(\"Title\" varchar, \"Content\" varchar);\n"
                          << ".import --csv '" << csv.string() << "' ChatbotAIWord\n";
    const std::string command = "sqlite3 '" + (scratch / "cli.db").string() + "' < '" + script.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace oru::bench
