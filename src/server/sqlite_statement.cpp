/*
 * Wraps a SQLite connection and one prepared statement so that each releases its handle when
 * destroyed. Open must succeed before Exec or any Prepare on that connection. A statement is then
 * bound, stepped until SQLITE_DONE, and Reset before it is bound again. Column getters read only
 * the row the last Step produced.
 */
#include "server/sqlite_statement.h"

namespace talum {

SqliteDb::~SqliteDb() {
  // sqlite3_close_v2 leaves the connection open until every statement on it is finalized, so the
  // order in which the wrappers are destroyed does not matter.
  if (db_) sqlite3_close_v2(db_);
}

bool SqliteDb::Open(const std::string& path, std::string& error) {
  // No count of SQLite's memory: its global lock would be taken on every allocation.
  // The setting is only accepted before SQLite starts, so it is made once, first.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and the message is read from it.
    // The handle stays in db_, so the destructor closes it.
    error = db_ ? sqlite3_errmsg(db_) : "cannot open";
    return false;
  }
  // Statements wait up to 10 seconds for a lock held by another connection, such as a writer's
  // BEGIN IMMEDIATE, before they fail with SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 10000);
  return true;
}

bool SqliteDb::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  // message stays null when sqlite3_exec gives none, and sqlite3_free accepts null.
  if (rc != SQLITE_OK && error) *error = message ? message : "error";
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::string SqliteDb::LastError() const { return db_ ? sqlite3_errmsg(db_) : "closed"; }

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

bool SqliteStatement::Prepare(SqliteDb& db, const char* sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  // Length -1 reads sql up to its NUL. The persistent hint suits statements that are prepared once
  // and reused.
  return sqlite3_prepare_v3(db.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) ==
         SQLITE_OK;
}

void SqliteStatement::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before Step runs.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

void SqliteStatement::Reset() {
  // sqlite3_reset keeps the bindings, so they are cleared separately and a parameter left unbound
  // reads as NULL.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string_view SqliteStatement::Text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The view points into SQLite's memory and is valid only until the next Step or Reset. The text
  // is fetched before its byte count, as SQLite requires.
  return data ? std::string_view(data, sqlite3_column_bytes(stmt_, column)) : std::string_view();
}

}  // namespace talum

namespace talum {

std::string_view SqliteStatement::Blob(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return data ? std::string_view(data, sqlite3_column_bytes(stmt_, column)) : std::string_view();
}

}  // namespace talum
