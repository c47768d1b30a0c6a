# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Where the Windows build's DLLs come from: the Windows Qt's bin folder, and the MinGW runtime's
# folders as the compiler itself names them. Deploying the program and running the tests under
# Wine both look there. Sets MORVANTA_WINDOWS_DLL_DIRS and MORVANTA_WINDOWS_QT_PLUGINS, and
# MORVANTA_WINDOWS_PACKAGE, the name of the installer and the zip, and MORVANTA_WINDOWS_QT_SOURCE,
# the Qt build's record of its source.

get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qt_bin_dir "${qt_core_dll}" DIRECTORY)
get_filename_component(MORVANTA_WINDOWS_QT_PLUGINS "${qt_bin_dir}/../plugins" ABSOLUTE)
# What the Qt build recorded of itself: its source package, how it was configured, and the
# third-party code compiled into each DLL with the licences (tools/build-qt-windows.sh).
get_filename_component(MORVANTA_WINDOWS_QT_SOURCE "${qt_bin_dir}/../source" ABSOLUTE)
if(NOT EXISTS "${MORVANTA_WINDOWS_QT_SOURCE}/components.json")
    message(FATAL_ERROR "Qt for Windows in ${qt_bin_dir}/.. holds no record of its source and "
        "licences: it was built by an older tools/build-qt-windows.sh. Remove that folder and run "
        "make windows again to build it anew.")
endif()

set(MORVANTA_WINDOWS_DLL_DIRS ${qt_bin_dir})
foreach(runtime_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "The compiler does not know where ${runtime_dll} is.")
    endif()
    get_filename_component(runtime_dir "${runtime_path}" DIRECTORY)
    list(APPEND MORVANTA_WINDOWS_DLL_DIRS ${runtime_dir})
endforeach()
list(REMOVE_DUPLICATES MORVANTA_WINDOWS_DLL_DIRS)

# The installer and the zip, Morvanta-<version>-win64.exe and .zip.
set(MORVANTA_WINDOWS_PACKAGE Morvanta-${PROJECT_VERSION}-win64)
