/*
 * Runs a Python web server as a child process and shares it between tests. The first shared() call
 * runs start(), which makes a temporary folder, has openssl write a key and certificate there,
 * spawns the server and polls a file for the two ports it reports. url() and plainUrl() build on
 * those ports and put() adds files under the served folder. The destructor stops the child before
 * deleting the folder.
 */
#include "tests/support/HttpsTestServer.h"

#include <fmt/format.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace kestrel::testing {

namespace {

std::unique_ptr<HttpsTestServer> server;
std::string error;
bool tried = false;

int spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which must outlive the spawn call; the list has to end in a
    // null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return int(pid);
}

int runToEnd(const std::vector<std::string>& args) {
    const int pid = spawn(args);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by a signal gives -1, the same as one that could not be spawned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

HttpsTestServer* HttpsTestServer::shared() {
    if (!tried) {
        // Set before the attempt, so a failed start is not repeated: later calls return null at
        // once and the first reason stays in error.
        tried = true;
        std::unique_ptr<HttpsTestServer> s(new HttpsTestServer());
        if (s->start(error)) server = std::move(s);
    }
    return server.get();
}

const std::string& HttpsTestServer::startError() { return error; }

bool HttpsTestServer::start(std::string& why) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-https-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        why = "no temporary folder";
        return false;
    }
    dir_ = pattern;
    root_ = dir_ / "root";
    cert_ = dir_ / "cert.pem";
    key_ = dir_ / "key.pem";
    std::filesystem::create_directories(root_);
    if (runToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", key_.string(), "-out", cert_.string(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                  "subjectAltName=IP:127.0.0.1"}) != 0) {
        why = "openssl could not make a certificate";
        return false;
    }
    const std::filesystem::path portFile = dir_ / "ports";
    pid_ =
        spawn({"python3", KESTREL_HTTPS_TEST_SERVER, root_.string(), cert_.string(), key_.string(), portFile.string()});
    if (pid_ < 0) {
        why = "python3 did not start";
        return false;
    }
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(portFile);
        // A missing file, or one without both numbers yet, fails the read and is opened afresh
        // next round. 200 rounds of 25 ms make the 5 s limit.
        if (in >> port_ >> plainPort_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has already reaped the child, so its id is cleared to keep the destructor
            // from signalling a process that may have reused it.
            pid_ = 0;
            why = "the test server stopped at start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    why = "the test server did not listen within 5 s";
    return false;
}

HttpsTestServer::~HttpsTestServer() {
    // The check also keeps out the -1 of a failed spawn, which kill would take as every process it
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::string HttpsTestServer::url(std::string_view path) const {
    return fmt::format("https://127.0.0.1:{}/{}", port_, path);
}

std::string HttpsTestServer::plainUrl(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}/{}", plainPort_, path);
}

void HttpsTestServer::put(std::string_view path, std::string_view contents) const {
    // The path must be relative, since joining an absolute one would replace root_.
    const std::filesystem::path file = root_ / std::filesystem::path(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), std::streamsize(contents.size()));
}

}  // namespace kestrel::testing
