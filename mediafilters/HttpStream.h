// CHTTPStream: a file on a web server as the byte source of an asynchronous reader, read with
// range requests over libcurl. Only http and https addresses are used, also after redirects;
// https checks the server's certificate and name. Lengths and positions are 64-bit.
//
// Threads: Open on the application's thread; Read and Size on the reader's worker thread or a
// SyncRead caller (the reader serialises them); Abort on the control thread (Stop) at any time.
// Locks: none of its own beyond the reader's serialisation; the abort flag is atomic, and a
// transfer in progress polls it, so Abort makes a stalled read fail at once.
// A transfer that receives nothing for the stall timeout fails as well. A read that breaks off is
// asked for again from the byte reached, up to kMaxResumes times; every request after the first
// carries If-Range with the first answer's ETag (or Last-Modified), and an answer with another
// validator, or a whole 200 answer where a range was served before, fails the read, so bytes of
// a file that changed on the server are never spliced together.
#pragma once

#include "mediagraph/AsyncStream.h"

#include <atomic>
#include <string>
#include <vector>

namespace wexbridge {

class CHTTPStream : public mg::CAsyncStream {
public:
    CHTTPStream();
    ~CHTTPStream() override;

    // Opens `url` and learns its length: from Content-Length, from the total of a Content-Range,
    // or, when the server names neither, by reading the whole body (at most kMaxUnsizedBytes).
    // E_INVALIDARG for an address that is not http or https, E_FAIL when it cannot be read.
    HRESULT Open(const std::string& url);
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) override;
    HRESULT Size(LONGLONG* total, LONGLONG* available) override;

    // Makes the transfer in progress and every later one fail until Resume.
    void Abort() { abort_.store(true, std::memory_order_release); }
    void Resume() { abort_.store(false, std::memory_order_release); }
    // Seconds without a received byte after which a transfer fails (also the connect timeout);
    // set before Open.
    void SetStallTimeout(long seconds) { stallSeconds_ = seconds; }
    // Certificates to trust instead of the system's (a private server's own); before Open.
    void SetCertificateAuthority(const std::string& pemFile) { caFile_ = pemFile; }

    static constexpr LONGLONG kMaxUnsizedBytes = 64LL << 20;
    static constexpr int kMaxResumes = 3;
    // True for an address whose scheme is http or https.
    static bool IsWebAddress(const std::string& url);

private:
    struct Transfer;
    HRESULT Fetch(LONGLONG position, LONGLONG length, Transfer& t);
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, long long, long long, long long, long long);

    void* curl_ = nullptr;
    std::string url_;
    LONGLONG length_ = 0;
    bool whole_ = false; // the body is held in memory (server without a length)
    std::vector<BYTE> body_;
    bool ranged_ = false;     // the server answered the first range request with 206
    std::string etag_;        // the first answer's validators
    std::string lastModified_;
    void* ifRange_ = nullptr; // curl_slist with the If-Range header
    long stallSeconds_ = 20;
    std::string caFile_;
    std::atomic<bool> abort_{false};
};

} // namespace wexbridge
