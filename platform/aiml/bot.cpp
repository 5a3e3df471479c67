// The AIML 1.0.1 bot: loading settings and knowledge (from documents or by the file road) and answering.
#include "platform/aiml/bot.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <system_error>

#include "platform/aiml/file_read_ahead.h"
#include "platform/aiml/plain_xml_reader.h"
#include "platform/aiml/template_compiler.h"
#include "platform/aiml/template_evaluator.h"
#include "platform/aiml/text_util.h"
#include "platform/aiml/user.h"
#include "platform/aiml/xml_text.h"

namespace oru::aiml {

namespace {

// Turns AIML documents into a searchable trie and answers user input from it. The loading roads
// meet in LoadTree, which hands categories to LoadCategory: it turns pattern, that and topic into
// word numbers in the shared pathScratch_, compiles the template and inserts the path. Chat
// substitutes and splits the input, lets a TemplateEvaluator answer sentence by sentence, records
// the exchange in the user and then loads the files that were learned. Load the settings before
// the knowledge, because the AIML folder and the bot properties inside patterns are read from them
// during loading.
std::string PathText(const std::filesystem::path& path) {
    return path.generic_string();
}

// Setting name and file name of the five maps that the file road reads beside Settings.xml.
struct MapFile {
    std::string_view setting;
    // An accessor rather than a map, so that one constant table serves any bot;
    // LoadSettingsFromFiles calls it on the bot being loaded.
    SettingsMap& (Bot::*map)();
};

// The order here is the loading order, and the first file that fails ends the load, so it also
// decides which error is reported.
constexpr MapFile kMapFiles[] = {
    {"gendersubstitutionsfile", &Bot::GenderSubstitutions},
    {"person2substitutionsfile", &Bot::Person2Substitutions},
    {"personsubstitutionsfile", &Bot::PersonSubstitutions},
    {"substitutionsfile", &Bot::Substitutions},
    {"defaultpredicatesfile", &Bot::DefaultPredicates},
};

}  // namespace

std::string_view GenderName(BotGender gender) {
    switch (gender) {
        case BotGender::Female:
            return "Female";
        case BotGender::Male:
            return "Male";
        case BotGender::Unknown:
            // Leaves the switch for the shared return, which also covers a value outside the
            // enumerators.
            break;
    }
    return "Unknown";
}

// Seeded from the system's random source, so runs differ until SeedRandom fixes the sequence.
Bot::Bot() : random_(std::random_device{}()) {}

// Defined here because the header only declares MatchLevel, and destroying the unique_ptrs to it
// needs the complete type.
Bot::~Bot() = default;

void Bot::Log(SinkLevel level, std::string_view text) const {
    if (log_) log_(level, text);
}

// Built on the first call and shared by all bots. The gender "-1" is an integer other than 0 and
// 1, so Gender() reports Unknown for it instead of an error.
const std::vector<SettingsMap::Entry>& Bot::FileRoadDefaults() {
    static const std::vector<SettingsMap::Entry> defaults = {
        {"gender", "-1"},
        {"timeout", "2000"},
        {"timeoutmessage", "Sorry, I need a moment to think about that."},
        {"notacceptinguserinputmessage", "I am not ready to talk yet. Please wait a moment."},
        {"gendersubstitutionsfile", "GenderSubstitutions.xml"},
        {"person2substitutionsfile", "Person2Substitutions.xml"},
        {"personsubstitutionsfile", "PersonSubstitutions.xml"},
        {"substitutionsfile", "Substitutions.xml"},
        {"defaultpredicatesfile", "DefaultPredicates.xml"},
        {"splittersfile", "Splitters.xml"},
        {"aimlfolder", "aiml"},
    };
    return defaults;
}

// Grows the list on demand: Level(2) on an empty list makes levels 0, 1 and 2. The levels are held
// by pointer, so a reference given out earlier stays valid when the vector grows.
MatchLevel& Bot::Level(std::size_t depth) {
    while (levels_.size() <= depth) levels_.push_back(std::make_unique<MatchLevel>());
    return *levels_[depth];
}

// Counts the trie and the templates only; the word table, the settings and the scratch buffers are
// not in the figure.
std::size_t Bot::MemoryBytes() const {
    return graphmaster_.MemoryBytes() + templates_.MemoryBytes();
}

Status Bot::LoadSplitters(const pugi::xml_document& document) {
    std::size_t topLevel = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) ++topLevel;
    const pugi::xml_node last = document.last_child();
    Status status;
    // A document with another number of top-level nodes, or with an empty last one, adds no
    // splitter but is not an error.
    if (topLevel == 2 && last.first_child()) {
        for (pugi::xml_node child = last.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                status =
                    Status::Error("unexpected non-element node inside <" + std::string(last.name()) + ">");
                break;
            }
            if (std::strcmp(child.name(), "item") != 0) continue;
            const pugi::xml_attribute only = child.first_attribute();
            // Only an item with exactly one attribute is considered; the others are passed over
            // without an error, while a single attribute of another name ends the load.
            if (!only || only.next_attribute()) continue;
            if (std::strcmp(only.name(), "value") != 0) {
                status = Status::Error("a splitter item has the attribute \"" + std::string(only.name()) +
                                       "\" instead of \"value\"");
                break;
            }
            splitters_.emplace_back(only.value());
        }
    }
    // The defaults are filled in only after a clean read. After an error the list keeps the
    // splitters appended before the bad node.
    if (status && splitters_.empty())
        splitters_.assign(std::begin(kDefaultSplitters), std::end(kDefaultSplitters));
    return status;
}

