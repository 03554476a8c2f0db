#!/bin/bash
# Runs the README commands' package installation with stand-ins for apt-get, dpkg-query and sudo:
# while another package manager holds apt's lock, as a fresh desktop's updates do after it
# starts, it must say once that it waits, then install; a lock held past the bound must end the
# wait, saying so; any other failure must still fail.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package lock: $*"; exit 1; }

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'APT'
#!/bin/bash
echo "$*" >>"$APT_LOG"
count=$(grep -c . "$APT_LOG")
if ((count <= LOCKED_CALLS)); then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (packagekitd)"
    echo "E: Unable to lock directory /var/lib/apt/lists/"
    exit 100
fi
[[ $BROKEN == yes ]] && { echo "E: Unable to locate package stand-in"; exit 100; }
exit 0
APT
printf '#!/bin/bash\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# install LOCKED_CALLS BROKEN [BOUND]: what ensure_packages says and how it ends.
install() {
    export APT_LOG=$work/apt.log LOCKED_CALLS=$1 BROKEN=$2
    : >"$APT_LOG"
    output=$(PATH=$work/bin:$PATH VANTOREX_PACKAGE_LOCK_SECONDS=${3:-1800} timeout 120 bash -c \
        "source '$source_dir/scripts/lib.sh' && ensure_packages stand-in" 2>&1) \
        && status=0 || status=$?
}

install 2 no
[[ $status -eq 0 ]] || fail "a lock held for two tries failed the install: $output"
[[ $(grep -c '^Waiting for another package manager to finish: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (packagekitd)$' <<<"$output") -eq 1 ]] \
    || fail "the wait was not said once: $output"
grep -q 'install -y' "$APT_LOG" || fail "after the wait nothing was installed"
echo "a held lock: said once, waited, installed"

install 0 yes
[[ $status -ne 0 ]] || fail "a failing install passed"
grep -q 'Unable to locate package stand-in' <<<"$output" || fail "apt's error was not shown: $output"
! grep -q '^Waiting' <<<"$output" || fail "a failure that is not a lock was waited for"
echo "another failure: shown, and it fails"

install 1000000 no 3
[[ $status -ne 0 && $status -ne 124 ]] || fail "a lock held past the bound ended with $status: $output"
[[ $(grep -c '^vantorex: gave up after waiting 3 s for another package manager to finish$' <<<"$output") -eq 1 ]] \
    || fail "giving up on the lock was not said once: $output"
tries=$(grep -c . "$APT_LOG")
((tries >= 2 && tries <= 6)) || fail "within a bound of 3 s apt-get was tried $tries times"
! grep -q 'install -y' "$APT_LOG" || fail "an install was tried while the lock was held"
echo "a lock held past the bound: the wait ends, saying so"
