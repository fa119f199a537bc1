# The roll save against a real CUPS queue that is ready, stopped or removed (a scheduler of the
# test's own; skipped where cupsd cannot run).
knitterm_add_test(tst_label_queue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_label_queue.cpp LIBS knitterm_app)
