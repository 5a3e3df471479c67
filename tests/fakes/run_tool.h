// Runs a command-line tool (espeak-ng, sox, lame) for the fakes that make real audio.
#pragma once

#include <string>
#include <vector>

namespace oru::fakes {

// Runs a program with its arguments (no shell, found on PATH), its output thrown away; true when it
// exits 0.
[[nodiscard]] bool RunTool(std::vector<std::string> argv);

}  // namespace oru::fakes
