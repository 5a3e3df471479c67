// A deterministic generator of a large AIML knowledge base, with lines that exercise it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/result.h"

namespace oru::aiml::bench {

struct GeneratedKnowledge {
    std::vector<std::pair<std::string, std::string>> files;  // file name, AIML text
    std::vector<std::string> lines;                          // inputs: most match, some do not
    std::size_t categories = 0;
    std::size_t bytes = 0;
};

// The same seed always gives the same text: a mix of plain patterns, "*" and "_" wildcards,
// <that>, topics, <srai> reductions, <random>, and set/get.
GeneratedKnowledge GenerateKnowledge(std::size_t categories, std::uint64_t seed = 20240601);

// Writes base/aiml/*.aiml and base/lines.txt, and copies the settings documents of configFolder to
// base/config.
Status WriteKnowledgeBase(const GeneratedKnowledge& knowledge, const std::filesystem::path& base,
                          const std::filesystem::path& configFolder);

}  // namespace oru::aiml::bench
