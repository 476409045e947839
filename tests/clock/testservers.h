#pragma once

// Servers on 127.0.0.1 for the HTTP tests: cpp-httplib for ordinary exchanges, and a raw socket
// server that records the exact request bytes and answers with canned bytes (or not at all).

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Serves a bound cpp-httplib server (plain or TLS) on a thread of its own, from construction until
// destruction, which stops the server and joins the thread. However a test ends, a failed ASSERT
// included, the thread is joined: a joinable std::thread destroyed would terminate the whole suite.
template <typename Server>
class ServingThread {
public:
    explicit ServingThread(Server &server) : m_server(server), m_thread([&server] { server.listen_after_bind(); })
    {
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServingThread()
    {
        m_server.stop();
        m_thread.join();
    }
    ServingThread(const ServingThread &) = delete;
    ServingThread &operator=(const ServingThread &) = delete;

private:
    Server &m_server;
    std::thread m_thread;
};

// A cpp-httplib server on a free port of 127.0.0.1, running until destroyed.
class LocalServer {
public:
    httplib::Server server;

    // Starts serving; routes may be added before or after.
    void start()
    {
        m_port = server.bind_to_any_port("127.0.0.1");
        m_serving.emplace(server);
    }
    int port() const { return m_port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string &path) const { return "http://" + host() + path; }

private:
    int m_port = 0;
    std::optional<ServingThread<httplib::Server>> m_serving; // last: stopped before the server goes
};

// Accepts connections one at a time, reads one request (head and Content-Length body) from each,
// records it, writes reply and closes. An empty reply means: keep the connection open and say nothing
// until the server is destroyed.
class RawServer {
public:
    explicit RawServer(std::string reply) : m_reply(std::move(reply))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~RawServer()
    {
        m_stopping = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    int port() const { return m_port; }
    std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Every request received so far, exactly as sent.
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // The head (request line and header lines) of the first request.
    std::string firstHead() const
    {
        auto all = requests();
        return all.empty() ? std::string() : all.front().substr(0, all.front().find("\r\n\r\n") + 2);
    }
    // The body of the first request.
    std::string firstBody() const
    {
        auto all = requests();
        if (all.empty())
            return {};
        size_t end = all.front().find("\r\n\r\n");
        return end == std::string::npos ? std::string() : all.front().substr(end + 4);
    }

private:
    void run()
    {
        while (!m_stopping) {
            int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request = readRequest(client);
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            if (m_reply.empty()) {
                while (!m_stopping)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                ::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    static std::string readRequest(int client)
    {
        timeval wait{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string data;
        char buffer[4096];
        for (;;) {
            size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                size_t at = data.find("\r\nContent-Length: ");
                if (at != std::string::npos && at < end)
                    length = std::stoul(data.substr(at + 18));
                if (data.size() >= end + 4 + length)
                    return data;
            }
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return data;
            data.append(buffer, static_cast<size_t>(n));
        }
    }

    std::string m_reply;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}
