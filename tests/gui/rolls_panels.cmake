# The lot, production-list and worker panels on the embedded database, offscreen.
knitterm_add_test(tst_shift_list_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shift_list_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h LIBS knitterm_screens_rolls)
# The lot and worker panels draw the terminal's choices; its messages show as message boxes.
knitterm_add_test(tst_lot_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lot_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h LIBS knitterm_screens_rolls knitterm_app)
knitterm_add_test(tst_worker_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_worker_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h LIBS knitterm_screens_workers knitterm_app)
