# Hostile operator and database values through every statement builder, on the embedded engine.
knitterm_add_test(tst_hostile_values CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hostile_values.cpp
  LIBS knitterm_db knitterm_core)
