/*
 * Holds the database's write lock from a second SQLite connection: the constructor opens the file
 * and starts an immediate transaction, and release rolls it back under a mutex, so a release from
 * a request thread's trace and one from the test or the destructor act only once.
 */
#include "tests/tools/backend/OutsideWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tools/backend/Database.h"

namespace vomo::test {

OutsideWriter::OutsideWriter(const std::string& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(handle_, 5000);
    holding_ = sqlite3_exec(handle_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

OutsideWriter::~OutsideWriter() {
    release();
    sqlite3_close(handle_);
}

bool OutsideWriter::holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void OutsideWriter::release() {
    std::lock_guard lock(mutex_);
    if (holding_)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    holding_ = false;
}

void OutsideWriter::releaseAt(tools::Database& db, const std::string& statement) {
    db.setTrace([this, statement](const std::string& sql) {
        if (sql == statement)
            release();
    });
}

}  // namespace vomo::test
