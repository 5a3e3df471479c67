// Input normalisation: substitutions, sentence splitting, pattern fitting, simple wildcard matching.
#include "platform/aiml/normaliser.h"

#include <algorithm>

#include "platform/aiml/text_util.h"
#include "platform/aiml/unicode_text.h"

namespace oru::aiml {

namespace {

// Turns raw text into the forms that matching works on: it applies substitutions, cuts sentences,
// strips markup and fits words into upper-case keys. SubstitutionTable::Update sorts the rules
// into buckets by first byte, and Apply scans the text against them, so rules take effect only
// after Update. The sentence and word splitters return views into their input, which must outlive
// them. Fit is shared by input and patterns so that both get the same key form, and WildcardMatch
// compares two such fitted texts word by word.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view upperKey) {
    // The position must not lie past the end of the text, or the subtraction wraps. Only the text
    // is upper-cased below, so the key has to be in upper case already.
    if (text.size() - at < upperKey.size()) return false;
    for (std::size_t i = 0; i < upperKey.size(); ++i)
        if (ToUpperAscii(text[at + i]) != upperKey[i]) return false;
    return true;
}

}  // namespace

void SubstitutionTable::Update(const SettingsMap& map) {
    // The map's address and version together tell whether the rules are current, which makes
    // repeated calls cheap.
    if (source_ == &map && sourceVersion_ == map.Version()) return;
    source_ = &map;
    sourceVersion_ = map.Version();
    rules_.clear();
    for (const SettingsMap::Entry& entry : map.Entries()) {
        std::string_view find = Trim(entry.name);
        // An empty key has no first byte to sort or bucket by.
        if (find.empty()) continue;
        Rule rule;
        rule.find = std::string(find);
        rule.replace = std::string(Trim(entry.value));
        // Trimming removed any blanks around the key, so these flags are what keep a key that
        // begins or ends with a word character from matching inside a longer word.
        rule.needsStartBoundary = IsWordForSubstitution(find, 0);
        rule.needsEndBoundary = IsWordForSubstitutionBefore(find, find.size());
        rules_.push_back(std::move(rule));
    }
    // Sorting by first byte makes each bucket one contiguous range. Longer keys come first because
    // Apply takes the first hit: "I'M NOT" must be tried before "I'M". The sort is stable, so of
    // two equal keys the earlier map entry wins.
    std::stable_sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) {
        const auto fa = static_cast<unsigned char>(a.find.front());
        const auto fb = static_cast<unsigned char>(b.find.front());
        if (fa != fb) return fa < fb;
        return a.find.size() > b.find.size();
    });
    // Counts are stored one place up and then summed, so bucket b runs from bucketStart_[b] to
    // bucketStart_[b + 1]. With two keys in A (65) and one in C (67), entries 65 to 68 become 0,
    // 2, 2, 3. The 257th entry closes the bucket of byte 255.
    bucketStart_.assign(257, 0);
    for (const Rule& rule : rules_) ++bucketStart_[static_cast<unsigned char>(rule.find.front()) + 1];
    for (std::size_t i = 1; i < bucketStart_.size(); ++i) bucketStart_[i] += bucketStart_[i - 1];
    // Keys that start with a letter are only tried where a word starts: in most buckets, every key does.
    wordStartOnly_.assign(256, 1);
    for (const Rule& rule : rules_)
        if (!rule.needsStartBoundary) wordStartOnly_[static_cast<unsigned char>(rule.find.front())] = 0;
}

