#pragma once
// Runs the built `talum` client program for a test and collects what it prints.

#include <string>
#include <vector>

namespace talum::testing {

struct ClientRun {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string out;
  std::string err;
};

// Runs `talum args...` with `input` on its standard input.
ClientRun RunTalumClient(const std::vector<std::string>& args, const std::string& input = "");

// Runs a program to its end with the arguments, its output thrown away; returns
// its exit status (-1 when it did not end normally).
int RunProgram(const std::vector<std::string>& argv);

}  // namespace talum::testing
