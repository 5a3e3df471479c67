// oru-aiml-gen: writes the generated large knowledge base to a folder that oru-aiml can load.
#include <CLI/CLI.hpp>
#include <iostream>

#include "bench/aiml/knowledge_generator.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes OUT/config (copied from --config), OUT/aiml (generated) and OUT/lines.txt."};
    std::string out;
    std::string config = ORU_SOURCE_RESOURCES "/config";
    std::size_t categories = 100000;
    app.add_option("OUT", out, "the folder to write")->required();
    app.add_option("--config", config, "the settings documents to copy");
    app.add_option("--categories", categories, "how many categories");
    // Leaves main here on bad arguments, and also after --help, with the exit code CLI11 chooses.
    CLI11_PARSE(app, argc, argv);
    // The seed stays at its default, so repeated runs with one category count write the same base.
    const auto knowledge = oru::aiml::bench::GenerateKnowledge(categories);
    if (auto written = oru::aiml::bench::WriteKnowledgeBase(knowledge, out, config); !written) {
        std::cerr << "oru-aiml-gen: " << written.Message() << '\n';
        return 2;
    }
    // The summary goes to stderr, as the error does, and standard output stays empty.
    std::cerr << knowledge.categories << " categories, " << knowledge.bytes << " bytes of AIML, "
              << knowledge.lines.size() << " lines\n";
    return 0;
}
