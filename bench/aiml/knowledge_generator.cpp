// A deterministic generator of a large AIML knowledge base: invented words, realistic shapes.
#include "bench/aiml/knowledge_generator.h"

#include <system_error>

#include "platform/aiml/xml_text.h"

namespace oru::aiml::bench {

namespace {

// splitmix64: the standard library's distributions differ between implementations, this does not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Each call adds an odd constant to the state, wrapping at 64 bits, then mixes a copy of it.
    // One generator feeds the whole base, so adding, dropping or moving a single draw changes the
    // text made after it.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // n must not be zero, as it is the divisor; the result runs from 0 to n - 1.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }

  private:
    std::uint64_t state_;
};

std::vector<std::string> MakeVocabulary(Random& random, std::size_t count) {
    static const char* const kSyllables[] = {"ka", "lo", "mi",  "ru", "te", "na", "so", "vi",
                                             "de", "po", "sha", "ti", "mo", "ra", "ne", "lu",
                                             "ba", "ki", "fe",  "go", "yu", "zo", "ha", "ri"};
    constexpr std::size_t kCount = std::size(kSyllables);
    std::vector<std::string> words;
    words.reserve(count);
    // Every two-syllable word, then three-syllable words: short like real words, and all distinct.
    for (std::size_t i = 0; words.size() < count; ++i) {
        // i is read as digits in base 24, lowest first: 600 gives 0, 1 and 1, which is "kalolo".
        // Below 576 only two digits are used. Words start to repeat at i = 14,400, so count must
        // not exceed that; the caller asks for 6,000.
        std::string word = std::string(kSyllables[i % kCount]) + kSyllables[(i / kCount) % kCount];
        if (i >= kCount * kCount) word += kSyllables[(i / (kCount * kCount)) % kCount];
        words.push_back(std::move(word));
    }
    // Shuffle so that nearby categories do not share their first words more than real ones do.
    for (std::size_t i = words.size(); i > 1; --i) std::swap(words[i - 1], words[random.Below(i)]);
    return words;
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Sentence(Random& random, const std::vector<std::string>& words, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (i) text += ' ';
        text += words[random.Below(words.size())];
    }
    return text;
}

}  // namespace

