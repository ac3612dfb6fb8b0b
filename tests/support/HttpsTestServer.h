#pragma once
// A real HTTPS server on the loopback address for the web request tests: Python's http.server
// behind ssl, with a certificate for 127.0.0.1 made by openssl when the server starts. It serves
// the files written under root() and the misbehaving paths that tests/support/https-test-server.py
// lists. One server per test program, started on first use and stopped at exit.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::testing {

class HttpsTestServer {
public:
    /// The shared server; null (with the reason in startError()) when it could not start.
    static HttpsTestServer* shared();
    static const std::string& startError();

    ~HttpsTestServer();

    /// https://127.0.0.1:<port>/<path>
    std::string url(std::string_view path) const;
    /// http://127.0.0.1:<plain port>/<path>: the same files without TLS.
    std::string plainUrl(std::string_view path) const;
    /// The certificate the server presents (give it to WebRequestSettings::extraCaFile).
    const std::filesystem::path& caFile() const { return cert_; }
    /// The folder served.
    const std::filesystem::path& root() const { return root_; }
    /// Writes a file under root().
    void put(std::string_view path, std::string_view contents) const;

private:
    HttpsTestServer() = default;
    bool start(std::string& error);

    std::filesystem::path dir_, root_, cert_, key_;
    int port_ = 0;
    int plainPort_ = 0;
    int pid_ = 0;
};

}  // namespace kestrel::testing
