// The local store: one SQLite file in the persistent data folder, its greeting table and sample queries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/store/albums.h"
#include "game/store/card.h"
#include "game/store/chatbot_ai_word.h"
#include "game/store/person.h"
#include "game/store/tracks.h"
#include "platform/orm/orm.h"

namespace oru::game {

// A plain object owning one open connection. Every operation lets the database layer's orm::Error
// through to its caller. Queries that yield rows are lazy: they run each time they are iterated.
class DataService {
  public:
    // Opens persistent data folder + "/" + DatabaseName, first copying the seed of that name out of the
    // package's assets when no file is there (an empty file when there is no seed). Throws orm::Error when
    // SQLite cannot open the path, std::runtime_error when the copy cannot be written.
    explicit DataService(const std::string& DatabaseName);

    [[nodiscard]] const std::string& Path() const { return _connection.Path(); }

    // The greeting table: replaced by a new one holding the rows in order; each row's Id then holds the
    // id the database assigned (1, 2, 3, ...). One transaction: on any failure the old table stays.
    void CreateDBChatbotAI(std::span<ChatbotAIWord> chatbotAIWord);
    // Moves a damaged database file (and any journal beside it) to a free "<path>.broken-<time>" name
    // and answers that name; throws std::runtime_error when it cannot be moved.
    static std::filesystem::path KeepDamagedFileAside(const std::filesystem::path& path);
    // The rows whose Title contains title (SQLite's LIKE: ASCII letters in any case; % and _ are wildcards).
    [[nodiscard]] orm::TableQuery<ChatbotAIWord> GetChatbotAITitle(std::string title) const;

    // Sample queries of a music database (the store never makes these tables).
    [[nodiscard]] orm::TableQuery<tracks> GetTrack() const;
    [[nodiscard]] orm::TableQuery<tracks> GetTrackContentName_Yorv() const;
    [[nodiscard]] orm::TableQuery<albums> GetAlbum() const;
    [[nodiscard]] orm::TableQuery<albums> GetAlbumContentTitle_Yorv() const;

    // Sample persons.
    [[nodiscard]] orm::TableQuery<Person> GetPersons() const;
    [[nodiscard]] orm::TableQuery<Person> GetPersonsNamedTalvo() const;
    [[nodiscard]] orm::TableQuery<Person> GetPersonsNamedTalvo_Yorv() const;
    [[nodiscard]] std::optional<Person> GetPemmo() const;
    // Drops the Person table, makes it afresh and inserts the four sample persons in one transaction.
    void CreateDB();
    // Inserts Pemmo Felbrin, 21, and returns the row with the id the database assigned.
    Person CreatePerson();

    // Cards of the card database (the table comes with its seed).
    [[nodiscard]] orm::TableQuery<Card> GetCards() const;
    [[nodiscard]] std::optional<Card> GetCardByKey(const std::string& key) const;
    [[nodiscard]] std::optional<Card> GetCardByID(std::int32_t id) const;
    [[nodiscard]] orm::TableQuery<Card> GetCardsByARENA(std::int32_t arena) const;
    [[nodiscard]] orm::TableQuery<Card> GetCardsOpen() const;
    [[nodiscard]] orm::TableQuery<Card> GetCardsClose() const;
    // Writes every other column of the card whose ID equals card's; a card with no such row changes nothing.
    void UpdateCard(const Card& card);

    // The fixed album title GetAlbumContentTitle_Yorv looks for.
    static constexpr const char* kSampleAlbumTitle = "Acústico MTV";

    // Where the seed of a database name is looked for, in this order: the package's "db" folder
    // (resources/db), then the build tree's generated seeds (<build>/resources-generated/db) when the
    // game was built with one. The first existing file wins.
    [[nodiscard]] static std::vector<std::filesystem::path> SeedCandidates(const std::string& DatabaseName);

  private:
    // Steps 1 and 2 of opening: the path, and the first-run seed copy with its log lines.
    static std::string PrepareFile(const std::string& DatabaseName);

    orm::Connection _connection;
};

}  // namespace oru::game
