/*
 * Runs the test server as a separate process and talks HTTP/1.1 to it over loopback. runToExit
 * starts a server that is expected to end and collects its error output and exit code; TestServer
 * keeps one running from the moment it prints its port until the object is destroyed. Connection
 * gathers what it receives in buf_, from which read and readSome take their part, leaving the rest
 * for the next call. The process counters come from /proc, so this needs Linux.
 */
#include "load/client.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace load {

namespace {

// Starts the test server as `how` says, its standard output (and error, when
// not -1) going to the given descriptors, which the child then holds alone.
pid_t spawn(const Launch& how, int out, int err) {
  std::vector<std::string> argv = {TARNEL_TEST_SERVER_PATH};
  argv.insert(argv.end(), how.args.begin(), how.args.end());
  // These pointers lead into the strings of argv, as those of cenv do into env and environ, so the
  // strings must stay unchanged until the fork. A null pointer ends both lists, as execve
  // requires.
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // The given entries replace inherited ones of the same name.
  std::vector<std::string> env = how.env;
  std::vector<char*> cenv;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view have(*e);
    bool replaced = false;
    // The name is compared with its '=': "TZ=UTC" replaces an inherited "TZ=..." but leaves
    // "TZDIR=..." alone. A given entry must contain '=', as without one the name is empty and
    // matches every inherited entry.
    for (const auto& add : env) {
      std::string_view name = std::string_view(add).substr(0, add.find('=') + 1);
      replaced = replaced || have.rfind(name, 0) == 0;
    }
    if (!replaced) cenv.push_back(*e);
  }
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  for (int cpu : how.cpus) CPU_SET(cpu, &cpus);
  rlimit files{how.openFiles, how.openFiles};
  // Between fork and exec the child makes system calls only.
  pid_t pid = fork();
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    // dup2 clears close-on-exec on the copy, so the standard descriptors survive execve while the
    // pipe's own ends close.
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    // Set in the child, so the test process keeps its own processors and limits; an empty list or
    // a limit of 0 leaves what was inherited. _exit skips the exit handlers and buffered output
    // copied from the parent. Code 126 means the setup failed, 127 that execve did.
    if (!how.cpus.empty() && sched_setaffinity(0, sizeof cpus, &cpus) != 0) _exit(126);
    if (how.openFiles != 0 && setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(126);
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  if (pid < 0) throw std::runtime_error("fork test server");
  return pid;
}

// A pipe whose ends close with it; `read` end for the parent.
struct Pipe {
  // Close-on-exec keeps these ends out of other programs the test starts.
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  }
  ~Pipe() {
    closeWrite();
    if (fd[0] >= 0) ::close(fd[0]);
  }
  void closeWrite() {
    if (fd[1] >= 0) ::close(fd[1]);
    // Marks the end as closed, so the destructor does not close a number that may by then belong
    // to another file.
    fd[1] = -1;
  }
  int read() const { return fd[0]; }
  int write() const { return fd[1]; }
};

}  // namespace

Exited runToExit(Launch how, std::chrono::milliseconds timeout) {
  Pipe out, err;
  pid_t pid = spawn(how, out.write(), err.write());
  // While the parent holds a write end, reading would not reach end of file after the child is
  // gone.
  out.closeWrite();
  err.closeWrite();
  Exited got;
  // One deadline serves both loops, so reading and waiting share the timeout.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{err.read(), POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = ::read(err.read(), buf, sizeof buf);
    if (n <= 0) break;
    got.err.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  // Wait for the child's end itself: its pidfd becomes readable when it exits.
  int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // Asked once before polling, because the child may have ended already.
  pid_t done = waitpid(pid, &status, WNOHANG);
  while (done == 0 && exited >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{exited, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    done = waitpid(pid, &status, WNOHANG);
  }
  if (exited >= 0) ::close(exited);
  if (done == 0) {
    // Still running at the time limit.
    kill(pid, SIGKILL);
    // Collects the killed child, so that no zombie is left.
    waitpid(pid, &status, 0);
    got.status = -1;
    return got;
  }
  // Death by a signal gives -1, the same value as running past the time limit.
  got.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return got;
}

// Returns once the server has printed its first line, so the port is known before the first
// connection. If the server ends early, the read meets end of file, the line does not parse and
// the constructor throws.
TestServer::TestServer(Launch how) {
  Pipe out;
  pid_ = spawn(how, out.write(), -1);
  out.closeWrite();
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos && ::read(out.read(), &c, 1) == 1) line.push_back(c);
  unsigned p = 0;
  if (std::sscanf(line.c_str(), "PORT=%u", &p) != 1) {
    // The destructor does not run for an object whose constructor throws, so the child is ended
    // and collected here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("test server printed: " + line);
  }
  port_ = static_cast<uint16_t>(p);
}

