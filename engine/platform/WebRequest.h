#pragma once
// HTTPS GET requests for the services layer (remote documents and pictures), on libcurl. Each
// request runs on a worker thread of its own; its result becomes visible on the main thread the
// first time the main thread asks whether it is done (a routine's wait does, once a frame), so
// game code only ever sees a finished request inside a frame. Dropping the last handle to a
// request in flight cancels it and waits for its worker to stop (a fraction of a second).
//
//   auto request = WebRequest::get(url, WebRequest::kDocumentLimit);
//   co_await wait::forOperation(request);
//   if (request->failed()) ... else use(request->body());
//
// Only https:// addresses are fetched, and redirects are followed only to https:// addresses,
// at most 3 times. HTTP error statuses count as failures.
#include "engine/core/Routine.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel::engine {

struct WebRequestSettings {
    /// Seconds allowed for connecting (TCP and TLS handshake).
    float connectTimeout = 5.0f;
    /// Seconds allowed for the whole request, redirects included.
    float totalTimeout = 15.0f;
    int maxRedirects = 3;
    /// A CA certificate file trusted besides the system's store (tests); empty: the system's only.
    std::string extraCaFile;
    /// False: every request fails at once without touching the network (fuzzing, offline tools).
    bool enabled = true;
};

class WebRequest final : public AsyncOperation {
public:
    /// Body caps: a remote document, a picture (bytes). A longer body fails the request.
    static constexpr std::size_t kDocumentLimit = 256 * 1024;
    static constexpr std::size_t kPictureLimit = 4 * 1024 * 1024;

    /// Starts a GET of url; the body may be at most bodyLimit bytes.
    static std::shared_ptr<WebRequest> get(std::string url, std::size_t bodyLimit);

    /// The settings later requests use (process-wide).
    static void setSettings(WebRequestSettings settings);
    static WebRequestSettings settings();
    /// Requests whose worker has not stopped yet (tests: nothing is left running).
    static int running();

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// True once the request finished (or failed); from then on the result below is fixed.
    bool isDone() const override;
    /// Done and not successful: transport error, refused address, HTTP status >= 400, too long.
    bool failed() const { return isDone() && !error_.empty(); }
    /// Why it failed; empty on success or while in flight.
    std::string error() const override { return error_; }
    /// The response body (empty until done, or on failure).
    const std::string& body() const { return body_; }
    /// The final HTTP status (0 when no response came).
    long status() const { return status_; }
    const std::string& url() const { return url_; }
    /// Stops the request; it then reports the error "cancelled". Waits for the worker.
    void cancel();

    /// What the worker thread and the request share (internal).
    struct Shared;

private:
    WebRequest(std::string url, std::size_t bodyLimit);

    std::string url_;
    std::shared_ptr<Shared> shared_;
    // Main-thread copies of the worker's result, filled once by isDone().
    mutable bool done_ = false;
    mutable std::string error_;
    mutable std::string body_;
    mutable long status_ = 0;
};

}  // namespace kestrel::engine
