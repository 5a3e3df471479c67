// Client of the Cloud Translation v2 translate method: one request per text, outcomes raised as
// events in the frame loop (inside the HTTP client's Poll()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/log_sink.h"
#include "platform/cloud/handler_list.h"
#include "platform/cloud/translation_reply.h"
#include "platform/cloud/translation_settings.h"
#include "platform/net/http_client.h"

namespace oru::cloud {

using TranslateId = std::uint64_t;

// The five fields of the request body, sent in this order.
struct TranslateRequest {
    std::string q;
    std::string source;
    std::string target;
    std::string format = "text";  // "text" or "html"
    std::string model = "nmt";    // "nmt" or "base"
    std::int64_t tag = 0;         // the caller's own data, handed back with the outcome (say, a direction)
};

struct TranslateSuccess {
    TranslateId id = 0;
    std::int64_t tag = 0;
    std::vector<Translation> translations;  // "data.translations", in the service's order
};

struct TranslateFailure {
    TranslateId id = 0;
    std::int64_t tag = 0;
    TranslateError error;  // its texts never hold the key
};

struct TranslateOverLength {
    TranslateId id = 0;
    std::int64_t tag = 0;
    std::size_t length = 0;  // of "q", in UTF-16 code units
    std::size_t limit = 0;
};

// Main thread only. Every request ends in exactly one event: success or failure for a request
// sent, over-length or failure (invalid UTF-8) for one refused, unless it is cancelled first.
class TranslationClient {
  public:
    // The longest "q" sent, in UTF-16 code units.
    static constexpr std::size_t kMaxTextUnits = 362;

    // `http` must outlive this client; the game's frame loop polls it.
    explicit TranslationClient(TranslationSettings settings = {},
                               net::HttpClient& http = net::HttpClient::Shared(), LogSink log = {});
    ~TranslationClient();  // cancels what is under way: no event after this
    TranslationClient(const TranslationClient&) = delete;
    TranslationClient& operator=(const TranslationClient&) = delete;

    // The instance the whole run shares: settings from the environment (see Configure), polled
    // through net::HttpClient::Shared().
    [[nodiscard]] static TranslationClient& Shared();

    // New settings apply to requests sent from now on.
    void Configure(TranslationSettings settings);
    [[nodiscard]] const TranslationSettings& Settings() const { return settings_; }
    void SetLogSink(LogSink log);

    // Handlers run on the main thread in subscription order. They may send, cancel, subscribe
    // and unsubscribe; an exception a handler throws leaves through the Poll() that raised it.
    SubscriptionId OnSuccess(std::function<void(const TranslateSuccess&)> handler);
    SubscriptionId OnFailure(std::function<void(const TranslateFailure&)> handler);
    SubscriptionId OnOverLength(std::function<void(const TranslateOverLength&)> handler);
    bool Unsubscribe(SubscriptionId id);

    // Sends one request and returns its id at once. A "q" over kMaxTextUnits UTF-16 code units
    // is not sent: OnOverLength is raised before this returns; invalid UTF-8 likewise raises
    // OnFailure (InvalidText). Any other outcome comes in a later Poll() of the HTTP client.
    TranslateId Translate(const TranslateRequest& request);

    // Drops a request under way; no event will come for it. False when unknown or ended.
    bool Cancel(TranslateId id);

    // Requests sent whose outcome has not been raised yet.
    [[nodiscard]] std::size_t InFlight() const { return inFlight_.size(); }

  private:
    void OnResponse(TranslateId id, std::int64_t tag, net::HttpResponse response);
    void Fail(TranslateId id, std::int64_t tag, TranslateError error);
    void Log(SinkLevel level, const std::string& line) const;
    [[nodiscard]] std::string Scrub(std::string text) const;

    TranslationSettings settings_;
    std::vector<std::string> keys_;  // every key this client has held, kept out of all its texts
    net::HttpClient& http_;
    LogSink log_;
    TranslateId nextId_ = 1;
    SubscriptionId nextSubscription_ = 1;
    std::unordered_map<TranslateId, net::RequestId> inFlight_;
    HandlerList<TranslateSuccess> onSuccess_;
    HandlerList<TranslateFailure> onFailure_;
    HandlerList<TranslateOverLength> onOverLength_;
};

}  // namespace oru::cloud
