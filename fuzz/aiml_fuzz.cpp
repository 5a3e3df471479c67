// Fuzzes AIML loading and answering: the input is an AIML document, then NUL, then request lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/aiml/bot.h"
#include "platform/aiml/plain_xml_reader.h"
#include "platform/aiml/user.h"
#include "platform/aiml/xml_text.h"

namespace {

using namespace oru::aiml;

std::unique_ptr<Bot> MakeBot() {
    auto bot = std::make_unique<Bot>();
    bot->SeedRandom(1);
    bot->Splitters() = {".", "!", "?", ";"};
    bot->GlobalSettings().Add("name", "Oru");
    bot->GlobalSettings().Add("timeout", "200");
    bot->GlobalSettings().Add("timeoutmessage", "timeout");
    bot->Substitutions().Add("don't", "do not");
    bot->Substitutions().Add("mr.", "mr");
    bot->PersonSubstitutions().Add("I", "you");
    bot->PersonSubstitutions().Add("you", "me");
    bot->GenderSubstitutions().Add("he", "she");
    return bot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view aiml = input.substr(0, split);
    std::string_view requests =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    auto bot = MakeBot();
    auto created = User::Create("fuzz", *bot);
    if (!created) std::abort();
    User& user = *created.Value();

    pugi::xml_document document;
    const bool parsed = static_cast<bool>(ParseXml(document, aiml, XmlKind::Aiml));
    // The plain reader may refuse any text, but a tree it reads must be the one pugixml reads.
    std::string plainText(aiml);
    XmlTree plain;
    if (ReadPlainXml(plainText.data(), plainText.size(), plain)) {
        XmlTree reference;
        reference.Assign(document);
        if (!parsed || plain.Describe() != reference.Describe()) std::abort();
    }
    // Loading takes the plain reader's road, or pugixml's where it refuses.
    (void)bot->LoadAimlText(aiml, "fuzz.aiml");
    if (parsed) {
        (void)bot->LoadAiml(document, "fuzz.aiml");
        // The same document through the settings and splitter loaders.
        SettingsMap map;
        (void)map.LoadFromXml(document);
        (void)bot->LoadSplitters(document);
    }
    for (int line = 0; line < 4 && !requests.empty(); ++line) {
        const std::size_t end = requests.find('\n');
        (void)bot->Chat(requests.substr(0, end), user);
        requests = end == std::string_view::npos ? std::string_view{} : requests.substr(end + 1);
    }

    // Whatever the knowledge stored, the brain text must read back as the same predicates.
    const std::string brain = user.PredicatesToXml();
    auto reread = User::Create("fuzz", *bot);
    if (!reread || !reread.Value()->LoadPredicatesFromText(brain) ||
        reread.Value()->PredicatesToXml() != brain)
        std::abort();
    return 0;
}
