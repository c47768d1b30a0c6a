#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program under Wine: the Windows build's emulator for its tests, and the
# end-to-end test's way of starting the editor.
#
# usage: tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#        tools/wine-run.sh --prepare          only make the prefix
#
# WINEPREFIX names the prefix; it is made on first use and set to Windows 10, which Qt 6 needs.
# MORVANTA_DLL_PATH, folders separated by colons, is where the program's DLLs are found.
set -euo pipefail

: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEPREFIX
# No Mono or Gecko installers, no debug chatter.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -f "$WINEPREFIX/.morvanta-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        # Tests run side by side: one of them makes the prefix, the others wait for it.
        flock 9
        if [ ! -f "$WINEPREFIX/.morvanta-ready" ]; then
            wineboot --init >/dev/null 2>&1
            wine winecfg -v win10 >/dev/null 2>&1
            wineserver --wait
            touch "$WINEPREFIX/.morvanta-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = --prepare ] && exit 0

if [ -n "${MORVANTA_DLL_PATH:-}" ]; then
    IFS=: read -r -a dirs <<<"$MORVANTA_DLL_PATH"
    WINEPATH=$(printf 'Z:%s;' "${dirs[@]}")
    export WINEPATH="${WINEPATH%;}"
fi
# Wine keeps the host's QT_* variables, which are meant for the host's Qt, from Windows programs
# and hands them WINEQT_* ones instead: the program gets ours.
for name in $(compgen -e); do
    case $name in QT_*) export "WINE$name=${!name}" ;; esac
done

# Without a console, as under Wine whenever standard output is no terminal, a Windows program
# writes its debug lines, and Qt Test its report, to the debugger's output. Wine traces that on
# its standard error; the filter turns the trace back into the text written.
#
# The output goes through the filter by pipes of our own: Wine's services and desktop, which the
# first program of a new Wine server starts, keep that program's output open for as long as the
# server runs. Once the program has ended, the filters write out what it wrote and end, whoever
# still holds the pipes; whoever reads our output is not kept waiting.
pipes=$(mktemp -d)
mkfifo "$pipes/out" "$pipes/err"
"$here/wine-debug-output.py" --until "$pipes/done" <"$pipes/out" &
out_filter=$!
"$here/wine-debug-output.py" --until "$pipes/done" <"$pipes/err" >&2 &
err_filter=$!
trap 'touch "$pipes/done"; wait; rm -rf "$pipes"' EXIT
set +e
WINEDEBUG="$WINEDEBUG,warn+debugstr" wine "$@" >"$pipes/out" 2>"$pipes/err"
status=$?
touch "$pipes/done"
wait "$out_filter" "$err_filter"
exit "$status"
