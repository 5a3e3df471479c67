// Turns template XML into compiled template nodes, resolving element kinds and attributes once at load.
#include "platform/aiml/template_compiler.h"

#include <charconv>
#include <string>
#include <utility>

#include "platform/aiml/normaliser.h"
#include "platform/aiml/text_util.h"

namespace oru::aiml {

namespace {

// The marker may stand anywhere in uri, so what comes before or after it makes no difference. An
// empty uri is not AIML.
bool IsAimlNamespace(std::string_view uri) {
    return uri.find("alicebot.org/2001/AIML") != std::string_view::npos;
}

struct KindName {
    std::string_view name;
    TemplateKind kind;
};

// Searched from the front by exact, case-sensitive name. Every condition enters as ConditionMulti
// and CompileElement narrows it by its attributes. A nested template element becomes a plain
// Sequence, so it adds its children and nothing else.
constexpr KindName kKinds[] = {
    {"star", TemplateKind::Star},
    {"that", TemplateKind::That},
    {"thatstar", TemplateKind::ThatStar},
    {"topicstar", TemplateKind::TopicStar},
    {"input", TemplateKind::Input},
    {"get", TemplateKind::Get},
    {"set", TemplateKind::Set},
    {"bot", TemplateKind::Bot},
    {"srai", TemplateKind::Srai},
    {"sr", TemplateKind::Sr},
    {"random", TemplateKind::Random},
    {"condition", TemplateKind::ConditionMulti},
    {"think", TemplateKind::Think},
    {"person", TemplateKind::Person},
    {"person2", TemplateKind::Person2},
    {"gender", TemplateKind::Gender},
    {"formal", TemplateKind::Formal},
    {"uppercase", TemplateKind::Uppercase},
    {"lowercase", TemplateKind::Lowercase},
    {"sentence", TemplateKind::Sentence},
    {"date", TemplateKind::Date},
    {"id", TemplateKind::Id},
    {"size", TemplateKind::Size},
    {"version", TemplateKind::Version},
    {"gossip", TemplateKind::Gossip},
    {"learn", TemplateKind::Learn},
    {"system", TemplateKind::System},
    {"javascript", TemplateKind::Javascript},
    {"li", TemplateKind::Li},
    {"template", TemplateKind::Sequence},
};

// Reads a 1-based index and falls back to 1 when there is none: "", "abc", "0" and "-3" all give
// 1. Leading digits are enough, so "2x" gives 2. 40000 is capped to 32767, but a number too large
// for int is an error in from_chars and gives 1.
std::uint32_t ParseIndex(std::string_view text) {
    text = Trim(text);
    int value = 1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error != std::errc() || value < 1) return 1;
    return static_cast<std::uint32_t>(value > 32767 ? 32767 : value);
}

// Runs of whitespace become one blank; a blank at either edge stays, since it separates this text
// from the element beside it. Written straight into the store.
TextRef StoreCollapsed(TemplateStore& store, std::string_view text) {
    // The result is kept as offset and length because store.text may move its buffer as it grows.
    // "  Hello \n  there" is stored as " Hello there", 12 bytes: the leading run shrinks to one
    // blank but does not vanish.
    const std::size_t start = store.text.size();
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        if (IsAsciiSpace(*at)) {
            store.text.push_back(' ');
            while (at < end && IsAsciiSpace(*at)) ++at;
            continue;
        }
        const char* run = at;
        while (at < end && !IsAsciiSpace(*at)) ++at;
        store.text.append(run, static_cast<std::size_t>(at - run));
    }
    return TextRef{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(store.text.size() - start)};
}

}  // namespace

// For a document element "a:aiml" the prefix is "a" and the attribute looked up is "xmlns:a". On a
// match prefix_ becomes "a:", colon included, so LocalName can compare and cut it in one step. In
// all other cases prefix_ stays empty and unprefixed names count as AIML.
AimlNames::AimlNames(XmlNode documentElement) {
    std::string_view name = documentElement.Name();
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view prefix = name.substr(0, colon);
    std::string declaration = "xmlns:" + std::string(prefix);
    // A prefixed document element is AIML only when its prefix is bound to the AIML namespace.
    if (IsAimlNamespace(documentElement.AttributeValue(declaration))) prefix_ = std::string(prefix) + ":";
}

