# The fuzz targets, shared by the libFuzzer programs (fuzz/CMakeLists.txt) and the
# replay of their seeds in the test run (tests/fuzz_seeds/CMakeLists.txt): every
# fuzz/fuzz_<name>.cpp is one target, and every target links these libraries.
file(GLOB fuzz_target_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
set(fuzz_target_libraries talum_records talum_format talum_net talum_station talum_search talum_display
    talum_web talum_server talum_output talum_reader talum_app)