Result<BotGender> Bot::Gender() const {
    const std::string& raw = globalSettings_.Get("gender");
    const std::string_view text = Trim(raw);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole trimmed text: " 1 " is Male and "7" is Unknown, but "1x", an
    // empty text and a number too large for int are errors.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return Status::Error("the setting \"gender\" is not an integer: \"" + raw + "\"");
    if (value == 0) return BotGender::Female;
    if (value == 1) return BotGender::Male;
    return BotGender::Unknown;
}

// Parses the setting once per version of the global settings and answers from the cached value
// until they change. Both cache members are mutable so that this can stay const.
std::chrono::milliseconds Bot::Timeout() const {
    if (timeoutVersion_ == globalSettings_.Version()) return timeout_;
    const std::string_view text = Trim(globalSettings_.Get("timeout"));
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty, malformed, zero and negative values fall back to 2000 ms instead of failing. Large
    // ones are capped at a day: 100000000 becomes 86400000.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        timeout_ = kFallbackTimeout;
    else
        timeout_ = std::chrono::milliseconds(std::min<long long>(value, 24LL * 3600 * 1000));
    timeoutVersion_ = globalSettings_.Version();
    return timeout_;
}

// ---- Knowledge

Status Bot::LoadAimlText(std::string_view text, std::string_view name) {
    // Most knowledge is plain XML that the plain reader takes in one pass; pugixml reads the rest from the
    // untouched text and names what is wrong with it.
    std::string buffer(text);
    XmlTree tree;
    // The plain reader may decode the buffer in place, so it works on the copy. The copy must live
    // until LoadTree returns, since the tree was read from it.
    if (ReadPlainXml(buffer.data(), buffer.size(), tree)) return LoadTree(tree, name);
    pugi::xml_document document;
    if (Status parsed = ParseXml(document, text, XmlKind::Aiml); !parsed)
        return Status::Error(std::string(name) + ": " + parsed.Message());
    return LoadAiml(document, name);
}

// Copies the document's structure into the same kind of tree that the plain reader makes, so both
// take one loading path.
Status Bot::LoadAiml(const pugi::xml_document& document, std::string_view name) {
    XmlTree tree;
    tree.Assign(document);
    return LoadTree(tree, name);
}