std::string_view AimlNames::LocalName(XmlNode element) const {
    std::string_view local = element.Name();
    if (!prefix_.empty()) {
        // With prefix_ "a:", the name "a:star" goes on as "star", while a bare "star" is foreign.
        // A name shorter than the prefix simply compares unequal.
        if (local.substr(0, prefix_.size()) != prefix_) return {};
        local.remove_prefix(prefix_.size());
    }
    // A colon still present here belongs to some other prefix, as in "html:b" when the document
    // uses no AIML prefix.
    if (local.find(':') != std::string_view::npos) return {};
    // Most elements have no attribute at all: no need to look for a namespace among them.
    if (element.HasAttributes()) {
        // Only an xmlns on the element itself is considered; parents are not consulted.
        if (const XmlTree::Attribute* ns = element.FindAttribute("xmlns"); ns && !IsAimlNamespace(ns->value))
            return {};
    }
    return local;
}

// Hands back an index, not a reference, because a later NewNode may reallocate the vector. Callers
// index store_.nodes afresh for each access for the same reason.
std::uint32_t TemplateCompiler::NewNode(TemplateKind kind) {
    store_.nodes.emplace_back();
    store_.nodes.back().kind = kind;
    return static_cast<std::uint32_t>(store_.nodes.size() - 1);
}

Result<std::uint32_t> TemplateCompiler::Compile(XmlNode templateElement) {
    error_.clear();
    // Nodes and text of all templates share one store. These marks let a failed template be cut
    // off again without touching earlier ones. During the recursion error_ is the only failure
    // signal: the helpers return plain indices, and their loops stop once it is set.
    const std::size_t mark = store_.nodes.size();
    const std::size_t textMark = store_.text.size();
    std::uint32_t count = 0;
    const std::uint32_t first = CompileChildren(templateElement, 1, false, count);
    if (error_.empty() && (store_.nodes.size() > TemplateStore::kMaxNodes ||
                           store_.text.size() > TemplateStore::kMaxTextBytes)) {
        error_ = "the knowledge holds more template text than this interpreter can index";
    }
    if (!error_.empty()) {
        store_.nodes.resize(mark);
        store_.text.resize(textMark);
        return Status::Error(error_);
    }
    // A template of one element or one text is that node itself: a sequence around it adds nothing.
    if (count == 1) return first;
    // A template without content also gets here. Its Sequence has kNone as first child and
    // evaluates to nothing, so the caller still receives a usable root.
    const std::uint32_t root = NewNode(TemplateKind::Sequence);
    store_.nodes[root].firstChild = first;
    return root;
}

std::uint32_t TemplateCompiler::CompileChildren(XmlNode element, int depth, bool onlyListItems,
                                                std::uint32_t& count) {
    std::uint32_t first = TemplateNode::kNone;
    std::uint32_t last = TemplateNode::kNone;
    for (XmlNode child = element.FirstChild(); child && error_.empty(); child = child.NextSibling()) {
        // Inside a condition, the text, comments and other elements between the items are dropped
        // here, so layout whitespace never becomes a node.
        if (onlyListItems && (!child.IsElement() || names_.LocalName(child) != "li")) continue;
        const std::uint32_t compiled = CompileNode(child, depth + 1);
        if (compiled == TemplateNode::kNone) continue;
        // Siblings are linked explicitly because they need not be neighbours in the vector: a
        // child's own descendants are appended before the next sibling. Children that produced no
        // node are skipped, so last is always the latest real one.
        if (last == TemplateNode::kNone)
            first = compiled;
        else
            store_.nodes[last].nextSibling = compiled;
        last = compiled;
        ++count;
    }
    return first;
}

