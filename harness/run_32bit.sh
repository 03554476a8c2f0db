#!/bin/bash
# Runs a check of the 32-bit build under the Wine where this machine runs 32-bit Windows
# programs, and in an emulated PC where it does not (route_32bit.sh says which). The guest makes
# its own Wine prefix once and keeps it in its shared folder, as one made here would lack the
# 32-bit half. With --prepare and no command, it only makes the emulated PC and that prefix,
# where they are needed.
# Arguments: [--prepare] Wine's loader, the 32-bit probe.exe, the emulated PC's folder, the
# command and its arguments.
set -euo pipefail
prepare=
if [[ $1 == --prepare ]]; then
    prepare=yes
    shift
fi
wine=$1
probe=$2
guest=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

route=$(bash "$here/route_32bit.sh" "$wine" "$probe")
tail -n +2 <<<"$route"
case $(head -n1 <<<"$route") in
    native)
        if [[ -n $prepare ]]; then
            echo "this machine runs 32-bit Windows programs: no emulated PC is needed"
            exit 0
        fi
        exec "$@" ;;
    emulated)
        [[ -z $prepare ]] || set -- bash "$here/make_prefix.sh" "$wine" "$guest/shared"
        VANTOREX_WINE_PREFIX_CACHE=$guest/shared exec bash "$here/emulated_pc.sh" "$guest" "$@" ;;
    *) echo "the 32-bit build's route is not known: $route"; exit 1 ;;
esac
