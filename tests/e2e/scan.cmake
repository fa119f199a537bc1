# A bar-code scanner on the real terminal under Xvfb: a keyboard-wedge scanner typed by xdotool
# (and the same keys typed slowly), and a serial scanner on a pty (scan.py).
foreach(kind wedge serial)
  add_test(NAME tst_scan_${kind} COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/scan.py
    --build-dir ${PROJECT_BINARY_DIR} --scanner ${kind} --artifacts ${PROJECT_BINARY_DIR}/tests/e2e/artifacts)
  set_tests_properties(tst_scan_${kind} PROPERTIES
    LABELS "e2e;road" TIMEOUT 240 RUN_SERIAL TRUE ENVIRONMENT "${KNITTERM_E2E_ENV}")
endforeach()
