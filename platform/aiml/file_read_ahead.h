// Reading AIML files into trees ahead of the loader, on a few worker threads that live only inside one load.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/aiml/xml_tree.h"
#include "platform/base/result.h"

namespace pugi {
class xml_document;
}  // namespace pugi

namespace oru::aiml {

// One AIML file read: its text, the tree read from it, and the pugixml document the tree views into when
// the plain reader handed the file to pugixml. Kept from file to file so its storage is reused.
struct AimlFileText {
    AimlFileText();
    ~AimlFileText();
    AimlFileText(AimlFileText&&) noexcept;
    AimlFileText& operator=(AimlFileText&&) noexcept;

    std::string buffer;
    XmlTree tree;
    std::unique_ptr<pugi::xml_document> document;
};

// Reads file into read.tree: the plain reader first, pugixml from the untouched text when the plain reader
// refuses it. The error starts with the file's path. Touches nothing but read, so any thread may call it.
Status ReadAimlFile(const std::filesystem::path& file, AimlFileText& read);

// Hands out the files, read, strictly in their order, while up to `workers` threads read the next ones.
// Only workers + 1 files are held at a time (the one handed out and one per worker), a holder that no
// later file needs is freed at once, and the last file is read only after the one before it is given
// back, so the memory held stays that of a few files. No worker logs or touches anything but the holder
// of the file it reads, and every worker is joined before the destructor returns.
class AimlReadAhead {
  public:
    // largestFile: the size in bytes of the largest file, which every holder has room for from the start.
    AimlReadAhead(std::span<const std::filesystem::path> files, std::size_t workers,
                  std::size_t largestFile = 0);
    ~AimlReadAhead();
    AimlReadAhead(const AimlReadAhead&) = delete;
    AimlReadAhead& operator=(const AimlReadAhead&) = delete;

    // The next file in order, once it is read (the error of reading it is in status); an exception thrown
    // while reading it is thrown here. The previous file's holder is given back first.
    const AimlFileText& Next(Status& status);

    // The workers that suit this machine for `files` files: none for one file or one core, else one.
    static std::size_t WorkersFor(std::size_t files);

  private:
    struct Slot {
        AimlFileText read;
        Status status;
        std::exception_ptr failure;
        bool ready = false;
    };

    std::size_t SlotOf(std::size_t index) const;
    void Work();
    void ReadInto(Slot& slot, std::size_t index);

    std::span<const std::filesystem::path> files_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable roomChanged_;
    std::size_t nextToRead_ = 0;  // the next file a worker claims
    std::size_t handedOut_ = 0;   // files handed out by Next
    bool failed_ = false;         // a file failed: the files after it are not read
    bool stopping_ = false;
};

}  // namespace oru::aiml
