// The entry points of the fuzz targets, compiled into the seed replay under the
// names TalumFuzz_<name>; the table is generated from the fuzz/fuzz_*.cpp files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct FuzzEntryPoint {
  std::string_view name;  // fuzz_<name>.cpp without "fuzz_"
  int (*run)(const uint8_t* data, size_t size);
};

std::span<const FuzzEntryPoint> FuzzEntryPoints();
