// What a translate call can end with, and the reading of the service's reply into it.
#include "platform/cloud/translation_reply.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/json_fields.h"

namespace oru::cloud {
namespace {

using nlohmann::json;

// The reason of a Google error body: the ErrorInfo detail when there is one (API_KEY_INVALID),
// else the first legacy "errors" entry (userRateLimitExceeded, invalid).
std::string ReasonOf(const json& error) {
    // Walks the details in order and takes the first object with a non-empty reason, so entries
    // that carry none are passed over instead of ending the search.
    if (const auto details = error.find("details"); details != error.end() && details->is_array()) {
        for (const json& detail : *details) {
            if (detail.is_object() && !StringAt(detail, "reason").empty()) return StringAt(detail, "reason");
        }
    }
    // Reached only when no detail gave a reason. The emptiness check must come before front(),
    // which is undefined on an empty array, and entries after the first are not looked at.
    if (const auto errors = error.find("errors");
        errors != error.end() && errors->is_array() && !errors->empty()) {
        if (errors->front().is_object()) return StringAt(errors->front(), "reason");
    }
    return {};
}

// Expects an object or a string, as its caller checks. A plain string becomes the service message
// and leaves code, status and reason empty.
TranslateError ServiceError(long httpStatus, const json& error) {
    TranslateError e;
    e.kind = TranslateErrorKind::Service;
    e.httpStatus = httpStatus;
    if (error.is_string()) {
        e.serviceMessage = error.get<std::string>();
    } else {
        // A code that is missing or not an integer stays 0, which the message below takes as "none
        // given".
        if (const auto code = error.find("code"); code != error.end() && code->is_number_integer()) {
            e.serviceCode = code->get<long>();
        }
        e.serviceStatus = StringAt(error, "status");
        e.serviceMessage = StringAt(error, "message");
        e.reason = ReasonOf(error);
    }
    e.message = "translation service error (HTTP " + std::to_string(httpStatus);
    // The code is named only when it differs from the HTTP status: 403 with code 403 gives "(HTTP
    // 403)", while 200 with code 403 gives "(HTTP 200, code 403)".
    if (e.serviceCode != 0 && e.serviceCode != httpStatus)
        e.message += ", code " + std::to_string(e.serviceCode);
    if (!e.serviceStatus.empty()) e.message += ", " + e.serviceStatus;
    if (!e.reason.empty()) e.message += ", " + e.reason;
    e.message += ")";
    if (!e.serviceMessage.empty()) e.message += ": " + e.serviceMessage;
    return e;
}

ParsedTranslateReply Fail(TranslateErrorKind kind, long httpStatus, std::string message) {
    ParsedTranslateReply out;
    // Filled by position, so this must keep step with the field order of TranslateError. Swapping
    // two of its string fields would still compile and put the text in the wrong one.
    out.error = TranslateError{kind, httpStatus, 0, {}, {}, {}, std::move(message)};
    return out;
}

ParsedTranslateReply BadReply(long httpStatus, const std::string& what) {
    return Fail(TranslateErrorKind::BadReply, httpStatus,
                "unreadable reply of the translation service: " + what);
}

}  // namespace

ParsedTranslateReply ParseTranslateReply(long httpStatus, std::string_view body) {
    const bool success = httpStatus >= 200 && httpStatus < 300;
    // With exceptions off, malformed input comes back as a discarded value, which must be ruled
    // out before the root is used.
    const json root = json::parse(body, nullptr, /*allow_exceptions=*/false);
    const bool readable = !root.is_discarded() && root.is_object();
    if (readable) {
        // Looked at before the status, so an error body counts as a Service error even under a 2xx
        // status. An "error" that is neither object nor string, such as null, falls through to the
        // checks below.
        if (const auto error = root.find("error");
            error != root.end() && (error->is_object() || error->is_string())) {
            ParsedTranslateReply out;
            out.error = ServiceError(httpStatus, *error);
            return out;
        }
    }
    if (!success) {
        return Fail(TranslateErrorKind::HttpStatus, httpStatus,
                    "translation service answered HTTP " + std::to_string(httpStatus));
    }
    if (!readable) return BadReply(httpStatus, root.is_discarded() ? "not JSON" : "not a JSON object");

    const auto data = root.find("data");
    if (data == root.end() || !data->is_object()) return BadReply(httpStatus, "no \"data\" object");
    const auto list = data->find("translations");
    // An empty array passes and ends as a success without translations.
    if (list == data->end() || !list->is_array())
        return BadReply(httpStatus, "no \"data.translations\" array");

    ParsedTranslateReply out;
    for (const json& item : *list) {
        // One bad entry rejects the whole reply: BadReply builds a fresh result, so translations
        // gathered so far are dropped.
        if (!item.is_object()) return BadReply(httpStatus, "a translation is not an object");
        const auto text = item.find("translatedText");
        if (text == item.end() || !text->is_string())
            return BadReply(httpStatus, "a translation has no text");
        // These two may be absent, but when present must be strings; an explicit null is refused
        // too.
        for (const char* optional : {"detectedSourceLanguage", "model"}) {
            if (const auto field = item.find(optional); field != item.end() && !field->is_string()) {
                return BadReply(httpStatus, std::string("\"") + optional + "\" is not a string");
            }
        }
        out.translations.push_back(Translation{
            text->get<std::string>(), StringAt(item, "detectedSourceLanguage"), StringAt(item, "model")});
    }
    return out;
}

}  // namespace oru::cloud