GeneratedKnowledge GenerateKnowledge(std::size_t categories, std::uint64_t seed) {
    Random random(seed);
    const std::vector<std::string> words = MakeVocabulary(random, 6000);
    const std::vector<std::string> topics = {"COOKING", "THE SEA", "OLD GAMES", "STARS AND PLANETS",
                                             "GARDENS"};
    GeneratedKnowledge knowledge;
    std::vector<std::string> patterns;  // plain patterns, targets for <srai>
    patterns.reserve(categories);
    const std::size_t perFile = 5000;
    std::string text;
    std::size_t inFile = 0;
    std::string openTopic;

    // Ends the current file. An open topic is closed and forgotten here, so a run that crosses
    // into the next file opens its own topic element there. The byte count is taken before the
    // text is moved out.
    auto closeFile = [&] {
        if (!openTopic.empty()) text += "</topic>\n";
        openTopic.clear();
        text += "</aiml>\n";
        knowledge.bytes += text.size();
        knowledge.files.emplace_back("generated_" + std::to_string(knowledge.files.size() + 100) + ".aiml",
                                     std::move(text));
        text.clear();
        inFile = 0;
    };

    for (std::size_t i = 0; i < categories; ++i) {
        if (inFile == 0) text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aiml version=\"1.0.1\">\n";
        const std::size_t length = 2 + random.Below(3);
        std::string pattern = Upper(Sentence(random, words, length));
        // An input meant to fit the pattern: a branch that adds words to the pattern must extend
        // the line to suit.
        std::string line = pattern;
        // Out of 100 categories about 14 end in "*", 6 start with it, 4 start with "_", 8 carry a
        // that condition, 5 sit in a topic and 63 stay plain.
        const int shape = static_cast<int>(random.Below(100));
        std::string that;
        std::string topic;
        if (shape < 14) {
            // The star needs at least one word to match, so the line gets one to three more.
            line = pattern + " " + Sentence(random, words, 1 + random.Below(3));
            pattern += " *";
        } else if (shape < 20) {
            const std::string tail = Sentence(random, words, 1);
            line = Sentence(random, words, 1 + random.Below(2)) + " " + pattern + " " + tail;
            pattern = "* " + pattern + " " + Upper(tail);
        } else if (shape < 24) {
            line = Sentence(random, words, 1) + " " + pattern;
            pattern = "_ " + pattern;
        } else if (shape < 32) {
            // The line stays as it is, so it reaches this category only when the bot's previous
            // answer happens to fit the condition.
            that = Upper(Sentence(random, words, 2 + random.Below(3)));
        } else if (shape < 37) {
            topic = topics[random.Below(topics.size())];
        }
        // Topic categories are written together inside one <topic> element per run.
        if (topic != openTopic) {
            // Topic elements do not nest, so the old one is closed before another opens.
            if (!openTopic.empty()) text += "</topic>\n";
            if (!topic.empty()) text += "<topic name=\"" + topic + "\">\n";
            openTopic = topic;
        }

        std::string templ;
        const int kind = static_cast<int>(random.Below(100));
        // While no target is stored yet, a srai draw falls through to the random branch. Targets
        // come from earlier categories, since this one's pattern is added only after its template
        // is written.
        if (kind < 16 && !patterns.empty()) {
            templ = "<srai>" + patterns[random.Below(patterns.size())] + "</srai>";
        } else if (kind < 36) {
            templ = "<random><li>" + Sentence(random, words, 1 + random.Below(3)) + ".</li><li>" +
                    Sentence(random, words, 1 + random.Below(3)) + "?</li><li>" +
                    Sentence(random, words, 1 + random.Below(2)) + "!</li></random>";
        } else if (kind < 44) {
            templ = "<think><set name=\"w" + std::to_string(random.Below(20)) + "\">" +
                    Sentence(random, words, 1) + "</set></think>" +
                    Sentence(random, words, 2 + random.Below(3)) + ".";
        } else if (kind < 50) {
            templ = Sentence(random, words, 2) + " <get name=\"w" + std::to_string(random.Below(20)) +
                    "\"/> " + Sentence(random, words, 2) + ".";
        } else if (pattern.back() == '*') {
            // Only the shape with a trailing star comes here, to echo the words it caught;
            // patterns that merely start with a star take the branch below.
            templ =
                Sentence(random, words, 2) + " <star/> " + Sentence(random, words, 1 + random.Below(3)) + ".";
        } else {
            templ = Sentence(random, words, 2 + random.Below(3)) + ". " +
                    Sentence(random, words, 1 + random.Below(2)) + "?";
        }

        text += "<category><pattern>" + pattern + "</pattern>";
        if (!that.empty()) text += "<that>" + that + "</that>";
        text += "<template>" + templ + "</template></category>\n";
        // The srai pool leaves out "_" patterns and those tied to a that or a topic, which answer
        // only in the right context.
        if (shape >= 20 && shape < 24) {
            // keep the line as made above
        } else if (that.empty() && topic.empty()) {
            // Cuts the final space and star: "KALO MIRU *" has 11 characters and the first 9 are
            // kept.
            patterns.push_back(pattern.back() == '*' ? pattern.substr(0, pattern.size() - 2) : pattern);
        }
        // About 40 categories in 100 yield a line, in lower case against upper-case patterns; some
        // 30 in 100 of those lines carry a second sentence.
        if (random.Chance(40)) {
            for (char& c : line) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            knowledge.lines.push_back(line +
                                      (random.Chance(30) ? "? " + Sentence(random, words, 3) + "." : ""));
        }
        ++knowledge.categories;
        if (++inFile == perFile) closeFile();
    }
    // Closes a partly filled last file: 12,000 categories make files of 5,000, 5,000 and 2,000.
    if (inFile) closeFile();
    // These open with words outside the vocabulary, so only a pattern led by a wildcard could
    // catch one.
    for (int i = 0; i < 200; ++i)
        knowledge.lines.push_back("nothing here matches " + Sentence(random, words, 4));
    return knowledge;
}

Status WriteKnowledgeBase(const GeneratedKnowledge& knowledge, const std::filesystem::path& base,
                          const std::filesystem::path& configFolder) {
    std::error_code error;
    std::filesystem::create_directories(base / "aiml", error);
    std::filesystem::create_directories(base / "config", error);
    if (error) return Status::Error(base.generic_string() + ": " + error.message());
    for (const auto& [name, text] : knowledge.files)
        if (Status written = WriteTextFile(base / "aiml" / name, text); !written) return written;
    std::string lines;
    for (const std::string& line : knowledge.lines) lines += line + "\n";
    if (Status written = WriteTextFile(base / "lines.txt", lines); !written) return written;
    // If the folder cannot be opened, the iterator is at its end at once, the loop is skipped and
    // the check after it reports the error.
    for (const auto& entry : std::filesystem::directory_iterator(configFolder, error)) {
        // Overwriting lets the same base be written again. A subfolder makes the copy fail, so
        // configFolder should hold plain files only.
        std::filesystem::copy_file(entry.path(), base / "config" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return Status::Error(entry.path().generic_string() + ": " + error.message());
    }
    if (error) return Status::Error(configFolder.generic_string() + ": " + error.message());
    return {};
}

}  // namespace oru::aiml::bench
