/*
 * Launches the relay program as a child process for a test and turns the line it prints when ready
 * into port numbers. The constructor does all of that parsing, so the ports are known as soon as
 * the object exists. Log and Metric keep nothing between calls: one reads the log file afresh, the
 * other makes a new HTTP request for the metrics page.
 */
#include "relay/relay_process.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace relay_test {

RelayProcess::RelayProcess(const std::vector<std::string>& args) {
  // mkstemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/duel-relay-log-XXXXXX";
  int logFd = mkstemp(pattern);
  if (logFd < 0) throw std::runtime_error("cannot create a log file");
  close(logFd);
  logPath_ = pattern;
  std::vector<std::string> argv = {DUEL_RELAY_BIN, "--listen", "127.0.0.1:0", "--metrics-listen", "127.0.0.1:0"};
  argv.insert(argv.end(), args.begin(), args.end());
  // The wait ends at the first newline, so the parsing below has a whole line to work on.
  process_ = std::make_unique<server_test::ChildProcess>(
      argv, [](const std::string& output) { return output.find('\n') != std::string::npos; }, logPath_);
  // duel-relay ready on udp://H:P (hosts: P0,P1; metrics: http://H:M; ...)
  const std::string& output = process_->output();
  const std::string hosts = "(hosts: ";
  auto at = output.find(hosts);
  if (output.find("ready on udp://") == std::string::npos || at == std::string::npos) {
    throw std::runtime_error("unexpected ready line: " + output + Log());
  }
  // Takes the text between "(hosts: " and the next ';'. From "(hosts: 7001,7002; ..." it cuts
  // "7001,7002", which gives ports 7001 and 7002 in the printed order; port() returns the first.
  std::istringstream list(output.substr(at + hosts.size(), output.find(';', at) - at - hosts.size()));
  for (std::string port; std::getline(list, port, ',');) ports_.push_back(std::stoi(port));
  const std::string metrics = "metrics: http://127.0.0.1:";
  if (auto m = output.find(metrics); m != std::string::npos)
    metricsPort_ = std::stoi(output.substr(m + metrics.size()));
}

RelayProcess::~RelayProcess() {
  // The child goes before its log file is unlinked, while members would otherwise be destroyed
  // after this body.
  process_.reset();
  unlink(logPath_.c_str());
}

std::string RelayProcess::Log() const {
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double RelayProcess::Metric(const std::string& series) const {
  httplib::Client client("127.0.0.1", metricsPort_);
  auto reply = client.Get("/metrics");
  if (!reply || reply->status != 200) return -1;
  std::istringstream lines(reply->body);
  for (std::string line; std::getline(lines, line);) {
    // The space after the name must match too, so that asking for "drops" does not take the value
    // of "drops_total 3". The size test comes first and keeps the index inside the line.
    if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ') {
      return std::stod(line.substr(series.size() + 1));
    }
  }
  return -1;
}

int FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero from the initialiser, which makes the system pick a free one;
  // getsockname then reads back which.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace relay_test
