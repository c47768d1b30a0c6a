# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the DLLs that a Windows program and its plugins import, found from their import tables
# (objdump reads the PE files) in the folders named, and those DLLs' own imports in turn. What is
# not found there is Windows' own (KERNEL32.dll, USER32.dll, ...) and is not shipped.
#
# Run at install time, from install(CODE), with these set:
#   DEPLOY_EXECUTABLE  the program          DEPLOY_MODULES     the plugins it loads
#   DEPLOY_DIRECTORIES where DLLs are found DEPLOY_OBJDUMP     objdump for PE files
#   DEPLOY_WORK_DIR    a folder to work in  DEPLOY_DESTINATION where the DLLs go
#   DEPLOY_STRIP       strip for PE files, to drop the debugging information some DLLs carry

# CMake compares Windows DLL names in lower case, and so looks for "qt6core.dll": on a Linux
# file system that finds no Qt6Core.dll. It looks in a folder of lower-case links instead, and
# each DLL found is installed from the file the link names, under its own name.
set(names_dir "${DEPLOY_WORK_DIR}/dll-names")
file(REMOVE_RECURSE "${names_dir}")
file(MAKE_DIRECTORY "${names_dir}")
foreach(dir IN LISTS DEPLOY_DIRECTORIES)
    file(GLOB dlls "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" lower)
        if(NOT EXISTS "${names_dir}/${lower}")
            file(CREATE_LINK "${dll}" "${names_dir}/${lower}" SYMBOLIC)
        endif()
    endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${DEPLOY_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${DEPLOY_EXECUTABLE}"
    MODULES ${DEPLOY_MODULES}
    DIRECTORIES "${names_dir}"
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR from_windows
    PRE_EXCLUDE_REGEXES [[^api-ms-]] [[^ext-ms-]])
message(STATUS "Left to Windows: ${from_windows}")

foreach(link IN LISTS resolved)
    file(REAL_PATH "${link}" dll)
    file(INSTALL "${dll}" DESTINATION "${DEPLOY_DESTINATION}")
    get_filename_component(name "${dll}" NAME)
    execute_process(COMMAND "${DEPLOY_STRIP}" --strip-debug "${DEPLOY_DESTINATION}/${name}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
