// A fast reader of the plain XML that knowledge files are written in, straight into an XmlTree.
#pragma once

#include <cstddef>

#include "platform/aiml/xml_tree.h"

namespace oru::aiml {

// Reads text (decoding references and line ends in place, so text must stay alive and unchanged while
// the tree is used) into tree, keeping every text node as the AIML reader options of pugixml would.
//
// It knows only the plain form: UTF-8, elements, attributes, text, the five named entities and
// character references, CDATA sections, comments, and an XML declaration at the very start. At anything
// else (a doctype, a processing instruction, another encoding, an unknown entity, a NUL byte, malformed
// markup) it returns false, and the caller hands the original text to pugixml, whose errors name what is
// wrong. Whenever it returns true, the tree is the one pugixml reads from the same text.
// text[size] must be a NUL that ends the text, as in a std::string.
bool ReadPlainXml(char* text, std::size_t size, XmlTree& tree);

}  // namespace oru::aiml
