// Parsing settings and AIML texts with the right reader options, and reading or writing whole text files.
#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace oru::aiml {

enum class XmlKind {
    // Settings maps, splitters and the stored brain: declarations and comments are kept (they matter to
    // the loading rules), whitespace between elements is not.
    Settings,
    // AIML: whitespace-only text is kept, since a blank between two template elements is part of the answer.
    Aiml,
};

unsigned ParseOptions(XmlKind kind);

// Parses text into document (replacing what it held). The error names the reason and the byte offset.
Status ParseXml(pugi::xml_document& document, std::string_view text, XmlKind kind);
// Reads and parses a file; the error starts with the file's path.
Status ParseXmlFile(pugi::xml_document& document, const std::filesystem::path& file, XmlKind kind);

Result<std::string> ReadTextFile(const std::filesystem::path& file);
// The same into a buffer the caller keeps, so that reading many files reuses one allocation.
Status ReadTextFileInto(const std::filesystem::path& file, std::string& text);
// Writes through a temporary file renamed over the target, so a failure never leaves a torn file.
Status WriteTextFile(const std::filesystem::path& file, std::string_view text);

}  // namespace oru::aiml
