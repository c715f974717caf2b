#pragma once

// Statements run on a database file through a connection of their own, as another program would run
// them beside the store a test holds: to make the file refuse a write, count writes or look newer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace MirvoTest {

inline void executeSql(const std::filesystem::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace MirvoTest
