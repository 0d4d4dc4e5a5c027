// A throwaway PostgreSQL server for tests and benchmarks: initdb and pg_ctl in a temporary
// folder, reached through a socket in that folder. PostgreSQL refuses to run as root, so as root
// it runs as the system user "lanterna-pg" (made when missing) through runuser.
#pragma once

#include <memory>
#include <string>

namespace server::test {

class PostgresCluster {
public:
    // Starts a cluster, flushing its commits to disk when `durable` (benchmarks) and not for
    // tests; throws std::runtime_error with the reason when it cannot.
    explicit PostgresCluster(bool durable = false);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // The cluster of this process, started on first use; nullptr (and the reason) when it cannot.
    static PostgresCluster* shared(std::string* why = nullptr);

    // The address of database `name`, made empty when missing.
    std::string database(const std::string& name) const;

private:
    std::string m_dir;
    std::string m_binaries;
    std::string m_runAs;  // command prefix that runs a program as the cluster's owner
};

// True when the tests of this process run against PostgreSQL (LANTERNA_TEST_DATABASE=postgres).
bool testsUsePostgres();

}  // namespace server::test
