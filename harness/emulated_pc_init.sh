#!/bin/busybox sh
# The emulated PC's first process: mounts this machine's system read-only under a layer in
# memory, runs the command from the shared folder in it, and powers the guest off.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
halt() {
    echo "init: $*"
    sync
    poweroff -f
}
for module in $(cat /modules/order); do
    insmod "/modules/$module.ko" || halt "the module $module did not load"
done
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 shared /exchange \
    || halt "the shared folder did not mount"
mount -t 9p -o trans=virtio,version=9p2000.L,cache=loose,msize=262144,ro root /lower \
    || halt "the root did not mount"
mount -t tmpfs -o mode=0755 layer /upper
mkdir /upper/data /upper/work
mount -t overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work overlay /new \
    || halt "the overlay did not mount"
shared=$(cat /exchange/run/mountpoint)
mkdir -p "/new$shared"
mount --move /exchange "/new$shared"
mount -t proc proc /new/proc
mount -t sysfs sysfs /new/sys
mount -t devtmpfs devtmpfs /new/dev
mkdir -p /new/dev/pts /new/dev/shm
mount -t devpts devpts /new/dev/pts
mount -t tmpfs -o mode=1777 shm /new/dev/shm
# The machine's /tmp stays in view, as the project may be there, but for its X servers' and Wine
# servers' sockets and locks: the guest runs its own.
rm -rf /new/tmp/.X*-lock /new/tmp/.X11-unix /new/tmp/.wine-*
mount -t tmpfs -o mode=0755 run /new/run
hostname emulated-pc
: >"/new$shared/run/booted"
chroot /new /bin/bash "$shared/run/command" >>"/new$shared/run/output" 2>&1
echo $? >"/new$shared/run/status"
sync
poweroff -f
