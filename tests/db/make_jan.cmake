# MAKE_JAN on the trigger-kept totals against the plain sum of the rolls, and the routines' kept
# statements.
knitterm_add_test(tst_make_jan CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_make_jan.cpp
  LIBS knitterm_embedded)
