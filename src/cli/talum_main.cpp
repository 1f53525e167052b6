/*
 * Program entry of the command-line client; it never lends a PDF writer, so printing refuses .pdf
 * files.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = talum::RunTalum(args, {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
  std::cout.flush();
  return status;
}
