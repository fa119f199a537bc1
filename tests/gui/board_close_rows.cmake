# The order close on the real main screen and the embedded database: a write that changes no row.
knitterm_add_test(tst_board_close_rows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_board_close_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app)
