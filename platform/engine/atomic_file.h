// Crash-safe file replacement: write a temporary file, flush it to disk, rename it over the old one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace oru {

// beforeRename, when given, runs after the temporary file is complete and may answer false to stop
// (tests use it to stand for a crash at the worst moment; the old file must survive).
Status AtomicWriteFile(const std::filesystem::path& path, std::string_view content,
                       const std::function<bool()>& beforeRename = {});

}  // namespace oru
