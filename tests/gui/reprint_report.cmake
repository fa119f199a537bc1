# The label reprint and the shift report on the real main screen.
knitterm_add_test(tst_reprint_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reprint_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h
  LIBS knitterm_app)
