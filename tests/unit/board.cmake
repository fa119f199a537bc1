knitterm_add_test(tst_board_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board_rules.cpp LIBS knitterm_board)
knitterm_add_test(tst_board_statements SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board_statements.cpp LIBS knitterm_board)