// Bounds the recursion. Compile counts the template itself as depth 1 and its children as 2; depth
// 200 is still accepted and 201 sets the error.
bool TemplateCompiler::TooDeep(int depth) {
    if (depth <= kMaxDepth) return false;
    error_ = "template nested more than " + std::to_string(kMaxDepth) + " elements deep";
    return true;
}

void TemplateCompiler::CompileRandomItems(std::uint32_t random, XmlNode element, int depth) {
    std::uint32_t last = TemplateNode::kNone;
    for (XmlNode child = element.FirstChild(); child && error_.empty(); child = child.NextSibling()) {
        if (!child.IsElement() || names_.LocalName(child) != "li") continue;
        if (TooDeep(depth + 1)) return;
        // Choosing an item evaluates its content, so an item of one node needs no <li> node around it.
        std::uint32_t count = 0;
        std::uint32_t item = CompileChildren(child, depth + 1, false, count);
        // An empty item also gets an Li node, so it stays one of the choices and keeps its share
        // of the odds. An item with several nodes needs the wrapper too, since its children would
        // otherwise join the chain as separate items.
        if (count != 1) {
            const std::uint32_t li = NewNode(TemplateKind::Li);
            store_.nodes[li].firstChild = item;
            item = li;
        }
        if (last == TemplateNode::kNone)
            store_.nodes[random].firstChild = item;
        else
            store_.nodes[last].nextSibling = item;
        // An unwrapped item was an only child, so its nextSibling is still free to link it to the
        // next item.
        last = item;
    }
}

void TemplateCompiler::CompileChildrenOf(std::uint32_t parent, XmlNode element, int depth,
                                         bool onlyListItems) {
    std::uint32_t count = 0;
    // The children are compiled before nodes[parent] is indexed, because compiling them can move
    // the vector.
    const std::uint32_t first = CompileChildren(element, depth, onlyListItems, count);
    store_.nodes[parent].firstChild = first;
}

std::uint32_t TemplateCompiler::CompileNode(XmlNode node, int depth) {
    if (TooDeep(depth)) return TemplateNode::kNone;
    switch (node.Kind()) {
        case XmlTree::Kind::Text: {
            const TextRef text = StoreCollapsed(store_, node.Text());
            // Only text of length zero is left out. Whitespace alone was collapsed to one blank
            // and does become a node, which keeps two neighbouring elements apart.
            if (text.empty()) return TemplateNode::kNone;
            const std::uint32_t index = NewNode(TemplateKind::Text);
            store_.nodes[index].text = text;
            return index;
        }
        case XmlTree::Kind::Element: {
            std::string_view local = names_.LocalName(node);
            if (local.empty()) return ForeignNode(node, depth);
            return CompileElement(node, local, depth);
        }
        default:
            return TemplateNode::kNone;
    }
}

// The tags are rendered to text once, at load: the start tag goes into text and the end tag into
// value. The evaluator then prints text, the children and value in that order, so AIML elements
// inside foreign ones still work.
std::uint32_t TemplateCompiler::ForeignNode(XmlNode element, int depth) {
    const std::uint32_t index = NewNode(TemplateKind::Foreign);
    std::string start = "<" + std::string(element.Name());
    for (const XmlTree::Attribute& attribute : element.Attributes()) {
        start += ' ';
        start += attribute.name;
        start += "=\"";
        AppendXmlAttribute(start, attribute.value);
        start += '"';
    }
    // Without children the whole tag, such as <br/>, sits in text, and value stays empty so no end
    // tag is printed.
    if (!element.FirstChild()) {
        start += "/>";
        store_.nodes[index].text = store_.Store(start);
        return index;
    }
    start += '>';
    store_.nodes[index].text = store_.Store(start);
    store_.nodes[index].value = store_.Store("</" + std::string(element.Name()) + ">");
    CompileChildrenOf(index, element, depth, false);
    return index;
}

