# The real executable started on spoiled connection, settings and database files.
knitterm_add_test(tst_startup_reasons SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup_reasons.cpp
  LIBS Qt6::Core Qt6::Sql knitterm_config knitterm_embedded)
add_dependencies(tst_startup_reasons knitterm-testable)
