# SPDX-License-Identifier: MIT
# Read by cpack for each generator. A Debian package's description begins with its own
# synopsis line (CPACK_DEBIAN_<COMPONENT>_DESCRIPTION), so the project's summary is not put
# in front of it.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
endif()
