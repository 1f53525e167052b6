#pragma once
// Thin RAII wrappers over the SQLite C API: a connection and a prepared statement.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace talum {

class SqliteDb {
 public:
  SqliteDb() = default;
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;
  ~SqliteDb();
  // Opens (creating) the file; false with the reason in error.
  bool Open(const std::string& path, std::string& error);
  // Runs statements without results; false with the reason in error.
  bool Exec(const char* sql, std::string* error = nullptr);
  sqlite3* Handle() const { return db_; }
  std::string LastError() const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();
  bool Prepare(SqliteDb& db, const char* sql);

  // Bind indexes count from 1, as in SQLite.
  void Bind(int index, int64_t value);
  void Bind(int index, std::string_view text);
  void BindBlob(int index, std::string_view bytes);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Resets the statement and clears its bindings for the next use.
  void Reset();
  int64_t Int(int column) const;
  std::string_view Text(int column) const;
  std::string_view Blob(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace talum
