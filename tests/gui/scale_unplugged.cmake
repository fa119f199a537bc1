# The scale unplugged mid-shift and plugged back, through real ptys.
knitterm_add_test(tst_scale_unplugged SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scale_unplugged.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app util)