Status Bot::LoadTree(const XmlTree& tree, std::string_view name) {
    const XmlNode root = tree.Root();
    if (!root) return {};
    const AimlNames names(root);
    // Counts categories through the whole document, topics included, for the messages: two
    // categories followed by a topic holding one are numbered 1, 2 and 3.
    std::size_t position = 0;
    for (XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        const std::string_view local = names.LocalName(child);
        if (local == "category") {
            // A category outside a topic element gets the topic "*", which LoadCategory may still
            // replace with the category's own topic element.
            if (Status loaded = LoadCategory(child, "*", names, name, ++position); !loaded) return loaded;
        } else if (local == "topic") {
            const std::string_view topic = child.AttributeValue("name");
            for (XmlNode category = child.FirstChild(); category; category = category.NextSibling()) {
                if (!category.IsElement() || names.LocalName(category) != "category") continue;
                if (Status loaded = LoadCategory(category, topic, names, name, ++position); !loaded)
                    return loaded;
            }
        }
    }
    return {};
}

// Text runs and bot values are split into words separately, so a word does not continue across an
// element: "AB" followed by a bot value "C" gives two words, not "ABC". Other child elements are
// ignored.
void Bot::AppendPatternWords(XmlNode element, const AimlNames& names) {
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.IsText()) {
            AppendFittedWords(child.Text());
        } else if (child.IsElement() && names.LocalName(child) == "bot") {
            // Patterns may name a bot property; it is fixed at load time.
            AppendFittedWords(globalSettings_.Get(child.AttributeValue("name")));
        }
    }
}

void Bot::AppendFittedWords(std::string_view text) {
    // Remembers where this text's words begin. For "HELLO É" the fast road appends HELLO before it
    // meets the byte beyond ASCII; cutting back to the mark removes it, so the full road does not
    // add it twice.
    const std::size_t mark = pathScratch_.size();
    if (AppendAsciiWords(text)) return;
    // Patterns beyond ASCII take the normaliser's full road, so they fold exactly as inputs do.
    pathScratch_.resize(mark);
    const std::string fitted = FitPattern(text);
    std::vector<std::string_view> fittedWords;
    SplitWords(fitted, fittedWords);
    for (std::string_view word : fittedWords) {
        // The wildcards get their reserved numbers, as on the ASCII road; interned as ordinary
        // words they would not act as wildcards. The views point into fitted, which must outlive
        // this loop.
        pathScratch_.push_back(word == "*"   ? WordTable::kStar
                               : word == "_" ? WordTable::kUnderscore
                                             : words_.Intern(word));
    }
}

// Reads the text in one pass. Wildcards are words even when they touch letters, and other
// characters that are not alphanumeric only separate: "what's*" gives WHAT, S and the star.
bool Bot::AppendAsciiWords(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char c = *at;
        if (c == '*' || c == '_') {
            pathScratch_.push_back(c == '*' ? WordTable::kStar : WordTable::kUnderscore);
            ++at;
            continue;
        }
        // Must come before the separator test below, which would otherwise skip such a byte like
        // punctuation and split the word wrongly.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        if (!IsAsciiAlnum(c)) {
            ++at;
            continue;
        }
        const char* const start = at;
        // Collects the classes of all characters in the pass that finds the word's end. "R2" has
        // no lower-case bit and is interned as it stands; "Hi" is first folded to "HI".
        std::uint8_t seen = 0;
        for (std::uint8_t kind; at < end && ((kind = AsciiClassOf(*at)) & kAsciiAlnum) != 0; ++at)
            seen |= kind;
        const bool upper = (seen & kAsciiLower) == 0;
        std::string_view word(start, static_cast<std::size_t>(at - start));
        // Patterns are mostly written in upper case already; only the others are copied to fold them.
        if (!upper) {
            wordScratch_.assign(word);
            for (char& letter : wordScratch_) letter = ToUpperAscii(letter);
            word = wordScratch_;
        }
        pathScratch_.push_back(words_.Intern(word));
    }
    return true;
}

