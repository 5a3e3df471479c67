// Input normalisation: substitutions, sentence splitting, pattern fitting, simple wildcard matching.
#include "platform/aiml/normaliser.h"

#include <algorithm>

#include "platform/aiml/text_util.h"

namespace oru::aiml {

namespace {

// Apostrophes count as part of a word, so "I" never matches inside "I'd".
bool IsBoundaryWordByte(char c) {
    return IsWordByte(c) || c == '\'';
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view upperKey) {
    if (text.size() - at < upperKey.size()) return false;
    for (std::size_t i = 0; i < upperKey.size(); ++i)
        if (ToUpperAscii(text[at + i]) != upperKey[i]) return false;
    return true;
}

}  // namespace

void SubstitutionTable::Update(const SettingsMap& map) {
    if (source_ == &map && sourceVersion_ == map.Version()) return;
    source_ = &map;
    sourceVersion_ = map.Version();
    rules_.clear();
    for (const SettingsMap::Entry& entry : map.Entries()) {
        std::string_view find = Trim(entry.name);
        if (find.empty()) continue;
        Rule rule;
        rule.find = std::string(find);
        rule.replace = std::string(Trim(entry.value));
        rule.needsStartBoundary = IsBoundaryWordByte(find.front());
        rule.needsEndBoundary = IsBoundaryWordByte(find.back());
        rules_.push_back(std::move(rule));
    }
    std::stable_sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) {
        const auto fa = static_cast<unsigned char>(a.find.front());
        const auto fb = static_cast<unsigned char>(b.find.front());
        if (fa != fb) return fa < fb;
        return a.find.size() > b.find.size();
    });
    bucketStart_.assign(257, 0);
    for (const Rule& rule : rules_) ++bucketStart_[static_cast<unsigned char>(rule.find.front()) + 1];
    for (std::size_t i = 1; i < bucketStart_.size(); ++i) bucketStart_[i] += bucketStart_[i - 1];
}

void SubstitutionTable::Apply(std::string_view text, std::string& out) const {
    out.clear();
    out.reserve(text.size() + 16);
    if (rules_.empty()) {
        out.assign(text);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const auto first = static_cast<unsigned char>(ToUpperAscii(text[i]));
        const bool atWordStart = i == 0 || !IsBoundaryWordByte(text[i - 1]);
        bool replaced = false;
        for (std::uint32_t r = bucketStart_[first]; r < bucketStart_[first + 1]; ++r) {
            const Rule& rule = rules_[r];
            if (rule.needsStartBoundary && !atWordStart) continue;
            if (!MatchesAt(text, i, rule.find)) continue;
            const std::size_t end = i + rule.find.size();
            if (rule.needsEndBoundary && end < text.size() && IsBoundaryWordByte(text[end])) continue;
            out += rule.replace;
            i = end;
            replaced = true;
            break;
        }
        if (!replaced) out.push_back(text[i++]);
    }
}

std::string SubstitutionTable::Apply(std::string_view text) const {
    std::string out;
    Apply(text, out);
    return out;
}

namespace {

// The length of the splitter that starts at i, 0 when none does.
std::size_t SplitterAt(std::string_view text, std::size_t i, const std::vector<std::string>& splitters) {
    for (const std::string& splitter : splitters)
        if (!splitter.empty() && text.compare(i, splitter.size(), splitter) == 0) return splitter.size();
    return 0;
}

void Split(std::string_view text, const std::vector<std::string>& splitters, bool keepSplitters,
           std::vector<std::string_view>& sentences) {
    sentences.clear();
    std::size_t start = 0;
    auto emit = [&](std::size_t end) {
        std::string_view piece = Trim(text.substr(start, end - start));
        start = end;
        if (piece.empty()) return;
        // Said sentences: a piece without a word (". .", ":-)") belongs to the sentence before it.
        if (keepSplitters && !sentences.empty() && std::none_of(piece.begin(), piece.end(), IsWordByte)) {
            const char* begin = sentences.back().data();
            sentences.back() = {begin, static_cast<std::size_t>(piece.data() + piece.size() - begin)};
            return;
        }
        sentences.push_back(piece);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t cut = SplitterAt(text, i, splitters);
        if (cut == 0) {
            ++i;
            continue;
        }
        if (!keepSplitters) {
            emit(i);
            start = i += cut;
            continue;
        }
        // "Wait..." and "What?!" end where their last mark does.
        for (i += cut; i < text.size() && (cut = SplitterAt(text, i, splitters)) != 0;) i += cut;
        emit(i);
    }
    emit(text.size());
}

bool IsTagNameByte(char c) {
    return IsAsciiAlnum(c) || c == '_' || c == ':' || c == '-' || c == '.';
}

bool IsInlineElement(std::string_view name) {
    static constexpr std::string_view kInline[] = {"a",      "abbr",   "b",    "big", "cite", "code",  "em",
                                                   "font",   "i",      "mark", "q",   "s",    "small", "span",
                                                   "strike", "strong", "sub",  "sup", "tt",   "u"};
    for (std::string_view known : kInline)
        if (EqualsIgnoreCase(name, known)) return true;
    return false;
}

}  // namespace

