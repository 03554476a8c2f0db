#!/bin/bash
# Runs emulated_pc.sh with a stand-in for QEMU, to show how it takes each way a guest can go: a
# guest that never reaches its command, or ends before it, or whose command never ends, is
# stopped after its bound and fails with one line and its console's last words; a command that
# fails fails the run with its own output and status, and one that passes passes it, having
# been given the emulated machine's slowness over the caller's and the caller's other VANTOREX_
# settings. A guest's kernel is fetched with the wait for apt's lock that every install has.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "emulated PC: $*"; exit 1; }
# The stand-in cases set the settings they test; the caller's are not theirs.
unset "${!VANTOREX_@}"

# The stand-in emulator: it writes to the console and then, as QEMU_MODE says, hangs before the
# command, dies, runs the command as the guest's init would, or hangs in it.
mkdir -p "$work/bin"
cat >"$work/bin/qemu-system-x86_64" <<'QEMU'
#!/bin/bash
for argument in "$@"; do
    case $argument in
        file:*) console=${argument#file:} ;;
        local,id=shared,path=*) shared=${argument#local,id=shared,path=} shared=${shared%%,*} ;;
    esac
done
echo "Booting the stand-in kernel" >>"$console"
case $QEMU_MODE in
    hang) exec sleep 600 ;;
    die) echo "Kernel panic - not syncing: no root" >>"$console"; exit 1 ;;
    run | stall)
        : >"$shared/run/booted"
        [[ $QEMU_MODE == stall ]] && exec sleep 600
        # From the root, as the guest's init runs it.
        (cd / && bash "$shared/run/command") >>"$shared/run/output" 2>&1
        echo $? >"$shared/run/status" ;;
esac
QEMU
chmod +x "$work/bin/qemu-system-x86_64"
# A kernel and an initramfs as made before, so that nothing is fetched.
dir=$work/pc
mkdir -p "$dir/kernel/root/boot"
touch "$dir/kernel/root/boot/vmlinuz-stand-in"
echo stand-in >"$dir/kernel/.complete"
echo stand-in >"$dir/initramfs.gz"
touch -d "+1 hour" "$dir/initramfs.gz"

# run MODE COMMAND...: emulated_pc.sh's output and status.
run() {
    output=$(PATH=$work/bin:$PATH QEMU_MODE=$1 VANTOREX_EMULATED_PC_BOOT_SECONDS=3 \
        VANTOREX_EMULATED_PC_SECONDS=6 VANTOREX_CHECK_SETTING="a b" VANTOREX_TIME_SCALE=3 \
        bash "$source_dir/harness/emulated_pc.sh" "$dir" "${@:2}" 2>&1) \
        && status=0 || status=$?
}
# said LINE: the line came exactly once.
said() { [[ $(grep -cxF "$1" <<<"$output" || true) -eq 1 ]]; }

run hang true
[[ $status -ne 0 ]] || fail "a guest that never reached its command passed"
said "emulated PC: the guest did not reach its command within 3 s" \
    || fail "a guest that never reached its command was not said in one line: $output"
grep -q 'Booting the stand-in kernel' <<<"$output" || fail "the console was not shown: $output"
echo "a guest that hangs before its command: stopped after its bound, one line and its console"

run die true
[[ $status -ne 0 ]] || fail "a guest that died passed"
said "emulated PC: the guest ended (QEMU's status 1) before it reached its command" \
    || fail "a guest that died was not said in one line: $output"
grep -q 'Kernel panic' <<<"$output" || fail "the console's last words were not shown: $output"
echo "a guest that dies: one line and its console"

run stall true
[[ $status -ne 0 ]] || fail "a guest whose command never ended passed"
said "emulated PC: the guest's command did not end within 6 s" \
    || fail "a command that never ended was not said in one line: $output"
echo "a command that never ends: stopped after its bound, one line"

run run bash -c 'echo "the guest says: $VANTOREX_TIME_SCALE, $VANTOREX_CHECK_SETTING in $PWD"; exit 7'
[[ $status -eq 7 ]] || fail "a command that ended with 7 made the run end with $status: $output"
said "the guest says: 20, a b in $PWD" || fail "the command's own output was not shown: $output"
said "emulated PC: the guest's command ended with status 7" \
    || fail "the command's status was not said: $output"
echo "a command that fails: its own output, and its status"

run run true
[[ $status -eq 0 ]] || fail "a command that passed failed the run: $output"
! grep -q '^emulated PC:' <<<"$output" || fail "a passing command was reported as a fault: $output"
echo "a command that passes: the run passes"

# With no kernel made yet, on a machine whose apt has no lists, apt's lists are fetched first,
# waiting while another package manager holds the lock.
cat >"$work/bin/apt-cache" <<'CACHE'
#!/bin/bash
[[ -e $APT_UPDATED ]] && echo "  Depends: linux-image-stand-in"
exit 0
CACHE
cat >"$work/bin/apt-get" <<'APT'
#!/bin/bash
case " $* " in
    *" update "*)
        if [[ ! -e $APT_UPDATED.locked ]]; then
            : >"$APT_UPDATED.locked"
            echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)"
            exit 100
        fi
        : >"$APT_UPDATED" ;;
    *" download "*) exit 100 ;;
esac
APT
printf '#!/bin/bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
rm -rf "$dir/kernel"
output=$(PATH=$work/bin:$PATH APT_UPDATED=$work/apt-updated QEMU_MODE=run \
    timeout 120 bash "$source_dir/harness/emulated_pc.sh" "$dir" true 2>&1) \
    && status=0 || status=$?
said "Waiting for another package manager to finish: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" \
    || fail "the kernel's apt-get update did not wait for the held lock: $output"
said "emulated PC: apt could not fetch linux-image-stand-in for the guest's kernel" \
    || fail "after the wait the kernel was not fetched: $output"
[[ $status -eq 1 ]] || fail "a kernel that could not be fetched ended the run with $status"
echo "the kernel's apt lists: fetched once another package manager let go of the lock"
