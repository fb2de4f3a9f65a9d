# Run by cpack on the staged files just before they are packed: what Debian asks of a
# game's package beyond the install layout. The program goes to games/ (still one level
# below share/, so it finds its content the same way), the manual page is compressed,
# and a changelog names the build.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")

file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/bulwark" "${root}/games/bulwark")
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()

execute_process(COMMAND gzip -9nf "${root}/share/man/man6/bulwark.6" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress the manual page under ${root}")
endif()

# A native package's changelog: one entry for the version being packed, dated by its
# commit so that the same commit packs the same bytes.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BULWARK_COMMIT_TIME}")
string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
"${CPACK_PACKAGE_NAME} (${CPACK_DEBIAN_PACKAGE_VERSION}) unstable; urgency=medium

  * Built from the game's sources at version ${CPACK_DEBIAN_PACKAGE_VERSION}.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${when}
")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress ${doc}/changelog")
endif()
