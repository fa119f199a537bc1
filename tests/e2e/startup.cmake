# The real executables at start-up: a failed initialisation and why, a second instance, and the
# sqlserver engine against the TDS test server.
knitterm_add_test(tst_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp
  LIBS Qt6::Core knitterm_config knitterm_tdspeer)
add_dependencies(tst_startup knitterm knitterm-testable knitterm-config)
