// What a Language Translator v3 translate call can end with, and the reading of the reply into it.
#include "platform/cloud/translator_reply.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace oru::cloud {
namespace {

using nlohmann::json;

// Turns the status and body of a translate answer into either a list of texts with two counts or a
// single error. The checks run from the most telling to the least: an error member in the body,
// then a non-2xx status, then the shape of the JSON. Each failure returns at once with ok still
// false. The counts are read leniently, a missing or non-integer one becoming 0 without failing
// the reply.
long LongAt(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<long>() : 0;
}

TranslatorError Error(TranslatorErrorKind kind, long status, std::string message) {
    return TranslatorError{kind, status, std::move(message)};
}

}  // namespace

ParsedTranslatorReply ParseTranslatorReply(long httpStatus, std::string_view body) {
    ParsedTranslatorReply out;
    const bool success = httpStatus >= 200 && httpStatus < 300;
    const json root = json::parse(body, nullptr, /*allow_exceptions=*/false);
    const bool object = !root.is_discarded() && root.is_object();
    if (object) {
        // {"error":"Model not found.","code":404}, and the gateway's {"error":"Unauthorized",...}.
        if (const auto error = root.find("error"); error != root.end()) {
            // Tries "error" as a string, then "error.message", then a fixed text, so the message
            // is never empty. Mere presence of the member makes the reply a failure, even when its
            // value is null.
            std::string message = error->is_string() ? error->get<std::string>() : std::string();
            // The contains() test has to come first, because operator[] on a const object is
            // undefined for a missing key.
            if (message.empty() && error->is_object() && error->contains("message") &&
                (*error)["message"].is_string())
                message = (*error)["message"].get<std::string>();
            if (message.empty()) message = "the service reported an error";
            out.error = Error(TranslatorErrorKind::Service, httpStatus, std::move(message));
            return out;
        }
    }
    // By now the body holds no "error" member, so the status is all there is to report, whether or
    // not the body was JSON.
    if (!success) {
        out.error = Error(TranslatorErrorKind::HttpStatus, httpStatus,
                          "the service answered HTTP " + std::to_string(httpStatus));
        return out;
    }
    if (!object) {
        out.error =
            Error(TranslatorErrorKind::BadReply, httpStatus, "the service's reply is not a JSON object");
        return out;
    }
    const auto list = root.find("translations");
    if (list == root.end() || !list->is_array()) {
        out.error =
            Error(TranslatorErrorKind::BadReply, httpStatus, "the service's reply holds no translations");
        return out;
    }
    for (const json& item : *list) {
        const auto text = item.is_object() ? item.find("translation") : item.end();
        // The tests run left to right, so the iterator is dereferenced only once it is known to
        // point at a member.
        if (!item.is_object() || text == item.end() || !text->is_string()) {
            out.error = Error(TranslatorErrorKind::BadReply, httpStatus,
                              "a translation in the service's reply is not a text");
            return out;
        }
        out.reply.translations.push_back(text->get<std::string>());
    }
    out.reply.wordCount = LongAt(root, "word_count");
    out.reply.characterCount = LongAt(root, "character_count");
    // Set only here, after every item has been read. An item refused halfway leaves earlier texts
    // in out.reply, so ok has to be checked before the reply is used.
    out.ok = true;
    return out;
}

}  // namespace oru::cloud
