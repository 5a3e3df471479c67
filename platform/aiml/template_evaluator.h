// Answers sentences for one request: matching over input, <that> and topic, then template evaluation.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aiml/graphmaster.h"
#include "platform/aiml/response.h"
#include "platform/aiml/template_store.h"

namespace oru::aiml {

class Bot;
class User;

// Where a path token's text is: the sentence, the last answer's sentence or the topic.
struct TokenRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint8_t part = 0;  // 0 input, 1 that, 2 topic
};

// Scratch of one srai level, kept by the bot between requests so that answering reuses its memory.
struct MatchLevel {
    std::string display;
    std::string upper;
    std::string topicDisplay;
    std::string topicUpper;
    std::vector<std::uint32_t> path;
    std::vector<TokenRef> tokens;
    Graphmaster::MatchState state;
    std::vector<std::string_view> stars[3];  // input, that, topic captures
    std::vector<std::string_view> words;
};

class TemplateEvaluator {
  public:
    TemplateEvaluator(Bot& bot, User& user, std::chrono::steady_clock::time_point deadline);

    // The answer to one sentence of the input (already substituted), blanks collapsed; "" when nothing
    // matched. Each sentence starts with fresh srai and match-step budgets.
    std::string AnswerInputSentence(std::string_view sentence);
    // Counts a finished sentence's answer against the request's output size.
    void Commit(std::size_t answerBytes) { committedBytes_ += answerBytes; }

    // The limit that stopped the last sentence, or None when it finished.
    RequestStop Stop() const { return stop_; }
    const std::vector<std::string>& Learns() const { return learns_; }

  private:
    std::string AnswerSentence(std::string_view sentence, std::size_t depth);
    std::uint32_t MatchSentence(std::string_view text, MatchLevel& level);
    void Eval(std::uint32_t node, const MatchLevel& level, std::size_t depth, std::string& out);
    void EvalChildren(std::uint32_t node, const MatchLevel& level, std::size_t depth, std::string& out);
    std::string EvalToString(std::uint32_t node, const MatchLevel& level, std::size_t depth);
    void EvalCondition(std::uint32_t node, const MatchLevel& level, std::size_t depth, std::string& out);
    void Srai(std::string_view text, std::size_t depth, std::string& out);
    std::string_view View(TextRef ref) const;
    bool OverTime();
    std::string FittedUpper(std::string_view text) const;
    void AppendDate(std::string_view format, std::string& out) const;

    Bot& bot_;
    User& user_;
    std::chrono::steady_clock::time_point deadline_;
    RequestStop stop_ = RequestStop::None;
    std::size_t sraiCalls_ = 0;   // of this sentence
    std::size_t matchSteps_ = 0;  // of this sentence
    std::size_t committedBytes_ = 0;
    MatchLevel* that_ = nullptr;  // the path tokens of the user's <that>
    std::vector<std::string> learns_;
};

}  // namespace oru::aiml
