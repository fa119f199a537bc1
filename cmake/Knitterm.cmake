# Shared build helpers: one library target per source folder, one test helper.

option(KNITTERM_WERROR "Treat compiler warnings as errors" OFF)
option(KNITTERM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(KNITTERM_WARNINGS -Winvalid-pch -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)
set(KNITTERM_C_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wstrict-prototypes -Wmissing-prototypes)
if(KNITTERM_WERROR)
  list(APPEND KNITTERM_WARNINGS -Werror)
  list(APPEND KNITTERM_C_WARNINGS -Werror)
endif()
if(KNITTERM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Two shared precompiled headers keep the Qt headers from being parsed again in every file: one for
# the libraries that never touch widgets, one for screens and tests.
function(knitterm_pch_targets)
  add_library(knitterm_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_core PUBLIC Qt6::Core)
  target_precompile_headers(knitterm_pch_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
  add_library(knitterm_pch_gui STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_gui PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(knitterm_pch_gui PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_gui.h)
  foreach(t knitterm_pch_core knitterm_pch_gui)
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KNITTERM_WARNINGS}>)
  endforeach()
endfunction()

# Test code needs line numbers, not full debug information or full optimisation: compiled so, a
# test file takes about a third less time and its object a sixth of the room. The programs and
# libraries the tests link keep the build type's flags.
set(KNITTERM_TEST_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)

# The tests' own pair adds QtTest, a third of a test file's compile time. GCC uses a header only
# where every macro it was made with is defined alike, and where the macros its headers test are
# too: so the pair is made in the tests' folder (QtTest's test-case folders), with the Qt module
# macros every test has, and every test links Qt Network, whose macro QtTest's headers test.
function(knitterm_test_pch_targets)
  add_library(knitterm_pch_test_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_test_core PUBLIC Qt6::Core Qt6::Network Qt6::Test)
  target_precompile_headers(knitterm_pch_test_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h <QtTest>)
  add_library(knitterm_pch_test_gui STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_test_gui PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test)
  target_precompile_headers(knitterm_pch_test_gui PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_gui.h <QtTest>)
  foreach(t knitterm_pch_test_core knitterm_pch_test_gui)
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KNITTERM_WARNINGS}> ${KNITTERM_TEST_OPTIONS})
  endforeach()
endfunction()

# Uses the GUI header where the target links Qt Widgets, else the core one.
function(knitterm_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM knitterm_pch_${kind})
  # The shared headers are C++ only.
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.c$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

function(knitterm_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KNITTERM_WARNINGS}>
                                           $<$<COMPILE_LANGUAGE:C>:${KNITTERM_C_WARNINGS}>)
endfunction()

# Fails the configuration when one of the targets reaches a GUI module through its link libraries.
function(knitterm_forbid_gui)
  foreach(top IN LISTS ARGN)
    set(queue ${top})
    set(seen "")
    while(queue)
      list(POP_FRONT queue t)
      if(t IN_LIST seen OR NOT TARGET ${t})
        continue()
      endif()
      list(APPEND seen ${t})
      if(t MATCHES "^Qt6::(Gui|Widgets|PrintSupport|OpenGL)$")
        message(FATAL_ERROR "${top} links ${t}: the core and the database layer must not use a GUI module")
      endif()
      get_target_property(type ${t} TYPE)
      set(deps "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${t} LINK_LIBRARIES)
        if(direct)
          list(APPEND deps ${direct})
        endif()
      endif()
      get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND deps ${iface})
      endif()
      foreach(d IN LISTS deps)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
        list(APPEND queue ${d})
      endforeach()
    endwhile()
  endforeach()
endfunction()

# The layers' include rules, checked on every build of a library before it compiles: the core
# includes nothing from the screens or the platform widgets, the screens nothing from the database
# layer, the platform widgets nothing from the core.
function(knitterm_layer_check target sources)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^core(/|$)")
    set(forbidden "screens,platform")
  elseif(folder MATCHES "^screens(/|$)")
    set(forbidden "db")
  elseif(folder MATCHES "^platform(/|$)")
    set(forbidden "core")
  else()
    return()
  endif()
  string(REGEX REPLACE "/.*" "" layer "${folder}")
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer_sources.txt)
  string(REPLACE ";" "\n" lines "${sources}")
  file(CONFIGURE OUTPUT ${list} CONTENT "${lines}\n" @ONLY)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DFORBIDDEN=${forbidden} -DSOURCES=${list} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${sources} ${list} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_layer DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer)
endfunction()

# knitterm_library(<target> [EXCLUDE file...] LIBS <deps...>)
# Builds every .cpp/.c/.qrc of the calling folder (not its subfolders) into one static library.
function(knitterm_library target)
  cmake_parse_arguments(ARG "GUI" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM all_sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${target} STATIC ${all_sources})
  knitterm_layer_check(${target} "${all_sources}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  knitterm_warnings(${target})
  if(ARG_GUI)
    knitterm_use_pch(${target} gui)
  else()
    knitterm_use_pch(${target} core)
  endif()
endfunction()

# knitterm_add_test(<name> [CORE] SOURCES <files...> LIBS <deps...>)
# Every test runs on the offscreen platform with its own temporary configuration directory.
# A CORE test links no GUI module (checked at configuration).
function(knitterm_add_test name)
  cmake_parse_arguments(ARG "CORE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Network knitterm_testsupport ${ARG_LIBS})
  knitterm_warnings(${name})
  target_compile_options(${name} PRIVATE ${KNITTERM_TEST_OPTIONS})
  if(ARG_CORE)
    knitterm_use_pch(${name} test_core)
    knitterm_forbid_gui(${name})
  else()
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    knitterm_use_pch(${name} test_gui)
  endif()
  # A test includes its own .moc, so its moc file is empty: without the header it costs nothing.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KNITTERM_SOURCE_DIR=${PROJECT_SOURCE_DIR};KNITTERM_BINARY_DIR=${PROJECT_BINARY_DIR};LC_ALL=C.UTF-8")
endfunction()