// Builds the path as pattern words, that marker, that words, topic marker, topic words. The
// pattern "HI *" with no that, under topic "*", becomes HI, star, that marker, star, topic marker,
// star. A missing pattern or template is an error that ends the document; a path that is too long
// or a template that does not compile only skips the category with a warning.
Status Bot::LoadCategory(XmlNode category, std::string_view topic, const AimlNames& names,
                         std::string_view documentName, std::size_t position) {
    XmlNode pattern, templ, thatElement, topicElement;
    for (XmlNode child = category.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        const std::string_view local = names.LocalName(child);
        XmlNode* slot = local == "pattern"    ? &pattern
                        : local == "template" ? &templ
                        : local == "that"     ? &thatElement
                        : local == "topic"    ? &topicElement
                                              : nullptr;
        // The first element of a kind wins; later ones of the same name are ignored.
        if (slot && !*slot) *slot = child;
    }
    if (!pattern || !templ) {
        return Status::Error(std::string(documentName) + ": category " + std::to_string(position) +
                             " has no <" + (pattern ? "template" : "pattern") + ">");
    }
    // The path's words are read straight from the elements, with no fitted copy of their text.
    pathScratch_.clear();
    AppendPatternWords(pattern, names);
    pathScratch_.push_back(WordTable::kThatMarker);
    std::size_t before = pathScratch_.size();
    if (thatElement) AppendPatternWords(thatElement, names);
    // An absent that, or one that yields no words, matches anything. Comparing sizes catches both
    // cases.
    if (pathScratch_.size() == before) pathScratch_.push_back(WordTable::kStar);
    pathScratch_.push_back(WordTable::kTopicMarker);
    before = pathScratch_.size();
    // The category's own topic element takes precedence over the topic it stands in.
    if (topicElement)
        AppendPatternWords(topicElement, names);
    else
        AppendFittedWords(topic);
    if (pathScratch_.size() == before) pathScratch_.push_back(WordTable::kStar);

    // The limit covers the whole path. With that and topic left open, two markers and two stars
    // take four of the 1024 places, which leaves 1020 for the pattern.
    if (pathScratch_.size() > kMaxPathTokens) {
        Log(SinkLevel::Warning, std::string(documentName) + ": category " + std::to_string(position) +
                                    " skipped: its pattern is longer than " + std::to_string(kMaxPathTokens) +
                                    " words");
        return {};
    }
    // Compiling the template gives the trie's first cache misses time to resolve.
    graphmaster_.Prefetch(pathScratch_);
    TemplateCompiler compiler(templates_, names);
    Result<std::uint32_t> compiled = compiler.Compile(templ);
    // The path is inserted only after this check, so a template that fails to compile leaves no
    // path pointing to it.
    if (!compiled) {
        Log(SinkLevel::Warning, std::string(documentName) + ": category " + std::to_string(position) +
                                    " skipped: " + compiled.Message());
        return {};
    }
    graphmaster_.Insert(pathScratch_, compiled.Value());
    return {};
}

// ---- File road

std::filesystem::path Bot::AimlFolder() const {
    // An empty setting falls back to "aiml", so the folder is usable before the defaults are
    // loaded. An absolute path in the setting replaces the base folder, as path joining does.
    const std::string& folder = globalSettings_.Get("aimlfolder");
    return baseFolder_ / (folder.empty() ? std::string("aiml") : folder);
}

