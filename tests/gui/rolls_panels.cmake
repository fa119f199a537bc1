# The lot, production-list and worker panels on the embedded database, offscreen.
foreach(t tst_lot_panel tst_shift_list_panel)
  knitterm_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h
    LIBS knitterm_screens_rolls)
endforeach()
knitterm_add_test(tst_worker_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_worker_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h LIBS knitterm_screens_workers)
