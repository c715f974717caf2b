#pragma once

// A real HTTPS server on 127.0.0.1 for the network services' tests, with certificates made for the run
// by the openssl command: a certificate authority the client is told to trust, a server certificate it
// signed for "localhost" and 127.0.0.1, and a second, untrusted authority.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestCertificates {
    std::filesystem::path folder;
    std::filesystem::path trustedCa;  // what the client trusts
    std::filesystem::path serverCert; // signed by the trusted authority
    std::filesystem::path serverKey;
    std::filesystem::path strangerCert; // signed by an authority the client does not know
    std::filesystem::path strangerKey;

    /// Made once per test program.
    static const TestCertificates& shared();
};

struct TestRequest {
    std::string target;                   // path and query as sent
    std::vector<std::string> headerLines; // as sent, without the request line
};

class TestHttpsServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0; // wait before answering (stopped early when the server stops)
        bool closeWithoutAnswer = false;
    };
    using Handler = std::function<Reply(const TestRequest&)>;

    explicit TestHttpsServer(Handler handler, bool presentStrangerCertificate = false);
    ~TestHttpsServer();

    /// "localhost:port", for the services' host settings.
    std::string host() const;
    std::vector<TestRequest> requests() const;
    std::size_t requestCount() const;

private:
    void acceptLoop();
    void serve(int socket);

    Handler handler_;
    void* context_ = nullptr; // SSL_CTX
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<TestRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};
