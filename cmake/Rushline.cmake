# Project-wide compile settings and the helpers that every folder uses.

add_library(rushline_options INTERFACE)
target_compile_options(rushline_options INTERFACE -Wall -Wextra)
if(RUSHLINE_WERROR)
  target_compile_options(rushline_options INTERFACE -Werror)
endif()
if(RUSHLINE_SANITIZE)
  target_compile_options(rushline_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rushline_options INTERFACE -fsanitize=address,undefined)
endif()
if(RUSHLINE_FUZZ)
  # The function-type check is left out: with coverage instrumentation clang 14 cannot compile
  # coroutine bodies under it ("Cannot represent a difference across sections").
  # Undefined behaviour ends the run, as in the dev build, so that libFuzzer keeps it as a finding.
  target_compile_options(rushline_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(rushline_options INTERFACE -fsanitize=address,undefined)
endif()

# rushline_library(NAME [DEPS dep...]): one library target made of every .cpp in the calling
# folder (not its subfolders: each folder is a target of its own). Headers are included by
# their path from the repository root, e.g. #include "engine/core/GameObject.h".
function(rushline_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC rushline_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE rushline_options ${ARG_DEPS})
  endif()
endfunction()

# rushline_tests(NAME LIBS lib... [LABEL label]): one GoogleTest binary made of every .cpp in the
# calling folder, registered with CTest under the label (unit by default). A parameterised case's
# CTest name ends in the name its suite's generator gives it (NO_PRETTY_VALUES: never the
# printed parameter, whose bytes change from build to build); tests/layers holds every suite to
# naming its cases.
function(rushline_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RUSHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RUSHLINE_BIN_DIR="${RUSHLINE_BIN_DIR}"
    RUSHLINE_ASSETS_DIR="${RUSHLINE_ASSETS_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# rushline_bench(NAME LIBS lib...): one Google Benchmark binary made of every .cpp in the folder.
function(rushline_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE RUSHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RUSHLINE_ASSETS_DIR="${RUSHLINE_ASSETS_DIR}")
endfunction()
