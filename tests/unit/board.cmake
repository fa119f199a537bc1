knitterm_add_test(tst_board_rules CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board_rules.cpp LIBS knitterm_core_board)
knitterm_add_test(tst_board_statements CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board_statements.cpp LIBS knitterm_core_board)
