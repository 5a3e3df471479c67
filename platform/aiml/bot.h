// The AIML 1.0.1 bot: settings maps, splitters, input gate, knowledge, the file road and answering.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aiml/graphmaster.h"
#include "platform/aiml/normaliser.h"
#include "platform/aiml/response.h"
#include "platform/aiml/settings_map.h"
#include "platform/aiml/template_store.h"
#include "platform/aiml/word_table.h"
#include "platform/aiml/xml_tree.h"
#include "platform/base/log_sink.h"
#include "platform/base/result.h"

namespace pugi {
class xml_document;
}  // namespace pugi

namespace oru::aiml {

class AimlNames;
class User;
struct MatchLevel;

enum class BotGender { Female, Male, Unknown };
std::string_view GenderName(BotGender gender);

class Bot {
  public:
    static constexpr std::string_view kVersion = "Oru AIML 1.0.1 interpreter 1.0";
    static constexpr std::string_view kDefaultSplitters[] = {".", "!", "?", ";"};

    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    using SystemClock = std::function<std::chrono::system_clock::time_point()>;

    // Six empty settings maps, no splitter, no category, the input gate open.
    Bot();
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // ---- Settings
    SettingsMap& GlobalSettings() { return globalSettings_; }
    SettingsMap& GenderSubstitutions() { return genderSubstitutions_; }
    SettingsMap& Person2Substitutions() { return person2Substitutions_; }
    SettingsMap& PersonSubstitutions() { return personSubstitutions_; }
    SettingsMap& Substitutions() { return substitutions_; }
    SettingsMap& DefaultPredicates() { return defaultPredicates_; }
    const SettingsMap& GlobalSettings() const { return globalSettings_; }
    const SettingsMap& DefaultPredicates() const { return defaultPredicates_; }
    std::vector<std::string>& Splitters() { return splitters_; }
    const std::vector<std::string>& Splitters() const { return splitters_; }

    // Appends the splitters of a document (declaration plus one element of "item value" children);
    // the list becomes ".", "!", "?", ";" when it is still empty afterwards.
    Status LoadSplitters(const pugi::xml_document& document);

    // ---- Input gate: while closed, every request gets "notacceptinguserinputmessage".
    bool IsAcceptingUserInput() const { return acceptingInput_; }
    void SetAcceptingUserInput(bool accepting) { acceptingInput_ = accepting; }

    // ---- Knowledge
    // Every "category" and "topic" child of the document element; a category without a pattern or a
    // template is an error (the categories before it stay loaded). name appears in messages.
    Status LoadAiml(const pugi::xml_document& document, std::string_view name);
    Status LoadAimlText(std::string_view text, std::string_view name);
    // Number of distinct match paths.
    std::size_t Size() const { return graphmaster_.CategoryCount(); }
    std::size_t MemoryBytes() const;

    // The "gender" setting as an integer: 0 Female, 1 Male, any other Unknown; not an integer is an error.
    Result<BotGender> Gender() const;

    // ---- File road: base folder, config/Settings.xml and the files it names, the AIML folder.
    void SetBaseFolder(std::filesystem::path folder) { baseFolder_ = std::move(folder); }
    const std::filesystem::path& BaseFolder() const { return baseFolder_; }
    std::filesystem::path ConfigFolder() const { return baseFolder_ / "config"; }
    std::filesystem::path AimlFolder() const;
    // Loads Settings.xml, gives every setting it lacks its default, then loads the five other maps
    // (a missing file is an error) and the splitters (a missing file is not).
    Status LoadSettingsFromFiles();
    // Every "*.aiml" of the AIML folder, in name order; a missing folder or none such file is an error.
    Status LoadAimlFromFiles();
    // The global settings that the file road fills in when Settings.xml lacks them.
    static const std::vector<SettingsMap::Entry>& FileRoadDefaults();

    // ---- Answering
    Response Chat(std::string_view input, User& user);

    // ---- Hooks for the host and for tests
    void SetLogSink(LogSink sink) { log_ = std::move(sink); }
    void SetSteadyClock(SteadyClock clock) { steadyClock_ = std::move(clock); }
    void SetSystemClock(SystemClock clock) { systemClock_ = std::move(clock); }
    void SeedRandom(std::uint64_t seed) { random_.seed(seed); }
    void SetMaxSraiDepth(int depth) { maxSraiDepth_ = depth; }
    int MaxSraiDepth() const { return maxSraiDepth_; }

    static constexpr int kDefaultMaxSraiDepth = 64;
    // Bounds on the work of one sentence beyond the clock, so runaway knowledge ends deterministically
    // and a cheap sentence is never charged for an expensive one before it.
    static constexpr std::size_t kMaxSraiCalls = 20000;
    static constexpr std::size_t kMatchStepBudget = 1000000;
    // Bounds on the whole request: the input read and the answer given.
    static constexpr std::size_t kMaxInputBytes = 64 * 1024;
    static constexpr std::size_t kMaxOutputBytes = 256 * 1024;
    static constexpr std::size_t kMaxPathTokens = 1024;
    static constexpr std::chrono::milliseconds kFallbackTimeout{2000};

  private:
    friend class TemplateEvaluator;

    void Log(SinkLevel level, std::string_view text) const;
    Status LoadTree(const XmlTree& tree, std::string_view name);
    Status LoadCategory(XmlNode category, std::string_view topic, const AimlNames& names,
                        std::string_view documentName, std::size_t position);
    // Appends the fitted words of a pattern, <that> or topic element (its text and the values of its
    // <bot> elements) to pathScratch_; "*" and "_" are words of their own.
    void AppendPatternWords(XmlNode element, const AimlNames& names);
    void AppendFittedWords(std::string_view text);
    // The fast road for ASCII text; false (with words appended that the caller takes back) at the first
    // byte beyond ASCII.
    bool AppendAsciiWords(std::string_view text);
    void LearnFile(std::string_view request);
    void LogStop(RequestStop stop, std::size_t sentence, std::size_t sentences) const;
    std::chrono::milliseconds Timeout() const;
    MatchLevel& Level(std::size_t depth);
    const SubstitutionTable& Table(SubstitutionTable& table, const SettingsMap& map);

    SettingsMap globalSettings_;
    SettingsMap genderSubstitutions_;
    SettingsMap person2Substitutions_;
    SettingsMap personSubstitutions_;
    SettingsMap substitutions_;
    SettingsMap defaultPredicates_;
    std::vector<std::string> splitters_;
    bool acceptingInput_ = true;

    WordTable words_;
    Graphmaster graphmaster_;
    TemplateStore templates_;
    std::vector<std::uint32_t> pathScratch_;
    std::string wordScratch_;

    SubstitutionTable substitutionTable_;
    SubstitutionTable personTable_;
    SubstitutionTable person2Table_;
    SubstitutionTable genderTable_;

    std::vector<std::unique_ptr<MatchLevel>> levels_;
    // The tokens of the user's <that>, made once a request: it does not change until the request ends.
    std::unique_ptr<MatchLevel> thatLevel_;
    mutable std::uint64_t timeoutVersion_ = UINT64_MAX;  // the settings' version that timeout_ was read at
    mutable std::chrono::milliseconds timeout_{0};
    std::filesystem::path baseFolder_;
    LogSink log_;
    SteadyClock steadyClock_;
    SystemClock systemClock_;
    std::mt19937_64 random_;
    int maxSraiDepth_ = kDefaultMaxSraiDepth;
};

}  // namespace oru::aiml
