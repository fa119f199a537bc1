# The real terminal under Xvfb, driven by xdotool at the controls' design positions (road.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KNITTERM_ROAD ${CMAKE_CURRENT_LIST_DIR}/road.py)
set(KNITTERM_E2E_ENV "KNITTERM_SOURCE_DIR=${PROJECT_SOURCE_DIR};KNITTERM_BINARY_DIR=${PROJECT_BINARY_DIR};LC_ALL=C.UTF-8")

# Department, machine, order, a scale reading and the roll counter typed; nothing saved yet.
add_test(NAME tst_road_entry COMMAND Python3::Interpreter ${KNITTERM_ROAD} --build-dir ${PROJECT_BINARY_DIR}
  --until counter --artifacts ${PROJECT_BINARY_DIR}/tests/e2e/artifacts)
# The whole road: save, label, shift list, correction, deletion.
add_test(NAME tst_road COMMAND Python3::Interpreter ${KNITTERM_ROAD} --build-dir ${PROJECT_BINARY_DIR}
  --artifacts ${PROJECT_BINARY_DIR}/tests/e2e/artifacts)
set_tests_properties(tst_road_entry tst_road PROPERTIES
  LABELS "e2e;road" TIMEOUT 240 RUN_SERIAL TRUE ENVIRONMENT "${KNITTERM_E2E_ENV}")

# The README's run command (scripts/run-demo.sh) as a new user meets it: today's orders, a live
# weight from the simulated scale, a label PDF, a clean stop, and a second run on the same folder.
add_test(NAME tst_demo_run COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/demo_run.py
  --source-dir ${PROJECT_SOURCE_DIR} --build-dir ${PROJECT_BINARY_DIR} --artifacts ${PROJECT_BINARY_DIR}/tests/e2e/artifacts)
set_tests_properties(tst_demo_run PROPERTIES
  LABELS "e2e;road" TIMEOUT 240 RUN_SERIAL TRUE ENVIRONMENT "${KNITTERM_E2E_ENV}")