Status Bot::LoadSettingsFromFiles() {
    const std::filesystem::path config = ConfigFolder();
    const std::filesystem::path settingsFile = config / "Settings.xml";
    pugi::xml_document document;
    if (Status parsed = ParseXmlFile(document, settingsFile, XmlKind::Settings); !parsed) return parsed;
    if (Status loaded = globalSettings_.LoadFromXml(document); !loaded)
        return Status::Error(PathText(settingsFile) + ": " + loaded.Message());
    // Must run before the maps are loaded, because their file names come from these settings. A
    // setting that is present but empty counts as present and keeps its empty value.
    for (const SettingsMap::Entry& entry : FileRoadDefaults())
        if (!globalSettings_.Contains(entry.name)) globalSettings_.Add(entry.name, entry.value);

    for (const MapFile& mapFile : kMapFiles) {
        const std::filesystem::path file = config / globalSettings_.Get(mapFile.setting);
        pugi::xml_document mapDocument;
        if (Status parsed = ParseXmlFile(mapDocument, file, XmlKind::Settings); !parsed) return parsed;
        if (Status loaded = (this->*mapFile.map)().LoadFromXml(mapDocument); !loaded)
            return Status::Error(PathText(file) + ": " + loaded.Message());
    }

    const std::filesystem::path splittersFile = config / globalSettings_.Get("splittersfile");
    std::error_code error;
    // The form with an error code does not throw; a path that cannot be checked is treated like a
    // missing file. Splitters already in the list are then kept.
    if (!std::filesystem::exists(splittersFile, error)) {
        if (splitters_.empty()) splitters_.assign(std::begin(kDefaultSplitters), std::end(kDefaultSplitters));
        return {};
    }
    pugi::xml_document splittersDocument;
    if (Status parsed = ParseXmlFile(splittersDocument, splittersFile, XmlKind::Settings); !parsed)
        return parsed;
    if (Status loaded = LoadSplitters(splittersDocument); !loaded)
        return Status::Error(PathText(splittersFile) + ": " + loaded.Message());
    return {};
}

