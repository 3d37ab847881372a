/*
 * Runs a scripted server on one thread. Serve accepts a connection, ReadRequest parses the request
 * line, headers and body, and the exchange is recorded under m_lock for Requests and
 * WaitForRequests; the next reply is then written back and the connection closed. Every blocking
 * wait of that thread also polls m_wake, so the destructor's single write ends whichever wait is
 * running.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

CLoopbackHttpServer::CLoopbackHttpServer(std::vector<HttpReply> replies)
    : m_replies(std::move(replies)) {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_wake = eventfd(0, EFD_CLOEXEC);
    // The zeroed address has port 0, so bind takes a free port from the kernel and getsockname
    // reads it back for Url.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || m_wake < 0 ||
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // The thread starts last, once the listener, eventfd and port it uses are set.
    m_thread = std::thread(&CLoopbackHttpServer::Serve, this);
}

CLoopbackHttpServer::~CLoopbackHttpServer() {
    const std::uint64_t one = 1;
    (void)!write(m_wake, &one, sizeof(one));
    m_thread.join();
    close(m_listener);
    close(m_wake);
}

std::string CLoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool CLoopbackHttpServer::WaitForRequests(std::size_t count,
                                          std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_lock);
    // The predicate is checked under m_lock, which Serve holds while appending and notifying, so
    // no arrival is missed.
    return m_arrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

std::vector<HttpExchange> CLoopbackHttpServer::Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
}

bool CLoopbackHttpServer::WaitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0) {
    }
    // A pending wake wins even when fd is readable too, so a stopping server reads nothing more.
    return (fds[1].revents & POLLIN) == 0;
}

bool CLoopbackHttpServer::ReadRequest(int connection, HttpExchange& exchange) {
    std::string data;
    std::size_t headerEnd;
    char chunk[4096];
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!WaitReadable(connection)) {
            return false;
        }
        const ssize_t got = read(connection, chunk, sizeof(chunk));
        if (got <= 0) {
            return false;
        }
        data.append(chunk, got);
    }
    std::size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    exchange.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the first space is at 3 and the last at 6, giving substr(4, 2) = "/a".
    exchange.path = requestLine.substr(firstSpace + 1, requestLine.rfind(' ') - firstSpace - 1);
    // Each pass takes the text between one CRLF and the next; the last header line ends at
    // headerEnd itself, which stops the loop. Lines without a colon are skipped, and a repeated
    // name keeps its last value.
    while (lineEnd < headerEnd) {
        const std::size_t next = data.find("\r\n", lineEnd + 2);
        const std::string line = data.substr(lineEnd + 2, next - lineEnd - 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            exchange.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        lineEnd = next;
    }
    const auto length = exchange.headers.find("content-length");
    const std::size_t bodySize = length == exchange.headers.end() ? 0 : std::stoul(length->second);
    exchange.body = data.substr(headerEnd + 4);
    // Bytes that followed the blank line are already in the body; reading goes on until at least
    // bodySize bytes, and a final chunk may add more.
    while (exchange.body.size() < bodySize) {
        if (!WaitReadable(connection)) {
            return false;
        }
        const ssize_t got = read(connection, chunk, sizeof(chunk));
        if (got <= 0) {
            return false;
        }
        exchange.body.append(chunk, got);
    }
    return true;
}

bool CLoopbackHttpServer::SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (wrote <= 0) {
            return false;
        }
        // send may take only part of the view, so the rest is retried; MSG_NOSIGNAL makes a closed
        // peer an error rather than SIGPIPE.
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

bool CLoopbackHttpServer::SendTrickling(int connection, std::string_view header,
                                        const HttpReply& reply) {
    if (!SendAll(connection, header)) {
        return false;
    }
    for (const char byte : reply.body) {
        pollfd wake{m_wake, POLLIN, 0};
        // The poll on m_wake is the pause: 0 means it ran out with no wake and the byte goes out,
        // anything else ends the reply. 400 bytes at 100 ms each take about 40 seconds.
        if (poll(&wake, 1, int(reply.pause.count())) != 0 ||
            !SendAll(connection, std::string_view(&byte, 1))) {
            return false;
        }
    }
    return true;
}

void CLoopbackHttpServer::Serve() {
    // index advances on every pass, so each accepted connection takes the next reply even if its
    // request was incomplete, and past the end the last repeats: with replies A and B the third
    // connection gets B.
    for (std::size_t index = 0;; ++index) {
        if (!WaitReadable(m_listener)) {
            return;
        }
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        HttpExchange exchange;
        const bool complete = ReadRequest(connection, exchange);
        if (complete) {
            std::lock_guard lock(m_lock);
            m_requests.push_back(exchange);
            m_arrived.notify_all();
        }
        const HttpReply& reply = m_replies[std::min(index, m_replies.size() - 1)];
        // A stalled reply sends nothing and holds the connection until the wake is signalled.
        if (complete && reply.stall) {
            WaitReadable(m_wake);
        } else if (complete) {
            // Every answer declares its full body length and Connection: close, and the socket
            // closes after it, so each request comes on a new connection.
            std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n" +
                                 "Content-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n";
            if (!reply.location.empty()) {
                answer += "Location: " + reply.location + "\r\n";
            }
            answer += "\r\n";
            if (reply.pause.count() > 0) {
                SendTrickling(connection, answer, reply);
            } else {
                SendAll(connection, answer + reply.body);
            }
        }
        close(connection);
    }
}