// The text must not be a view into out, which is cleared first. Replacements are not scanned
// again, so one rule's output never triggers another.
void SubstitutionTable::Apply(std::string_view text, std::string& out) const {
    out.clear();
    out.reserve(text.size() + 16);
    if (rules_.empty()) {
        out.assign(text);
        return;
    }
    std::size_t i = 0;
    std::size_t copied = 0;  // text before this is in out already
    while (i < text.size()) {
        const auto first = static_cast<unsigned char>(ToUpperAscii(text[i]));
        if (bucketStart_[first] == bucketStart_[first + 1]) {
            ++i;
            continue;
        }
        // The start of the text counts as following a blank. An apostrophe counts as part of a
        // word, so the T of "DON'T" starts none. Bytes from 0x80 up belong to longer characters
        // and need the slower check.
        const auto before = static_cast<unsigned char>(i > 0 ? text[i - 1] : ' ');
        const bool atWordStart = before < 0x80 ? !IsAsciiAlnum(static_cast<char>(before)) && before != '\''
                                               : !IsWordForSubstitutionBefore(text, i);
        if (!atWordStart && wordStartOnly_[first]) {
            ++i;
            continue;
        }
        bool replaced = false;
        for (std::uint32_t r = bucketStart_[first]; r < bucketStart_[first + 1]; ++r) {
            const Rule& rule = rules_[r];
            if (rule.needsStartBoundary && !atWordStart) continue;
            // Most keys of a bucket already differ from the text in their second byte.
            if (rule.find.size() > 1 && (i + 1 >= text.size() || ToUpperAscii(text[i + 1]) != rule.find[1]))
                continue;
            if (!MatchesAt(text, i, rule.find)) continue;
            const std::size_t end = i + rule.find.size();
            // A key that fails here does not end the search: a shorter key in the bucket may still
            // fit.
            if (rule.needsEndBoundary && IsWordForSubstitution(text, end)) continue;
            // Unchanged text is copied in one piece when a rule fires. With U replaced by "you",
            // "are u ok" first yields "are " and "you", copied becomes 5, and the final append
            // adds " ok".
            out.append(text.substr(copied, i - copied));
            out += rule.replace;
            copied = i = end;
            replaced = true;
            break;
        }
        if (!replaced) ++i;
    }
    out.append(text.substr(copied));
}

std::string SubstitutionTable::Apply(std::string_view text) const {
    std::string out;
    Apply(text, out);
    return out;
}

namespace {

// The splitters with a table of their first bytes, so that most bytes of a text are passed over at once.
struct SplitterSet {
    // Only a reference is held, so the list must outlive the set.
    const std::vector<std::string>& splitters;
    bool first[256] = {};

    explicit SplitterSet(const std::vector<std::string>& list) : splitters(list) {
        for (const std::string& splitter : splitters)
            if (!splitter.empty()) first[static_cast<unsigned char>(splitter.front())] = true;
    }
    // The length of the splitter that starts at i, 0 when none does.
    std::size_t At(std::string_view text, std::size_t i) const {
        if (!first[static_cast<unsigned char>(text[i])]) return 0;
        // The first splitter in list order wins, not the longest. The comparison clips at the end
        // of the text, so a splitter longer than what is left simply does not match.
        for (const std::string& splitter : splitters)
            if (!splitter.empty() && text.compare(i, splitter.size(), splitter) == 0) return splitter.size();
        return 0;
    }
};

// With "!" and "." as splitters, "Hi! Bye." gives "Hi" and "Bye", or "Hi!" and "Bye." when
// keepSplitters is set.
void Split(std::string_view text, const std::vector<std::string>& splitters, bool keepSplitters,
           std::vector<std::string_view>& sentences) {
    sentences.clear();
    const SplitterSet set(splitters);
    std::size_t start = 0;
    auto emit = [&](std::size_t end) {
        std::string_view piece = Trim(text.substr(start, end - start));
        // Moved before the empty check, so a blank stretch is used up even though it yields no
        // sentence.
        start = end;
        if (piece.empty()) return;
        // Said sentences: a piece without a word (". .", ":-)") belongs to the sentence before it.
        if (keepSplitters && !sentences.empty() && std::none_of(piece.begin(), piece.end(), IsWordByte)) {
            // Both views lie in the same text with the piece after the sentence, so the pointer
            // difference spans them and the gap between: "Hi." and ":-)" become "Hi. :-)".
            const char* begin = sentences.back().data();
            sentences.back() = {begin, static_cast<std::size_t>(piece.data() + piece.size() - begin)};
            return;
        }
        sentences.push_back(piece);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t cut = set.At(text, i);
        if (cut == 0) {
            ++i;
            continue;
        }
        if (!keepSplitters) {
            emit(i);
            // The call left start on the splitter itself; this moves both positions past it so it
            // is not part of the next sentence.
            start = i += cut;
            continue;
        }
        // "Wait..." and "What?!" end where their last mark does.
        for (i += cut; i < text.size() && (cut = set.At(text, i)) != 0;) i += cut;
        emit(i);
    }
    // Takes the text after the last splitter. When nothing but blanks remains, the empty check
    // drops it.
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
    // Text without "<" comes back unchanged, runs of blanks included; spaces are collapsed only on
    // the path below.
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
        // The name must be followed directly by ">", a space or "/", and a ">" must exist
        // somewhere after it. An unclosed "<b" is therefore kept as text.
        const bool tag = nameEnd > nameStart && IsAsciiAlnum(text[nameStart]) &&
                         close != std::string_view::npos &&
                         (nameEnd == close || IsAsciiSpace(text[nameEnd]) || text[nameEnd] == '/');
        if (!tag) {
            // Only the "<" is copied, and the characters after it are then scanned as usual.
            out.push_back(text[i++]);
            continue;
        }
        std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        // A namespace prefix is dropped before the lookup, so "html:b" counts as "b".
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        // Inline tags vanish without a trace so that "<b>H</b>ello" stays one word, while other
        // tags leave a blank: "one<br/>two" becomes "one two".
        if (!IsInlineElement(name)) out.push_back(' ');
        i = close + 1;
    }
    return CollapseSpaces(std::move(out));
}

