// The outcome of one request: the answer line and what the bot did to produce it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace oru::aiml {

// Why a request, or one sentence of it, was not answered in full. Depth, srai count and match steps are
// budgets of each sentence: the sentence that spends one gets "timeoutmessage" and the next sentences go on.
// Time and output size are the request's: the sentences after the one that ran over are not answered.
enum class RequestStop {
    None,
    GateClosed,      // the bot refused input; the answer is "notacceptinguserinputmessage"
    TimedOut,        // over the "timeout" setting
    DepthLimit,      // <srai> nested too deep
    SraiLimit,       // too many <srai> calls for one sentence
    MatchStepLimit,  // matching took too many steps for one sentence
    OutputLimit,     // the answer grew too long
    InputLimit,      // the input was longer than the bot reads; the rest of it was left out
};

// The limit's name, as log lines give it.
constexpr std::string_view LimitName(RequestStop stop) {
    switch (stop) {
        case RequestStop::None:
            return "no";
        case RequestStop::GateClosed:
            return "input gate";
        case RequestStop::TimedOut:
            return "time";
        case RequestStop::DepthLimit:
            return "srai depth";
        case RequestStop::SraiLimit:
            return "srai count";
        case RequestStop::MatchStepLimit:
            return "match steps";
        case RequestStop::OutputLimit:
            return "output size";
        case RequestStop::InputLimit:
            return "input length";
    }
    return "unknown";
}

struct Response {
    std::string output;                        // one line: the answers of the sentences, joined by blanks
    std::vector<std::string> inputSentences;   // the sentences of the input after substitution and splitting
    std::vector<std::string> outputSentences;  // the answer per input sentence ("" where nothing matched)
    RequestStop stop = RequestStop::None;      // the first limit that was hit
    std::chrono::nanoseconds duration{0};
};

}  // namespace oru::aiml
