// The local store: the open sequence with its first-run seed copy, the greeting table, the sample queries.
#include "game/store/data_service.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

// The seed's bytes, or none when no candidate can be read: a missing seed is not an error.
std::string ReadSeed(const std::string& DatabaseName) {
    // Candidates are tried in order, and one that is missing or is not a regular file is skipped.
    for (const auto& candidate : DataService::SeedCandidates(DatabaseName)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        std::ifstream in(candidate, std::ios::binary);
        // Binary mode and raw buffer iterators keep each byte as it is. Formatted reading would
        // drop whitespace, and text mode may translate line ends, either of which would corrupt a
        // SQLite file.
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) continue;
        return bytes;
    }
    // PrepareFile then writes a zero-length file, which SQLite opens as an empty database.
    return {};
}

}  // namespace

std::vector<std::filesystem::path> DataService::SeedCandidates(const std::string& DatabaseName) {
    std::vector<std::filesystem::path> candidates;
    candidates.push_back(Engine::Current().App().dataPath / "db" / DatabaseName);
#ifdef ORU_GENERATED_ASSETS_DIR
    candidates.push_back(std::filesystem::path(ORU_GENERATED_ASSETS_DIR) / "db" / DatabaseName);
#endif
    return candidates;
}

// Runs in the constructor's initializer list before _connection exists, so it must stay static and
// touch no member.
std::string DataService::PrepareFile(const std::string& DatabaseName) {
    const std::string path =
        fmt::format("{}/{}", Engine::Current().App().persistentDataPath.string(), DatabaseName);
    std::error_code ec;
    // Only a missing file triggers the copy. An existing one is kept even when it is empty or
    // older than the seed, so a changed seed does not reach an installation that already has its
    // database.
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("Database not in Persistent path");
        const std::string bytes = ReadSeed(DatabaseName);
        // Written whole or not at all: a torn copy would be taken for the database on every later run.
        const Status written = AtomicWriteFile(path, bytes);
        // Throwing here leaves the constructor before the connection is opened, so no DataService
        // exists over a missing file.
        if (!written)
            throw std::runtime_error(
                fmt::format("cannot write the database {}: {}", path, written.Message()));
        Log::Info("Database written");
    }
    return path;
}

// The file must be in place before the connection opens: ReadWriteCreate would otherwise create an
// empty database there, and the seed would be passed over on every later run.
DataService::DataService(const std::string& DatabaseName)
    : _connection(PrepareFile(DatabaseName), orm::OpenMode::ReadWriteCreate) {
    Log::Info("Final PATH: " + _connection.Path());
}

void DataService::CreateDBChatbotAI(std::span<ChatbotAIWord> chatbotAIWord) {
    // Drop, create and fill commit together: a crash or a failed insert leaves the old table whole.
    orm::Transaction transaction(_connection);
    _connection.DropTable<ChatbotAIWord>();
    _connection.CreateTable<ChatbotAIWord>();
    _connection.InsertAll(chatbotAIWord);
    transaction.Commit();
}

// Static, so a caller can use it when the constructor has thrown and there is no DataService to
// call it on.
std::filesystem::path DataService::KeepDamagedFileAside(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const fs::path aside = BrokenCopyPath(path);
    std::error_code ec;
    // The database itself moves first. If that fails, the throw comes before any companion has
    // been touched, so the set stays together under its old name.
    fs::rename(path, aside, ec);
    if (ec)
        throw std::runtime_error(
            fmt::format("cannot set the damaged database {} aside: {}", path.string(), ec.message()));
    // A journal left beside it belongs to the damaged file; played back into a new file it would
    // damage that one too.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // SQLite finds these files by name, so the suffix goes after the whole new name:
        // "a.db-wal" becomes "a.db.broken-<time>-wal" and still pairs with the file set aside.
        const fs::path companion = path.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, aside.string() + suffix, ec);
    }
    return aside;
}

orm::TableQuery<ChatbotAIWord> DataService::GetChatbotAITitle(std::string title) const {
    return _connection.Table<ChatbotAIWord>().WhereContains<&ChatbotAIWord::Title>(std::move(title));
}

