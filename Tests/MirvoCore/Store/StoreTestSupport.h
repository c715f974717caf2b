/*
 * Gives a store test its files and reads them back without going through the store. Queries build
 * on one another: rows turns each value into text, column keeps the first value of each row, and
 * value keeps the first of those. SQL that does not prepare fails the running test but does not
 * stop it. A TempFolder has to outlive whatever is opened inside it, because its destructor
 * deletes the whole tree.
 */
#pragma once

// What the store tests share: a temporary folder that goes away with the test, and a plain SQLite
// connection for looking at (or preparing) a database file beside the store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace StoreTest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirvo-store-XXXXXX").string();
        // mkdtemp creates the folder and writes its unique name over the XXXXXX, so pattern must
        // be writable and names the folder only after the call.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// A second, independent connection to a database file.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite normally sets the handle even when opening fails, so the message can be read
            // from it and the destructor still closes it.
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
        }
        // The store may hold a lock on the same file, so a blocked statement retries for up to 5
        // seconds before it fails.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }

    /// Every row of a query, each column as text ("NULL" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto* text = sqlite3_column_text(statement, column);
                // An empty text has a non-null pointer, so it stays apart from NULL.
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

    /// The first column of every row.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> result;
        for (auto& row : rows(sql)) {
            result.push_back(row.empty() ? "" : row[0]);
        }
        return result;
    }

    // Gives nullopt for a query without rows, but the text "NULL" when the first row holds a NULL.
    std::optional<std::string> value(const std::string& sql) {
        auto all = column(sql);
        if (all.empty()) {
            return std::nullopt;
        }
        return all.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace StoreTest
