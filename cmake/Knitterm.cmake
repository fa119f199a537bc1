# Shared build helpers: one library target per source folder, one test helper.

set(KNITTERM_WARNINGS -Winvalid-pch -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)

# Two shared precompiled headers keep the Qt headers from being parsed again in every file: one for
# the libraries that never touch widgets, one for screens and tests.
function(knitterm_pch_targets)
  add_library(knitterm_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_core PUBLIC Qt6::Core Qt6::Sql)
  target_precompile_headers(knitterm_pch_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
  add_library(knitterm_pch_gui STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(knitterm_pch_gui PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(knitterm_pch_gui PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_gui.h)
  foreach(t knitterm_pch_core knitterm_pch_gui)
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KNITTERM_WARNINGS}>)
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
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KNITTERM_WARNINGS}>)
endfunction()

# knitterm_library(<target> [EXCLUDE file...] LIBS <deps...>)
# Builds every .cpp/.c/.qrc of the calling folder (not its subfolders) into one static library.
function(knitterm_library target)
  cmake_parse_arguments(ARG "GUI" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT sources)
    # A folder whose code has not been written yet still gives a target to link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  file(GLOB all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM all_sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${target} STATIC ${all_sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  knitterm_warnings(${target})
  if(ARG_GUI)
    knitterm_use_pch(${target} gui)
  else()
    knitterm_use_pch(${target} core)
  endif()
endfunction()

# knitterm_add_test(<name> SOURCES <files...> LIBS <deps...>)
# Every test runs on the offscreen platform with its own temporary configuration directory.
function(knitterm_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test knitterm_testsupport ${ARG_LIBS})
  knitterm_warnings(${name})
  knitterm_use_pch(${name} gui)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KNITTERM_SOURCE_DIR=${PROJECT_SOURCE_DIR};KNITTERM_BINARY_DIR=${PROJECT_BINARY_DIR};LC_ALL=C.UTF-8")
endfunction()
