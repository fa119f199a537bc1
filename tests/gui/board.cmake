# The order board on the real main screen and the embedded database.
foreach(t tst_board_machines tst_board_orders tst_board_close)
  knitterm_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h
    LIBS knitterm_app)
endforeach()
