// A small web server for the browser tests and benchmarks: the files of one folder,
// and single files added beside them, over HTTP on 127.0.0.1, on a port the system
// picks, served from a thread of its own. Each request is noted with the time it
// arrived.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qtod::testing {

class PageServer {
 public:
  struct Request {
    std::string target;  // path and query, as asked
    std::chrono::steady_clock::time_point at;
  };

  explicit PageServer(std::filesystem::path root) : root_(std::move(root)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~PageServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }

  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Serves file as /name as well (set up before the first request).
  void AddFile(const std::string& name, std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    extra_.emplace_back("/" + name, std::move(file));
  }

  // Serves as a plain file server does: each file with a Last-Modified time long past
  // and no Cache-Control, so that the browser keeps its own copies for a while.
  void LetBrowserKeepCopies() { browserKeeps_ = true; }

  // 0 when the server could not start.
  int Port() const { return port_; }
  std::string Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
  }

  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // A browser opens connections ahead of its requests: each gets its own thread.
      answering_.emplace_back([this, client] {
        Answer(client);
        ::close(client);
      });
    }
    for (std::thread& t : answering_) t.join();
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 2000) <= 0) return;
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ');
    const std::size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) return;
    const std::string target = request.substr(start + 1, end - start - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(Request{target, std::chrono::steady_clock::now()});
    }
    std::string path = target.substr(0, target.find('?'));
    if (path == "/") path = "/index.html";
    std::filesystem::path file = root_ / path.substr(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [name, extra] : extra_) {
        if (name == path) file = extra;
      }
    }
    std::string body;
    const bool found = path.find("..") == std::string::npos && ReadFile(file, body);
    std::string head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    head += "Content-Type: " + ContentType(path) +
            "\r\nContent-Length: " + std::to_string(body.size()) +
            (browserKeeps_ ? "\r\nLast-Modified: Mon, 01 Jan 2024 00:00:00 GMT"
                           : "\r\nCache-Control: no-store") +
            "\r\nConnection: close\r\n\r\n";
    const std::string reply = head + body;
    for (std::size_t sent = 0; sent < reply.size();) {
      const ssize_t n = ::write(client, reply.data() + sent, reply.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  static bool ReadFile(const std::filesystem::path& file, std::string& out) {
    if (!std::filesystem::is_regular_file(file)) return false;
    std::ifstream in(file, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
  }

  static std::string ContentType(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript";
    if (extension == ".css") return "text/css";
    if (extension == ".wasm") return "application/wasm";
    return "application/octet-stream";
  }

  std::filesystem::path root_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> browserKeeps_{false};
  std::thread thread_;
  std::vector<std::thread> answering_;
  std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<std::pair<std::string, std::filesystem::path>> extra_;
};

}  // namespace qtod::testing
