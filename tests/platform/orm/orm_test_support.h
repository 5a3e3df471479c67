// Shared fixture of the database tests: a temporary folder, a connection with a statement log, test rows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/orm/orm.h"

namespace oru_test {

// Same shape and table as the greeting store: key, then two texts that may be null.
struct GreetingRow {
    std::int32_t Id = 0;
    std::optional<std::string> Title;
    std::optional<std::string> Content;

    static constexpr auto OrmTable() {
        return orm::Table<GreetingRow>(
            "ChatbotAIWord", orm::Column<&GreetingRow::Id>("Id").PrimaryKey().AutoIncrement(),
            orm::Column<&GreetingRow::Title>("Title"), orm::Column<&GreetingRow::Content>("Content"));
    }
};

// A unique column, to make an insert fail part-way through.
struct CodedRow {
    std::int32_t Id = 0;
    std::string Code;

    static constexpr auto OrmTable() {
        return orm::Table<CodedRow>("Coded", orm::Column<&CodedRow::Id>("Id").PrimaryKey().AutoIncrement(),
                                    orm::Column<&CodedRow::Code>("Code").Unique());
    }
};

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "oru-orm-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One database file per test, with every statement that starts to run recorded in `ran`.
class OrmTest : public ::testing::Test {
  protected:
    OrmTest() {
        db.SetTrace([this](std::string_view sql) { ran.emplace_back(sql); });
    }

    [[nodiscard]] std::int64_t CountRows(const std::string& table) {
        auto st = db.Prepare("select count(*) from " + orm::sql::QuoteIdentifier(table));
        st.Step();
        return st.ColumnInt64(0);
    }

    static std::vector<GreetingRow> Greetings(const std::vector<std::optional<std::string>>& titles) {
        std::vector<GreetingRow> rows;
        for (const auto& title : titles)
            rows.push_back(GreetingRow{0, title, "content of " + title.value_or("null")});
        return rows;
    }

    void Replace(std::vector<GreetingRow>& rows) {
        db.DropTable<GreetingRow>();
        db.CreateTable<GreetingRow>();
        db.InsertAll(rows);
    }

    TempDir dir;
    std::string path = dir.File("test.db");
    std::vector<std::string> ran;
    orm::Connection db{path};
};

}  // namespace oru_test
