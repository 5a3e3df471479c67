// Input normalisation: substitutions, sentence splitting and the pattern-fitting form of AIML 1.0.1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aiml/settings_map.h"

namespace oru::aiml {

// A substitutions map compiled for fast, single-pass, whole-word, case-insensitive replacement.
// Longer keys win over shorter ones at the same place; replaced text is not looked at again, so a
// map that swaps "I" and "you" really swaps them.
class SubstitutionTable {
  public:
    // Rebuilds only when the map changed since the last call.
    void Update(const SettingsMap& map);
    void Apply(std::string_view text, std::string& out) const;
    std::string Apply(std::string_view text) const;

  private:
    struct Rule {
        std::string find;  // upper case, trimmed
        std::string replace;
        bool needsStartBoundary = false;
        bool needsEndBoundary = false;
    };
    std::vector<Rule> rules_;                 // grouped by first byte, longest first within a group
    std::vector<std::uint32_t> bucketStart_;  // 257 entries: rules of first byte b are [start[b], start[b+1])
    std::vector<std::uint8_t>
        wordStartOnly_;  // 256 entries: 1 when every rule of first byte b needs a word start
    const SettingsMap* source_ = nullptr;
    std::uint64_t sourceVersion_ = UINT64_MAX;
};

// Cuts text at every splitter; pieces are trimmed and empty ones dropped.
void SplitSentences(std::string_view text, const std::vector<std::string>& splitters,
                    std::vector<std::string_view>& sentences);

// The same cut, but each piece keeps the run of splitters that ends it: sentences as they were said.
void SplitSaidSentences(std::string_view text, const std::vector<std::string>& splitters,
                        std::vector<std::string_view>& sentences);

// An answer's text with the markup it passed through taken out. Tags of inline elements (bold, links...)
// go without a trace; any other tag (a line break, a paragraph) leaves a blank, so the words on either
// side stay apart.
std::string TextWithoutMarkup(std::string_view text);

// The pattern-fitting form of an input: every character that is not a letter or digit becomes a
// blank, blanks are collapsed. display keeps the case; upper is the same text in upper case.
void FitInput(std::string_view text, std::string& display, std::string& upper);

// The same for patterns, where "*" and "_" stand as words of their own.
std::string FitPattern(std::string_view text);

// Splits fitted text at blanks.
void SplitWords(std::string_view fitted, std::vector<std::string_view>& words);

// Word-level AIML pattern match of a fitted value against a fitted pattern ("*" and "_" take one word or
// more).
bool WildcardMatch(std::string_view fittedPattern, std::string_view fittedValue);

}  // namespace oru::aiml
