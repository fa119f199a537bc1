# The Debian package: built with cpack, its contents listed, the programs run from the unpacked
# tree, and the kiosk unit checked by systemd-analyze (scripts/check-package.sh).
add_test(NAME tst_package COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR})
set_tests_properties(tst_package PROPERTIES LABELS "package" TIMEOUT 300 RUN_SERIAL TRUE
  ENVIRONMENT "LC_ALL=C.UTF-8")
