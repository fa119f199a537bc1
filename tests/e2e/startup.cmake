# The real executables at start-up: a failed initialisation, a second instance.
knitterm_add_test(tst_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp LIBS Qt6::Core)
add_dependencies(tst_startup knitterm knitterm-config)