Status Bot::LoadAimlFromFiles() {
    const std::filesystem::path folder = AimlFolder();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return Status::Error(PathText(folder) + ": AIML folder not found");
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the listing's own error, so that an entry whose type cannot be read is
        // skipped without ending the loop.
        std::error_code typeError;
        if (it->path().extension() == ".aiml" && it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // A listing that broke off is reported before anything is loaded, rather than loading only the
    // files found so far.
    if (error) return Status::Error(PathText(folder) + ": cannot list: " + error.message());
    if (files.empty()) return Status::Error(PathText(folder) + ": no .aiml file in the AIML folder");
    // Directory order is unspecified; sorting makes the load order, and with it the first error,
    // the same on every run.
    std::sort(files.begin(), files.end());
    // Generous shares of a typical knowledge base (a trie node per 40 bytes of AIML, a template node
    // per 30, template text a quarter): reserved room that is never used costs address space only.
    std::size_t bytes = 0;
    std::size_t largest = 0;
    for (const std::filesystem::path& file : files) {
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // The sizes only guide the reservations, so a file that cannot be measured is left out
        // here and still gets its turn in the loading loop.
        if (error) continue;
        bytes += size;
        largest = std::max<std::size_t>(largest, size);
    }
    // For 1200000 bytes of AIML this asks for 30000 trie nodes, 40000 template nodes and 400000
    // bytes of text. The two reserve calls below take totals, so the present sizes are added.
    graphmaster_.Reserve(bytes / 40);
    templates_.nodes.reserve(templates_.nodes.size() + bytes / 30);
    templates_.text.reserve(templates_.text.size() + bytes / 3);
    // Reading a file into a tree is over a third of loading it, so a worker thread reads the next file
    // while this thread loads each tree in name order, exactly as if it had read them itself: the first
    // error in that order is the one returned, and the files after it are not loaded. This is the one
    // thread besides the audio thread: it lives only inside this call (joined on every way out, an
    // exception it meets is thrown here in its file's turn) and touches nothing but the file it holds.
    AimlReadAhead reader(files, AimlReadAhead::WorkersFor(files.size()), largest);
    for (const std::filesystem::path& file : files) {
        Status read;
        // The reference holds only until the next call of Next, which may reuse or free the holder
        // behind it, so the tree is loaded completely within this turn.
        const AimlFileText& text = reader.Next(read);
        if (!read) return read;
        if (Status loaded = LoadTree(text.tree, PathText(file)); !loaded) return loaded;
    }
    return {};
}

// Loads one file into the running bot. Refusals and failures are only logged, so they do not
// change the answer already made.
void Bot::LearnFile(std::string_view request) {
    const std::string_view name = Trim(request);
    if (baseFolder_.empty()) {
        Log(SinkLevel::Warning, "<learn> refused: the bot has no AIML folder");
        return;
    }
    std::error_code error;
    // Resolves links and dot segments in both paths, so that the comparison below works on real
    // locations.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(AimlFolder(), error);
    if (error) {
        Log(SinkLevel::Warning, "<learn> refused: the AIML folder cannot be resolved");
        return;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder / std::string(name), error);
    const std::filesystem::path relative = target.lexically_relative(folder);
    // For the name "../config/a.aiml" the relative path starts with ".." and is refused, while
    // "more/pets.aiml" in a subfolder is accepted. An empty relative path means that the two share
    // no root, and "." is the folder itself.
    const bool inside = !error && !name.empty() && !relative.empty() && *relative.begin() != ".." &&
                        relative.is_relative() && relative != ".";
    if (!inside || target.extension() != ".aiml") {
        Log(SinkLevel::Warning,
            "<learn> refused: \"" + std::string(name) + "\" is not an AIML file in the AIML folder");
        return;
    }
    AimlFileText text;
    // A name that passed the checks may still have no file, since weakly_canonical accepts paths
    // that do not exist; that shows up here as a failed read.
    Status loaded = ReadAimlFile(target, text);
    if (loaded) loaded = LoadTree(text.tree, PathText(target));
    if (!loaded) {
        Log(SinkLevel::Warning, "<learn> failed: " + loaded.Message());
        return;
    }
    Log(SinkLevel::Info, "learned " + PathText(target));
}

// ---- Answering

void Bot::LogStop(RequestStop stop, std::size_t sentence, std::size_t sentences) const {
    std::string text = "sentence " + std::to_string(sentence) + " of " + std::to_string(sentences) +
                       " stopped at the " + std::string(LimitName(stop)) + " limit (";
    switch (stop) {
        case RequestStop::DepthLimit:
            text += std::to_string(maxSraiDepth_) + " levels)";
            break;
        case RequestStop::SraiLimit:
            text += std::to_string(kMaxSraiCalls) + " calls)";
            break;
        case RequestStop::MatchStepLimit:
            text += std::to_string(kMatchStepBudget) + " steps)";
            break;
        case RequestStop::OutputLimit:
            text += std::to_string(kMaxOutputBytes) + " bytes)";
            break;
        default:
            text += std::to_string(Timeout().count()) + " ms)";
            break;
    }
    // These are the two stops that end the sentence loop in Chat; keep both conditions the same,
    // or the log will misreport what was answered.
    if (stop == RequestStop::TimedOut || stop == RequestStop::OutputLimit) {
        if (sentence < sentences) text += "; the sentences after it were not answered";
    }
    Log(SinkLevel::Warning, text);
}

Response Bot::Chat(std::string_view input, User& user) {
    // The start, and through it the deadline, and the duration come from the same clock, so a
    // clock set by the host governs them all.
    const auto now = [this] { return steadyClock_ ? steadyClock_() : std::chrono::steady_clock::now(); };
    const auto start = now();
    Response result;
    // Returns before the user is touched, so a refused request leaves no trace in the history.
    if (!acceptingInput_) {
        result.output = globalSettings_.Get("notacceptinguserinputmessage");
        result.stop = RequestStop::GateClosed;
        return result;
    }
    // The maps can be changed through their accessors between requests, so the tables are brought
    // up to date before anything is substituted.
    substitutionTable_.Update(substitutions_);
    personTable_.Update(personSubstitutions_);
    person2Table_.Update(person2Substitutions_);
    genderTable_.Update(genderSubstitutions_);

    // Only so much input is read; the sentence that the cut runs through is left out with the rest.
    std::string_view read = input;
    if (read.size() > kMaxInputBytes) {
        read = read.substr(0, kMaxInputBytes);
        while (!read.empty() && (static_cast<unsigned char>(read.back()) & 0xC0) == 0x80)
            read.remove_suffix(1);
        result.stop = RequestStop::InputLimit;
    }
    // Substitution comes before splitting, so it can remove a mark that would otherwise end a
    // sentence. The sentences are views into this string, which must outlive the loop below.
    const std::string substituted = substitutionTable_.Apply(read);
    std::vector<std::string_view> sentences;
    SplitSentences(substituted, splitters_, sentences);
    if (result.stop == RequestStop::InputLimit) {
        // A lone sentence is kept in its cut form; dropping it would leave nothing to answer.
        if (sentences.size() > 1) sentences.pop_back();
        Log(SinkLevel::Warning, "input stopped at the input length limit (" + std::to_string(kMaxInputBytes) +
                                    " bytes); " + std::to_string(sentences.size()) + " sentences were read");
    }

    // One deadline serves the whole request. It counts from the start of Chat, so the substitution
    // and splitting above use up part of it.
    TemplateEvaluator evaluator(*this, user, start + Timeout());
    bool stopped = false;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        result.inputSentences.emplace_back(sentences[i]);
        // Recorded before answering, so a sentence that a limit stops is in the history too.
        user.RecordInput(std::string(sentences[i]));
        std::string answer = evaluator.AnswerInputSentence(sentences[i]);
        const RequestStop stop = evaluator.Stop();
        if (stop == RequestStop::None) {
            // Only an answer that ran to its end is committed. Its size must be read before the
            // next line moves the string away.
            evaluator.Commit(answer.size());
            result.outputSentences.push_back(std::move(answer));
            continue;
        }
        LogStop(stop, i + 1, sentences.size());
        // The first reason is kept, so a cut input still reports InputLimit when a sentence is
        // stopped later.
        if (result.stop == RequestStop::None) result.stop = stop;
        // The first sentence that a limit stopped is answered with the timeout message; later ones add
        // nothing.
        result.outputSentences.push_back(stopped ? std::string() : globalSettings_.Get("timeoutmessage"));
        stopped = true;
        // Time and output are spent by the whole request, so going on would be pointless. The
        // other limits belong to one sentence: if the second of three uses up its srai calls, the
        // third is still answered.
        if (stop == RequestStop::TimedOut || stop == RequestStop::OutputLimit) break;
    }
    for (const std::string& answer : result.outputSentences) {
        // Empty answers hold their place in outputSentences but add no space here: "Hi.", "" and
        // "Yes." join to "Hi. Yes."
        if (answer.empty()) continue;
        if (!result.output.empty()) result.output += ' ';
        result.output += answer;
    }

    // The that-history holds what the bot said: the answer's text without its markup, in sentences that
    // keep their closing marks. Its last sentence, fitted, is the <that> of the next request.
    const std::string said = TextWithoutMarkup(result.output);
    std::vector<std::string_view> pieces;
    SplitSaidSentences(said, splitters_, pieces);
    // The pieces are views into said, so they are copied before the user takes them over.
    std::vector<std::string> answerSentences(pieces.begin(), pieces.end());
    std::string thatDisplay;
    std::string thatUpper;
    // The last sentence gets the same substitutions as user input, so that it can match the words
    // of a that pattern. With nothing said, both forms stay empty and are still recorded.
    if (!pieces.empty()) FitInput(substitutionTable_.Apply(pieces.back()), thatDisplay, thatUpper);
    user.RecordAnswer(std::move(answerSentences), std::move(thatDisplay), std::move(thatUpper));

    // Learning waits until the answer is complete, so the trie and templates do not change under
    // the evaluator and new categories count from the next request. The time it takes is part of
    // the duration.
    for (const std::string& learn : evaluator.Learns()) LearnFile(learn);
    result.duration = now() - start;
    return result;
}

}  // namespace oru::aiml
