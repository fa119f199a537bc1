# Every statement the program builds runs on the embedded engine.
knitterm_add_test(tst_statements
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_statements.cpp
  LIBS knitterm_db knitterm_board knitterm_core_requirement_log)