namespace {

// The core of both fitting forms: words of the text joined by single blanks, key in the matching form,
// display (when asked for) in the text's own characters, word for word the same as key.
void Fit(std::string_view text, std::string* display, std::string& key, bool wildcards) {
    key.clear();
    key.reserve(text.size());
    if (display) {
        display->clear();
        display->reserve(text.size());
    }
    // A separator only sets this flag, and the blank is written when the next word starts. Runs of
    // separators thus give one blank, and those at either end of the text give none.
    bool pendingSpace = false;
    auto startWord = [&] {
        if (pendingSpace && !key.empty()) {
            key.push_back(' ');
            if (display) display->push_back(' ');
        }
        pendingSpace = false;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (wildcards && (c == '*' || c == '_')) {
                // The flag is set on both sides of the wildcard so that it always stands as a word
                // of its own: "A*B" becomes "A * B".
                pendingSpace = true;
                startWord();
                key.push_back(c);
                pendingSpace = true;
            } else if (IsAsciiAlnum(c)) {
                // A run of ASCII letters and digits at once: the common case by far.
                std::size_t end = at + 1;
                while (end < text.size() && IsAsciiAlnum(text[end])) ++end;
                startWord();
                const std::string_view run = text.substr(at, end - at);
                if (display) display->append(run);
                const std::size_t from = key.size();
                key.append(run);
                for (std::size_t k = from; k < key.size(); ++k) key[k] = ToUpperAscii(key[k]);
                at = end;
                continue;
            } else {
                // All other ASCII characters separate words, so "don't" gets the key "DON T" and
                // the display form "don t".
                pendingSpace = true;
            }
            ++at;
            continue;
        }
        const DecodedChar decoded = DecodeAt(text, at);
        // A negative value, which has no class to look up, is treated as part of a word. A
        // character that is neither word nor separator adds nothing and leaves pendingSpace alone,
        // so it does not split the word around it.
        const CharClass kind = decoded.value < 0 ? CharClass::Word : ClassOf(decoded.value);
        if (kind == CharClass::Separator) {
            pendingSpace = true;
        } else if (kind == CharClass::Word) {
            startWord();
            // The display form takes the original bytes, while the key takes the matching form,
            // which may differ from them.
            if (display) display->append(text.substr(at, decoded.length));
            if (decoded.value < 0)
                key.push_back(c);
            else
                AppendMatchKey(decoded.value, key);
        }
        at += decoded.length;
    }
}

}  // namespace

// Wildcards are off, so "*" and "_" typed in the input act as separators and never reach the key.
void FitInput(std::string_view text, std::string& display, std::string& upper) {
    Fit(text, &display, upper, false);
}

std::string FitPattern(std::string_view text) {
    std::string out;
    Fit(text, nullptr, out, true);
    return out;
}

// Only the blank character separates words, as in fitted text. Empty stretches are skipped, and
// the views point into the argument.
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
    // Before any pattern word, only zero value words are covered. An empty pattern therefore
    // matches an empty value and nothing else.
    reach[0] = 1;
    for (std::string_view word : pattern) {
        // Entry 0 stays 0, so every pattern word, wildcards included, takes at least one value
        // word. For "A *" against "A B C", reach goes from 1000 to 0100 after A and to 0011 after
        // the wildcard, so the last entry reports a match.
        std::vector<char> next(value.size() + 1, 0);
        const bool wildcard = word == "*" || word == "_";
        bool anyBefore = false;
        for (std::size_t j = 1; j <= value.size(); ++j) {
            // Remembers whether some shorter prefix was reachable, which lets a wildcard end at
            // any later word without an inner loop over its start.
            anyBefore = anyBefore || reach[j - 1];
            next[j] = wildcard ? anyBefore : (reach[j - 1] && value[j - 1] == word);
        }
        reach.swap(next);
    }
    return reach[value.size()] != 0;
}

}  // namespace oru::aiml
