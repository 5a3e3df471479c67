// One conversation partner of a bot: id, predicates and the history that <that> and <input> read.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aiml/settings_map.h"
#include "platform/base/result.h"

namespace pugi {
class xml_document;
}

namespace oru::aiml {

class Bot;

class User {
    struct Key {
        explicit Key() = default;
    };

  public:
    // The predicates start as a copy of the bot's default predicates at this moment, then "topic" = "*".
    // An empty id is refused with "The UserID cannot be empty".
    static Result<std::unique_ptr<User>> Create(std::string_view id, const Bot& bot);
    User(Key, std::string id, SettingsMap predicates);

    const std::string& Id() const { return id_; }
    SettingsMap& Predicates() { return predicates_; }
    const SettingsMap& Predicates() const { return predicates_; }

    // The stored-brain document of the predicates, as text.
    std::string PredicatesToXml() const;
    // Empties the predicates, then reads them by the settings-map rules.
    Status LoadPredicates(const pugi::xml_document& document);
    // Parses first: a text that does not parse leaves the predicates as they were.
    Status LoadPredicatesFromText(std::string_view text);
    Status LoadPredicatesFromFile(const std::filesystem::path& file);
    Status SavePredicatesToFile(const std::filesystem::path& file) const;

    // The sentence-th last sentence of the answer-th last answer as it was said, markup left out ("" when
    // there is none); 1,1 is the last.
    std::string_view That(std::size_t answer = 1, std::size_t sentence = 1) const;
    // The n-th last input sentence; 1 is the sentence being answered.
    std::string_view Input(std::size_t n = 1) const;
    std::size_t AnswerCount() const { return answers_.size(); }

  private:
    friend class Bot;
    friend class TemplateEvaluator;
    static constexpr std::size_t kHistory = 32;

    void RecordInput(std::string sentence);
    void RecordAnswer(std::vector<std::string> sentences, std::string thatDisplay, std::string thatUpper);

    std::string id_;
    SettingsMap predicates_;
    std::deque<std::vector<std::string>> answers_;  // most recent first
    std::deque<std::string> inputs_;                // most recent first
    std::string thatDisplay_;                       // fitted last sentence of the last answer, as written
    std::string thatUpper_;                         // the same in upper case, for matching
};

}  // namespace oru::aiml