void SplitSentences(std::string_view text, const std::vector<std::string>& splitters,
                    std::vector<std::string_view>& sentences) {
    Split(text, splitters, false, sentences);
}

void SplitSaidSentences(std::string_view text, const std::vector<std::string>& splitters,
                        std::vector<std::string_view>& sentences) {
    Split(text, splitters, true, sentences);
}

std::string TextWithoutMarkup(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A tag is "<name ...>" or "</name>"; a "<" that starts no name ("a < b") is text. Attribute values
        // hold no ">" since the template compiler escaped them.
        std::size_t nameStart = i + 1;
        if (text[i] != '<' || nameStart >= text.size()) {
            out.push_back(text[i++]);
            continue;
        }
        if (text[nameStart] == '/') ++nameStart;
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && IsTagNameByte(text[nameEnd])) ++nameEnd;
        const std::size_t close = text.find('>', nameEnd);
        const bool tag = nameEnd > nameStart && IsAsciiAlnum(text[nameStart]) &&
                         close != std::string_view::npos &&
                         (nameEnd == close || IsAsciiSpace(text[nameEnd]) || text[nameEnd] == '/');
        if (!tag) {
            out.push_back(text[i++]);
            continue;
        }
        std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (!IsInlineElement(name)) out.push_back(' ');
        i = close + 1;
    }
    return CollapseSpaces(out);
}

void FitInput(std::string_view text, std::string& display, std::string& upper) {
    display.clear();
    upper.clear();
    display.reserve(text.size());
    upper.reserve(text.size());
    bool pendingSpace = false;
    for (char c : text) {
        if (!IsWordByte(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !display.empty()) {
            display.push_back(' ');
            upper.push_back(' ');
        }
        pendingSpace = false;
        display.push_back(c);
        upper.push_back(ToUpperAscii(c));
    }
}

std::string FitPattern(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    auto separate = [&] {
        if (!out.empty()) out.push_back(' ');
        pendingSpace = false;
    };
    for (char c : text) {
        if (c == '*' || c == '_') {
            separate();
            out.push_back(c);
            pendingSpace = true;
        } else if (IsWordByte(c)) {
            if (pendingSpace) separate();
            out.push_back(ToUpperAscii(c));
        } else {
            pendingSpace = true;
        }
    }
    return out;
}

void SplitWords(std::string_view fitted, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t start = 0;
    while (start < fitted.size()) {
        std::size_t end = fitted.find(' ', start);
        if (end == std::string_view::npos) end = fitted.size();
        if (end > start) words.push_back(fitted.substr(start, end - start));
        start = end + 1;
    }
}

bool WildcardMatch(std::string_view fittedPattern, std::string_view fittedValue) {
    std::vector<std::string_view> pattern;
    std::vector<std::string_view> value;
    SplitWords(fittedPattern, pattern);
    SplitWords(fittedValue, value);
    // reach[j]: the pattern words seen so far can take exactly the first j value words.
    std::vector<char> reach(value.size() + 1, 0);
    reach[0] = 1;
    for (std::string_view word : pattern) {
        std::vector<char> next(value.size() + 1, 0);
        const bool wildcard = word == "*" || word == "_";
        bool anyBefore = false;
        for (std::size_t j = 1; j <= value.size(); ++j) {
            anyBefore = anyBefore || reach[j - 1];
            next[j] = wildcard ? anyBefore : (reach[j - 1] && value[j - 1] == word);
        }
        reach.swap(next);
    }
    return reach[value.size()] != 0;
}

}  // namespace oru::aiml
