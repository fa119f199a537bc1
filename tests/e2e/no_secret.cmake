# The password and the exit code in the clear nowhere: files, process list, messages, log lines.
knitterm_add_test(tst_no_secret_in_clear SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_no_secret_in_clear.cpp
  LIBS Qt6::Core knitterm_config knitterm_tdspeer)
add_dependencies(tst_no_secret_in_clear knitterm-testable knitterm-config)
