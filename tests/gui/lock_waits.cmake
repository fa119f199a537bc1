# The main screen while another process holds the database or the server does not answer in time:
# every wait ends within its limit and touches queued meanwhile are dropped.
knitterm_add_test(tst_lock_waits SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lock_waits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app util)
knitterm_add_test(tst_tds_lock_wait SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_lock_wait.cpp
  LIBS knitterm_app knitterm_tdspeer)
# The input gate's pairing of presses and releases on a real button.
knitterm_add_test(tst_input_gate SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_input_gate.cpp LIBS knitterm_app)
