// Reading AIML files into trees ahead of the loader, on a few worker threads that live only inside one load.
#include "platform/aiml/file_read_ahead.h"

#include <algorithm>
#include <pugixml.hpp>
#include <utility>

#include "platform/aiml/plain_xml_reader.h"
#include "platform/aiml/xml_text.h"

namespace oru::aiml {

AimlFileText::AimlFileText() = default;
AimlFileText::~AimlFileText() = default;
AimlFileText::AimlFileText(AimlFileText&&) noexcept = default;
AimlFileText& AimlFileText::operator=(AimlFileText&&) noexcept = default;

Status ReadAimlFile(const std::filesystem::path& file, AimlFileText& read) {
    read.document.reset();
    if (Status loaded = ReadTextFileInto(file, read.buffer); !loaded) return loaded;
    if (ReadPlainXml(read.buffer.data(), read.buffer.size(), read.tree)) return {};
    // The plain reader may have decoded part of the buffer in place: pugixml gets the file as it is.
    if (Status loaded = ReadTextFileInto(file, read.buffer); !loaded) return loaded;
    read.document = std::make_unique<pugi::xml_document>();
    // Parsed in place: the buffer outlives the document and the tree taken from it.
    const pugi::xml_parse_result result = read.document->load_buffer_inplace(
        read.buffer.data(), read.buffer.size(), ParseOptions(XmlKind::Aiml), pugi::encoding_auto);
    if (!result) {
        return Status::Error(file.generic_string() + ": " + result.description() + " at offset " +
                             std::to_string(result.offset));
    }
    read.tree.Assign(*read.document);
    return {};
}

std::size_t AimlReadAhead::WorkersFor(std::size_t files) {
    // One worker keeps the loader fed (reading is the faster half); a second was no faster here and held
    // one more file, past the memory the loaded base may take.
    constexpr std::size_t kMaxWorkers = 1;
    const std::size_t hardware = std::thread::hardware_concurrency();
    if (files <= 1 || hardware <= 1) return 0;
    return std::min({hardware - 1, kMaxWorkers, files - 1});
}

AimlReadAhead::AimlReadAhead(std::span<const std::filesystem::path> files, std::size_t workers,
                             std::size_t largestFile)
    : files_(files), slots_(workers + 1) {
    // Each holder gets room for the largest file and its tree (a node per 12 bytes is more than knowledge
    // files hold) before any thread starts: nothing regrows during the load and leaves freed blocks
    // behind, and room never written is address space only. A large file's tree still grows as it must.
    constexpr std::size_t kMostReservedNodes = std::size_t{1} << 20;
    for (Slot& slot : slots_) {
        slot.read.buffer.reserve(largestFile);
        slot.read.tree.Reserve(std::min(largestFile / 12, kMostReservedNodes));
    }
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        // A thread that cannot be started leaves its files to the others, or to Next itself.
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (...) {
            break;
        }
    }
}

AimlReadAhead::~AimlReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    roomChanged_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void AimlReadAhead::ReadInto(Slot& slot, std::size_t index) {
    try {
        slot.status = ReadAimlFile(files_[index], slot.read);
    } catch (...) {
        slot.failure = std::current_exception();
    }
}

std::size_t AimlReadAhead::SlotOf(std::size_t index) const {
    // The last file goes into the holder of the one before it, whose pages are already in memory.
    if (index > 0 && index + 1 == files_.size()) --index;
    return index % slots_.size();
}

void AimlReadAhead::Work() {
    // The last file is left to Next: it is read once the file before it is loaded, so that while the bot
    // is at its largest, one file is held, as when this thread reads every file itself.
    const std::size_t end = files_.empty() ? 0 : files_.size() - 1;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Room for one more file: the one handed out and the ones read after it fill fewer than all slots.
        roomChanged_.wait(lock, [this, end] {
            const std::size_t held = handedOut_ == 0 ? 0 : handedOut_ - 1;
            return stopping_ || failed_ || nextToRead_ >= end || nextToRead_ < held + slots_.size();
        });
        if (stopping_ || failed_ || nextToRead_ >= end) return;
        const std::size_t index = nextToRead_++;
        Slot& slot = slots_[SlotOf(index)];
        lock.unlock();
        ReadInto(slot, index);
        lock.lock();
        slot.ready = true;
        if (!slot.status || slot.failure) failed_ = true;
        readyChanged_.notify_all();
    }
}

const AimlFileText& AimlReadAhead::Next(Status& status) {
    std::unique_lock lock(mutex_);
    const std::size_t index = handedOut_++;
    if (index > 0) {
        const std::size_t done = index - 1;
        const std::size_t doneSlot = SlotOf(done);
        Slot& slot = slots_[doneSlot];
        slot.ready = false;
        slot.status = {};
        // No later file comes to this holder: its memory goes now rather than at the end of the load.
        bool reused = false;
        for (std::size_t later = index; later < files_.size() && later <= done + slots_.size(); ++later)
            reused = reused || SlotOf(later) == doneSlot;
        if (!reused) {
            AimlFileText freed = std::move(slot.read);
            lock.unlock();
            roomChanged_.notify_all();
            freed = AimlFileText();
            lock.lock();
        }
    }
    roomChanged_.notify_all();
    Slot& slot = slots_[SlotOf(index)];
    if (nextToRead_ <= index) {
        // No worker has taken it (the last file, or there is no worker): read it here.
        nextToRead_ = index + 1;
        lock.unlock();
        ReadInto(slot, index);
        lock.lock();
        if (!slot.status || slot.failure) failed_ = true;
    } else {
        readyChanged_.wait(lock, [&slot] { return slot.ready; });
    }
    lock.unlock();
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    status = std::move(slot.status);
    return slot.read;
}

}  // namespace oru::aiml
