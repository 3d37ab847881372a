#include "update/HttpConnection.h"

#include "LoopbackHttpServer.h"
#include "TestStreams.h"
#include "update/Packets/httpurl.pb.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// One GET of the update address on a fresh connection; true when the answer was accepted.
bool Fetch(const std::string& url, std::string* answer = nullptr) {
    UseUpdateAddress(url);
    CHttpConnection connection;
    httpUrl::MsgReqHttpUrl request;
    const bool accepted = connection.Request(&request, nullptr, nullptr, nullptr);
    if (answer) {
        *answer = connection.Response();
    }
    return accepted;
}

// A progress callback that aborts the transfer after its deadline (a steady_clock time point):
// the bound of a test whose transfer could go on for minutes.
int AbortAfterDeadline(void* deadline, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return std::chrono::steady_clock::now() >
                   *static_cast<std::chrono::steady_clock::time_point*>(deadline)
               ? 1
               : 0;
}

// A listener on 127.0.0.1 whose queue of connections is full, as a server's is that takes no
// more: the kernel drops every further attempt to connect, and a client waits for an answer.
class CFullListener {
public:
    CFullListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0 ||
            bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_listener, 0) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        m_port = ntohs(address.sin_port);
        // Connected and never taken: with a queue of length 0 this one fills it.
        m_waiting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_waiting < 0 ||
            connect(m_waiting, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("cannot fill the queue");
        }
    }
    ~CFullListener() { Close(); }

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/vistrelUpdate.js";
    }
    // Further attempts to connect are refused at once.
    void Close() {
        for (int* fd : {&m_waiting, &m_listener}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

private:
    int m_listener = -1;
    int m_waiting = -1;
    int m_port = 0;
};

std::vector<HttpReply> Redirects(int count, const std::string& location) {
    std::vector<HttpReply> replies(static_cast<std::size_t>(count), {302, "moved", location});
    replies.emplace_back(200, "arrived");
    return replies;
}

} // namespace

TEST(HttpConnection, AnAnswerUpToTheLimitIsAcceptedAndALongerOneFailsTheAttempt) {
    const std::string atLimit(CHttpConnection::kMaxAnswerSize, 'a');
    CLoopbackHttpServer server({{200, atLimit}, {200, atLimit + 'b'}});
    std::string answer;
    EXPECT_TRUE(Fetch(server.Url(), &answer));
    EXPECT_EQ(answer, atLimit);
    EXPECT_FALSE(Fetch(server.Url(), &answer));
    EXPECT_LE(answer.size(), CHttpConnection::kMaxAnswerSize);
}

TEST(HttpConnection, AtMostFiveRedirectsAreFollowed) {
    // The redirects point back at the same address: the scripted replies move on.
    CLoopbackHttpServer five(Redirects(5, "/vistrelUpdate.js"));
    std::string answer;
    EXPECT_TRUE(Fetch(five.Url(), &answer));
    EXPECT_EQ(answer, "arrived");
    EXPECT_EQ(five.Requests().size(), 6u);

    CLoopbackHttpServer loop({{302, "again", "/vistrelUpdate.js"}});
    EXPECT_FALSE(Fetch(loop.Url()));
    EXPECT_EQ(loop.Requests().size(), 6u);
}

TEST(HttpConnection, OnlyHttpIsSpokenNeitherAtTheAddressNorAfterARedirect) {
    const fs::path secret =
        fs::temp_directory_path() / ("vistrel-secret-" + std::to_string(getpid()));
    std::ofstream(secret) << "secret";
    const std::string file = "file://" + secret.string();
    for (const std::string& location : {file, std::string("ftp://127.0.0.1:1/vistrelUpdate.js"),
                                        std::string("dict://127.0.0.1:1/d")}) {
        CLoopbackHttpServer server({{302, "moved", location}});
        std::string answer;
        EXPECT_FALSE(Fetch(server.Url(), &answer)) << location;
        EXPECT_EQ(answer.find("secret"), std::string::npos) << location;
        EXPECT_EQ(server.Requests().size(), 1u) << location;
    }
    std::string answer;
    EXPECT_FALSE(Fetch(file, &answer));
    EXPECT_EQ(answer.find("secret"), std::string::npos);
    fs::remove(secret);
}

TEST(HttpConnection, AServerThatTricklesEndsTheAttemptAfterTenSlowSeconds) {
    // Ten bytes a second: the whole answer would take forty seconds.
    CLoopbackHttpServer server(
        {HttpReply::Trickle(std::string(400, 'x'), std::chrono::milliseconds(100))});
    UseUpdateAddress(server.Url());
    CHttpConnection connection;
    httpUrl::MsgReqHttpUrl request;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::seconds(30);
    EXPECT_FALSE(connection.Request(&request, nullptr, &AbortAfterDeadline, &deadline));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(HttpConnection, AConnectionThatIsNotMadeEndsTheAttemptAfterTenSeconds) {
    CFullListener listener;
    const auto start = std::chrono::steady_clock::now();
    auto attempt = std::async(std::launch::async, [&listener] { return Fetch(listener.Url()); });
    // Past the bound the listener goes, which ends the attempt at once.
    if (attempt.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        listener.Close();
    }
    EXPECT_FALSE(attempt.get());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(HttpConnection, NothingIsTracedOnStandardError) {
    CLoopbackHttpServer server({{200, "quiet"}});
    const fs::path captured =
        fs::temp_directory_path() / ("vistrel-stderr-" + std::to_string(getpid()));
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* capture = std::fopen(captured.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), 2);
    const bool fetched = Fetch(server.Url());
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::ifstream file(captured);
    const std::string traced{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    fs::remove(captured);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(traced, "");
}
