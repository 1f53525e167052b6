#pragma once
// The external functions a format can call: &ZUDUDA(...) (short form &UF(...)),
// the utility family selected by the first characters of its argument, and
// &DEVUDA(...), utilities for records imported from MARC. Any other name gives no
// text.
//
// Keys that only the server can serve answer kServerOnly and the run goes there.
// An impossible date stops the run with kErrorBadDate, a number a key cannot work
// with (a day count or a divisor that is not a number, a division by zero, digits
// past 32 bits) with kErrorBadNumber; callers show "***Format error " and the code.
// Other argument forms that do not parse give no text.
//
// State kept between calls: the counter of key S, the random numbers of key R and
// the menus read so far; the global variables belong to the engine.

#include <cstddef>
#include <memory>
#include <string>

#include "format/external_functions.h"
#include "format/external_settings.h"

namespace talum {

// Bounds of our own on the global variables, so that a format cannot exhaust the
// machine: variables are numbered 0 to kMaxGlobalVariables - 1, and all of them
// together hold at most kMaxGlobalBytes. A write past either bound is not done.
constexpr size_t kMaxGlobalVariables = 100000;
constexpr size_t kMaxGlobalBytes = size_t{64} << 20;

struct ZududaState;

class Zududa : public ExternalFunctions {
 public:
  explicit Zududa(ExternalSettings settings = {});
  ~Zududa() override;
  Zududa(const Zududa&) = delete;
  Zududa& operator=(const Zududa&) = delete;

  int Call(const ExternalCall& call, std::string& result) override;
  // Forgets what earlier runs left in the state: the counter of key S. The menus
  // follow the host's files and the global variables are the engine's.
  void Reset();

 private:
  std::unique_ptr<ZududaState> state_;
};

}  // namespace talum
