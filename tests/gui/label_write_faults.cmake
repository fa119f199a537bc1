# The label file written for real on a nearly full folder and under a kill; the report PDF on a
# nearly full folder.
knitterm_add_test(tst_label_write_faults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_label_write_faults.cpp
  LIBS knitterm_screens_label knitterm_screens_report_view)
