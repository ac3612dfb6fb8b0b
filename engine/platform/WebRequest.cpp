/*
 * Runs each HTTPS GET as a blocking libcurl transfer on its own thread. get() snapshots the
 * settings and starts the worker, which fills Shared and sets finished last; isDone() then joins
 * it and moves the result into the request's own members. Cancelling goes the other way: a flag in
 * Shared that libcurl's progress callback polls.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace kestrel::engine {

namespace {

std::mutex settingsMutex;
WebRequestSettings currentSettings;
std::atomic<int> runningWorkers{0};

// curl_global_init has to be complete before a worker uses libcurl; call_once also makes
// simultaneous first callers wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Owned by the request, while the worker holds only a plain pointer. That holds up because the
// destructor joins the worker before shared_ is released.
struct WebRequest::Shared {
    std::string url;
    std::size_t limit = 0;
    WebRequestSettings settings;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    // Written by the worker before `finished` is set, read by the main thread after.
    std::string body;
    std::string error;
    long status = 0;
    bool overLimit = false;
    std::thread worker;
};

namespace {

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* shared = static_cast<WebRequest::Shared*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly limit bytes passes: with limit 262144 and 262000 bytes held, a chunk of
    // 144 is kept and one of 145 aborts.
    if (shared->body.size() + bytes > shared->limit) {
        shared->overLimit = true;
        return 0;  // aborts the transfer (CURLE_WRITE_ERROR)
    }
    shared->body.append(data, bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort, so a cancel takes effect at the next progress call,
    // not at once.
    return static_cast<WebRequest::Shared*>(user)->cancel.load() ? 1 : 0;
}

void run(WebRequest::Shared& s) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        s.error = "could not start a request";
        return;
    }
    // Starts empty so that the code below can tell when libcurl gave no detail and use the general
    // text for the code instead.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(s.settings.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(s.settings.connectTimeout * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(s.settings.totalTimeout * 1000.0f));
    // Turns a status of 400 or more into a failed transfer, so it takes the error path below; the
    // status is still read.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for timeouts, which doesn't suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // This can refuse an announced length early; writeBody counts the bytes that really arrive,
    // for responses that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.limit));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The extra file joins the system's store: the directory of system certificates stays.
    if (!s.settings.extraCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, s.settings.extraCaFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
    // The progress callback is off by default; without this line cancel() would go unnoticed until
    // the transfer ended.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "kestrel/0.1");

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s.status);
    if (code != CURLE_OK) {
        // Tested first because an abort from our own callbacks would otherwise be reported in
        // libcurl's general words.
        if (s.cancel.load()) {
            s.error = "cancelled";
        } else if (s.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            s.error = "body longer than " + std::to_string(s.limit) + " bytes";
        } else {
            s.error = errorText[0] ? errorText : curl_easy_strerror(code);
        }
        // Drops a partly received body, so a failed request never shows one.
        s.body.clear();
    }
    curl_easy_cleanup(curl);
}

}  // namespace

WebRequest::WebRequest(std::string url, std::size_t bodyLimit)
    : url_(std::move(url)), shared_(std::make_shared<Shared>()) {
    shared_->url = url_;
    shared_->limit = bodyLimit;
    shared_->settings = settings();
}

std::shared_ptr<WebRequest> WebRequest::get(std::string url, std::size_t bodyLimit) {
    initCurlOnce();
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), bodyLimit));
    Shared* shared = request->shared_.get();
    if (!shared->settings.enabled) {
        // Finished without a worker: the first isDone() finds the error, and status stays 0.
        shared->error = "web requests are off";
        shared->finished.store(true);
        return request;
    }
    // Counted before the thread starts, so running() can't miss a worker that has just begun.
    ++runningWorkers;
    shared->worker = std::thread([shared] {
        run(*shared);
        // Must follow run(): this store publishes the plain fields to the thread that sees
        // finished as true.
        shared->finished.store(true);
        --runningWorkers;
    });
    return request;
}

WebRequest::~WebRequest() { cancel(); }

void WebRequest::cancel() {
    // Nothing to stop when requests are off or the worker was already joined, so repeated calls do
    // no harm.
    if (!shared_->worker.joinable()) return;
    shared_->cancel.store(true);
    shared_->worker.join();
    if (!done_ && shared_->error.empty() && !shared_->finished.load()) shared_->error = "cancelled";
}

bool WebRequest::isDone() const {
    if (done_) return true;
    if (!shared_->finished.load()) return false;
    // The worker has written its last: take the result over on this (the main) thread.
    if (shared_->worker.joinable()) shared_->worker.join();
    done_ = true;
    error_ = std::move(shared_->error);
    body_ = std::move(shared_->body);
    status_ = shared_->status;
    if (!error_.empty()) Log::debug("web request {} failed: {}", url_, error_);
    return true;
}

void WebRequest::setSettings(WebRequestSettings settings) {
    std::lock_guard lock(settingsMutex);
    currentSettings = std::move(settings);
}

WebRequestSettings WebRequest::settings() {
    std::lock_guard lock(settingsMutex);
    return currentSettings;
}

int WebRequest::running() { return runningWorkers.load(); }

}  // namespace kestrel::engine
