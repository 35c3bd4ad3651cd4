#pragma once
// Debian's PostgreSQL server for a test program: a cluster made with initdb
// in a scratch folder, listening on 127.0.0.1 at a free port (its unix
// socket in that folder), with password logins over TCP. The server refuses
// to run as root, so when the tests do, the folder and the server belong to
// an ordinary user. Stopped at once ("immediate", as a crash) when it goes.

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace zrm::test {

class PostgresServer {
 public:
  // The superuser the cluster is made with, and its password.
  static constexpr const char* kOwner = "owner";
  static constexpr const char* kOwnerPassword = "owner-secret";

  // True when Debian's server programs are installed.
  static bool Installed();

  // Makes the cluster; Start runs it. Error() says why it could not.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Starts the server (again) and waits until it takes connections; false
  // with the reason in Error().
  bool Start();
  // Stops it at once, as a crash would.
  void Stop();

  const std::string& Error() const { return error_; }
  int Port() const { return port_; }

  // postgresql://USER:PASSWORD@127.0.0.1:PORT/DATABASE.
  std::string Url(const std::string& user, const std::string& password,
                  const std::string& database) const;

  // Runs `sql` (any number of statements, each on its own) in
  // `database` as the owner; its output, rows unaligned ("a|b"). False with
  // the reason in Error().
  bool Sql(const std::string& database, const std::string& sql, std::string* out = nullptr);

 private:
  // `argv` as the user the server runs as; false with its output in error_.
  bool RunAsServerUser(const std::vector<std::string>& argv);

  ScratchDir dir_;
  int port_;
  bool running_ = false;
  std::string error_;
};

}  // namespace zrm::test