std::uint32_t TemplateCompiler::CompileElement(XmlNode element, std::string_view local, int depth) {
    TemplateKind kind = TemplateKind::Foreign;
    bool known = false;
    for (const KindName& entry : kKinds) {
        if (entry.name == local) {
            kind = entry.kind;
            known = true;
            break;
        }
    }
    // Unknown elements (HTML written without a namespace, later AIML versions) pass through.
    if (!known) return ForeignNode(element, depth);

    // Names are trimmed and put in ASCII capitals, so "Topic" and " topic " both become TOPIC, the
    // spelling MatchSentence uses to read that predicate.
    auto storeUpper = [&](std::string_view text) { return store_.Store(UpperAscii(Trim(text))); };
    auto storePattern = [&](std::string_view text) { return store_.Store(FitPattern(text)); };

    const XmlTree::Attribute* const nameAttribute = element.FindAttribute("name");
    const XmlTree::Attribute* const valueAttribute = element.FindAttribute("value");
    const std::string_view name = nameAttribute ? nameAttribute->value : std::string_view{};
    const std::string_view value = valueAttribute ? valueAttribute->value : std::string_view{};
    // The attributes decide the form: name and value give a block with one test, name alone gives
    // items that test the same predicate, and no name gives items that name their own. A value
    // without a name still counts as the last form.
    if (kind == TemplateKind::ConditionMulti && nameAttribute) {
        kind = valueAttribute ? TemplateKind::ConditionBlock : TemplateKind::ConditionSingle;
    }

    const std::uint32_t index = NewNode(kind);
    switch (kind) {
        case TemplateKind::Star:
        case TemplateKind::ThatStar:
        case TemplateKind::TopicStar:
        case TemplateKind::Input:
            // Cases that return here without compiling children ignore anything written inside the
            // element.
            store_.nodes[index].SetIndices(ParseIndex(element.AttributeValue("index")), 1);
            return index;
        case TemplateKind::That: {
            std::string_view text = element.AttributeValue("index");
            // "2,3" gives 2 and 3, "2" gives 2 and 1, and an empty index gives 1 and 1. With no
            // comma, substr(0, npos) takes the whole text.
            const std::size_t comma = text.find(',');
            store_.nodes[index].SetIndices(
                ParseIndex(text.substr(0, comma)),
                comma == std::string_view::npos ? 1 : ParseIndex(text.substr(comma + 1)));
            return index;
        }
        case TemplateKind::Get:
        case TemplateKind::Bot:
            store_.nodes[index].text = storeUpper(name);
            return index;
        case TemplateKind::Set:
            store_.nodes[index].text = storeUpper(name);
            break;
        case TemplateKind::Date:
            store_.nodes[index].text = store_.Store(element.AttributeValue("format"));
            return index;
        case TemplateKind::Sr:
        case TemplateKind::Id:
        case TemplateKind::Size:
        case TemplateKind::Version:
            return index;
        case TemplateKind::ConditionBlock:
            store_.nodes[index].text = storeUpper(name);
            store_.nodes[index].value = storePattern(value);
            break;
        case TemplateKind::ConditionSingle:
            store_.nodes[index].text = storeUpper(name);
            CompileChildrenOf(index, element, depth, true);
            return index;
        case TemplateKind::ConditionMulti:
            CompileChildrenOf(index, element, depth, true);
            return index;
        case TemplateKind::Random:
            CompileRandomItems(index, element, depth);
            return index;
        case TemplateKind::Li:
            if (nameAttribute) store_.nodes[index].text = storeUpper(name);
            if (valueAttribute) {
                store_.nodes[index].value = storePattern(value);
                // The flag tells value="" apart from no value at all. An item without it is the
                // default, which EvalCondition takes unconditionally.
                store_.nodes[index].flags |= TemplateNode::kHasValue;
            }
            break;
        default:
            break;
    }
    CompileChildrenOf(index, element, depth, false);
    return index;
}

}  // namespace oru::aiml
