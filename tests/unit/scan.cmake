# Bar-code scans: the code, panel and burst rules, the serial scanner's lines and link, and the
# scans routed to the terminal's actions on the real embedded database (core only).
knitterm_add_test(tst_scan_rules CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scan_rules.cpp
  LIBS knitterm_core_scan knitterm_core_devices)
knitterm_add_test(tst_scan_desk CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scan_desk.cpp
  LIBS knitterm_core_scan)
knitterm_add_test(tst_scanner_link CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_scanner_link.cpp
  LIBS knitterm_core_devices util)
target_compile_definitions(tst_scanner_link PRIVATE KNITTERM_SCALE_SIM="$<TARGET_FILE:knitterm-scale-sim>")
add_dependencies(tst_scanner_link knitterm-scale-sim)
