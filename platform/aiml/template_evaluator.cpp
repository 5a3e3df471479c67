// Answers sentences for one request: builds the match path, finds the category, evaluates its template.
#include "platform/aiml/template_evaluator.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "platform/aiml/bot.h"
#include "platform/aiml/normaliser.h"
#include "platform/aiml/text_util.h"
#include "platform/aiml/unicode_text.h"
#include "platform/aiml/user.h"

namespace oru::aiml {

namespace {

// The words of a fitted key become path tokens; each token points at the same word of display, which may
// differ from the key in length where case folding changed a character's size.
void AppendTokens(std::string_view upper, std::string_view display, std::uint8_t part, const WordTable& words,
                  MatchLevel& level) {
    // Both strings are walked word by word in step, so they must hold the same words in the same
    // order. For "HELLO WORLD" and "Hello world" the second token gets offset 6 and length 5 in
    // display. path and tokens grow together, so an index into one is valid for the other.
    std::size_t start = 0;
    std::size_t shown = 0;
    const std::size_t before = level.path.size();
    while (start < upper.size()) {
        std::size_t end = upper.find(' ', start);
        if (end == std::string_view::npos) end = upper.size();
        std::size_t shownEnd = display.find(' ', shown);
        if (shownEnd == std::string_view::npos) shownEnd = display.size();
        if (end > start) {
            level.path.push_back(words.Find(upper.substr(start, end - start)));
            level.tokens.push_back(TokenRef{static_cast<std::uint32_t>(shown),
                                            static_cast<std::uint32_t>(shownEnd - shown), part});
        }
        start = end + 1;
        shown = shownEnd < display.size() ? shownEnd + 1 : display.size();
    }
    // An empty <that> or topic still takes one token, which only a wildcard matches.
    if (level.path.size() == before && part != 0) {
        level.path.push_back(WordTable::kNothing);
        level.tokens.push_back(TokenRef{0, 0, part});
    }
}

}  // namespace

TemplateEvaluator::TemplateEvaluator(Bot& bot, User& user, std::chrono::steady_clock::time_point deadline)
    : bot_(bot), user_(user), deadline_(deadline) {
    // The <that> tokens are built once and reused for every sentence and srai of the request. They
    // live in scratch owned by the bot, which this constructor clears, so a second evaluator on
    // the same bot would overwrite them. Their offsets point into user_.thatDisplay_, which has to
    // stay unchanged while this evaluator is in use.
    if (!bot_.thatLevel_) bot_.thatLevel_ = std::make_unique<MatchLevel>();
    that_ = bot_.thatLevel_.get();
    that_->path.clear();
    that_->tokens.clear();
    AppendTokens(user_.thatUpper_, user_.thatDisplay_, 1, bot_.words_, *that_);
}

std::string_view TemplateEvaluator::View(TextRef ref) const {
    return bot_.templates_.View(ref);
}

// Called at the start of each sentence and srai, not during a match. A time equal to the deadline
// is not yet late. The bot's own clock function, when set, replaces the system's.
bool TemplateEvaluator::OverTime() {
    const auto now = bot_.steadyClock_ ? bot_.steadyClock_() : std::chrono::steady_clock::now();
    if (now > deadline_) stop_ = RequestStop::TimedOut;
    return stop_ != RequestStop::None;
}

std::string TemplateEvaluator::FittedUpper(std::string_view text) const {
    std::string display;
    std::string upper;
    FitInput(text, display, upper);
    return upper;
}

// The path is the input words, the that marker, the <that> words, the topic marker and the topic
// words. "HELLO BOT" with an empty <that> and topic makes six entries, since each empty part takes
// one kNothing. An empty sentence is rejected before any matching.
std::uint32_t TemplateEvaluator::MatchSentence(std::string_view text, MatchLevel& level) {
    FitInput(text, level.display, level.upper);
    if (level.upper.empty()) return Graphmaster::kNoCategory;
    level.path.clear();
    level.tokens.clear();
    AppendTokens(level.upper, level.display, 0, bot_.words_, level);
    level.path.push_back(WordTable::kThatMarker);
    // Markers get an empty token so that path and tokens keep the same length.
    level.tokens.push_back({});
    level.path.insert(level.path.end(), that_->path.begin(), that_->path.end());
    level.tokens.insert(level.tokens.end(), that_->tokens.begin(), that_->tokens.end());
    level.path.push_back(WordTable::kTopicMarker);
    level.tokens.push_back({});
    // The topic is read anew for each match, so a <set> of it affects later srai calls. Captures
    // point into this level's copy and survive such a change.
    FitInput(user_.predicates_.Get("TOPIC"), level.topicDisplay, level.topicUpper);
    AppendTokens(level.topicUpper, level.topicDisplay, 2, bot_.words_, level);

    // All matches of one input sentence, srai included, share one step budget. If 400 of 1000
    // steps are gone, this match gets 600. Adding no more than the granted budget keeps
    // matchSteps_ within the total, so the next subtraction cannot wrap.
    level.state.stepBudget = Bot::kMatchStepBudget - matchSteps_;
    const std::uint32_t found = bot_.graphmaster_.Match(level.path, level.state);
    matchSteps_ += std::min(level.state.steps, level.state.stepBudget);
    if (level.state.exhausted) {
        stop_ = RequestStop::MatchStepLimit;
        return Graphmaster::kNoCategory;
    }
    for (auto& stars : level.stars) stars.clear();
    if (found == Graphmaster::kNoCategory) return found;
    const std::string_view sources[3] = {level.display, user_.thatDisplay_, level.topicDisplay};
    for (const Capture& capture : level.state.captures) {
        const TokenRef& first = level.tokens[capture.begin];
        const TokenRef& last = level.tokens[capture.end - 1];
        const std::string_view source = sources[first.part];
        const std::size_t end = last.offset + last.length;
        level.stars[first.part].push_back(source.substr(first.offset, end - first.offset));
    }
    return found;
}

std::string TemplateEvaluator::AnswerInputSentence(std::string_view sentence) {
    // The limits restart for each input sentence, while committedBytes_ and learns_ carry on
    // through the request.
    stop_ = RequestStop::None;
    sraiCalls_ = 0;
    matchSteps_ = 0;
    std::string answer = AnswerSentence(sentence, 0);
    // Eval checks the size before each node, so the last piece added can still pass the limit.
    // This catches it; the text is returned anyway and Stop() reports the limit.
    if (stop_ == RequestStop::None && committedBytes_ + answer.size() > Bot::kMaxOutputBytes)
        stop_ = RequestStop::OutputLimit;
    return answer;
}

std::string TemplateEvaluator::AnswerSentence(std::string_view sentence, std::size_t depth) {
    if (stop_ != RequestStop::None || OverTime()) return {};
    // This level is used until its template is evaluated, while nested srai calls ask for deeper
    // ones. The reference must therefore stay valid when Level is called with a larger depth.
    MatchLevel& level = bot_.Level(depth);
    const std::uint32_t found = MatchSentence(sentence, level);
    if (found == Graphmaster::kNoCategory) return {};
    std::string out;
    Eval(found, level, depth, out);
    return CollapseSpaces(std::move(out));
}

void TemplateEvaluator::Srai(std::string_view text, std::size_t depth, std::string& out) {
    if (stop_ != RequestStop::None) return;
    // depth is that of the sentence about to be answered. With a maximum of 2, depths 1 and 2 run
    // and 3 stops. The call counter below limits breadth as well, because many srai side by side
    // never get deep.
    if (depth > static_cast<std::size_t>(bot_.maxSraiDepth_)) {
        stop_ = RequestStop::DepthLimit;
        return;
    }
    if (++sraiCalls_ > Bot::kMaxSraiCalls) {
        stop_ = RequestStop::SraiLimit;
        return;
    }
    out += AnswerSentence(text, depth);
}

// Evaluates only the children, not the node itself. Eval relies on this when it handles a <set> or
// <srai>: passing the node back to Eval would recurse without end.
std::string TemplateEvaluator::EvalToString(std::uint32_t node, const MatchLevel& level, std::size_t depth) {
    std::string text;
    EvalChildren(node, level, depth, text);
    return CollapseSpaces(std::move(text));
}

void TemplateEvaluator::EvalChildren(std::uint32_t node, const MatchLevel& level, std::size_t depth,
                                     std::string& out) {
    for (std::uint32_t child = bot_.templates_.nodes[node].firstChild; child != TemplateNode::kNone;
         child = bot_.templates_.nodes[child].nextSibling) {
        if (stop_ != RequestStop::None) return;
        Eval(child, level, depth, out);
    }
}

void TemplateEvaluator::EvalCondition(std::uint32_t node, const MatchLevel& level, std::size_t depth,
                                      std::string& out) {
    const TemplateNode& condition = bot_.templates_.nodes[node];
    const SettingsMap& predicates = user_.predicates_;
    if (condition.kind == TemplateKind::ConditionBlock) {
        // The stored pattern was fitted at load, so the predicate's value is fitted here before
        // the two are compared.
        if (WildcardMatch(View(condition.value), FittedUpper(predicates.Get(View(condition.text)))))
            EvalChildren(node, level, depth, out);
        return;
    }
    std::string singleValue;
    // One predicate serves all items, so it is fetched and fitted once before the loop.
    if (condition.kind == TemplateKind::ConditionSingle)
        singleValue = FittedUpper(predicates.Get(View(condition.text)));
    for (std::uint32_t li = condition.firstChild; li != TemplateNode::kNone;
         li = bot_.templates_.nodes[li].nextSibling) {
        const TemplateNode& item = bot_.templates_.nodes[li];
        // The first item that fits wins and the rest are not looked at. With the values HAPPY and
        // SAD followed by an item without a value, a mood of "sad" takes the second and "bored"
        // the third. Anything after a default item is never reached.
        bool chosen = !(item.flags & TemplateNode::kHasValue);
        if (!chosen) {
            if (condition.kind == TemplateKind::ConditionSingle)
                chosen = WildcardMatch(View(item.value), singleValue);
            else
                chosen = !item.text.empty() &&
                         WildcardMatch(View(item.value), FittedUpper(predicates.Get(View(item.text))));
        }
        if (chosen) {
            EvalChildren(li, level, depth, out);
            return;
        }
    }
}

void TemplateEvaluator::AppendDate(std::string_view format, std::string& out) const {
    // Only plain date and time fields; anything else in the format is dropped.
    static constexpr std::string_view kAllowed = "aAbBdeHIjmMpSyYZ%";
    std::string safe;
    if (format.empty()) format = "%A, %B %d, %Y";
    // Literal characters are kept, and a % is kept only with an allowed letter after it. "%H:%M%n"
    // becomes "%H:%M", and a lone % at the end is dropped. The length is tested before each step,
    // so safe holds at most 65 characters.
    for (std::size_t i = 0; i < format.size() && safe.size() < 64; ++i) {
        if (format[i] != '%') {
            safe.push_back(format[i]);
        } else if (i + 1 < format.size() && kAllowed.find(format[i + 1]) != std::string_view::npos) {
            safe.push_back('%');
            safe.push_back(format[++i]);
        } else {
            ++i;
        }
    }
    const auto now = bot_.systemClock_ ? bot_.systemClock_() : std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[256];
    // strftime returns 0 when the result does not fit, and then nothing is appended.
    const std::size_t written = std::strftime(buffer, sizeof buffer, safe.c_str(), &local);
    out.append(buffer, written);
}

void TemplateEvaluator::Eval(std::uint32_t node, const MatchLevel& level, std::size_t depth,
                             std::string& out) {
    if (stop_ != RequestStop::None) return;
    if (committedBytes_ + out.size() > Bot::kMaxOutputBytes) {
        stop_ = RequestStop::OutputLimit;
        return;
    }
    // Copy: evaluation never adds nodes (learning waits for the end of the request), but keep it plain.
    const TemplateNode item = bot_.templates_.nodes[node];
    // Captures count from 1. An index beyond what the pattern captured gives empty text rather
    // than an error.
    auto star = [&](int part, std::size_t index) -> std::string_view {
        const auto& stars = level.stars[part];
        return index >= 1 && index <= stars.size() ? stars[index - 1] : std::string_view{};
    };
    switch (item.kind) {
        case TemplateKind::Sequence:
        case TemplateKind::Li:
            EvalChildren(node, level, depth, out);
            return;
        case TemplateKind::Text:
            out += View(item.text);
            return;
        case TemplateKind::Star:
            out += star(0, item.Index1());
            return;
        case TemplateKind::ThatStar:
            out += star(1, item.Index1());
            return;
        case TemplateKind::TopicStar:
            out += star(2, item.Index1());
            return;
        case TemplateKind::That:
            out += user_.That(item.Index1(), item.Index2());
            return;
        case TemplateKind::Input:
            out += user_.Input(item.Index1());
            return;
        case TemplateKind::Get:
            out += user_.predicates_.Get(View(item.text));
            return;
        case TemplateKind::Set: {
            // The content is evaluated before the predicate is stored, so a <get> of the same name
            // inside it still sees the old value.
            std::string value = EvalToString(node, level, depth);
            user_.predicates_.Add(View(item.text), value);
            out += value;
            return;
        }
        case TemplateKind::Bot:
            out += bot_.globalSettings_.Get(View(item.text));
            return;
        case TemplateKind::Srai:
            Srai(EvalToString(node, level, depth), depth + 1, out);
            return;
        case TemplateKind::Sr:
            // The star is a view into this level's display. The nested sentence fills the buffers
            // of depth + 1, so its source is not overwritten while being read.
            Srai(star(0, 1), depth + 1, out);
            return;
        case TemplateKind::Random: {
            std::uint32_t count = 0;
            for (std::uint32_t li = item.firstChild; li != TemplateNode::kNone;
                 li = bot_.templates_.nodes[li].nextSibling)
                ++count;
            // Must come before the draw, because count - 1 would wrap to a huge number. With three
            // items pick is 0 to 2, and 2 follows two links.
            if (count == 0) return;
            std::uint32_t pick = std::uniform_int_distribution<std::uint32_t>(0, count - 1)(bot_.random_);
            std::uint32_t li = item.firstChild;
            while (pick-- > 0) li = bot_.templates_.nodes[li].nextSibling;
            // An item is an Li node, or the item's only node itself.
            Eval(li, level, depth, out);
            return;
        }
        case TemplateKind::ConditionBlock:
        case TemplateKind::ConditionSingle:
        case TemplateKind::ConditionMulti:
            EvalCondition(node, level, depth, out);
            return;
        // Evaluated for its effects, such as a <set> inside, and the text is thrown away.
        case TemplateKind::Think:
            (void)EvalToString(node, level, depth);
            return;
        case TemplateKind::Person:
        case TemplateKind::Person2:
        case TemplateKind::Gender: {
            // Without content these elements work on the first star of the input.
            const std::string content = item.firstChild == TemplateNode::kNone
                                            ? std::string(star(0, 1))
                                            : EvalToString(node, level, depth);
            const SubstitutionTable& table = item.kind == TemplateKind::Person    ? bot_.personTable_
                                             : item.kind == TemplateKind::Person2 ? bot_.person2Table_
                                                                                  : bot_.genderTable_;
            out += table.Apply(content);
            return;
        }
        case TemplateKind::Formal:
        case TemplateKind::Uppercase:
        case TemplateKind::Lowercase:
        case TemplateKind::Sentence: {
            const std::string text = EvalToString(node, level, depth);
            out += item.kind == TemplateKind::Formal      ? FormalText(text)
                   : item.kind == TemplateKind::Uppercase ? UpperText(text)
                   : item.kind == TemplateKind::Lowercase ? LowerText(text)
                                                          : SentenceText(text);
            return;
        }
        case TemplateKind::Date:
            AppendDate(View(item.text), out);
            return;
        case TemplateKind::Id:
            out += user_.id_;
            return;
        case TemplateKind::Size:
            out += std::to_string(bot_.Size());
            return;
        case TemplateKind::Version:
            out += Bot::kVersion;
            return;
        case TemplateKind::Gossip:
            bot_.Log(SinkLevel::Info, "gossip: " + EvalToString(node, level, depth));
            return;
        case TemplateKind::Learn:
            // Only collected here and read through Learns(), so the node store does not change
            // while it is being walked.
            learns_.push_back(EvalToString(node, level, depth));
            return;
        case TemplateKind::System:
        case TemplateKind::Javascript:
            // Knowledge text never runs anything on the player's machine.
            bot_.Log(SinkLevel::Warning, item.kind == TemplateKind::System
                                             ? "<system> is disabled; nothing was run"
                                             : "<javascript> is disabled; nothing was run");
            return;
        case TemplateKind::Foreign:
            out += View(item.text);
            EvalChildren(node, level, depth, out);
            out += View(item.value);
            return;
    }
}

}  // namespace oru::aiml
