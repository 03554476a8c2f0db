#!/bin/bash
# Runs one command in an emulated PC, for a machine whose processor runs no 32-bit code: QEMU
# emulates a whole x86-64 PC in software (TCG), and Debian's own kernel runs 32-bit code there.
# The guest's root is this machine's installed system, shared read-only and overlaid with memory,
# so the command finds every program and build as it is here; what it writes is gone when the
# guest powers off, except in the folder it shares back (DIR/shared). The command's output is
# shown as it comes, and its status is this script's.
# What the guest boots, Debian's kernel and a busybox initramfs, is made once in DIR.
# Arguments: DIR, the command and its arguments. The command gets VANTOREX_TIME_SCALE, the factor
# by which the checks' waits grow here, and QtTest's function timeout grown by it.
set -euo pipefail
dir=$(mkdir -p "$1" && realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
fail() { echo "emulated PC: $*"; exit 1; }

time_scale=20
# Bounds on the guest: it must reach the command within the first, and end within the second.
boot_seconds=${VANTOREX_EMULATED_PC_BOOT_SECONDS:-$((10 * 60))}
run_seconds=${VANTOREX_EMULATED_PC_SECONDS:-$((70 * 60))}

# The modules the 9p and overlay file systems need, in the order they load.
modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci netfs fscache
    9pnet 9pnet_virtio 9p overlay)

# Debian's kernel for this release, fetched with apt (which checks it against the signed
# archive) and unpacked, not installed.
make_kernel() {
    local package
    package=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: //p' | head -n1)
    if [[ -z $package ]]; then
        local as_root=()
        [[ $(id -u) -eq 0 ]] || as_root=(sudo)
        apt_get "${as_root[@]}" apt-get update -qq
        package=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: //p' | head -n1)
    fi
    [[ -n $package ]] || fail "apt knows no linux-image-amd64 to fetch the guest's kernel from"
    rm -rf "$dir/kernel"
    mkdir -p "$dir/kernel"
    (cd "$dir/kernel" && apt-get download -q=2 "$package" 2>/dev/null) \
        || fail "apt could not fetch $package for the guest's kernel"
    dpkg-deb -x "$dir/kernel/$package"_*.deb "$dir/kernel/root"
    rm "$dir/kernel/$package"_*.deb
    echo "$package" >"$dir/kernel/.complete"
}

make_initramfs() {
    # The initramfs has no libraries, so its busybox must be the static one.
    dpkg-query -W -f='${Status}' busybox-static 2>/dev/null | grep -q 'install ok installed' \
        || fail "busybox-static is missing"
    local stage=$dir/initramfs release
    release=$(basename "$(ls -d "$dir"/kernel/root/lib/modules/*)")
    rm -rf "$stage"
    mkdir -p "$stage"/{bin,modules,proc,sys,dev,lower,upper,new,exchange}
    cp /bin/busybox "$stage/bin/busybox"
    local module path
    for module in "${modules[@]}"; do
        path=$(find "$dir/kernel/root/lib/modules/$release" -name "$module.ko" | head -n1)
        [[ -n $path ]] || fail "the kernel $release has no module $module"
        cp "$path" "$stage/modules/"
    done
    printf '%s\n' "${modules[@]}" >"$stage/modules/order"
    cp "$here/emulated_pc_init.sh" "$stage/init"
    chmod +x "$stage/init"
    (cd "$stage" && find . | LC_ALL=C sort | busybox cpio -o -H newc 2>/dev/null | gzip -n) \
        >"$dir/initramfs.gz"
    rm -rf "$stage"
}

command -v qemu-system-x86_64 >/dev/null || fail "qemu-system-x86_64 is missing (qemu-system-x86)"
[[ -s $dir/kernel/.complete ]] || make_kernel
if [[ ! -s $dir/initramfs.gz || $here/emulated_pc_init.sh -nt $dir/initramfs.gz ]]; then
    make_initramfs
fi
kernel=$(ls "$dir"/kernel/root/boot/vmlinuz-*)

