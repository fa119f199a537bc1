# The terminal driven without a screen on the real embedded database (core only).
knitterm_add_test(tst_terminal_road CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_terminal_road.cpp
  LIBS knitterm_core_terminal)