orm::TableQuery<tracks> DataService::GetTrack() const {
    return _connection.Table<tracks>();
}

orm::TableQuery<tracks> DataService::GetTrackContentName_Yorv() const {
    return _connection.Table<tracks>().WhereContains<&tracks::Name>("Game");
}

orm::TableQuery<albums> DataService::GetAlbum() const {
    return _connection.Table<albums>();
}

orm::TableQuery<albums> DataService::GetAlbumContentTitle_Yorv() const {
    // LIKE folds case for ASCII letters only, so "acústico mtv" matches this title but "ACÚSTICO
    // MTV" does not.
    return _connection.Table<albums>().WhereContains<&albums::Title>(kSampleAlbumTitle);
}

orm::TableQuery<Person> DataService::GetPersons() const {
    return _connection.Table<Person>();
}

orm::TableQuery<Person> DataService::GetPersonsNamedTalvo() const {
    // The column's type is an optional string, so the value to compare is wrapped to match it.
    // This is a whole-value comparison, unlike the substring search in GetPersonsNamedTalvo_Yorv.
    return _connection.Table<Person>().WhereEquals<&Person::Name>(std::optional<std::string>("Talvo"));
}

orm::TableQuery<Person> DataService::GetPersonsNamedTalvo_Yorv() const {
    // Of the rows CreateDB inserts, this finds the fourth, whose long Name has these words in the
    // middle.
    return _connection.Table<Person>().WhereContains<&Person::Name>("anh yorv");
}

std::optional<Person> DataService::GetPemmo() const {
    // Gives none until CreatePerson has added such a row. Repeated CreatePerson calls add several,
    // and no order is asked for, so which of them comes back is not fixed here.
    return _connection.Table<Person>()
        .WhereEquals<&Person::Name>(std::optional<std::string>("Pemmo"))
        .First();
}

void DataService::CreateDB() {
    // Rows added by CreatePerson are lost here as well.
    _connection.DropTable<Person>();
    _connection.CreateTable<Person>();
    std::vector<Person> people = {
        {1, "Quib", "Dorvan", 56},
        {2, "Lusk", "Ardwelm", 16},
        {3, "Jeft", "Vell", 25},
        {4, "xin chào anh yorv đẹp trai em là người yêu của anh đây", "Ostarn", 37},
    };
    _connection.InsertAll(people);
}

Person DataService::CreatePerson() {
    // The 0 is a placeholder: Insert puts the id the database assigned into p, which is why p is a
    // named variable and is returned afterwards.
    Person p{0, "Pemmo", "Felbrin", 21};
    _connection.Insert(p);
    return p;
}

orm::TableQuery<Card> DataService::GetCards() const {
    return _connection.Table<Card>();
}

std::optional<Card> DataService::GetCardByKey(const std::string& key) const {
    return _connection.Table<Card>().WhereEquals<&Card::STRINGKEY>(std::optional<std::string>(key)).First();
}

std::optional<Card> DataService::GetCardByID(std::int32_t id) const {
    return _connection.Table<Card>().WhereEquals<&Card::ID>(id).First();
}

orm::TableQuery<Card> DataService::GetCardsByARENA(std::int32_t arena) const {
    return _connection.Table<Card>().WhereEquals<&Card::ARENA>(arena);
}

orm::TableQuery<Card> DataService::GetCardsOpen() const {
    // Compares with exactly 1, as GetCardsClose does with exactly 0; a card holding another value
    // would appear in neither list.
    return _connection.Table<Card>().WhereEquals<&Card::IS_OPEN>(1);
}

orm::TableQuery<Card> DataService::GetCardsClose() const {
    return _connection.Table<Card>().WhereEquals<&Card::IS_OPEN>(0);
}

// Start from a card that was just read: fields left at their defaults overwrite the stored values
// too.
void DataService::UpdateCard(const Card& card) {
    _connection.Update(card);
}

}  // namespace oru::game
