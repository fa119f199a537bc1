# Scale link (receive rule, real pty, simulator) and the byte queue.
knitterm_add_test(tst_scalereceive SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalereceive.cpp LIBS knitterm_devices)
knitterm_add_test(tst_scalelink SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalelink.cpp LIBS knitterm_devices util)
knitterm_add_test(tst_scalesim SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalesim.cpp LIBS knitterm_devices)
target_compile_definitions(tst_scalesim PRIVATE KNITTERM_SCALE_SIM="$<TARGET_FILE:knitterm-scale-sim>")
add_dependencies(tst_scalesim knitterm-scale-sim)
knitterm_add_test(tst_vbqueue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vbqueue.cpp LIBS knitterm_devices)
