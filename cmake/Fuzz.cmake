# libFuzzer targets (tests/fuzz). Needs clang; use a build folder of its own (scripts/fuzz.sh):
# every library is then built with the fuzzer's coverage hooks and AddressSanitizer.
option(KNITTERM_FUZZ "Build the libFuzzer targets under tests/fuzz (clang only)" OFF)
set(KNITTERM_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz_* CTest test runs")

if(KNITTERM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KNITTERM_FUZZ needs clang (CXX=clang++ CC=clang), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # vptr checks need every class's type info from instrumented code, which Qt's libraries are not.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${PROJECT_BINARY_DIR}/fuzz)
endif()
