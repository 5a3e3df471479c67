// Crash-safe file replacement with POSIX calls (fsync of the file and of its folder).
#include "platform/engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace oru {

// Replaces a file by filling a temporary one beside it and renaming that over the target, so a
// reader finds the old content or the new, never a part. The order matters: write, fsync, close,
// the beforeRename hook, rename, then an fsync of the folder so that the rename itself lasts
// through a power cut. Errors up to and including the rename leave the old file untouched. Two
// helpers pick a free name for a copy set aside and make an owner-only folder.
Status AtomicWriteFile(const std::filesystem::path& path, std::string_view content,
                       const std::function<bool()>& beforeRename) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Status::Error("cannot create " + tmp.string() + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);  // a leftover temporary file keeps its old mode through O_TRUNC
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal broke in before any byte was written, so p and left still hold and the call
            // is repeated.
            if (errno == EINTR) continue;
            std::string err = "cannot write " + tmp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Status::Error(err);
        }
        // write may take fewer bytes than asked: with 10 left and 4 taken, the next round sends
        // the remaining 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string err = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::Error(err);
    }
    if (beforeRename && !beforeRename()) return Status::Error("stopped before replacing " + path.string());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::Error(err);
    }
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return Status();
}

std::filesystem::path BrokenCopyPath(const std::filesystem::path& path) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = path.string() + ".broken-" + std::to_string(stamp);
    std::filesystem::path candidate = base;
    std::error_code ec;
    // An error from exists reads as false, so the loop ends and the current candidate is returned.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::error_code MakePrivateFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return ec;
    // A folder the user chose and does not own may refuse the change; it still serves.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return {};
}

}  // namespace oru
