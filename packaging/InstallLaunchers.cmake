# SPDX-License-Identifier: MIT
#
# Runs at install time, where CMAKE_INSTALL_PREFIX is the prefix being
# installed to (cmake --install --prefix, or /usr for the package): writes
# the menu entries and the classic window's launcher with that prefix's paths, and the name
# share/doc/tolvane/examples for the examples in share/tolvane/examples.
# Needs TOLVANE_SOURCE_DIR, TOLVANE_STAGE_DIR and the relative install dirs.
set(TOLVANE_BIN_DIR "${CMAKE_INSTALL_PREFIX}/${TOLVANE_BINDIR}")
set(TOLVANE_LIBEXEC_DIR "${CMAKE_INSTALL_PREFIX}/${TOLVANE_LIBEXECDIR}/tolvane")
set(TOLVANE_EXAMPLES_DIR "${CMAKE_INSTALL_PREFIX}/${TOLVANE_DATADIR}/tolvane/examples")
configure_file("${TOLVANE_SOURCE_DIR}/packaging/tolvane-start" "${TOLVANE_STAGE_DIR}/tolvane-start" @ONLY)
configure_file("${TOLVANE_SOURCE_DIR}/packaging/tolvane.desktop.in" "${TOLVANE_STAGE_DIR}/tolvane.desktop" @ONLY)
configure_file("${TOLVANE_SOURCE_DIR}/packaging/tolvane-explorer.desktop.in" "${TOLVANE_STAGE_DIR}/tolvane-explorer.desktop" @ONLY)
file(INSTALL "${TOLVANE_STAGE_DIR}/tolvane-start" DESTINATION "${TOLVANE_LIBEXEC_DIR}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL "${TOLVANE_STAGE_DIR}/tolvane.desktop" "${TOLVANE_STAGE_DIR}/tolvane-explorer.desktop"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/${TOLVANE_DATADIR}/applications")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TOLVANE_DATADIR}/doc/tolvane")
file(CREATE_LINK ../../tolvane/examples "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TOLVANE_DATADIR}/doc/tolvane/examples" SYMBOLIC)
