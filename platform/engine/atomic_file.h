// Crash-safe file replacement: write a temporary file, flush it to disk, rename it over the old one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace oru {

// beforeRename, when given, runs after the temporary file is complete and may answer false to stop
// (tests use it to stand for a crash at the worst moment; the old file must survive). The new file is
// readable by its owner only: what the game saves is the player's own (name, age, likes).
Status AtomicWriteFile(const std::filesystem::path& path, std::string_view content,
                       const std::function<bool()>& beforeRename = {});

// A free name beside path for keeping an unreadable file aside: "<path>.broken-<unix seconds>", with
// "-2", "-3", ... added when that name is taken, so an earlier copy is never replaced.
[[nodiscard]] std::filesystem::path BrokenCopyPath(const std::filesystem::path& path);

// Makes the folder (and its parents) when missing and leaves the folder itself open to its owner only
// (0700; skipped where the change is refused). The parents are not touched: they are the user's. The
// error is that of making the folder.
[[nodiscard]] std::error_code MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace oru
