#pragma once
// Path codes of the server's files: the number ahead of a file name that says
// which folder of the server holds it. The format engine's host, the
// workstation and the server all address files by them.

namespace talum {

inline constexpr int kCommonFiles = 0;        // files common to every database
inline constexpr int kDatabaseList = 1;       // the database list menu
inline constexpr int kDatabaseFolder = 2;     // the folder of one database
inline constexpr int kDatabaseDocuments = 3;  // documents of one database (full texts ...)
inline constexpr int kDatabaseSettings = 10;  // formats, menus, worksheets, tables of one database
inline constexpr int kPagePictures = 11;      // page pictures and full-text pages of one database
inline constexpr int kInternalResource = 12;  // a resource held in a record's field

}  // namespace talum
