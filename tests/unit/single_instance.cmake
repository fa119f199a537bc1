# The single-instance lock over hours of running and after a crash.
knitterm_add_test(tst_single_instance_lock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_single_instance_lock.cpp
  LIBS knitterm_app)
