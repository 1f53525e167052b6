# Each source folder is one static library made of the .cpp files in it, so that
# adding a file to a folder needs no change to the build.
function(talum_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  talum_add_library(${name} "${sources}" "${ARG_DEPS}")
endfunction()

# A workstation folder (app, search, reader, output, web, widgets) holds window
# classes and the plain logic classes beside them. Window files are named
# `*_form.cpp` (one window class each) or `qt_*.cpp` (other code that needs Qt:
# adapters, the localisation and font passes). They make the library `<name>_qt`
# (AUTOMOC, linked with Qt); every other file makes the plain library `<name>`,
# which never sees Qt, so the command-line client and the logic tests can use it.
function(talum_qt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT_DEPS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(plain_sources)
  set(qt_sources)
  foreach(source ${all_sources})
    get_filename_component(file_name ${source} NAME)
    if(file_name MATCHES "^qt_.*\\.cpp$" OR file_name MATCHES "_form\\.cpp$")
      list(APPEND qt_sources ${source})
    else()
      list(APPEND plain_sources ${source})
    endif()
  endforeach()
  talum_add_library(${name} "${plain_sources}" "${ARG_DEPS}")
  # Qt6::WebEngineWidgets only where a folder names it in QT_DEPS: the browser
  # engine is large and needs set-up before the application object exists.
  talum_add_library(${name}_qt "${qt_sources}"
    "${name};${ARG_QT_DEPS};Qt6::Widgets;Qt6::Network;Qt6::PrintSupport")
  if(qt_sources)
    set_target_properties(${name}_qt PROPERTIES AUTOMOC ON)
  endif()
endfunction()

function(talum_add_library name sources deps)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# One GoogleTest program per tests/ folder, built from every .cpp file in it.
function(talum_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TALUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALUM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
