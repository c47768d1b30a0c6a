# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by CPack as it runs, after the settings of packaging/windows/CMakeLists.txt and any that
# `cpack -D` gives: what follows from the version being packaged.

# Windows' version resources take four numbers: 0.1.0 is 0.1.0.0.
string(REGEX MATCHALL "[0-9]+" version_numbers "${CPACK_PACKAGE_VERSION}")
list(APPEND version_numbers 0 0 0 0)
list(SUBLIST version_numbers 0 4 version_numbers)
list(JOIN version_numbers "." CPACK_MORVANTA_VERSION_QUAD)
