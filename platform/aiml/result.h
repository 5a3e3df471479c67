// The outcome of one request: the answer line and what the bot did to produce it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace oru::aiml {

enum class RequestStop {
    None,
    GateClosed,  // the bot refused input; the answer is "notacceptinguserinputmessage"
    TimedOut,    // over the "timeout" setting, or too much work; the answer is "timeoutmessage"
    DepthLimit,  // <srai> nested too deep; the answer is "timeoutmessage"
};

struct Result {
    std::string output;                        // one line: the answers of the sentences, joined by blanks
    std::vector<std::string> inputSentences;   // the sentences of the input after substitution and splitting
    std::vector<std::string> outputSentences;  // the answer per input sentence ("" where nothing matched)
    RequestStop stop = RequestStop::None;
    std::chrono::nanoseconds duration{0};
};

}  // namespace oru::aiml