# The shared folder, mounted in the guest where it is here, takes the command in and its output,
# its status and whatever it keeps out again.
shared=$dir/shared
mkdir -p "$shared"
run=$shared/run
rm -rf "$run"
mkdir -p "$run"
echo "$shared" >"$run/mountpoint"
{
    echo 'set -e'
    printf 'cd %q\n' "$PWD"
    echo "export PATH=$(printf %q "$PATH") HOME=/root LANG=C.UTF-8 TERM=dumb"
    echo "export VANTOREX_TIME_SCALE=$time_scale QTEST_FUNCTION_TIMEOUT=$((300000 * time_scale))"
    for variable in ${!VANTOREX_@}; do
        [[ $variable == VANTOREX_TIME_SCALE ]] && continue
        printf 'export %s=%q\n' "$variable" "${!variable}"
    done
    printf 'exec'
    printf ' %q' "$@"
    echo
} >"$run/command"
: >"$run/output"

cpus=$(nproc)
((cpus > 4)) && cpus=4
console=$dir/console.log
# QEMU 7.2's emulation faults on the masked lanes of AVX2's vpmaskmovd, which Qt's blending uses,
# so the processor has no AVX; and with SMAP on, the guest's kernel faults on Wine's return to
# 64-bit user code.
qemu-system-x86_64 -machine pc -accel tcg,thread=multi -smp "$cpus" -m 4G \
    -cpu max,smap=off,avx=off,avx2=off,fma=off,f16c=off,vaes=off,la57=off \
    -display none -monitor none -serial "file:$console" -no-reboot -nic none \
    -kernel "$kernel" -initrd "$dir/initramfs.gz" -append "console=ttyS0 panic=-1 quiet" \
    -fsdev local,id=root,path=/,security_model=none,readonly=on,multidevs=remap \
    -device virtio-9p-pci,fsdev=root,mount_tag=root \
    -fsdev "local,id=shared,path=$shared,security_model=none,multidevs=remap" \
    -device virtio-9p-pci,fsdev=shared,mount_tag=shared \
    </dev/null >"$dir/qemu.log" 2>&1 &
qemu=$!
stop() {
    kill "$qemu" 2>/dev/null || true
    wait "$qemu" 2>/dev/null || true
}
trap stop EXIT
# What the command has written since the last look.
shown=0
show_output() {
    local size
    size=$(stat -c %s "$run/output")
    if ((size > shown)); then
        tail -c +$((shown + 1)) "$run/output" | head -c $((size - shown))
        shown=$size
    fi
}

show_console() {
    echo "emulated PC: its console said:"
    tail -n 40 "$console" 2>/dev/null | sed 's/^/    /'
    if [[ -s $dir/qemu.log ]]; then
        sed 's/^/    qemu: /' "$dir/qemu.log"
    fi
}

started=$SECONDS
booted=
while kill -0 "$qemu" 2>/dev/null; do
    show_output
    if [[ -z $booted && -e $run/booted ]]; then
        booted=yes
        echo "-- emulated PC: booted in $((SECONDS - started)) s"
    fi
    if [[ -z $booted ]] && ((SECONDS - started > boot_seconds)); then
        stop
        show_console
        fail "the guest did not reach its command within $boot_seconds s"
    fi
    if ((SECONDS - started > run_seconds)); then
        stop
        show_console
        fail "the guest's command did not end within $run_seconds s"
    fi
    sleep 1
done
wait "$qemu" && qemu_status=0 || qemu_status=$?
trap - EXIT
show_output

if [[ ! -e $run/booted ]]; then
    show_console
    fail "the guest ended (QEMU's status $qemu_status) before it reached its command"
fi
if [[ ! -s $run/status ]]; then
    show_console
    fail "the guest ended (QEMU's status $qemu_status) before its command did"
fi
status=$(cat "$run/status")
echo "-- emulated PC: $((SECONDS - started)) s in all"
if [[ $status -ne 0 ]]; then
    echo "emulated PC: the guest's command ended with status $status"
fi
exit "$status"
