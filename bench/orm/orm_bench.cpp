// Speed of the database layer on a 100,000-row two-text table, beside Debian's sqlite3 .import of the same
// rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/sqlite_cli_import.h"
#include "platform/orm/orm.h"
#include "tests/support/temp_dir.h"

namespace {

struct Line {
    std::int32_t Id = 0;
    std::optional<std::string> Title;
    std::optional<std::string> Content;

    static constexpr auto OrmTable() {
        return orm::Table<Line>("ChatbotAIWord", orm::Column<&Line::Id>("Id").PrimaryKey().AutoIncrement(),
                                orm::Column<&Line::Title>("Title"), orm::Column<&Line::Content>("Content"));
    }
};

constexpr int kRows = 100000;

// Rows like the greeting CSV's: a short title, one in a hundred holding "hello", and a sentence.
std::vector<Line> MakeRows() {
    std::vector<Line> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i].Title = (i % 100 == 0 ? "hello_" : "title_") + std::to_string(i);
        rows[i].Content = "xin chào, đây là câu số " + std::to_string(i) + " của bảng lời chào";
    }
    return rows;
}

void Replace(orm::Connection& db, std::vector<Line>& rows) {
    db.DropTable<Line>();
    db.CreateTable<Line>();
    db.InsertAll(rows);
}

void BM_ReplaceTable(benchmark::State& state) {
    oru::testing::TempDir scratch;
    orm::Connection db((scratch.path() / "bench.db").string());
    std::vector<Line> rows = MakeRows();
    for (auto _ : state) Replace(db, rows);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReplaceTable)->Unit(benchmark::kMillisecond);

// A database file already holding the rows, for the read benchmarks.
struct FilledTable {
    FilledTable() { Replace(db, rows); }
    oru::testing::TempDir scratch;
    orm::Connection db{(scratch.path() / "bench.db").string()};
    std::vector<Line> rows = MakeRows();
};

void BM_ContainsQuery(benchmark::State& state) {
    FilledTable table;
    auto hello = table.db.Table<Line>().WhereContains<&Line::Title>("hello");
    for (auto _ : state) benchmark::DoNotOptimize(hello.ToVector().size());
}
BENCHMARK(BM_ContainsQuery)->Unit(benchmark::kMillisecond);

void BM_ReadAll(benchmark::State& state) {
    FilledTable table;
    auto all = table.db.Table<Line>();
    for (auto _ : state) benchmark::DoNotOptimize(all.ToVector().size());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);

// The same replace through the sqlite3 shell: drop, create, .import of the rows as CSV (process start
// included, CSV parsing included).
void BM_SqliteCliImport(benchmark::State& state) {
    oru::testing::TempDir scratch;
    const std::filesystem::path csv = scratch.path() / "rows.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        for (const Line& row : MakeRows()) out << *row.Title << ",\"" << *row.Content << "\"\n";
    }
    oru::bench::SqliteCliImport(state, csv, scratch.path(), kRows);
}
BENCHMARK(BM_SqliteCliImport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
