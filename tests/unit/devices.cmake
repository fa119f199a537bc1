# Scale link (receive rule, real pty, simulator) and the byte queue.
knitterm_add_test(tst_scalereceive CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalereceive.cpp LIBS knitterm_core_devices)
knitterm_add_test(tst_scalelink CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalelink.cpp LIBS knitterm_core_devices util)
knitterm_add_test(tst_scalesim CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scalesim.cpp LIBS knitterm_core_devices)
target_compile_definitions(tst_scalesim PRIVATE KNITTERM_SCALE_SIM="$<TARGET_FILE:knitterm-scale-sim>")
add_dependencies(tst_scalesim knitterm-scale-sim)
knitterm_add_test(tst_bytequeue CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bytequeue.cpp LIBS knitterm_core_devices)

# The core really runs without the GUI libraries: the loader must not pull them in.
add_test(NAME core_links_no_gui
  COMMAND sh -c "! ldd \"$<TARGET_FILE:tst_board_statements>\" \"$<TARGET_FILE:tst_scalelink>\" | grep -E 'libQt6(Gui|Widgets|PrintSupport)'")
# What the operator is told of a label or report that was not printed.
knitterm_add_test(tst_print_outcome CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_print_outcome.cpp LIBS knitterm_core_devices)
