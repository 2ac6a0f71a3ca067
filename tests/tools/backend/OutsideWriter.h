#pragma once

#include <mutex>
#include <string>

struct sqlite3;

namespace vomo::tools {
class Database;
}

namespace vomo::test {

/// The database's write lock, held by a connection of another program (a backup, sqlite3 in a shell)
/// from its making until `release`.
class OutsideWriter {
  public:
    explicit OutsideWriter(const std::string& file);
    ~OutsideWriter();
    OutsideWriter(const OutsideWriter&) = delete;
    OutsideWriter& operator=(const OutsideWriter&) = delete;

    bool holding() const;
    void release();
    /// Lets the lock go the first time `db` is about to run `statement` (the whole statement, as its
    /// trace sees it): at the moment a request reaches it, whichever thread runs it. The trace stays set
    /// until the test sets another (or none) while no request is at work.
    void releaseAt(tools::Database& db, const std::string& statement);

  private:
    mutable std::mutex mutex_;
    sqlite3* handle_ = nullptr;
    bool holding_ = false;
};

}  // namespace vomo::test
