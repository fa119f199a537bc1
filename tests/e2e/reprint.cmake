# A listed roll's label printed again through the real terminal under Xvfb (reprint.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME tst_reprint_e2e COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/reprint.py
  --build-dir ${PROJECT_BINARY_DIR} --artifacts ${PROJECT_BINARY_DIR}/tests/e2e/artifacts)
set_tests_properties(tst_reprint_e2e PROPERTIES LABELS "e2e;road" TIMEOUT 240 RUN_SERIAL TRUE
  ENVIRONMENT "KNITTERM_SOURCE_DIR=${PROJECT_SOURCE_DIR};KNITTERM_BINARY_DIR=${PROJECT_BINARY_DIR};LC_ALL=C.UTF-8")
