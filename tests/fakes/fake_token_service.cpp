// Fake IAM token service on 127.0.0.1: checks the API-key exchange as the real one does, hands out
// bearer tokens with a settable lifetime, and can refuse, stall or send garbage.
#include "tests/fakes/fake_token_service.h"

#include <nlohmann/json.hpp>

namespace oru::fakes {
namespace {

using nlohmann::json;

// Value of one hex digit in either case, or -1, which lets Decode test both digits before it uses
// them.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass, so a decoded character is not decoded again: "%2B" gives "+", not a
// space. "%41" gives 4 * 16 + 1 = 65, "A". A '%' without two hex digits after it is kept as it is,
// so "100%" stays unchanged.
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            // Skips the two digits; the loop itself steps over the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

FakeReply IamError(int status, const std::string& code, const std::string& message) {
    return FakeReply::Json(
        status,
        json{{"errorCode", code}, {"errorMessage", message}, {"context", {{"requestId", "fake-request"}}}}
            .dump());
}

}  // namespace

// Splits at '&' and '=' before decoding, so an encoded "%26" inside a value does not cut it. Order
// and repeated names are kept, and empty pairs are dropped: "a=1&&b" gives a = "1" and b = "".
FakeHeaders DecodeForm(const std::string& body) {
    FakeHeaders fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Splits at the first '=', so a value may itself contain more of them.
            const std::size_t eq = pair.find('=');
            fields.emplace_back(Decode(pair.substr(0, eq)),
                                eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return fields;
}

FakeTokenService::FakeTokenService(std::string validKey) : validKey_(std::move(validKey)) {
    http_.Route("POST", kPath, [this](const RecordedRequest& request) { return Handle(request); });
}

// Tokens already handed out keep the expiry they were given.
void FakeTokenService::SetLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(mutex_);
    lifetime_ = lifetime;
}

void FakeTokenService::SetTokenPrefix(std::string prefix) {
    std::lock_guard lock(mutex_);
    prefix_ = std::move(prefix);
}

void FakeTokenService::QueueReply(FakeReply reply) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(reply));
}

void FakeTokenService::StallAll(bool on) {
    std::lock_guard lock(mutex_);
    stallAll_ = on;
}

FakeReply FakeTokenService::KeyNotFound() {
    return IamError(400, "BXNIM0415E", "Provided API key could not be found.");
}

// An unknown token and an expired one both give false. The comparison is strict, so a token with a
// lifetime of 0 is already invalid when it is issued.
bool FakeTokenService::IsValid(const std::string& token) const {
    std::lock_guard lock(mutex_);
    const auto found = expiry_.find(token);
    return found != expiry_.end() && std::chrono::steady_clock::now() < found->second;
}

std::vector<std::string> FakeTokenService::Issued() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

// Holds the lock throughout, so simultaneous exchanges get different numbers.
FakeReply FakeTokenService::Handle(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    // Stalling comes before the queue, so queued replies are kept for when it is switched off.
    if (stallAll_) return FakeReply::Act(FakeAction::Stall);
    if (!queued_.empty()) {
        FakeReply reply = std::move(queued_.front());
        queued_.pop_front();
        return reply;
    }
    const std::string* type = request.Header("Content-Type");
    // Compares only the start, so a "; charset=..." after the type is accepted.
    if (type == nullptr || type->rfind("application/x-www-form-urlencoded", 0) != 0) {
        return IamError(400, "BXNIM0109E", "Property missing or empty. Operation not allowed.");
    }
    std::string grant, key;
    bool hasKey = false;
    // If a field is repeated, its last value counts.
    for (const auto& [name, value] : DecodeForm(request.body)) {
        if (name == "grant_type") grant = value;
        if (name == "apikey") {
            key = value;
            hasKey = true;
        }
    }
    if (grant.empty() || !hasKey || key.empty()) {
        return IamError(400, "BXNIM0109E", "Property missing or empty. Operation not allowed.");
    }
    if (grant != kGrantType) return IamError(400, "BXNIM0103E", "Unsupported grant type.");
    if (key != validKey_) return KeyNotFound();

    // The count of tokens issued so far gives the number, so it goes on rising after a change of
    // prefix.
    const std::string token = prefix_ + std::to_string(issued_.size() + 1);
    issued_.push_back(token);
    // The expiry that IsValid checks runs on the steady clock, so a change of the system time does
    // not affect it. The "expiration" field needs seconds since the epoch and therefore uses the
    // system clock.
    expiry_[token] = std::chrono::steady_clock::now() + lifetime_;
    const auto epoch =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return FakeReply::Json(200, json{{"access_token", token},
                                     {"refresh_token", "not_supported"},
                                     {"token_type", "Bearer"},
                                     {"expires_in", lifetime_.count()},
                                     {"expiration", epoch + lifetime_.count()},
                                     {"scope", "ibm openid"}}
                                    .dump());
}

}  // namespace oru::fakes
