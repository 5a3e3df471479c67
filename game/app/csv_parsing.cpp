// The greeting import: the greeting CSV cut into title and content rows, handed to GameManager.
#include "game/app/csv_parsing.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/app/game_manager.h"
#include "game/core/my_constant.h"
#include "game/store/csv_text.h"
#include "platform/engine/engine.h"

namespace oru::game {
namespace {

// Turns the greeting CSV into title and content rows for GameManager, and separately runs a small
// student-list demo. Start leads to readtext, which reads the whole file, decodes it, cuts every
// line and hands the finished rows over as its last step, so an error anywhere earlier leaves the
// greeting store untouched. Errors travel as exceptions with a readable message. The demo half
// shares only the class with the import: addData appends to a file and then has readData fill the
// content area from csvFile.
std::string ReadGreetingFile(std::string_view relativePath) {
    const std::filesystem::path path(relativePath);
    std::error_code ec;
    // A folder would open on Linux and fail only at the first read.
    if (std::filesystem::is_directory(path, ec)) {
        throw std::runtime_error(fmt::format("cannot read the greeting file {}: it is a folder",
                                             std::filesystem::absolute(path).string()));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(fmt::format("cannot open the greeting file {}: {}",
                                             std::filesystem::absolute(path).string(), std::strerror(errno)));
    }
    std::string bytes;
    char buffer[1 << 16];
    // The last block is usually short: read then reports failure although gcount is above zero, so
    // both are tested. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets only the eof and fail bits; the bad bit means a real read error, which
    // must not pass for a shorter file.
    if (in.bad()) {
        throw std::runtime_error(
            fmt::format("cannot read the greeting file {}", std::filesystem::absolute(path).string()));
    }
    return bytes;
}

}  // namespace

void CSVParsing::Start() {
    // Only the presence of the key counts, not its value.
    if (Engine::Current().Prefs().HasKey(MyConstant::keyTuoi)) return;
    readtext();
}

void CSVParsing::readtext() {
    const std::string text = DecodeText(ReadGreetingFile(kGreetingCsvPath));
    // Emptied only after the file was read and decoded, so a failed read keeps the lists of the
    // previous import.
    listTitle = {};
    listContent = {};
    chatbotAIWords = {};

    LineReader reader(text);
    std::size_t lineNumber = 0;
    while (auto line = reader.Next()) {
        ++lineNumber;
        const std::vector<std::string_view> fields = SplitFields(*line, ',');
        listTitle.emplace_back(fields[0]);
        // Fields past the second are ignored: "hello,Hi,x" gives the title "hello" and the content
        // "Hi".
        if (fields.size() < 2) {
            throw std::out_of_range(fmt::format("{} line {} has no comma: nothing of the file is stored",
                                                kGreetingCsvPath, lineNumber));
        }
        listContent.emplace_back(fields[1]);
    }

    chatbotAIWords.reserve(listTitle.size());
    for (std::size_t i = 0; i < listTitle.size(); ++i) {
        // Rows are numbered from 0 in file order; after three rows `id` stays at 2.
        id = static_cast<std::int32_t>(i);
        chatbotAIWords.push_back(ChatbotAIWord{id, listTitle[i], listContent[i]});
    }

    GameManager* manager = GameManager::instance.Get();
    if (!manager) throw std::logic_error("no GameManager to hand the greeting rows to");
    manager->CreateDBChatbotworksFromCsv(chatbotAIWords);
}

void CSVParsing::readData() {
    if (!csvFile) throw std::logic_error("CSVParsing.csvFile is not set");
    // Starts from the text already shown, so the output is appended; addData empties the area
    // first to avoid showing it twice.
    std::string shown = contentArea->text();
    for (std::string_view record : SplitFields(csvFile->text, lineSeperater)) {
        for (std::string_view field : SplitFields(record, fieldSeperator)) {
            shown += field;
            shown += '\t';
        }
        shown += '\n';
    }
    contentArea->SetText(std::move(shown));
}

void CSVParsing::addData() {
    const std::filesystem::path file =
        Engine::Current().App().persistentDataPath / "Assets" / "StudentData.csv";
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (!out)
            throw std::runtime_error(fmt::format("cannot open {}: {}", file.string(), std::strerror(errno)));
        // The separator comes first, so the record starts on a line of its own even when the file
        // does not end with one.
        out << lineSeperater << rollNoInputField->text() << fieldSeperator << nameInputField->text();
        // Forces buffered bytes out, so that a failed write shows in the test below.
        out.flush();
        if (!out) throw std::runtime_error(fmt::format("cannot write {}", file.string()));
    }
    // Reached only after a successful write; on an error the typed text stays in the fields.
    rollNoInputField->SetText("");
    nameInputField->SetText("");
    contentArea->SetText("");
    readData();
}

std::string CSVParsing::getPath() {
    return Engine::Current().App().persistentDataPath.string();
}

std::string CSVParsing::GetiPhoneDocumentsPath() {
    // The package path without its last five characters, then without its last path component.
    std::string path = Engine::Current().App().dataPath.string();
    // "/apps/oru.app/Data" becomes "/apps/oru.app", then "/apps", and the result is
    // "/apps/Documents". A path that is too short or has no slash ends as "/Documents".
    path.resize(path.size() >= 5 ? path.size() - 5 : 0);
    const std::size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash);
    return path + "/Documents";
}

}  // namespace oru::game
