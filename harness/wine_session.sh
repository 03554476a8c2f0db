# Sourced: start_wine_session WINE starts a private display with a window manager and makes a
# private 64-bit prefix on it, with Tahoma registered as Windows has it, for Wine's loader
# WINE; it exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and WINEDLLOVERRIDES, and ends
# every Wine process of the prefix, the display and the prefix itself when the shell exits.
# It leaves the desktop it is started from, as every check does.
# Where VANTOREX_WINE_PREFIX_CACHE names a folder, the prefix is made once for each Wine and
# kept there as a tarball, as making it takes minutes in an emulated PC.
# VANTOREX_TIME_SCALE, where set, is the factor by which every wait grows on a slow machine.

start_wine_session() {
    local wine=$1
    # Its own display, and nothing else of the desktop it may be started from.
    source "$(dirname "${BASH_SOURCE[0]}")/leave_desktop.sh"
    leave_desktop
    wine_session_dir=$(mktemp -d)
    # Wine runs with no TMPDIR, and so keeps its server's socket under /tmp, where the session's
    # end removes its folder. (Debian's patch that picks that folder frees the string getenv gave
    # it for TMPDIR, so a Wine built from Debian's source without scripts/wine-patches/ aborts
    # with "free(): invalid pointer" wherever TMPDIR is set; wine_with_tmpdir fails on one.)
    unset TMPDIR
    wine_server=$(dirname "$wine")/wineserver
    export WINEPREFIX=$wine_session_dir/prefix WINEARCH=win64 WINEDEBUG=-all
    # No .NET or web engine: the prefix needs neither, and the machine may have no network to
    # fetch them.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    unset WINELOADER WINESERVER
    wine_session_x= wine_session_wm=
    trap end_wine_session EXIT

    bash "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" 1030x776 >"$wine_session_dir/display" \
        2>/dev/null &
    wine_session_x=$!
    local _
    for _ in $(seq $((600 * ${VANTOREX_TIME_SCALE:-1}))); do
        [[ -s $wine_session_dir/display ]] && break
        sleep 0.1
    done
    [[ -s $wine_session_dir/display ]] || { echo "the X server did not start"; exit 1; }
    export DISPLAY=:$(head -n1 "$wine_session_dir/display")
    openbox >/dev/null 2>&1 &
    wine_session_wm=$!
    python3 "$(dirname "${BASH_SOURCE[0]}")/wm_ready.py" || exit 1

    local cache=
    if [[ -n ${VANTOREX_WINE_PREFIX_CACHE:-} ]]; then
        # One tarball for each Wine, known by its loader's path, size and time.
        cache=$VANTOREX_WINE_PREFIX_CACHE/prefix-$(stat -c '%n %s %Y' "$(realpath "$wine")" \
            | md5sum | cut -c1-12).tar
        if [[ -s $cache ]]; then
            mkdir "$WINEPREFIX"
            tar -xf "$cache" -C "$WINEPREFIX" --exclude=./wineserver
            return 0
        fi
    fi
    local started=$SECONDS
    make_wine_prefix "$wine"
    if [[ -n $cache ]]; then
        "$wine_server" -w
        mkdir -p "$(dirname "$cache")"
        # Not the name of its server's folder, which each session picks afresh.
        tar -cf "$cache.part" -C "$WINEPREFIX" --exclude=./wineserver .
        mv "$cache.part" "$cache"
        echo "-- the Wine prefix: made in $((SECONDS - started)) s, kept for the next runs"
    fi
}

make_wine_prefix() {
    local wine=$1
    "$wine" wineboot -i >/dev/null 2>&1
    # Wine has Tahoma, but a program finds it only once it is registered in the prefix.
    local fonts=HKLM\\Software\\Microsoft\\Windows\ NT\\CurrentVersion\\Fonts
    cp "$(dirname "$wine")"/../share/wine/fonts/{tahoma,tahomabd}.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wine" reg add "$fonts" /v "Tahoma (TrueType)" /t REG_SZ /d tahoma.ttf /f >/dev/null
    "$wine" reg add "$fonts" /v "Tahoma Bold (TrueType)" /t REG_SZ /d tahomabd.ttf /f >/dev/null
}

end_wine_session() {
    "$wine_server" -k 2>/dev/null || true
    # The server writes the registry out as it ends, which would race the prefix's removal.
    "$wine_server" -w 2>/dev/null || true
    # Wine names its server's folder under /tmp in the prefix, and leaves the folder behind.
    local server_dir
    server_dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || true
    [[ $server_dir != wine-?????? ]] || rm -rf "/tmp/$server_dir"
    [[ -n $wine_session_wm ]] && kill "$wine_session_wm" 2>/dev/null
    [[ -n $wine_session_x ]] && kill "$wine_session_x" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$wine_session_dir"
}

# runs_32bit_windows_programs WINE PROBE NEXT: whether this machine runs 32-bit Windows
# programs under the Wine, as the 32-bit build's probe.exe shows. Some processors and virtual
# machines run no 32-bit code, and there Wine's loader crashes on every 32-bit program; where
# the probe does not say what it should, one line says what was seen and then NEXT, what
# follows from it.
runs_32bit_windows_programs() {
    local wine=$1 probe=$2 next=$3 said status
    said=$("$wine" "$probe" 2>&1) && status=0 || status=$?
    said=$(tr -d '\r' <<<"$said")
    [[ $status -eq 42 && $said == "Windows program ran, 32-bit" ]] && return 0
    local seen="ended with status $status"
    ((status > 128)) && seen+=", killed by signal $((status - 128)),"
    if [[ -n $said ]]; then
        seen+=" and said '$(head -n1 <<<"$said")'"
    else
        seen+=" and said nothing"
    fi
    echo "32-bit Windows programs do not run on this machine: the 32-bit probe $seen, where it" \
         "should say 'Windows program ran, 32-bit' and end with 42 (Wine's loader crashes so on" \
         "a processor that runs no 32-bit code); $next"
    return 1
}

# ctest for a Windows build under Wine, with each test's bound grown as the machine is slow.
wine_ctest() {
    ctest --output-on-failure --timeout $((120 * ${VANTOREX_TIME_SCALE:-1})) "$@"
}

# step TITLE: says how long the step before took, then starts the next; with no title, ends the
# last one.
step() {
    if [[ -n ${step_title:-} ]]; then
        echo "-- $step_title: $((SECONDS - step_started)) s"
    fi
    step_title=${1:-}
    step_started=$SECONDS
    [[ -z $step_title ]] || echo "== $step_title"
}
