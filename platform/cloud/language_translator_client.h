// Client of the Language Translator v3 translate method, authorised by a bearer token from the
// service's credentials; each request's outcome goes to its own callbacks, in the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/log_sink.h"
#include "platform/cloud/token_credentials.h"
#include "platform/cloud/translator_reply.h"
#include "platform/net/http_client.h"

namespace oru::cloud {

// Main thread only. Every request ends in exactly one callback: a refused one before Translate
// returns, a sent one in a later Poll() of the HTTP client. Requests may overlap.
class LanguageTranslatorClient {
  public:
    using RequestId = std::uint64_t;

    // Requests go to the credentials' service address; `http` must outlive this client.
    LanguageTranslatorClient(std::string versionDate, std::shared_ptr<TokenCredentials> credentials,
                             net::HttpClient& http = net::HttpClient::Shared(), LogSink log = {});
    ~LanguageTranslatorClient();  // drops what is under way: no callback after this
    LanguageTranslatorClient(const LanguageTranslatorClient&) = delete;
    LanguageTranslatorClient& operator=(const LanguageTranslatorClient&) = delete;

    // POST {url}/v3/translate?version=DATE with {"text":[...],"model_id":"..."}.
    RequestId Translate(TranslatorSuccess success, TranslatorFailure failure, std::vector<std::string> text,
                        std::string modelId, std::string customData = {});
    // Drops a request under way; none of its callbacks will run. False when unknown or ended.
    bool Cancel(RequestId id);

    [[nodiscard]] std::size_t InFlight() const { return pending_.size(); }
    [[nodiscard]] const std::string& VersionDate() const { return versionDate_; }
    [[nodiscard]] const std::shared_ptr<TokenCredentials>& Credentials() const { return credentials_; }

  private:
    struct Pending {
        TranslatorSuccess success;
        TranslatorFailure failure;
        std::string customData;
        std::string body;
        TokenCredentials::WaitId tokenWait = 0;
        net::RequestId http = 0;
    };
    void Send(RequestId id, const std::string& token);
    void OnResponse(RequestId id, net::HttpResponse response);
    void Fail(RequestId id, TranslatorError error);
    void Log(SinkLevel level, const std::string& line) const;

    std::string versionDate_;
    std::shared_ptr<TokenCredentials> credentials_;
    net::HttpClient& http_;
    LogSink log_;
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, Pending> pending_;
};

}  // namespace oru::cloud
