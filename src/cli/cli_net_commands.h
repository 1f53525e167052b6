#pragma once
// The `talum` commands that talk to the server: search, terms, read, write, file.
// Each takes the arguments after "talum" (argv[0] is the command's name), registers
// with the server, does its work, unregisters, and returns the exit status:
// 0 success, 1 the server answered an error code, 2 bad usage or input,
// 4 no exchange with the server was possible.

namespace talum {

constexpr int kExitOk = 0;
constexpr int kExitServerError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitConnection = 4;

// talum search DB EXPRESSION [--format F] [--first N] [--count N]
int RunSearchCommand(int argc, char** argv);
// talum terms DB START [--count N] [--back]
int RunTermsCommand(int argc, char** argv);
// talum read DB MFN...
int RunReadCommand(int argc, char** argv);
// talum write DB [RECORDS]
int RunWriteCommand(int argc, char** argv);
// talum file PATHCODE DB NAME
int RunFileCommand(int argc, char** argv);

}  // namespace talum
