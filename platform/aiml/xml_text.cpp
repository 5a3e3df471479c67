// Parsing settings and AIML texts, and whole-file reads and atomic writes.
#include "platform/aiml/xml_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace oru::aiml {

namespace {

// Turns files and strings into pugixml documents and writes text back to disk, reporting failures
// as a Status instead of throwing them on purpose. ParseXmlFile reads the whole file through
// ReadTextFile and parses it with ParseXml, so files and in-memory texts follow the same options
// for their XmlKind.
Status ParseStatus(const pugi::xml_parse_result& result) {
    if (result) return {};
    return Status::Error(std::string(result.description()) + " at offset " + std::to_string(result.offset));
}

std::string PathText(const std::filesystem::path& file) {
    return file.generic_string();
}

}  // namespace

unsigned ParseOptions(XmlKind kind) {
    unsigned options = pugi::parse_default | pugi::parse_declaration;
    if (kind == XmlKind::Settings) options |= pugi::parse_comments;
    // By default pugixml drops text nodes made of whitespace alone, which would lose the blank
    // between two adjacent elements of a template.
    if (kind == XmlKind::Aiml) options |= pugi::parse_ws_pcdata;
    return options;
}

Status ParseXml(pugi::xml_document& document, std::string_view text, XmlKind kind) {
    return ParseStatus(
        document.load_buffer(text.data(), text.size(), ParseOptions(kind), pugi::encoding_auto));
}

Status ParseXmlFile(pugi::xml_document& document, const std::filesystem::path& file, XmlKind kind) {
    Result<std::string> text = ReadTextFile(file);
    if (!text) return text.ToStatus();
    Status parsed = ParseXml(document, text.Value(), kind);
    // The parser knows only an offset, so the path is added here; read errors already carry it.
    if (!parsed) return Status::Error(PathText(file) + ": " + parsed.Message());
    return {};
}

Result<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::string text;
    if (Status read = ReadTextFileInto(file, text); !read) return read;
    return text;
}

Status ReadTextFileInto(const std::filesystem::path& file, std::string& text) {
    // The buffer is not cleared before it is resized: growing it fills the new bytes, and a buffer that is
    // reused for many files would otherwise be filled again each time only to be overwritten.
    const auto fail = [&text](std::string message) {
        // A reused buffer still holds the previous file, which must not pass for this one's
        // content after a failure.
        text.clear();
        return Status::Error(std::move(message));
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        if (std::filesystem::exists(file, error)) return fail(PathText(file) + ": not a regular file");
        return fail(PathText(file) + ": file not found");
    }
    // Binary mode keeps line ends untranslated, so the number of bytes read can be compared with
    // the file size.
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(PathText(file) + ": cannot open: " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0) {
        in.seekg(0, std::ios::beg);
        in.read(text.data(), size);
    }
    // A file that shrinks between measuring and reading gives a short count and fails here.
    if (in.bad() || (size > 0 && in.gcount() != size)) return fail(PathText(file) + ": read failed");
    return {};
}

Status WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    // The new text goes to a sibling file first, so a failed write leaves the existing file as it
    // was.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Error(PathText(file) + ": cannot write: " + std::strerror(errno));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings out errors of still buffered data, such as a full disk, before the
        // check.
        out.flush();
        if (!out) {
            // Closed before removal, as Windows does not delete a file this stream holds open; the
            // block's end does the same for the rename.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Status::Error(PathText(file) + ": write failed");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // A separate error code keeps the rename's error for the message.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Status::Error(PathText(file) + ": cannot replace: " + error.message());
    }
    return {};
}

}  // namespace oru::aiml
