# The built program started as the operator starts it (second instance, failed start).
knitterm_add_test(tst_single_instance SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_single_instance.cpp LIBS knitterm_app)
add_dependencies(tst_single_instance knitterm-testable knitterm-config)
