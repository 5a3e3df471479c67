// A bot's conversation partner: predicates, the stored brain and the history of the conversation.
#include "platform/aiml/user.h"

#include <pugixml.hpp>

#include "platform/aiml/bot.h"
#include "platform/aiml/xml_text.h"

namespace oru::aiml {

// Keeps what a bot remembers about one partner: the predicates, which can be saved and loaded as
// XML, and a bounded history of inputs and answers. Create is the way in, because the constructor
// needs the private Key; the constructor itself is public so that make_unique can call it. The
// recording methods push new entries to the front, and That and Input turn their 1-based numbers
// into positions there, giving an empty view for numbers out of range.
Result<std::unique_ptr<User>> User::Create(std::string_view id, const Bot& bot) {
    if (id.empty()) return Status::Error("The UserID cannot be empty");
    SettingsMap predicates = bot.DefaultPredicates();
    predicates.Add("topic", "*");
    return std::make_unique<User>(Key{}, std::string(id), std::move(predicates));
}

User::User(Key, std::string id, SettingsMap predicates)
    : id_(std::move(id)), predicates_(std::move(predicates)) {}

std::string User::PredicatesToXml() const {
    return predicates_.ToXml();
}

Status User::LoadPredicates(const pugi::xml_document& document) {
    return predicates_.LoadFromXml(document);
}

Status User::LoadPredicatesFromText(std::string_view text) {
    pugi::xml_document document;
    if (Status parsed = ParseXml(document, text, XmlKind::Settings); !parsed) return parsed;
    return LoadPredicates(document);
}

Status User::LoadPredicatesFromFile(const std::filesystem::path& file) {
    pugi::xml_document document;
    if (Status parsed = ParseXmlFile(document, file, XmlKind::Settings); !parsed) return parsed;
    // ParseXmlFile already puts the file name into its own errors, so only a failed load gets it
    // here.
    if (Status loaded = LoadPredicates(document); !loaded)
        return Status::Error(file.generic_string() + ": " + loaded.Message());
    return {};
}

Status User::SavePredicatesToFile(const std::filesystem::path& file) const {
    return WriteTextFile(file, PredicatesToXml());
}

std::string_view User::That(std::size_t answer, std::size_t sentence) const {
    if (answer < 1 || answer > answers_.size()) return {};
    const std::vector<std::string>& sentences = answers_[answer - 1];
    if (sentence < 1 || sentence > sentences.size()) return {};
    // Answers are stored newest first, but the sentences within one run in spoken order, so they
    // are counted from the back: of three sentences, 1 gives index 2 and 3 gives index 0.
    return sentences[sentences.size() - sentence];
}

std::string_view User::Input(std::size_t n) const {
    if (n < 1 || n > inputs_.size()) return {};
    return inputs_[n - 1];
}

void User::RecordInput(std::string sentence) {
    inputs_.push_front(std::move(sentence));
    // One entry goes in per call, so dropping one is enough to hold the limit of 32.
    if (inputs_.size() > kHistory) inputs_.pop_back();
}

void User::RecordAnswer(std::vector<std::string> sentences, std::string thatDisplay, std::string thatUpper) {
    answers_.push_front(std::move(sentences));
    if (answers_.size() > kHistory) answers_.pop_back();
    thatDisplay_ = std::move(thatDisplay);
    thatUpper_ = std::move(thatUpper);
}

}  // namespace oru::aiml
