/*
 * Runs a TLS server inside the test process, on the loopback interface, so that a client meets
 * real handshakes, requests and failures. The first server built triggers the making of the
 * certificates, which later servers share until the program exits. The constructor leaves behind a
 * listening socket and an accept thread, which hands each connection to a worker that reads one
 * request, records it, calls the handler and writes the reply. One mutex guards the request and
 * worker lists and serves the delay wait, while the stop flag is atomic.
 */
#include "TestHttpsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// The command goes through the shell, which does the redirection, and a nonzero status becomes an
// exception naming the command. Arguments are joined unquoted, so paths must hold no spaces or
// shell characters.
void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("failed: " + command);
    }
}

void makeAuthority(const std::filesystem::path& dir, const std::string& name) {
    const auto key = (dir / (name + "-ca.key")).string();
    const auto cert = (dir / (name + "-ca.pem")).string();
    run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name + "-test-ca -keyout " + key +
        " -out " + cert);
}

// Signing reads the authority's key pair, so makeAuthority must have run for that name in the same
// folder. With "trusted" and "server" it reads trusted-ca.pem and trusted-ca.key and leaves
// server.pem and server.key.
void makeServerCertificate(const std::filesystem::path& dir, const std::string& authority,
                           const std::string& name) {
    const auto d = dir.string() + "/";
    std::FILE* ext = std::fopen((d + name + ".ext").c_str(), "w");
    std::fputs("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n", ext);
    std::fclose(ext);
    run("openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + d + name + ".key -out " + d +
        name + ".csr");
    run("openssl x509 -req -days 2 -in " + d + name + ".csr -CA " + d + authority + "-ca.pem -CAkey " + d +
        authority + "-ca.key -CAcreateserial -extfile " + d + name + ".ext -out " + d + name + ".pem");
}

} // namespace

const TestCertificates& TestCertificates::shared() {
    static const TestCertificates certificates = [] {
        TestCertificates c;
        char pattern[] = "/tmp/mirvo-tls-XXXXXX";
        c.folder = mkdtemp(pattern);
        makeAuthority(c.folder, "trusted");
        makeAuthority(c.folder, "stranger");
        makeServerCertificate(c.folder, "trusted", "server");
        makeServerCertificate(c.folder, "stranger", "impostor");
        c.trustedCa = c.folder / "trusted-ca.pem";
        c.serverCert = c.folder / "server.pem";
        c.serverKey = c.folder / "server.key";
        c.strangerCert = c.folder / "impostor.pem";
        c.strangerKey = c.folder / "impostor.key";
        // atexit takes a plain function pointer, so the handler cannot capture and the path has to
        // be a static. Being constructed before the handler is registered, it is destroyed only
        // after the handler has run.
        static std::filesystem::path made = c.folder;
        std::atexit([] { std::filesystem::remove_all(made); });
        return c;
    }();
    return certificates;
}

TestHttpsServer::TestHttpsServer(Handler handler, bool presentStrangerCertificate)
    : handler_(std::move(handler)) {
    const TestCertificates& certs = TestCertificates::shared();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Both pairs name the same hosts and differ in their issuer, so a client that trusts only
    // trusted-ca.pem has to refuse the stranger because of who signed it.
    const auto& cert = presentStrangerCertificate ? certs.strangerCert : certs.serverCert;
    const auto& key = presentStrangerCertificate ? certs.strangerKey : certs.serverKey;
    if (!ctx || SSL_CTX_use_certificate_file(ctx, cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("cannot set up TLS");
    }
    context_ = ctx;

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so several servers can run at once; getsockname
    // reads back the choice for host().
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        throw std::runtime_error("cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpsServer::~TestHttpsServer() {
    stopping_ = true;
    stopped_.notify_all();
    // Only the accept thread adds to workers_, so once it has been joined the list can no longer
    // grow and is walked without the lock. Holding the mutex here would block workers that still
    // need it to record a request.
    acceptor_.join();
    for (auto& worker : workers_) {
        worker.join();
    }
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TestHttpsServer::host() const {
    return "localhost:" + std::to_string(port_);
}

std::vector<TestRequest> TestHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t TestHttpsServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void TestHttpsServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // Waiting at most 50 ms per round brings the loop back to stopping_, so the destructor
        // never waits on a blocked accept.
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, client] { serve(client); });
    }
}

void TestHttpsServer::serve(int socket) {
    timeval receiveTimeout{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, socket);
    // A failed handshake, as when the client refuses the certificate, records no request and never
    // reaches the handler.
    if (SSL_accept(ssl) == 1) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        TestRequest request;
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const auto firstSpace = requestLine.find(' ');
        const auto secondSpace = requestLine.find(' ', firstSpace + 1);
        if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
            // For "GET /get?q=x HTTP/1.1" the spaces are at 3 and 12, so 8 characters from index 4
            // are kept.
            request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        }
        // With no line end at all, lineEnd + 2 wraps round to 1 and the search finds no
        // terminator, so no header is recorded. An empty line ends the headers.
        for (std::size_t start = lineEnd + 2; start < head.size();) {
            const std::size_t end = head.find("\r\n", start);
            if (end == std::string::npos || end == start) {
                break;
            }
            request.headerLines.push_back(head.substr(start, end - start));
            start = end + 2;
        }
        {
            std::lock_guard lock(mutex_);
            // Recording comes before the handler and the answer, so a client that has its reply
            // can rely on requestCount() including it.
            requests_.push_back(request);
        }
        const Reply reply = handler_(request);
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex_);
            // The wait releases the mutex, so a delayed reply does not hold up other workers or a
            // call to requests().
            stopped_.wait_for(lock, std::chrono::milliseconds(reply.delayMs),
                              [this] { return stopping_.load(); });
        }
        if (!reply.closeWithoutAnswer && !stopping_) {
            const std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                                         " Test\r\nContent-Type: application/json\r\nContent-Length: " +
                                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                         reply.body;
            SSL_write(ssl, response.data(), static_cast<int>(response.size()));
            SSL_shutdown(ssl);
        }
    }
    // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it and the
    // socket needs its own close.
    SSL_free(ssl);
    ::close(socket);
}
