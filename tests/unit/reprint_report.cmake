# The label reprint of a listed roll and the shift report (core only).
foreach(t tst_label_reprint tst_shift_report)
  knitterm_add_test(${t} CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp LIBS knitterm_core_rolls)
endforeach()