TestServer::~TestServer() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool TestServer::alive() const {
  int status;
  // waitpid gives 0 while the child runs. Once it has ended, its id or an error comes back, and
  // both mean not alive.
  return waitpid(pid_, &status, WNOHANG) == 0;
}

namespace {

// Entries of a folder, "." and ".." aside; -1 when it cannot be read.
int countEntries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return -1;
  int n = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] != '.') ++n;
  }
  closedir(d);
  return n;
}

}  // namespace

int TestServer::openFiles() const { return countEntries("/proc/" + std::to_string(pid_) + "/fd"); }

int TestServer::threads() const { return countEntries("/proc/" + std::to_string(pid_) + "/task"); }

long TestServer::residentKiB() const {
  std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(f, line)) {
    // For "VmRSS:    1234 kB" stol skips the blanks and stops at the unit, giving 1234. Without
    // such a line the result is -1.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::string Response::header(std::string_view name) const {
  // Starting at the first line break skips the status line. The head is stored without its final
  // blank line, so the last header has no break after it and ends with the text.
  size_t pos = head.find("\r\n");
  while (pos != std::string::npos && pos + 2 < head.size()) {
    size_t end = head.find("\r\n", pos + 2);
    std::string_view line(head.data() + pos + 2,
                          (end == std::string::npos ? head.size() : end) - pos - 2);
    size_t colon = line.find(':');
    // Comparing lengths first keeps "Content" from matching "Content-Length". Case is ignored, as
    // HTTP requires for header names, and the first match wins.
    if (colon == name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
      std::string_view v = line.substr(colon + 1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return std::string(v);
    }
    pos = end;
  }
  return {};
}

Connection::Connection(uint16_t port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A failed connection does not throw: fd_ stays -1, and sending or receiving later returns
  // false.
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  // Sends small writes at once instead of holding them back to be merged.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) close();
}

Connection::~Connection() { close(); }

Connection::Connection(Connection&& o) noexcept : fd_(o.fd_), buf_(std::move(o.buf_)) {
  // Leaves the source without a descriptor, so its destructor does not close the one that moved.
  o.fd_ = -1;
}

void Connection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and
    // end the test process. The kernel may take part of the bytes, so the loop goes on with the
    // rest.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Adds what one receive brings to buf_. False stands alike for a timeout, an error and a peer that
// closed.
bool Connection::fill(std::chrono::milliseconds timeout) {
  pollfd p{fd_, POLLIN, 0};
  int r = poll(&p, 1, static_cast<int>(timeout.count()));
  if (r <= 0) return false;
  char tmp[65536];
  ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
  if (n <= 0) return false;
  buf_.append(tmp, static_cast<size_t>(n));
  return true;
}

// The timeout applies to each wait for data, not to the response as a whole. A response without
// Content-Length is refused, as nothing else here tells where its body ends.
bool Connection::read(Response& out, std::chrono::milliseconds timeout, bool headOnly) {
  out = Response{};
  size_t end;
  while ((end = buf_.find("\r\n\r\n")) == std::string::npos) {
    if (!fill(timeout)) return false;
  }
  out.head = buf_.substr(0, end);
  if (std::sscanf(out.head.c_str(), "HTTP/1.%*d %d", &out.status) != 1) return false;
  std::string cl = out.header("Content-Length");
  if (cl.empty()) return false;
  out.contentLength = std::stol(cl);
  // The answer to a HEAD request states a length but sends no body, so waiting for one would run
  // into the timeout.
  size_t want = headOnly ? 0 : static_cast<size_t>(out.contentLength);
  while (buf_.size() < end + 4 + want) {
    if (!fill(timeout)) return false;
  }
  out.body = buf_.substr(end + 4, want);
  // With the head ending at 40 and a length of 5, the body starts at 44 and 49 bytes are removed.
  // What follows is the start of the next response on the same connection.
  buf_.erase(0, end + 4 + want);
  return true;
}

size_t Connection::readSome(size_t n, std::chrono::milliseconds timeout) {
  while (buf_.size() < n && fill(timeout)) {
  }
  // Fewer than n bytes are left here when a wait timed out or the connection ended; the count
  // tells the caller.
  size_t got = std::min(n, buf_.size());
  buf_.erase(0, got);
  return got;
}

bool Connection::closedByPeer(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char tmp[4096];
    ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
    // Data that arrives before the close is thrown away. A reset counts as closed too, since a
    // peer that closes with unread input sends one.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0) return false;
  }
}

std::string request(std::string_view method, std::string_view target, std::string_view extraHeaders,
                    std::string_view body) {
  std::string r;
  r.append(method).append(" ").append(target).append(" HTTP/1.1\r\nHost: localhost\r\n");
  // Appended as given, so each extra header must bring its own "\r\n".
  r.append(extraHeaders);
  // A POST states its length even when the body is empty, so the server sees 0 rather than no
  // length at all.
  if (!body.empty() || method == "POST") {
    r.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  }
  r.append("\r\n").append(body);
  return r;
}

}  // namespace load
